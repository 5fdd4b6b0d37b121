// Makes the rank badges, Textures/Interface/Ranks.png: ten 64x64 badges in two
// rows of five, in the order of the ranks in Settings/Profiles.xml (which
// names each badge's rectangle). Every badge is a shield with a rim and
// insignia that grow with the rank: a bar, one to three chevrons, one to
// three stars, and wings under the stars of the three highest ranks. The rims
// turn from steel to gold at the officer ranks. Shapes are drawn with 4x4
// samples per pixel, so edges are smooth. Output is the same on every run.
//
// usage: make_rank_badges <data folder>
#include <array>
#include <cmath>
#include <filesystem>
#include <functional>
#include <iostream>
#include <vector>

#include <stb_image_write.h>

namespace fs = std::filesystem;

namespace {

constexpr int kBadge = 64;
constexpr int kColumns = 5;
constexpr int kRows = 2;
constexpr int kRanks = kColumns * kRows;

struct Rgba {
    float r, g, b, a;
};

struct Point {
    float x, y;
};

float SegmentDistance(Point p, Point a, Point b)
{
    const float dx = b.x - a.x, dy = b.y - a.y;
    const float t = std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / (dx * dx + dy * dy), 0.0f, 1.0f);
    return std::hypot(p.x - (a.x + t * dx), p.y - (a.y + t * dy));
}

bool InPolygon(Point p, const std::vector<Point>& polygon)
{
    bool inside = false;
    for (size_t i = 0, j = polygon.size() - 1; i < polygon.size(); j = i++) {
        const Point a = polygon[i], b = polygon[j];
        if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x)
            inside = !inside;
    }
    return inside;
}

// The shield, shrunk by `inset` pixels: straight sides, a rounded top and a
// point at the bottom.
bool InShield(Point p, float inset)
{
    const float half = 25.0f - inset;
    const float top = 5.0f + inset;
    const float shoulder = 36.0f;
    const float tip = 61.0f - inset * 1.6f;
    const float dx = std::fabs(p.x - 32.0f);
    if (p.y < top || p.y > tip)
        return false;
    if (p.y < top + 6.0f) { // rounded top corners
        const float corner_x = half - 6.0f;
        if (dx > corner_x)
            return std::hypot(dx - corner_x, p.y - (top + 6.0f)) <= 6.0f;
        return true;
    }
    if (p.y <= shoulder)
        return dx <= half;
    return dx <= half * (tip - p.y) / (tip - shoulder);
}

std::vector<Point> Star(Point centre, float outer)
{
    std::vector<Point> points;
    for (int i = 0; i < 10; ++i) {
        const float radius = i % 2 == 0 ? outer : outer * 0.42f;
        const float angle = float(M_PI) * (-0.5f + float(i) / 5.0f);
        points.push_back({centre.x + radius * std::cos(angle), centre.y + radius * std::sin(angle)});
    }
    return points;
}

// Whether the point is on the insignia of the rank.
bool InInsignia(int rank, Point p)
{
    if (rank == 0) // a single bar
        return std::fabs(p.y - 30.0f) <= 3.0f && std::fabs(p.x - 32.0f) <= 12.0f;
    if (rank <= 3) { // one to three chevrons
        for (int c = 0; c < rank; ++c) {
            const float y = 22.0f + 10.0f * float(c) - 4.0f * float(rank - 1);
            if (SegmentDistance(p, {18, y}, {32, y + 9}) <= 2.6f || SegmentDistance(p, {32, y + 9}, {46, y}) <= 2.6f)
                return true;
        }
        return false;
    }
    const int stars = (rank - 4) % 3 + 1;
    const bool wings = rank >= 7;
    const float star_y = wings ? 21.0f : 29.0f;
    const float size = stars == 1 ? 10.0f : 7.5f;
    for (int s = 0; s < stars; ++s) {
        const float x = 32.0f + (float(s) - float(stars - 1) / 2.0f) * 15.0f;
        const float y = star_y + (stars == 3 && s == 1 ? -3.0f : 0.0f);
        if (InPolygon(p, Star({x, y}, size)))
            return true;
    }
    if (wings) { // three feathers on each side of a small disc
        if (std::hypot(p.x - 32.0f, p.y - 40.0f) <= 3.5f)
            return true;
        for (int side : {-1, 1}) {
            for (int f = 0; f < 3; ++f) {
                const Point root{32.0f + float(side) * 5.0f, 39.0f + float(f) * 2.5f};
                const Point end{32.0f + float(side) * (19.0f - float(f) * 3.0f), 35.0f + float(f) * 5.5f};
                if (SegmentDistance(p, root, end) <= 1.5f)
                    return true;
            }
        }
    }
    return false;
}

Rgba Sample(int rank, Point p)
{
    const bool officer = rank >= 4;
    const Rgba rim = officer ? Rgba{0.93f, 0.76f, 0.30f, 1} : Rgba{0.72f, 0.76f, 0.82f, 1};
    const Rgba insignia = officer ? Rgba{1.00f, 0.86f, 0.42f, 1} : Rgba{0.88f, 0.91f, 0.95f, 1};
    if (!InShield(p, 0.0f))
        return {0, 0, 0, 0};
    if (!InShield(p, 3.0f))
        return rim;
    if (InInsignia(rank, p))
        return insignia;
    // The field darkens towards the point.
    const float shade = 1.0f - (p.y - 8.0f) / 90.0f;
    return {0.10f * shade, 0.17f * shade, 0.38f * shade, 1};
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::cerr << "usage: make_rank_badges <data folder>\n";
        return 2;
    }
    const int width = kBadge * kColumns;
    const int height = kBadge * kRows;
    std::vector<unsigned char> pixels(size_t(width) * height * 4, 0);
    for (int rank = 0; rank < kRanks; ++rank) {
        const int left = (rank % kColumns) * kBadge;
        const int top = (rank / kColumns) * kBadge;
        for (int y = 0; y < kBadge; ++y) {
            for (int x = 0; x < kBadge; ++x) {
                // Colours are averaged weighted by their alpha, so edges blend
                // towards the badge's colour and not towards black.
                float r = 0, g = 0, b = 0, a = 0;
                for (int sy = 0; sy < 4; ++sy) {
                    for (int sx = 0; sx < 4; ++sx) {
                        const Rgba c = Sample(rank, {float(x) + (float(sx) + 0.5f) / 4.0f,
                                                     float(y) + (float(sy) + 0.5f) / 4.0f});
                        r += c.r * c.a;
                        g += c.g * c.a;
                        b += c.b * c.a;
                        a += c.a;
                    }
                }
                unsigned char* out = &pixels[(size_t(top + y) * width + size_t(left + x)) * 4];
                if (a > 0) {
                    out[0] = static_cast<unsigned char>(std::lround(r / a * 255.0f));
                    out[1] = static_cast<unsigned char>(std::lround(g / a * 255.0f));
                    out[2] = static_cast<unsigned char>(std::lround(b / a * 255.0f));
                    out[3] = static_cast<unsigned char>(std::lround(a / 16.0f * 255.0f));
                }
            }
        }
    }
    const fs::path path = fs::path(argv[1]) / "Textures" / "Interface" / "Ranks.png";
    fs::create_directories(path.parent_path());
    if (!stbi_write_png(path.string().c_str(), width, height, 4, pixels.data(), width * 4)) {
        std::cerr << "cannot write " << path << "\n";
        return 1;
    }
    std::cout << path.string() << "\n";
    return 0;
}
