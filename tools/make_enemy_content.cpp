// Draws the enemies from code: the sprite sheets of the fighters, the
// gunship, the demon, the bomb, the mine, the carrier and the parts of the
// boss, the enemy shells, and an animation file (frames with collision
// polygons) for every sheet; it also writes the flight curves the troops
// fly. Everything is computed here; run it again to rebuild the files byte
// for byte:
//   make_enemy_content <data folder>
//
// Shapes are signed distance functions (negative inside), so every edge is
// smoothed, outlined and bevel-lit the same way: light falls from the top
// left. Enemies face down the screen, their engines at the top, so that a
// unit turned by 0 degrees flies nose first toward the player.
//
// Curves are lists of steps in pixels per path point (Curves\*.xml):
//   cv_appear_*  entries from the top, the sides, with a loop
//   cv_dance_*   closed figures danced around a formation place
//   cv_attack_*  dives, swoops and S-curves that leave the playfield
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr float kPi = 3.14159265f;

struct Rgba {
    float r = 0, g = 0, b = 0, a = 0; // 0..1
};

Rgba Lerp(const Rgba& x, const Rgba& y, float t)
{
    t = std::clamp(t, 0.0f, 1.0f);
    return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t};
}

Rgba Hex(uint32_t rgb, float a = 1.0f)
{
    return {float((rgb >> 16) & 255) / 255, float((rgb >> 8) & 255) / 255, float(rgb & 255) / 255, a};
}

// A shape: signed distance in pixels from a point of the cell.
using Sdf = std::function<float(float, float)>;

Sdf Circle(float cx, float cy, float r)
{
    return [=](float x, float y) { return std::hypot(x - cx, y - cy) - r; };
}

Sdf Ellipse(float cx, float cy, float rx, float ry)
{
    return [=](float x, float y) { return (std::hypot((x - cx) / rx, (y - cy) / ry) - 1) * std::min(rx, ry); };
}

// A segment with round ends of radius r.
Sdf Capsule(float ax, float ay, float bx, float by, float r)
{
    return [=](float x, float y) {
        const float vx = bx - ax, vy = by - ay;
        const float t = std::clamp(((x - ax) * vx + (y - ay) * vy) / (vx * vx + vy * vy), 0.0f, 1.0f);
        return std::hypot(x - ax - t * vx, y - ay - t * vy) - r;
    };
}

// Any simple polygon (even-odd inside test), corners as x, y pairs.
Sdf Polygon(std::vector<float> xy)
{
    return [xy = std::move(xy)](float x, float y) {
        const size_t n = xy.size() / 2;
        float best = 1e9f;
        bool inside = false;
        for (size_t i = 0, j = n - 1; i < n; j = i++) {
            const float ax = xy[2 * j], ay = xy[2 * j + 1], bx = xy[2 * i], by = xy[2 * i + 1];
            const float vx = bx - ax, vy = by - ay;
            const float t = std::clamp(((x - ax) * vx + (y - ay) * vy) / (vx * vx + vy * vy), 0.0f, 1.0f);
            best = std::min(best, std::hypot(x - ax - t * vx, y - ay - t * vy));
            if ((ay > y) != (by > y) && x < ax + (y - ay) * vx / vy)
                inside = !inside;
        }
        return inside ? -best : best;
    };
}

// The polygon and its mirror image about the vertical line x = axis; the
// corners given are those of the right half, from top to bottom.
Sdf Mirrored(float axis, const std::vector<float>& right)
{
    std::vector<float> xy = right;
    for (size_t i = right.size(); i >= 2; i -= 2) {
        xy.push_back(2 * axis - right[i - 2]);
        xy.push_back(right[i - 1]);
    }
    return Polygon(std::move(xy));
}

Sdf Union(Sdf a, Sdf b)
{
    return [=](float x, float y) { return std::min(a(x, y), b(x, y)); };
}

// A polygon on the right of the vertical line x = axis and its mirror image
// on the left, apart (markings on both wings).
Sdf Pair(float axis, std::vector<float> right)
{
    std::vector<float> left = right;
    for (size_t i = 0; i < left.size(); i += 2)
        left[i] = 2 * axis - left[i];
    return Union(Polygon(std::move(right)), Polygon(std::move(left)));
}

Sdf Minus(Sdf a, Sdf b)
{
    return [=](float x, float y) { return std::max(a(x, y), -b(x, y)); };
}

struct Material {
    Rgba face;
    float bevel = 3.0f;                  // width of the lit and shaded rim
    Rgba outline = Hex(0x0a0c14);        // one-pixel dark edge; alpha 0: none
};

class Image {
public:
    Image(int width, int height) : _width(width), _height(height), _pixels(size_t(width) * height) {}
    int Width() const { return _width; }
    int Height() const { return _height; }
    const Rgba& At(int x, int y) const { return _pixels[size_t(y) * _width + x]; }

    // Source over destination with the colour's alpha times the coverage.
    void Blend(int x, int y, Rgba c, float coverage)
    {
        if (x < 0 || y < 0 || x >= _width || y >= _height || coverage <= 0)
            return;
        Rgba& d = _pixels[size_t(y) * _width + x];
        const float a = c.a * std::min(coverage, 1.0f);
        const float out = a + d.a * (1 - a);
        if (out <= 0)
            return;
        d.r = (c.r * a + d.r * d.a * (1 - a)) / out;
        d.g = (c.g * a + d.g * d.a * (1 - a)) / out;
        d.b = (c.b * a + d.b * d.a * (1 - a)) / out;
        d.a = out;
    }

private:
    int _width;
    int _height;
    std::vector<Rgba> _pixels;
};

// One frame of a sheet: drawing in cell coordinates.
class Cell {
public:
    Cell(Image& image, int left, int top, int width, int height)
        : _image(image), _left(left), _top(top), _width(width), _height(height)
    {
    }

