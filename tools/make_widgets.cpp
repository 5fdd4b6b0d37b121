// Draws the skins of the value controls from code: track bar arrows, thumbs
// and back tiles (horizontal and vertical), the check box and its mark, and
// the progress bar frame with its fillings. Run it again to rebuild the file
// byte for byte:
//   make_widgets <data folder>
//
// Textures\Interface\widgets.png (256x128), rectangles in texels:
//   horizontal bar  left arrow (0 0 20 20), lit (20 0 40 20); right arrow
//                   (40 0 60 20), lit (60 0 80 20); thumb (80 0 96 20), lit
//                   (96 0 112 20); back tile (112 0 128 8)
//   vertical bar    up arrow (0 24 16 40), lit (16 24 32 40); down arrow
//                   (32 24 48 40), lit (48 24 64 40); thumb (64 24 80 40),
//                   lit (80 24 96 40); back tile (96 24 104 40)
//   check box       box (0 48 24 72), mark (24 48 48 72)
//   progress frame  3x3 cells of 8 at (48 48); glass (72 48 80 72)
//   fillings        strip (0 80 160 92) drawn white to be tinted; cell
//                   (200 80 210 92); four pips of 16 at (0 96) to (48 96)
// Settings\controls.xml names the same rectangles.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <iostream>
#include <vector>

#include <stb_image_write.h>

namespace {

namespace fs = std::filesystem;

constexpr int kWidth = 256;
constexpr int kHeight = 128;

struct Color {
    float r, g, b, a;
};

Color Mix(const Color& x, const Color& y, float t)
{
    t = std::clamp(t, 0.0f, 1.0f);
    return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t};
}

constexpr Color kClear{0, 0, 0, 0};
constexpr Color kInk{0.03f, 0.05f, 0.09f, 1.0f};
constexpr Color kSteel{0.36f, 0.58f, 0.72f, 1.0f};
constexpr Color kSteelLit{0.62f, 0.93f, 1.0f, 1.0f};
constexpr Color kWell{0.07f, 0.11f, 0.19f, 0.9f};
constexpr Color kWhite{1.0f, 1.0f, 1.0f, 1.0f};

std::vector<Color> g_pixels(size_t(kWidth) * kHeight, kClear);

// Fills the w x h area at (left, top) with f(x, y, w, h), x and y the texel
// centres relative to the area.
void Paint(int left, int top, int w, int h, const std::function<Color(float, float, float, float)>& f)
{
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            g_pixels[size_t(top + y) * kWidth + size_t(left + x)] =
                f(float(x) + 0.5f, float(y) + 0.5f, float(w), float(h));
}

// A rounded plate with a dark outline, lighter at the top.
Color Plate(float x, float y, float w, float h, const Color& face)
{
    const float r = std::min(w, h) * 0.3f;
    const float cx = std::clamp(x, r, w - r);
    const float cy = std::clamp(y, r, h - r);
    const float depth = r - std::hypot(x - cx, y - cy);
    const float edge = std::min({x, y, w - x, h - y});
    const float d = (cx != x || cy != y) ? depth : edge;
    if (d < 0.0f)
        return kClear;
    if (d < 1.0f)
        return kInk;
    return Mix(face, kInk, 0.45f * y / h);
}

// An arrow head pointing along (dx, dy) on a plate.
Color Arrow(float x, float y, float w, float h, const Color& face, float dx, float dy)
{
    const Color plate = Plate(x, y, w, h, Mix(face, kInk, 0.55f));
    if (plate.a == 0.0f)
        return plate;
    // Coordinates along and across the arrow, from the centre.
    const float u = (x - w / 2) * dx + (y - h / 2) * dy;
    const float v = std::fabs((x - w / 2) * dy - (y - h / 2) * dx);
    const float size = std::min(w, h) * 0.3f;
    return (u > -size && u < size && v < (size - u) * 0.8f) ? face : plate;
}

void PaintTrackBars()
{
    const std::pair<float, float> dirs[4] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};
    for (int lit = 0; lit < 2; ++lit) {
        const Color face = lit ? kSteelLit : kSteel;
        for (int side = 0; side < 2; ++side) {
            const auto [hx, hy] = dirs[side];
            Paint(side * 40 + lit * 20, 0, 20, 20,
                  [&](float x, float y, float w, float h) { return Arrow(x, y, w, h, face, hx, hy); });
            const auto [vx, vy] = dirs[2 + side];
            Paint(side * 32 + lit * 16, 24, 16, 16,
                  [&](float x, float y, float w, float h) { return Arrow(x, y, w, h, face, vx, vy); });
        }
        const auto thumb = [&](float x, float y, float w, float h) {
            Color c = Plate(x, y, w, h, face);
            // Three grip lines across the middle.
            const float mid = std::fabs(x - w / 2);
            if (c.a > 0 && mid < 4.0f && std::fmod(x, 3.0f) < 1.0f && y > 4 && y < h - 4)
                c = Mix(c, kInk, 0.6f);
            return c;
        };
        Paint(80 + lit * 16, 0, 16, 20, thumb);
        Paint(64 + lit * 16, 24, 16, 16, thumb);
    }
    // Back tiles: a sunken groove, seamless along the bar.
    Paint(112, 0, 16, 8, [](float, float y, float, float h) {
        return (y < 1 || y > h - 1) ? kInk : Mix(kWell, kSteel, 0.25f * (y / h));
    });
    Paint(96, 24, 8, 16, [](float x, float, float w, float) {
        return (x < 1 || x > w - 1) ? kInk : Mix(kWell, kSteel, 0.25f * (x / w));
    });
}