    int Width() const { return _width; }
    int Height() const { return _height; }

    // A solid shape: outlined, its rim lit on the side facing the light and
    // shaded on the other, its inside a little darker toward the bottom.
    void Fill(const Sdf& shape, const Material& m)
    {
        ForEach([&](int x, int y, float px, float py) {
            const float d = shape(px, py);
            if (d > 1)
                return;
            const float gx = shape(px + 0.5f, py) - shape(px - 0.5f, py);
            const float gy = shape(px, py + 0.5f) - shape(px, py - 0.5f);
            const float len = std::max(1e-4f, std::hypot(gx, gy));
            // Outward normal against the light from the top left.
            const float facing = (-gx * 0.6f - gy * 0.8f) / len;
            const float rim = 1 - std::clamp((-d - 1) / m.bevel, 0.0f, 1.0f);
            Rgba c = m.face;
            c = Lerp(c, Hex(0x000000), 0.25f * py / float(_height));
            c = facing > 0 ? Lerp(c, Hex(0xffffff), 0.55f * rim * facing) : Lerp(c, Hex(0x000000), -0.6f * rim * facing);
            c.a = m.face.a;
            if (m.outline.a > 0 && d > -1.2f)
                c = Lerp(c, m.outline, std::clamp(d + 1.2f, 0.0f, 1.0f));
            _image.Blend(x, y, c, 0.5f - d);
        });
    }

    // A flat shape without shading (markings, openings, panel lines).
    void Flat(const Sdf& shape, Rgba c)
    {
        ForEach([&](int x, int y, float px, float py) { _image.Blend(x, y, c, 0.5f - shape(px, py)); });
    }

    // A soft light: full colour at the centre fading out at radius r.
    void Glow(float cx, float cy, float r, Rgba c)
    {
        ForEach([&](int x, int y, float px, float py) {
            const float t = std::hypot(px - cx, py - cy) / r;
            if (t < 1)
                _image.Blend(x, y, Lerp(Hex(0xffffff, c.a), c, t * 1.6f), (1 - t) * (1 - t));
        });
    }

private:
    template <typename F>
    void ForEach(F f)
    {
        for (int y = 0; y < _height; ++y)
            for (int x = 0; x < _width; ++x)
                f(_left + x, _top + y, float(x) + 0.5f, float(y) + 0.5f);
    }

    Image& _image;
    int _left, _top, _width, _height;
};

// `frames` cells of w x h in one row.
Image Sheet(int frames, int w, int h, const std::function<void(Cell&, int)>& draw)
{
    Image image(frames * w, h);
    for (int f = 0; f < frames; ++f) {
        Cell cell(image, f * w, 0, w, h);
        draw(cell, f);
    }
    return image;
}

bool Write(const fs::path& path, const std::string& bytes)
{
    fs::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
    if (!out) {
        std::cerr << "cannot write " << path << "\n";
        return false;
    }
    std::cout << path.string() << "\n";
    return true;
}

// 32-bit TGA with the first row at the top, pixels stored blue, green, red, alpha.
bool WriteTga(const fs::path& path, const Image& image)
{
    std::string bytes(18, '\0');
    bytes[2] = 2;
    bytes[12] = char(image.Width() & 255);
    bytes[13] = char(image.Width() >> 8);
    bytes[14] = char(image.Height() & 255);
    bytes[15] = char(image.Height() >> 8);
    bytes[16] = 32;
    bytes[17] = 0x28;
    const auto byte = [](float v) { return char(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); };
    for (int y = 0; y < image.Height(); ++y)
        for (int x = 0; x < image.Width(); ++x) {
            const Rgba& c = image.At(x, y);
            bytes += {byte(c.b), byte(c.g), byte(c.r), byte(c.a)};
        }
    return Write(path, bytes);
}

// The animation file of a sheet of `frames` cells of w x h: `delay` ticks a
// frame, one collision polygon (corner pairs relative to the cell's centre)
// for every frame.
std::string Animation(const std::string& what, int frames, int w, int h, int delay, const std::vector<int>& poly)
{
    std::ostringstream text;
    text << "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<!-- " << what << ": " << frames << " frames of " << w << "x"
         << h << ", drawn by tools/make_enemy_content. -->\n<Animation speed=\"" << delay << "\" start_frame=\"0\">\n";
    std::string corners = std::to_string(poly.size() / 2);
    for (int v : poly)
        corners += " " + std::to_string(v);
    for (int f = 0; f < frames; ++f)
        text << "  <Frame tex_rect=\"" << f * w << " 0 " << (f + 1) * w << " " << h << "\" poly=\"" << corners
             << "\"/>\n";
    text << "</Animation>\n";
    return text.str();
}

struct Sprite {
    std::string name;  // file name without extension under Textures\Enemies
    std::string what;
    int frames, w, h, delay;
    std::vector<int> poly;
    std::function<void(Cell&, int)> draw;
};

// Engine flames at the top of a ship flicker between two sizes.
void Engine(Cell& c, float x, float y, float r, int frame, Rgba colour)
{
    c.Glow(x, y - (frame % 2 ? 2.5f : 1.0f), r * (frame % 2 ? 1.25f : 1.0f), colour);
}

const Rgba kFlame = Hex(0xff8a1e, 0.95f);
const Rgba kBlueFlame = Hex(0x48a8ff, 0.95f);

// An enemy shell: a body of half-width r with a dark rim `rim` pixels wide
// around it, a paler ring inside it and a white-hot core of half its width.
void Shell(Cell& c, const Sdf& body, float r, float rim, Rgba colour, Rgba pale)
{
    const auto grown = [&body](float by) { return Sdf([=](float x, float y) { return body(x, y) - by; }); };
    c.Flat(grown(rim), Hex(0x12060e));
    c.Flat(body, colour);
    c.Flat(grown(-0.25f * r), pale);
    c.Flat(grown(-0.5f * r), Hex(0xfffff2));
}

std::vector<Sprite> Sprites()
{
    std::vector<Sprite> list;

    // The dart: the plainest fighter, a crimson arrow head.
    list.push_back({"dart", "A small crimson fighter", 2, 48, 48, 4, {0, 21, -20, -14, -6, -20, 6, -20, 20, -14},
                    [](Cell& c, int f) {
                        Engine(c, 24, 6, 7, f, kFlame);
                        c.Fill(Mirrored(24, {24, 4, 30, 12, 44, 10, 28, 38, 24, 46}), {Hex(0xc8283c)});
                        c.Flat(Mirrored(24, {24, 14, 27, 18, 25, 30, 24, 32}), Hex(0x701020));
                        c.Fill(Ellipse(24, 30, 3.5f, 6), {Hex(0xffd24a), 1.5f});
                    }});

    // The wasp: a yellow and black striped fighter with two guns.
    list.push_back({"wasp", "A striped fighter with twin guns", 2, 48, 48, 4,
                    {0, 22, -16, 8, -22, -10, 22, -10, 16, 8},
                    [](Cell& c, int f) {
                        Engine(c, 17, 7, 5, f, kFlame);
                        Engine(c, 31, 7, 5, f, kFlame);
                        c.Fill(Mirrored(24, {24, 14, 46, 8, 44, 16, 30, 30, 24, 30}), {Hex(0x3a3020)});
                        c.Fill(Capsule(16, 28, 16, 42, 2.5f), {Hex(0x8a8f9a), 1.5f});
                        c.Fill(Capsule(32, 28, 32, 42, 2.5f), {Hex(0x8a8f9a), 1.5f});
                        const Sdf body = Ellipse(24, 25, 9, 19);
                        c.Fill(body, {Hex(0xf0b82a)});
                        for (float y : {16.0f, 24.0f, 32.0f})
                            c.Flat(Minus(body, Union(Polygon({0, 0, 48, 0, 48, y, 0, y}),
                                                     Polygon({0, y + 4, 48, y + 4, 48, 48, 0, 48}))),
                                   Hex(0x2a2218, 0.85f));
                        c.Fill(Ellipse(24, 36, 4, 4), {Hex(0x60e0ff), 1.5f});
                    }});

    // The razor: a fast violet interceptor with forward-swept blades.
    list.push_back({"razor", "A violet interceptor", 2, 56, 56, 3, {0, 26, -25, 18, -10, -22, 10, -22, 25, 18},
                    [](Cell& c, int f) {
                        Engine(c, 28, 6, 8, f, kBlueFlame);
                        c.Fill(Mirrored(28, {28, 8, 34, 16, 52, 44, 50, 48, 34, 34, 30, 50, 28, 54}),
                               {Hex(0x8040c8)});
                        c.Flat(Pair(28, {36, 24, 48, 42, 46, 43, 35, 28}), Hex(0xe0c0ff, 0.8f));
                        c.Fill(Ellipse(28, 30, 4, 9), {Hex(0x50f0e0), 1.5f});
                    }});

    // The spinner: a disc drone with three blades whose lights run round.
    list.push_back({"spinner", "A spinning disc drone", 4, 40, 40, 3,
                    {0, 18, -13, 13, -18, 0, -13, -13, 0, -18, 13, -13, 18, 0, 13, 13},
                    [](Cell& c, int f) {
                        for (int k = 0; k < 3; ++k) {
                            const float a = float(k) * 2 * kPi / 3;
                            c.Fill(Capsule(20, 20, 20 + 17 * std::cos(a), 20 + 17 * std::sin(a), 3.5f),
                                   {Hex(0x6a7890), 1.5f});
                        }
                        c.Fill(Circle(20, 20, 11), {Hex(0x9aa8c0)});
                        c.Fill(Circle(20, 20, 5), {Hex(0x30c060), 2});
                        for (int k = 0; k < 3; ++k) {
                            const float a = float(k) * 2 * kPi / 3 + float(f) * kPi / 6;
                            const bool lit = k == f % 3;
                            c.Glow(20 + 8 * std::cos(a), 20 + 8 * std::sin(a), lit ? 4.5f : 2.5f,
                                   lit ? Hex(0xff4040) : Hex(0x802020));
                        }
                    }});

    // The gunship: broad, armoured, two engines and a gun under each wing.
    list.push_back({"gunship", "A heavy gunship", 2, 96, 80, 4,
                    {0, 36, -44, 4, -44, -18, -16, -34, 16, -34, 44, -18, 44, 4},
                    [](Cell& c, int f) {
                        Engine(c, 34, 6, 9, f, kFlame);
                        Engine(c, 62, 6, 9, f, kFlame);
                        c.Fill(Capsule(22, 40, 22, 66, 3), {Hex(0x7a7f88), 1.5f});
                        c.Fill(Capsule(74, 40, 74, 66, 3), {Hex(0x7a7f88), 1.5f});
                        c.Fill(Mirrored(48, {48, 16, 92, 26, 92, 44, 60, 50, 54, 72, 48, 76}), {Hex(0x4e5a52)});
                        c.Fill(Capsule(34, 10, 34, 30, 6), {Hex(0x5c6660)});
                        c.Fill(Capsule(62, 10, 62, 30, 6), {Hex(0x5c6660)});
                        c.Fill(Mirrored(48, {48, 12, 56, 20, 56, 60, 48, 70}), {Hex(0x66746a)});
                        c.Flat(Pair(48, {78, 30, 92, 31, 92, 36, 78, 36}), Hex(0xb02020, 0.9f));
                        c.Flat(Mirrored(48, {48, 26, 51, 26, 51, 50, 48, 50}), Hex(0x2a302c, 0.8f));
                        c.Fill(Ellipse(48, 58, 5, 7), {Hex(0xff5a3a), 1.5f});
                    }});

    // The demon: a gliding creature of light that fades in and out; its
    // wings beat over four frames.
    list.push_back({"demon", "A fading creature", 4, 64, 64, 5, {0, 26, -28, 0, -12, -22, 12, -22, 28, 0},
                    [](Cell& c, int f) {
                        const float beat = std::sin(float(f) * kPi / 2) * 6;
                        c.Glow(32, 32, 30, Hex(0x6040c0, 0.35f));
                        c.Fill(Mirrored(32, {32, 10, 44, 20, 62, 16 + beat, 54, 34 + beat, 40, 40, 36, 56, 32, 60}),
                               {Hex(0x3ec0b8, 0.95f), 4, Hex(0x102040)});
                        c.Flat(Mirrored(32, {32, 16, 38, 24, 52, 24 + beat, 38, 30, 32, 34}),
                               Hex(0xb0fff0, 0.45f));
                        c.Glow(27, 44, 4, Hex(0xff3030));
                        c.Glow(37, 44, 4, Hex(0xff3030));
                    }});

    // The bomb: a finned sphere whose fuse light blinks.
    list.push_back({"bomb", "A finned bomb", 4, 40, 40, 10, {0, 17, -14, 9, -14, -14, 14, -14, 14, 9},
                    [](Cell& c, int f) {
                        c.Fill(Mirrored(20, {20, 2, 30, 2, 30, 8, 24, 14, 20, 14}), {Hex(0x8a3020), 1.5f});
                        c.Fill(Circle(20, 23, 14), {Hex(0x3a3c48)});
                        c.Flat(Minus(Circle(20, 23, 14), Union(Polygon({0, 0, 40, 0, 40, 19, 0, 19}),
                                                               Polygon({0, 23, 40, 23, 40, 40, 0, 40}))),
                               Hex(0xe0c030, 0.9f));
                        c.Glow(20, 31, f < 2 ? 6.0f : 3.0f, f < 2 ? Hex(0xff3020) : Hex(0x902010));
                    }});

    // The mine: a spiked ball with a pulsing core.
    list.push_back({"mine", "A spiked mine", 4, 40, 40, 5,
                    {0, 16, -11, 11, -16, 0, -11, -11, 0, -16, 11, -11, 16, 0, 11, 11},
                    [](Cell& c, int f) {
                        for (int k = 0; k < 8; ++k) {
                            const float a = float(k) * kPi / 4 + kPi / 8;
                            c.Fill(Polygon({20 + 9 * std::cos(a - 0.3f), 20 + 9 * std::sin(a - 0.3f),
                                            20 + 19 * std::cos(a), 20 + 19 * std::sin(a),
                                            20 + 9 * std::cos(a + 0.3f), 20 + 9 * std::sin(a + 0.3f)}),
                                   {Hex(0x9a9080), 1.5f});
                        }
                        c.Fill(Circle(20, 20, 11), {Hex(0x585048)});
                        const float pulse = 1 + 0.25f * std::sin(float(f) * kPi / 2);
                        c.Glow(20, 20, 7 * pulse, Hex(0xff7020));
                    }});

    // The carrier: a wide transport with a lit hangar bay in its belly.
    list.push_back({"carrier", "A troop carrier", 2, 128, 112, 5,
                    {0, 52, -60, 20, -60, -30, -30, -52, 30, -52, 60, -30, 60, 20},
                    [](Cell& c, int f) {
                        for (float x : {34.0f, 64.0f, 94.0f})
                            Engine(c, x, 8, 10, f + int(x), kBlueFlame);
                        c.Fill(Mirrored(64, {64, 6, 100, 10, 124, 34, 124, 74, 98, 94, 76, 106, 64, 108}),
                               {Hex(0x3c5a78)});
                        c.Fill(Mirrored(64, {64, 18, 88, 22, 104, 40, 100, 70, 64, 78}), {Hex(0x4c7296)});
                        c.Flat(Mirrored(64, {64, 80, 80, 80, 78, 100, 64, 102}), Hex(0x101820));
                        c.Glow(64, 92, 14, Hex(0xffd060, f ? 0.9f : 0.7f));
                        c.Flat(Pair(64, {112, 40, 118, 44, 118, 70, 112, 72}), Hex(0xf0a020, 0.9f));
                        c.Fill(Circle(64, 44, 8), {Hex(0x70e0ff), 2});
                    }});

    // The boss: a hull that carries the other parts on its mounts.
    list.push_back({"boss_hull", "The boss's hull", 2, 224, 176, 8,
                    {0, 84, -100, 30, -108, -30, -60, -80, 60, -80, 108, -30, 100, 30},
                    [](Cell& c, int f) {
                        for (float x : {70.0f, 112.0f, 154.0f})
                            Engine(c, x, 10, 14, f, kFlame);
                        c.Fill(Mirrored(112, {112, 8, 170, 12, 214, 48, 220, 110, 190, 140, 140, 150, 124, 172, 112,
                                              174}),
                               {Hex(0x5a4a5e)});
                        c.Fill(Mirrored(112, {112, 24, 150, 30, 180, 60, 176, 112, 140, 130, 112, 140}),
                               {Hex(0x6e5a74)});
                        c.Flat(Pair(112, {190, 66, 216, 76, 216, 96, 190, 90}), Hex(0xc02828, 0.9f));
                        for (float x : {60.0f, 164.0f})
                            c.Fill(Circle(x, 96, 17), {Hex(0x2a2430), 2});
                        c.Fill(Circle(112, 84, 22), {Hex(0x2a2430), 2});
                        c.Glow(112, 84, 16, f ? Hex(0xff4060) : Hex(0xc02040));
                        c.Fill(Circle(112, 84, 9), {Hex(0xffb0c0), 2});
                    }});
    // A turret that swings its barrel from side to side.
    list.push_back({"boss_turret", "A swinging turret", 1, 48, 48, 10, {0, 22, -14, 6, -12, -12, 12, -12, 14, 6},
                    [](Cell& c, int) {
                        c.Fill(Capsule(19, 24, 19, 45, 3), {Hex(0x8c8c98), 1.5f});
                        c.Fill(Capsule(29, 24, 29, 45, 3), {Hex(0x8c8c98), 1.5f});
                        c.Fill(Circle(24, 22, 14), {Hex(0x8a6a40)});
                        c.Fill(Circle(24, 22, 6), {Hex(0x4a3a28), 2});
                    }});
    // A gun that turns to aim at the player.
    list.push_back({"boss_gun", "An aiming gun", 1, 40, 48, 10, {0, 23, -12, 4, -10, -12, 10, -12, 12, 4},
                    [](Cell& c, int) {
                        c.Fill(Capsule(20, 22, 20, 46, 4), {Hex(0xa0a4b0), 1.5f});
                        c.Fill(Ellipse(20, 18, 13, 14), {Hex(0x6a3050)});
                        c.Glow(20, 18, 6, Hex(0xff5080));
                    }});
    // A shield pod that shuttles along the hull's front.
    list.push_back({"boss_pod", "A shuttling shield pod", 2, 72, 40, 6, {0, 18, -34, 6, -30, -16, 30, -16, 34, 6},
                    [](Cell& c, int f) {
                        c.Fill(Mirrored(36, {36, 3, 62, 5, 70, 20, 62, 34, 36, 37}), {Hex(0x407a5a)});
                        c.Flat(Mirrored(36, {36, 14, 56, 15, 56, 24, 36, 25}), Hex(0x1c3428));
                        for (int k = 0; k < 3; ++k)
                            c.Glow(22 + 14 * float(k), 20, k == f + 1 || k == 2 - f ? 4.0f : 2.5f, Hex(0x60ff90));
                    }});

    // The enemies' shells: red sparks, amber needles and violet orbs, so
    // that the player tells them from his own cyan and violet ones. Each has
    // a dark rim and a white-hot core, so it reads on meadow, wood, water and
    // cloud alike; each fills its cell, whose size is the shell's size in
    // play (what it hits and where it leaves the screen). The rims are
    // opaque, the spark leans to crimson and the needle to yellow with a
    // broader rim: orange-red and amber on the orange sand of Glass Canyon
    // were hard to see.
    const auto red = [](float r, float rim) {
        return [=](Cell& c, int f) {
            const float k = float(f % 2);
            Shell(c, Circle(float(c.Width()) / 2, float(c.Height()) / 2, r + 0.35f * k), r, rim, Hex(0xff1a48),
                  Hex(0xff8cb0));
        };
    };
    const auto amber = [](float r, float rim) {
        return [=](Cell& c, int f) {
            const float x = float(c.Width()) / 2;
            const float end = rim + r + 0.5f;
            Shell(c, Capsule(x, end, x, float(c.Height()) - end, r + 0.25f * float(f)), r, rim, Hex(0xffd21c),
                  Hex(0xfff4a0));
        };
    };
    const auto violet = [](float r, float rim) {
        return [=](Cell& c, int f) {
            const float k = float(f % 2);
            Shell(c, Circle(float(c.Width()) / 2, float(c.Height()) / 2, r - 0.5f * k), r, rim, Hex(0xc23cff),
                  Hex(0xf2a8ff));
        };
    };
    list.push_back({"shot_red", "A red spark", 4, 14, 14, 2, {0, 5, -5, 0, 0, -5, 5, 0}, red(4.8f, 1.7f)});
    list.push_back({"shot_amber", "An amber needle", 2, 8, 18, 2, {0, 8, -3, 0, 0, -8, 3, 0}, amber(2.1f, 1.6f)});
    list.push_back({"shot_violet", "A violet orb", 4, 20, 20, 3, {0, 8, -8, 0, 0, -8, 8, 0}, violet(7.3f, 2.1f)});
    return list;
}