void PaintCheckBox()
{
    Paint(0, 48, 24, 24, [](float x, float y, float w, float h) {
        const Color c = Plate(x, y, w, h, kSteel);
        const float inner = std::min({x, y, w - x, h - y});
        return (c.a > 0 && inner > 3.0f) ? kWell : c;
    });
    // A tick: two strokes meeting low left of the centre.
    Paint(24, 48, 24, 24, [](float x, float y, float, float) {
        const auto stroke = [](float px, float py, float ax, float ay, float bx, float by) {
            const float t = std::clamp(((px - ax) * (bx - ax) + (py - ay) * (by - ay)) /
                                           ((bx - ax) * (bx - ax) + (by - ay) * (by - ay)),
                                       0.0f, 1.0f);
            return std::hypot(px - ax - t * (bx - ax), py - ay - t * (by - ay));
        };
        const float d = std::min(stroke(x, y, 6, 12, 10, 17), stroke(x, y, 10, 17, 19, 6));
        if (d < 1.6f)
            return Color{0.7f, 1.0f, 0.55f, 1.0f};
        if (d < 2.6f)
            return kInk;
        return kClear;
    });
}

void PaintProgressBar()
{
    // Frame: a rounded 24x24 plate cut into nine cells, and a dark glass.
    Paint(48, 48, 24, 24, [](float x, float y, float w, float h) {
        const Color c = Plate(x, y, w, h, kSteel);
        const float inner = std::min({x, y, w - x, h - y});
        return (c.a > 0 && inner > 2.0f) ? kClear : c;
    });
    Paint(72, 48, 8, 24, [](float, float, float, float) { return kWell; });
    // The strip, white with a sheen, for the colour map to tint.
    Paint(0, 80, 160, 12, [](float, float y, float, float h) {
        return Mix(kWhite, Color{0.55f, 0.55f, 0.6f, 1.0f}, std::fabs(y - h * 0.35f) / h * 1.6f);
    });
    Paint(200, 80, 10, 12, [](float x, float y, float w, float h) {
        return (x < 1 || x > w - 1) ? kClear : Mix(kSteelLit, kSteel, y / h);
    });
    // Pips that grow warmer from the first to the fourth.
    const Color heat[4] = {{0.4f, 0.9f, 0.5f, 1}, {0.85f, 0.95f, 0.35f, 1}, {1.0f, 0.7f, 0.25f, 1}, {1.0f, 0.35f, 0.25f, 1}};
    for (int i = 0; i < 4; ++i) {
        Paint(i * 16, 96, 16, 16, [&, i](float x, float y, float w, float h) {
            const float r = std::hypot(x - w / 2, y - h / 2);
            if (r > 7.0f)
                return kClear;
            if (r > 6.0f)
                return kInk;
            return Mix(kWhite, heat[i], r / 5.0f + 0.3f);
        });
    }
}

bool WritePng(const fs::path& path)
{
    std::vector<uint8_t> bytes;
    bytes.reserve(g_pixels.size() * 4);
    const auto byte = [](float v) { return uint8_t(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    for (const Color& p : g_pixels) {
        // Clear texels carry no colour, so filtering never bleeds a hue.
        const bool clear = byte(p.a) == 0;
        bytes.insert(bytes.end(), {clear ? uint8_t(0) : byte(p.r), clear ? uint8_t(0) : byte(p.g),
                                   clear ? uint8_t(0) : byte(p.b), byte(p.a)});
    }
    fs::create_directories(path.parent_path());
    if (stbi_write_png(path.string().c_str(), kWidth, kHeight, 4, bytes.data(), kWidth * 4) == 0) {
        std::cerr << "cannot write " << path << "\n";
        return false;
    }
    std::cout << path.string() << "\n";
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::cerr << "usage: make_widgets <data folder>\n";
        return 2;
    }
    PaintTrackBars();
    PaintCheckBox();
    PaintProgressBar();
    return WritePng(fs::path(argv[1]) / "Textures" / "Interface" / "widgets.png") ? 0 : 1;
}