// The enemies of the later missions: the cinder of Ember Reach, the shard of
// Glass Canyon, the frost wasp of The Cold Spire, and the missions' end units
// (the cinder forge's hull, the glass wyrm's head and arm joints, the spire
// warden's hull and pods).
std::vector<Sprite> MissionSprites()
{
    std::vector<Sprite> list;
    // The cinder: a charred arrow head glowing along its seams.
    list.push_back({"cinder", "A glowing charred fighter", 2, 48, 48, 4, {0, 21, -19, -12, -6, -20, 6, -20, 19, -12},
                    [](Cell& c, int f) {
                        Engine(c, 24, 6, 8, f, kFlame);
                        c.Fill(Mirrored(24, {24, 4, 32, 14, 45, 16, 30, 36, 24, 46}), {Hex(0x3a2a26)});
                        c.Flat(Mirrored(24, {24, 12, 26, 12, 38, 18, 26, 22, 24, 22}), Hex(0xff7a20, f ? 0.9f : 0.6f));
                        c.Flat(Mirrored(24, {24, 24, 27, 26, 25, 38, 24, 40}), Hex(0xffb040, 0.9f));
                        c.Glow(24, 30, 7, Hex(0xff6010, 0.8f));
                    }});
    // The shard: a sliver of pale glass with sharp swept blades.
    list.push_back({"shard", "A glass interceptor", 2, 52, 52, 3, {0, 24, -23, 14, -8, -22, 8, -22, 23, 14},
                    [](Cell& c, int f) {
                        Engine(c, 26, 6, 7, f, kBlueFlame);
                        c.Fill(Mirrored(26, {26, 6, 30, 18, 50, 36, 32, 30, 28, 48, 26, 50}), {Hex(0x9ad8e8, 0.85f)});
                        c.Flat(Pair(26, {31, 20, 44, 33, 41, 33, 30, 25}), Hex(0xffffff, 0.7f));
                        c.Fill(Ellipse(26, 28, 3, 9), {Hex(0x2a6c90), 1.5f});
                    }});
    // The frost wasp: a round armoured body with white plates and two guns.
    list.push_back({"frost_wasp", "An armoured frost fighter", 2, 52, 52, 4, {0, 24, -20, 8, -24, -12, 24, -12, 20, 8},
                    [](Cell& c, int f) {
                        Engine(c, 18, 7, 5, f, kBlueFlame);
                        Engine(c, 34, 7, 5, f, kBlueFlame);
                        c.Fill(Mirrored(26, {26, 14, 50, 10, 48, 20, 32, 32, 26, 32}), {Hex(0x5a7890)});
                        c.Fill(Capsule(17, 30, 17, 46, 2.5f), {Hex(0x9aa4b4), 1.5f});
                        c.Fill(Capsule(35, 30, 35, 46, 2.5f), {Hex(0x9aa4b4), 1.5f});
                        c.Fill(Ellipse(26, 27, 11, 20), {Hex(0xdcecf8)});
                        for (float y : {18.0f, 27.0f, 36.0f})
                            c.Flat(Capsule(18, y, 34, y, 1.2f), Hex(0x6c8aa4, 0.8f));
                        c.Fill(Ellipse(26, 40, 4, 4), {Hex(0x80ffff), 1.5f});
                    }});
    // The cinder forge: a squat barge of dark iron with a glowing maw.
    list.push_back({"forge_hull", "The cinder forge's hull", 2, 240, 176, 8,
                    {0, 84, -110, 40, -116, -30, -70, -80, 70, -80, 116, -30, 110, 40},
                    [](Cell& c, int f) {
                        for (float x : {60.0f, 120.0f, 180.0f})
                            Engine(c, x, 10, 16, f, kFlame);
                        c.Fill(Mirrored(120, {120, 10, 180, 14, 232, 50, 236, 120, 200, 150, 150, 160, 130, 172,
                                              120, 174}),
                               {Hex(0x3c3430)});
                        c.Fill(Mirrored(120, {120, 28, 170, 34, 204, 62, 200, 116, 160, 136, 120, 140}), {Hex(0x54463c)});
                        for (float y : {60.0f, 84.0f, 108.0f})
                            c.Flat(Capsule(70, y, 170, y, 2.0f), Hex(0x241c18, 0.8f));
                        c.Fill(Ellipse(120, 140, 34, 20), {Hex(0x201814), 2});
                        c.Glow(120, 140, 30, Hex(0xff7a18, f ? 0.95f : 0.75f));
                        c.Glow(120, 142, 14, Hex(0xffe080, 0.9f));
                        for (float x : {40.0f, 200.0f})
                            c.Glow(x, 96, 10, Hex(0xff5010, f ? 0.6f : 0.9f));
                    }});
    // The glass wyrm's head: a crystal wedge with two burning eyes.
    list.push_back({"wyrm_head", "The glass wyrm's head", 2, 120, 104, 6,
                    {0, 50, -44, 20, -56, -24, -20, -48, 20, -48, 56, -24, 44, 20},
                    [](Cell& c, int f) {
                        c.Fill(Mirrored(60, {60, 4, 96, 14, 116, 40, 100, 70, 74, 92, 60, 102}), {Hex(0x78c0d8, 0.92f)});
                        c.Fill(Mirrored(60, {60, 18, 86, 26, 98, 44, 84, 66, 60, 80}), {Hex(0xa8e4f4, 0.9f)});
                        c.Flat(Pair(60, {70, 30, 92, 40, 86, 46, 68, 38}), Hex(0xffffff, 0.6f));
                        for (float x : {44.0f, 76.0f})
                            c.Glow(x, 62, 10, f ? Hex(0xff40c0) : Hex(0xd02090));
                        c.Flat(Mirrored(60, {60, 84, 66, 86, 64, 96, 60, 98}), Hex(0x20506a));
                    }});
    // A joint of the glass wyrm's arms: a faceted crystal bead.
    list.push_back({"wyrm_segment", "A joint of the glass wyrm", 1, 64, 56, 10,
                    {0, 26, -28, 10, -28, -12, 0, -26, 28, -12, 28, 10},
                    [](Cell& c, int) {
                        c.Fill(Mirrored(32, {32, 2, 58, 14, 60, 38, 32, 54}), {Hex(0x68b0cc, 0.9f)});
                        c.Flat(Pair(32, {36, 10, 52, 18, 48, 24, 36, 18}), Hex(0xffffff, 0.55f));
                        c.Glow(32, 30, 9, Hex(0x60f0ff, 0.8f));
                    }});
    // The spire warden: a tall fortress of blue ice with a lit core.
    list.push_back({"spire_hull", "The spire warden's hull", 2, 208, 224, 8,
                    {0, 108, -80, 60, -100, -20, -40, -108, 40, -108, 100, -20, 80, 60},
                    [](Cell& c, int f) {
                        for (float x : {70.0f, 138.0f})
                            Engine(c, x, 10, 14, f, kBlueFlame);
                        c.Fill(Mirrored(104, {104, 4, 150, 24, 200, 90, 190, 150, 150, 200, 104, 220}), {Hex(0x6a8cae)});
                        c.Fill(Mirrored(104, {104, 30, 136, 44, 168, 96, 160, 148, 130, 186, 104, 196}),
                               {Hex(0xb8d4ec)});
                        c.Flat(Pair(104, {118, 50, 150, 96, 142, 100, 114, 60}), Hex(0xffffff, 0.6f));
                        c.Fill(Circle(104, 120, 24), {Hex(0x2a3e58), 2});
                        c.Glow(104, 120, 20, f ? Hex(0x80f0ff) : Hex(0x40b0ff));
                        c.Fill(Circle(104, 120, 8), {Hex(0xe0ffff), 2});
                    }});
    // The spire warden's pods: a faceted block of ice with frost spikes at
    // its tips and a slot of cold lights that blink in turn.
    list.push_back({"spire_pod", "A pod of the spire warden", 2, 72, 40, 8,
                    {0, 18, -31, 6, -34, -4, -18, -15, 18, -15, 34, -4, 31, 6},
                    [](Cell& c, int f) {
                        c.Fill(Pair(36, {60, 12, 71, 7, 66, 20}), {Hex(0xa8cce8), 1.5f});
                        c.Fill(Mirrored(36, {36, 3, 54, 5, 68, 16, 64, 26, 50, 35, 36, 37}), {Hex(0x5a82aa)});
                        c.Fill(Mirrored(36, {36, 8, 50, 10, 60, 18, 48, 29, 36, 31}), {Hex(0xc0dcf2)});
                        c.Flat(Pair(36, {41, 10, 53, 12, 50, 16, 40, 14}), Hex(0xffffff, 0.65f));
                        c.Flat(Capsule(22, 23, 50, 23, 3.5f), Hex(0x162a44));
                        for (int k = 0; k < 3; ++k)
                            c.Glow(22 + 14 * float(k), 23, (k + f) % 2 == 0 ? 6.0f : 3.5f, Hex(0x70e8ff));
                    }});
    return list;
}

// ------------------------------------------------------------------ curves

// A curve as its steps; the first step is the origin's (0, 0).
class Path {
public:
    Path() { _steps.push_back({0, 0}); }

    // Moves `length` pixels along the heading (degrees, 0 down the screen,
    // 90 to the right) in steps of `step`.
    Path& Straight(float length, float step)
    {
        for (int i = 0, n = std::max(1, int(std::lround(length / step))); i < n; ++i)
            Step(step);
        return *this;
    }
    // Turns by `degrees` (positive turns toward the right of the screen
    // when flying down, i.e. counter-clockwise on screen) along a circle of
    // radius r, in steps of `step` pixels.
    Path& Arc(float degrees, float r, float step)
    {
        const float length = std::fabs(degrees) * kPi / 180 * r;
        const int n = std::max(1, int(std::lround(length / step)));
        const float turn = degrees / float(n);
        for (int i = 0; i < n; ++i) {
            _heading += turn / 2;
            Step(length / float(n));
            _heading += turn / 2;
        }
        return *this;
    }
    Path& Heading(float degrees)
    {
        _heading = degrees;
        return *this;
    }
    const std::vector<std::pair<float, float>>& Steps() const { return _steps; }

    // A closed figure (x(t), y(t)), t from 0 to 1 in n steps; it ends where it began.
    static Path Closed(int n, const std::function<std::pair<float, float>(float)>& at)
    {
        Path path;
        auto last = at(0);
        for (int i = 1; i <= n; ++i) {
            const auto next = at(float(i) / float(n));
            path._steps.push_back({next.first - last.first, next.second - last.second});
            last = next;
        }
        return path;
    }

private:
    void Step(float length)
    {
        const float a = _heading * kPi / 180;
        _steps.push_back({length * std::sin(a), length * std::cos(a)});
    }

    std::vector<std::pair<float, float>> _steps;
    float _heading = 0;
};

std::string Number(float v)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", double(v));
    std::string s = text;
    while (s.back() == '0')
        s.pop_back();
    if (s.back() == '.')
        s.pop_back();
    return s == "-0" ? "0" : s;
}

std::string CurveFile(const std::string& what, const Path& path)
{
    std::string text = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<!-- " + what +
                       " Steps in pixels, drawn by tools/make_enemy_content. -->\n<Curve>\n    <Pts>\n";
    for (const auto& [x, y] : path.Steps())
        text += "        <Pt x=\"" + Number(x) + "\" y=\"" + Number(y) + "\"/>\n";
    return text + "    </Pts>\n</Curve>\n";
}

struct NamedCurve {
    std::string name;
    std::string what;
    Path path;
};

std::vector<NamedCurve> Curves()
{
    const auto sway = [](float ax, float ay, int nx, int ny) {
        return [=](float t) {
            return std::make_pair(ax * std::sin(2 * kPi * float(nx) * t), ay * std::sin(2 * kPi * float(ny) * t));
        };
    };
    std::vector<NamedCurve> list;
    // Appear: from start points above the screen, or beside it.
    list.push_back({"cv_appear_top", "Entry from the top: down, a lean to the right and back.",
                    Path().Straight(120, 5).Arc(30, 120, 5).Arc(-30, 120, 5).Straight(40, 4)});
    list.push_back({"cv_appear_left", "Entry from the left edge: a long arc down into the playfield.",
                    Path().Heading(90).Straight(60, 5).Arc(-70, 160, 5).Straight(60, 4)});
    list.push_back({"cv_appear_right", "Entry from the right edge: a long arc down into the playfield.",
                    Path().Heading(-90).Straight(60, 5).Arc(70, 160, 5).Straight(60, 4)});
    list.push_back({"cv_appear_loop", "Entry from the top with a full loop on the way down.",
                    Path().Straight(140, 5).Arc(360, 60, 4).Straight(60, 4)});
    list.push_back({"cv_appear_s", "Entry from the top along an S.",
                    Path().Straight(60, 5).Arc(80, 70, 5).Arc(-160, 70, 5).Arc(80, 70, 5).Straight(30, 4)});
    // Dance: closed figures around the formation place.
    list.push_back({"cv_dance_sway", "Dance: a slow sway from side to side.", Path::Closed(120, sway(18, 0, 1, 0))});
    list.push_back({"cv_dance_bob", "Dance: bobbing up and down.", Path::Closed(90, sway(0, 10, 0, 1))});
    list.push_back({"cv_dance_circle", "Dance: a small circle.", Path::Closed(100, [](float t) {
                        return std::make_pair(16 * std::sin(2 * kPi * t), 16 - 16 * std::cos(2 * kPi * t));
                    })});
    list.push_back({"cv_dance_eight", "Dance: a lying figure eight.", Path::Closed(160, sway(24, 10, 1, 2))});
    // Attack: from the formation out of the playfield.
    list.push_back({"cv_attack_dive", "Attack: a dive that speeds up.",
                    Path().Straight(60, 3).Straight(120, 6).Straight(600, 9)});
    list.push_back({"cv_attack_swoop", "Attack: a dive that swings out to the right, then sweeps across to the left.",
                    Path().Straight(60, 5).Arc(60, 150, 6).Arc(-120, 150, 7).Straight(500, 8)});
    list.push_back({"cv_attack_s", "Attack: an S-curve down the playfield.",
                    Path().Straight(40, 5).Arc(70, 90, 6).Arc(-140, 90, 6).Arc(140, 90, 6).Arc(-70, 90, 6)
                        .Straight(400, 7)});
    list.push_back({"cv_attack_loop", "Attack: down, a wide loop, then away at speed.",
                    Path().Straight(120, 6).Arc(-360, 70, 6).Straight(600, 8)});
    list.push_back({"cv_attack_zigzag", "Attack: a zigzag down the playfield.",
                    Path().Straight(40, 5).Heading(40).Straight(110, 7).Heading(-40).Straight(160, 7).Heading(40)
                        .Straight(160, 7).Heading(-40).Straight(160, 7).Heading(0).Straight(300, 8)});
    list.push_back({"cv_attack_hook", "Attack: a plunge, a hook to the side and a climb back out at the top.",
                    Path().Straight(260, 7).Arc(180, 80, 6).Straight(700, 8)});
    return list;
}

// The flight curves the later missions add: wider entries, a spiral attack,
// and the broad dances the end units weave in.
std::vector<NamedCurve> MissionCurves()
{
    std::vector<NamedCurve> list;
    list.push_back({"cv_appear_sweep", "Entry from the top: a wide sweep across the playfield and back.",
                    Path().Straight(80, 5).Arc(80, 110, 5).Straight(160, 5).Arc(-160, 90, 5).Straight(60, 4)});
    list.push_back({"cv_appear_zigzag", "Entry from the top in sharp zigzags.",
                    Path().Straight(60, 5).Heading(50).Straight(90, 6).Heading(-50).Straight(130, 6).Heading(50)
                        .Straight(90, 6).Heading(0).Straight(60, 4)});
    list.push_back({"cv_appear_hook", "Entry from the top: a plunge and a hook back up into place.",
                    Path().Straight(260, 6).Arc(200, 60, 5).Straight(60, 4)});
    list.push_back({"cv_dance_drift", "Dance: a broad slow drift from side to side.",
                    Path::Closed(360, [](float t) { return std::make_pair(70 * std::sin(2 * kPi * t), 0.0f); })});
    list.push_back({"cv_dance_weave", "Dance: a wide weaving figure eight.", Path::Closed(480, [](float t) {
                        return std::make_pair(120 * std::sin(2 * kPi * t), 28 * std::sin(4 * kPi * t));
                    })});
    list.push_back({"cv_dance_square", "Dance: a small square, corner to corner.", Path::Closed(120, [](float t) {
                        if (t >= 1.0f)
                            return std::make_pair(0.0f, 0.0f);
                        const float k = std::fmod(t * 4, 1.0f);
                        const int side = std::min(3, int(t * 4));
                        const float p[5][2] = {{0, 0}, {20, 0}, {20, 20}, {0, 20}, {0, 0}};
                        return std::make_pair(p[side][0] + (p[side + 1][0] - p[side][0]) * k,
                                              p[side][1] + (p[side + 1][1] - p[side][1]) * k);
                    })});
    list.push_back({"cv_attack_spiral", "Attack: a spiral down the playfield, then away.",
                    Path().Straight(40, 5).Arc(-270, 50, 6).Arc(270, 70, 6).Straight(600, 8)});
    list.push_back({"cv_attack_fork", "Attack: a feint to the side, then a straight plunge.",
                    Path().Straight(30, 4).Heading(-70).Straight(90, 6).Arc(70, 60, 6).Straight(700, 9)});
    return list;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::cerr << "usage: make_enemy_content <data folder>\n";
        return 2;
    }
    const fs::path data = argv[1];
    bool ok = true;
    std::vector<Sprite> sprites = Sprites();
    for (Sprite& sprite : MissionSprites())
        sprites.push_back(std::move(sprite));
    for (const Sprite& sprite : sprites) {
        const fs::path base = data / "Textures" / "Enemies" / sprite.name;
        ok = ok && WriteTga(base.string() + ".tga", Sheet(sprite.frames, sprite.w, sprite.h, sprite.draw)) &&
             Write(base.string() + ".xml",
                   Animation(sprite.what, sprite.frames, sprite.w, sprite.h, sprite.delay, sprite.poly));
    }
    std::vector<NamedCurve> curves = Curves();
    for (NamedCurve& curve : MissionCurves())
        curves.push_back(std::move(curve));
    for (const NamedCurve& curve : curves)
        ok = ok && Write(data / "Curves" / (curve.name + ".xml"), CurveFile(curve.what, curve.path));
    return ok ? 0 : 1;
}
