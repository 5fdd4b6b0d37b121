// Draws the game's basic sprite content from code: the common textures, a few
// sprite sheets with their animation files, DDS versions of some of them
// (one block-compressed, one uncompressed with its colour channels stored in
// blue-green-red order), and the mouse cursors with the busy cursor's
// animation. Everything is computed here; run it again to rebuild
// the files byte for byte:
//   make_sprite_content <data folder>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct Colour {
    uint8_t r = 0, g = 0, b = 0, a = 0;
};

Colour Mix(Colour x, Colour y, float t)
{
    const auto lerp = [t](uint8_t p, uint8_t q) { return uint8_t(std::lround(p + (q - p) * t)); };
    return {lerp(x.r, y.r), lerp(x.g, y.g), lerp(x.b, y.b), lerp(x.a, y.a)};
}

// A plain RGBA raster with just the shapes the sprites need.
class Canvas {
public:
    Canvas(int width, int height) : _width(width), _height(height), _pixels(size_t(width) * height) {}

    int Width() const { return _width; }
    int Height() const { return _height; }
    Colour& At(int x, int y) { return _pixels[size_t(y) * _width + x]; }
    const Colour& At(int x, int y) const { return _pixels[size_t(y) * _width + x]; }

    void Fill(Colour c) { std::fill(_pixels.begin(), _pixels.end(), c); }

    void Rect(int left, int top, int right, int bottom, Colour c)
    {
        for (int y = std::max(0, top); y < std::min(_height, bottom); ++y) {
            for (int x = std::max(0, left); x < std::min(_width, right); ++x) {
                At(x, y) = c;
            }
        }
    }

    // A disc shaded from `inner` at the highlight to `outer` at the rim.
    void Disc(float cx, float cy, float radius, Colour inner, Colour outer, float hx, float hy)
    {
        ForEachPixel([&](int x, int y, float px, float py) {
            if (std::hypot(px - cx, py - cy) > radius) {
                return;
            }
            const float t = std::min(1.0f, std::hypot(px - hx, py - hy) / (radius * 1.6f));
            At(x, y) = Mix(inner, outer, t);
        });
    }

    // A convex polygon, corners in either winding order.
    void Convex(const std::vector<std::array<float, 2>>& corners, Colour c)
    {
        ForEachPixel([&](int x, int y, float px, float py) {
            int sign = 0;
            for (size_t i = 0; i < corners.size(); ++i) {
                const auto& a = corners[i];
                const auto& b = corners[(i + 1) % corners.size()];
                const float cross = (b[0] - a[0]) * (py - a[1]) - (b[1] - a[1]) * (px - a[0]);
                const int s = cross > 0 ? 1 : (cross < 0 ? -1 : 0);
                if (s != 0 && sign != 0 && s != sign) {
                    return;
                }
                sign = s != 0 ? s : sign;
            }
            At(x, y) = c;
        });
    }

    Canvas Crop(int left, int top, int width, int height) const
    {
        Canvas part(width, height);
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                part.At(x, y) = At(left + x, top + y);
            }
        }
        return part;
    }

private:
    template <typename F>
    void ForEachPixel(F f)
    {
        for (int y = 0; y < _height; ++y) {
            for (int x = 0; x < _width; ++x) {
                f(x, y, x + 0.5f, y + 0.5f);
            }
        }
    }

    int _width;
    int _height;
    std::vector<Colour> _pixels;
};

void PutU16(std::vector<uint8_t>& out, uint16_t v)
{
    out.push_back(uint8_t(v));
    out.push_back(uint8_t(v >> 8));
}

void PutU32(std::vector<uint8_t>& out, uint32_t v)
{
    PutU16(out, uint16_t(v));
    PutU16(out, uint16_t(v >> 16));
}

bool WriteBytes(const fs::path& path, const std::vector<uint8_t>& bytes)
{
    fs::create_directories(path.parent_path());
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    if (!file) {
        std::cerr << "cannot write " << path << "\n";
        return false;
    }
    std::cout << path.string() << "\n";
    return true;
}

bool WriteText(const fs::path& path, const std::string& text)
{
    return WriteBytes(path, std::vector<uint8_t>(text.begin(), text.end()));
}

// Uncompressed 32-bit TGA, rows stored top first, pixels blue-green-red-alpha.
bool WriteTga(const fs::path& path, const Canvas& canvas)
{
    std::vector<uint8_t> out{0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    PutU16(out, uint16_t(canvas.Width()));
    PutU16(out, uint16_t(canvas.Height()));
    out.push_back(32);
    out.push_back(0x28); // top-left origin, 8 alpha bits
    for (int y = 0; y < canvas.Height(); ++y) {
        for (int x = 0; x < canvas.Width(); ++x) {
            const Colour& c = canvas.At(x, y);
            out.insert(out.end(), {c.b, c.g, c.r, c.a});
        }
    }
    return WriteBytes(path, out);
}

std::vector<uint8_t> DdsHeader(const Canvas& canvas, bool dxt1, const std::array<uint32_t, 4>& masks)
{
    std::vector<uint8_t> out{'D', 'D', 'S', ' '};
    PutU32(out, 124);
    PutU32(out, dxt1 ? 0x81007 : 0x100F); // caps, height, width, pixel format + linear size or pitch
    PutU32(out, uint32_t(canvas.Height()));
    PutU32(out, uint32_t(canvas.Width()));
    PutU32(out, dxt1 ? uint32_t(canvas.Width() * canvas.Height() / 2) : uint32_t(canvas.Width() * 4));
    PutU32(out, 0); // depth
    PutU32(out, 0); // mip count
    out.resize(76, 0);
    PutU32(out, 32);
    PutU32(out, dxt1 ? 0x4 : 0x41); // FourCC, or RGB with alpha
    PutU32(out, dxt1 ? 0x31545844 : 0); // "DXT1"
    PutU32(out, dxt1 ? 0 : 32);
    for (uint32_t mask : masks) {
        PutU32(out, dxt1 ? 0 : mask);
    }
    PutU32(out, 0x1000); // caps: texture
    out.resize(128, 0);
    return out;
}

uint16_t To565(Colour c)
{
    return uint16_t((c.r >> 3) << 11 | (c.g >> 2) << 5 | (c.b >> 3));
}

Colour From565(uint16_t v)
{
    const auto expand = [](unsigned value, unsigned bits) { return uint8_t(value * 255 / ((1u << bits) - 1)); };
    return {expand(v >> 11, 5), expand((v >> 5) & 63, 6), expand(v & 31, 5), 255};
}

// DXT1 with one-bit alpha: per 4x4 block the darkest and brightest opaque
// pixels become the end points; transparent pixels take the fourth code.
std::vector<uint8_t> Dxt1Blocks(const Canvas& canvas)
{
    std::vector<uint8_t> out;
    const auto luma = [](Colour c) { return c.r * 3 + c.g * 6 + c.b; };
    for (int by = 0; by < canvas.Height(); by += 4) {
        for (int bx = 0; bx < canvas.Width(); bx += 4) {
            Colour low{255, 255, 255, 255};
            Colour high{0, 0, 0, 255};
            for (int i = 0; i < 16; ++i) {
                const Colour& c = canvas.At(bx + i % 4, by + i / 4);
                if (c.a < 128) {
                    continue;
                }
                low = luma(c) < luma(low) ? c : low;
                high = luma(c) >= luma(high) ? c : high;
            }
            uint16_t c0 = To565(low);
            uint16_t c1 = To565(high);
            if (c0 > c1) {
                std::swap(c0, c1); // c0 <= c1 selects the three-colour mode with transparency
            }
            const std::array<Colour, 3> palette{From565(c0), From565(c1), Mix(From565(c0), From565(c1), 0.5f)};
            uint32_t codes = 0;
            for (int i = 0; i < 16; ++i) {
                const Colour& c = canvas.At(bx + i % 4, by + i / 4);
                uint32_t code = 3;
                if (c.a >= 128) {
                    int best = 1 << 30;
                    for (uint32_t k = 0; k < 3; ++k) {
                        const int d = std::abs(c.r - palette[k].r) + std::abs(c.g - palette[k].g) +
                                      std::abs(c.b - palette[k].b);
                        if (d < best) {
                            best = d;
                            code = k;
                        }
                    }
                }
                codes |= code << (2 * i);
            }
            PutU16(out, c0);
            PutU16(out, c1);
            PutU32(out, codes);
        }
    }
    return out;
}

bool WriteDxt1(const fs::path& path, const Canvas& canvas)
{
    auto out = DdsHeader(canvas, true, {});
    const auto blocks = Dxt1Blocks(canvas);
    out.insert(out.end(), blocks.begin(), blocks.end());
    return WriteBytes(path, out);
}

// Uncompressed 32-bit DDS with red in the low byte and blue in the third.
bool WriteAbgrDds(const fs::path& path, const Canvas& canvas)
{
    auto out = DdsHeader(canvas, false, {0x000000FF, 0x0000FF00, 0x00FF0000, 0xFF000000});
    for (int y = 0; y < canvas.Height(); ++y) {
        for (int x = 0; x < canvas.Width(); ++x) {
            const Colour& c = canvas.At(x, y);
            out.insert(out.end(), {c.r, c.g, c.b, c.a});
        }
    }
    return WriteBytes(path, out);
}

constexpr Colour kClear{0, 0, 0, 0};
constexpr Colour kWhite{255, 255, 255, 255};

Canvas Square()
{
    Canvas canvas(32, 32);
    canvas.Fill(kWhite);
    return canvas;
}

// The pointer over a boss's health bar: a red arrow head in the top left.
Canvas HealthPointer()
{
    Canvas canvas(32, 32);
    canvas.Fill(kClear);
    canvas.Convex({{{1, 1}, {24, 1}, {12.5f, 24}}}, {200, 30, 30, 255});
    canvas.Convex({{{6, 4}, {19, 4}, {12.5f, 17}}}, {255, 120, 90, 255});
    return canvas;
}

// Four frames of a glowing orb whose highlight runs round the rim.
Canvas OrbSheet()
{
    Canvas canvas(128, 32);
    canvas.Fill(kClear);
    for (int frame = 0; frame < 4; ++frame) {
        const float angle = float(frame) * 1.5707964f;
        const float cx = 16.0f + 32.0f * float(frame);
        canvas.Disc(cx, 16, 13, {220, 255, 250, 255}, {0, 90, 110, 255}, cx + 6 * std::cos(angle),
                    16 + 6 * std::sin(angle));
    }
    return canvas;
}

// Two frames of a small fighter pointing up; the engine flame flickers.
Canvas ShipSheet()
{
    Canvas canvas(128, 64);
    canvas.Fill(kClear);
    for (int frame = 0; frame < 2; ++frame) {
        const float ox = 64.0f * float(frame);
        const float flame = frame == 0 ? 60 : 54;
        canvas.Convex({{{ox + 27, 50}, {ox + 37, 50}, {ox + 32, flame}}}, {255, 170, 40, 255});
        canvas.Convex({{{ox + 32, 4}, {ox + 44, 50}, {ox + 20, 50}}}, {170, 180, 200, 255});
        canvas.Convex({{{ox + 20, 30}, {ox + 4, 48}, {ox + 20, 46}}}, {90, 110, 160, 255});
        canvas.Convex({{{ox + 44, 30}, {ox + 60, 48}, {ox + 44, 46}}}, {90, 110, 160, 255});
        canvas.Convex({{{ox + 32, 16}, {ox + 36, 28}, {ox + 28, 28}}}, {60, 200, 255, 255});
    }
    return canvas;
}

// The mouse cursors on one 128x128 sheet of 32x32 cells (column, row):
// the arrow (0, 0), the aiming ring (0, 1) and eight frames of the busy
// cursor (1, 0) (2, 0) (3, 0) (1, 1) (2, 1) (3, 1) (1, 2) (2, 2). Opaque
// black would be keyed out when the texture loads, so the outlines are a
// dark blue-grey instead.
constexpr int kCell = 32;
constexpr int kBusyFrames = 8;
constexpr std::array<std::array<int, 2>, kBusyFrames> kBusyCells{
    {{1, 0}, {2, 0}, {3, 0}, {1, 1}, {2, 1}, {3, 1}, {1, 2}, {2, 2}}};
constexpr Colour kOutline{24, 28, 40, 255};

using Shape = std::vector<std::array<float, 2>>;

Shape Shifted(const Shape& shape, float dx, float dy)
{
    Shape moved = shape;
    for (auto& corner : moved) {
        corner[0] += dx;
        corner[1] += dy;
    }
    return moved;
}

// Convex pieces drawn as one figure with a one-pixel outline around it.
void Outlined(Canvas& canvas, const std::vector<Shape>& pieces, Colour fill)
{
    for (const Shape& piece : pieces) {
        for (int dy = -1; dy <= 1; ++dy) {
            for (int dx = -1; dx <= 1; ++dx) {
                canvas.Convex(Shifted(piece, float(dx), float(dy)), kOutline);
            }
        }
    }
    for (const Shape& piece : pieces) {
        canvas.Convex(piece, fill);
    }
}

// A flat ring between two radii.
void Ring(Canvas& canvas, float cx, float cy, float outer, float inner, Colour c)
{
    canvas.Disc(cx, cy, outer, c, c, cx, cy);
    canvas.Disc(cx, cy, inner, kClear, kClear, cx, cy);
}

Canvas CursorSheet()
{
    Canvas canvas(4 * kCell, 4 * kCell);
    canvas.Fill(kClear);

    // The arrow points at the cell's top-left corner, its hot spot: a head
    // and a tail leaning down to the right.
    Outlined(canvas, {{{1.5f, 1.5f}, {1.5f, 21}, {15, 15}}, {{5, 14}, {9.5f, 12.5f}, {14, 23}, {9.5f, 25}}},
             {245, 245, 250, 255});
    canvas.Convex({{3, 5}, {3, 16}, {10, 13}}, {200, 215, 235, 255});

    // The aiming ring, centred on its cell, with four ticks and a dot; the
    // cursor's colour tints it.
    const float ax = 16;
    const float ay = kCell + 16;
    Ring(canvas, ax, ay, 12, 8.5f, kOutline);
    Ring(canvas, ax, ay, 11, 9.5f, kWhite);
    const std::array<std::array<int, 4>, 4> ticks{{{15, kCell + 1, 17, kCell + 8},
                                                   {15, kCell + 24, 17, kCell + 31},
                                                   {1, kCell + 15, 8, kCell + 17},
                                                   {24, kCell + 15, 31, kCell + 17}}};
    for (const auto& tick : ticks) {
        canvas.Rect(tick[0] - 1, tick[1] - 1, tick[2] + 1, tick[3] + 1, kOutline);
    }
    for (const auto& tick : ticks) {
        canvas.Rect(tick[0], tick[1], tick[2], tick[3], kWhite);
    }
    canvas.Rect(15, kCell + 15, 17, kCell + 17, kWhite);

    // The busy cursor: eight dots round a circle; the bright one walks
    // clockwise a place per frame and the others fade behind it.
    for (int frame = 0; frame < kBusyFrames; ++frame) {
        const float cx = float(kBusyCells[size_t(frame)][0] * kCell + 16);
        const float cy = float(kBusyCells[size_t(frame)][1] * kCell + 16);
        for (int dot = 0; dot < kBusyFrames; ++dot) {
            const float angle = float(dot) * 6.2831853f / kBusyFrames - 1.5707964f;
            const float x = cx + 10 * std::cos(angle);
            const float y = cy + 10 * std::sin(angle);
            const int behind = (frame - dot + kBusyFrames) % kBusyFrames;
            const float t = float(behind) / float(kBusyFrames - 1);
            const Colour lit = Mix({255, 230, 120, 255}, {70, 90, 150, 200}, t);
            canvas.Disc(x, y, 3.6f, kOutline, kOutline, x, y);
            canvas.Disc(x, y, 2.6f, lit, lit, x, y);
        }
    }
    return canvas;
}

std::string BusyAnimation()
{
    std::string text = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
                       "<!-- The busy cursor: eight frames of 32x32 on cursors.tga, four ticks each. -->\n"
                       "<Animation speed=\"4\">\n";
    for (const auto& cell : kBusyCells) {
        const int left = cell[0] * kCell;
        const int top = cell[1] * kCell;
        text += "  <Frame tex_rect=\"" + std::to_string(left) + " " + std::to_string(top) + " " +
                std::to_string(left + kCell) + " " + std::to_string(top + kCell) + "\"/>\n";
    }
    return text + "</Animation>\n";
}

const char* kOrbAnimation = R"(<?xml version="1.0" encoding="utf-8"?>
<!-- A glowing orb: four frames of 32x32, three ticks each, octagonal outline. -->
<Animation speed="3">
  <Frame tex_rect="0 0 32 32" poly="8 -13 -5 -5 -13 5 -13 13 -5 13 5 5 13 -5 13 -13 5"/>
  <Frame tex_rect="32 0 64 32" poly="8 -13 -5 -5 -13 5 -13 13 -5 13 5 5 13 -5 13 -13 5"/>
  <Frame tex_rect="64 0 96 32" poly="8 -13 -5 -5 -13 5 -13 13 -5 13 5 5 13 -5 13 -13 5"/>
  <Frame tex_rect="96 0 128 32" poly="8 -13 -5 -5 -13 5 -13 13 -5 13 5 5 13 -5 13 -13 5"/>
</Animation>
)";

const char* kShipAnimation = R"(<?xml version="1.0" encoding="utf-8"?>
<!-- A small fighter: two frames of 64x64 with a flickering flame. -->
<Animation speed="4" start_frame="0">
  <Frame tex_rect="0 0 64 64" poly="5 0 -28 28 16 12 18 -12 18 -28 16"/>
  <Frame tex_rect="64 0 128 64" poly="5 0 -28 28 16 12 18 -12 18 -28 16"/>
</Animation>
)";

// ------------------------------------------------------------ explosions

// Lobes of an explosion's rim: a few fixed sine waves round the circle, so a
// burst looks ragged but comes out the same on every run.
float Ragged(float angle, float t)
{
    return 0.08f * std::sin(5 * angle + 1.3f) + 0.06f * std::sin(9 * angle + 4.0f * t) +
           0.04f * std::sin(14 * angle + 2.1f);
}

struct BurstColours {
    Colour core;   // centre of the young burst
    Colour flame;  // its body
    Colour smoke;  // what is left at the end
};

// `frames` square frames side by side: a ragged ball that swells from a
// small hot core to a wide, dark, fading cloud.
Canvas BurstSheet(int frames, int size, const BurstColours& c)
{
    Canvas canvas(frames * size, size);
    canvas.Fill(kClear);
    const float half = float(size) / 2;
    for (int frame = 0; frame < frames; ++frame) {
        const float t = float(frame) / float(frames - 1);
        const float radius = half * (0.35f + 0.6f * std::sqrt(t));
        const float ox = float(frame * size);
        for (int y = 0; y < size; ++y) {
            for (int x = 0; x < size; ++x) {
                const float dx = float(x) + 0.5f - half;
                const float dy = float(y) + 0.5f - half;
                const float r = std::hypot(dx, dy) / (radius * (1 + Ragged(std::atan2(dy, dx), t)));
                if (r > 1) {
                    continue;
                }
                const Colour hot = Mix(c.core, c.flame, std::min(1.0f, r * 0.8f + t * 1.1f));
                Colour pixel = Mix(hot, c.smoke, std::min(1.0f, t * t * 1.1f + r * t * 0.5f));
                pixel.a = uint8_t(std::lround(255 * (1 - r * r * r) * (1 - 0.8f * t)));
                canvas.At(int(ox) + x, y) = pixel;
            }
        }
    }
    return canvas;
}

// Four frames of a small shard tumbling a quarter turn each.
Canvas SliverSheet()
{
    Canvas canvas(32, 8);
    canvas.Fill(kClear);
    for (int frame = 0; frame < 4; ++frame) {
        const float a = float(frame) * 0.785398f;
        const float cx = 4.0f + 8.0f * float(frame);
        const auto at = [&](float along, float across) {
            return std::array<float, 2>{cx + along * std::cos(a) - across * std::sin(a),
                                        4 + along * std::sin(a) + across * std::cos(a)};
        };
        canvas.Convex({at(-3.5f, -1), at(3.5f, -0.5f), at(2.5f, 1.5f), at(-3, 1)}, {255, 200, 120, 255});
    }
    return canvas;
}

// An animation file for `frames` square frames of `size` texels side by side,
// `delay` ticks each, played once by whoever shows it.
std::string SheetAnimation(const char* what, int frames, int size, int delay)
{
    std::string text = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<!-- " + std::string(what) + ": " +
                       std::to_string(frames) + " frames of " + std::to_string(size) + "x" +
                       std::to_string(size) + ", " + std::to_string(delay) + " ticks each. -->\n<Animation speed=\"" +
                       std::to_string(delay) + "\" start_frame=\"0\">\n";
    for (int frame = 0; frame < frames; ++frame) {
        text += "  <Frame tex_rect=\"" + std::to_string(frame * size) + " 0 " + std::to_string(frame * size + size) +
                " " + std::to_string(size) + "\"/>\n";
    }
    return text + "</Animation>\n";
}

bool WriteExplosions(const fs::path& folder)
{
    const BurstColours fire{{255, 255, 220, 255}, {255, 140, 30, 255}, {70, 50, 45, 255}};
    const BurstColours flash{{255, 255, 255, 255}, {120, 200, 255, 255}, {40, 60, 140, 255}};
    const BurstColours dust{{255, 230, 170, 255}, {200, 90, 50, 255}, {110, 80, 60, 255}};
    return WriteTga(folder / "fire.tga", BurstSheet(8, 64, fire)) &&
           WriteText(folder / "fire.xml", SheetAnimation("A fireball", 8, 64, 4)) &&
           WriteTga(folder / "flash.tga", BurstSheet(6, 32, flash)) &&
           WriteText(folder / "flash.xml", SheetAnimation("A blue flash", 6, 32, 3)) &&
           WriteTga(folder / "dust.tga", BurstSheet(6, 48, dust)) &&
           WriteText(folder / "dust.xml", SheetAnimation("A cloud of brick dust", 6, 48, 4)) &&
           WriteTga(folder / "sliver.tga", SliverSheet());
}

// The player's ship in five banking poses of 64x64, level flight in the
// middle: the wing on the side it rolls toward gets shorter and darker, the
// far wing lighter, and the hull slides a little toward the roll.
constexpr int kHeroFrames = 5;
constexpr int kHeroCell = 64;

Canvas HeroSheet()
{
    Canvas canvas(kHeroFrames * kHeroCell, kHeroCell);
    canvas.Fill(kClear);
    const Colour hull{200, 206, 214, 255};
    const Colour wing{70, 120, 90, 255};
    const Colour wing_light{120, 180, 130, 255};
    const Colour wing_dark{40, 70, 55, 255};
    const Colour canopy{250, 200, 60, 255};
    for (int frame = 0; frame < kHeroFrames; ++frame) {
        const float roll = float(frame - kHeroFrames / 2) / 2.0f; // -1 left .. 1 right
        const float cx = float(frame * kHeroCell) + 32.0f + 2.0f * roll;
        const float left_span = 26.0f - (roll < 0 ? 10.0f * -roll : 0.0f);
        const float right_span = 26.0f - (roll > 0 ? 10.0f * roll : 0.0f);
        const Colour left = roll < 0 ? Mix(wing, wing_dark, -roll) : Mix(wing, wing_light, roll);
        const Colour right = roll > 0 ? Mix(wing, wing_dark, roll) : Mix(wing, wing_light, -roll);
        Outlined(canvas, {{{cx - 4, 26}, {cx - left_span, 46}, {cx - left_span, 52}, {cx - 4, 48}}}, left);
        Outlined(canvas, {{{cx + 4, 26}, {cx + right_span, 46}, {cx + right_span, 52}, {cx + 4, 48}}}, right);
        Outlined(canvas, {{{cx, 4}, {cx + 7, 20}, {cx + 7, 54}, {cx - 7, 54}, {cx - 7, 20}}}, hull);
        canvas.Convex({{{cx - 12, 40}, {cx - 8, 40}, {cx - 8, 58}, {cx - 12, 58}}}, wing_dark);
        canvas.Convex({{{cx + 8, 40}, {cx + 12, 40}, {cx + 12, 58}, {cx + 8, 58}}}, wing_dark);
        canvas.Convex({{{cx, 12}, {cx + 3, 20}, {cx + 3, 28}, {cx - 3, 28}, {cx - 3, 20}}}, canopy);
    }
    return canvas;
}

std::string HeroAnimation()
{
    std::string text = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
                       "<!-- The player's ship: five banking poses of 64x64, level flight in the middle. -->\n"
                       "<Animation speed=\"4\" start_frame=\"2\">\n";
    for (int frame = 0; frame < kHeroFrames; ++frame) {
        const int left = frame * kHeroCell;
        const int wing = 26 - (frame == 2 ? 0 : frame == 1 || frame == 3 ? 5 : 10);
        text += "  <Frame tex_rect=\"" + std::to_string(left) + " 0 " + std::to_string(left + kHeroCell) + " " +
                std::to_string(kHeroCell) + "\" poly=\"6 0 -28 7 -12 " + std::to_string(wing) + " 16 " +
                std::to_string(wing) + " 20 -" + std::to_string(wing) + " 20 -" + std::to_string(wing) +
                " 16\"/>\n";
    }
    return text + "</Animation>\n";
}

// The shield: a ring of light of 96x96 with brighter arcs, one frame per
// banking pose, the arcs turned a little with the roll.
constexpr int kShieldCell = 96;

Canvas ShieldSheet()
{
    Canvas canvas(kHeroFrames * kShieldCell, kShieldCell);
    canvas.Fill(kClear);
    for (int frame = 0; frame < kHeroFrames; ++frame) {
        const float cx = float(frame * kShieldCell) + 48.0f;
        Ring(canvas, cx, 48, 46, 41, {80, 170, 255, 150});
        Ring(canvas, cx, 48, 41, 38, {160, 220, 255, 90});
        for (int arc = 0; arc < 3; ++arc) {
            const float angle = float(arc) * 2.0943952f + float(frame - kHeroFrames / 2) * 0.2f;
            const float ax = cx + 43.0f * std::cos(angle);
            const float ay = 48.0f + 43.0f * std::sin(angle);
            canvas.Disc(ax, ay, 5, {240, 250, 255, 230}, {80, 170, 255, 0}, ax, ay);
        }
    }
    return canvas;
}

std::string ShieldAnimation()
{
    std::string text = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
                       "<!-- The hero's shield: one 96x96 frame per banking pose of the ship. -->\n"
                       "<Animation speed=\"4\" start_frame=\"2\">\n";
    for (int frame = 0; frame < kHeroFrames; ++frame) {
        const int left = frame * kShieldCell;
        text += "  <Frame tex_rect=\"" + std::to_string(left) + " 0 " + std::to_string(left + kShieldCell) + " " +
                std::to_string(kShieldCell) + "\"/>\n";
    }
    return text + "</Animation>\n";
}

// One engine flame of 16x40: white-hot at the nozzle, orange, then gone.
Canvas FlameSprite()
{
    Canvas canvas(16, 40);
    canvas.Fill(kClear);
    for (int y = 0; y < 40; ++y) {
        const float t = float(y) / 39.0f;
        const float half = 6.0f * (1.0f - t) + 1.0f;
        const Colour c = t < 0.3f ? Mix({255, 255, 230, 255}, {255, 190, 60, 255}, t / 0.3f)
                                  : Mix({255, 190, 60, 230}, {220, 60, 20, 0}, (t - 0.3f) / 0.7f);
        canvas.Rect(int(std::lround(8.0f - half)), y, int(std::lround(8.0f + half)), y + 1, c);
    }
    return canvas;
}

// ---------------------------------------------------------------- weapons

// A soft ellipse of half-axes (rx, ry) centred at (cx, cy) in the canvas:
// `core` at the centre fading to `rim` at the edge, transparent outside.
void Glow(Canvas& canvas, float cx, float cy, float rx, float ry, Colour core, Colour rim)
{
    for (int y = 0; y < canvas.Height(); ++y) {
        for (int x = 0; x < canvas.Width(); ++x) {
            const float dx = (float(x) + 0.5f - cx) / rx;
            const float dy = (float(y) + 0.5f - cy) / ry;
            const float r = std::hypot(dx, dy);
            if (r >= 1) {
                continue;
            }
            Colour pixel = Mix(core, rim, std::sqrt(r));
            pixel.a = uint8_t(std::lround(float(pixel.a) * (1 - r * r)));
            // Painted over what is there (source over destination).
            Colour& under = canvas.At(x, y);
            const float a = float(pixel.a) / 255;
            const float b = float(under.a) / 255 * (1 - a);
            const float out = a + b;
            const auto over = [&](uint8_t p, uint8_t q) { return uint8_t(std::lround((p * a + q * b) / out)); };
            under = {over(pixel.r, under.r), over(pixel.g, under.g), over(pixel.b, under.b),
                     uint8_t(std::lround(out * 255))};
        }
    }
}

// `frames` frames of w x h side by side; `draw` paints frame f with its left at ox.
template <typename F>
Canvas FrameSheet(int frames, int w, int h, F draw)
{
    Canvas canvas(frames * w, h);
    canvas.Fill(kClear);
    for (int f = 0; f < frames; ++f) {
        Canvas frame(w, h);
        frame.Fill(kClear);
        draw(frame, f);
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                canvas.At(f * w + x, y) = frame.At(x, y);
            }
        }
    }
    return canvas;
}

// The player's shells. Power-up levels tell apart by look: the first levels
// fire thin cyan bolts, the top levels and super shots fat violet orbs.
bool WriteWeapons(const fs::path& folder)
{
    const Colour white{255, 255, 255, 255};
    const auto pulse = [](int f, int frames) { return 0.85f + 0.15f * std::sin(float(f) * 6.2831853f / float(frames)); };
    const Canvas bolt = FrameSheet(4, 12, 16, [&](Canvas& c, int f) {
        const float k = pulse(f, 4);
        Glow(c, 6, 8, 5.8f * k, 7.9f, {150, 255, 255, 255}, {0, 140, 255, 150});
        Glow(c, 6, 6.5f, 2.2f, 3.5f * k, white, {180, 255, 255, 255});
    });
    const Canvas orb = FrameSheet(4, 24, 24, [&](Canvas& c, int f) {
        const float k = pulse(f, 4);
        Glow(c, 12, 12, 11.5f * k, 11.5f * k, {255, 150, 255, 220}, {110, 0, 200, 90});
        Glow(c, 12, 12, 6, 6, white, {255, 180, 255, 255});
    });
    const Canvas slug = FrameSheet(2, 6, 14, [&](Canvas& c, int f) {
        Glow(c, 3, 7, 2.8f, 6.8f, {255, 250, 170, 255}, {255, 120, 0, uint8_t(140 + 60 * f)});
    });
    const Canvas rocket = FrameSheet(2, 10, 26, [&](Canvas& c, int f) {
        Glow(c, 5, 21.5f + float(f), 3.5f, 4.5f + float(f), {255, 255, 200, 255}, {255, 90, 0, 120});
        c.Rect(3, 5, 7, 19, {170, 175, 185, 255});
        c.Rect(4, 5, 5, 19, {220, 225, 235, 255});
        c.Convex({{3, 5}, {7, 5}, {5, 0.5f}}, {220, 40, 40, 255});
        c.Convex({{3, 15}, {3, 19}, {0.5f, 20}}, {120, 125, 135, 255});
        c.Convex({{7, 15}, {7, 19}, {9.5f, 20}}, {120, 125, 135, 255});
    });
    const Canvas beam = FrameSheet(1, 12, 64, [&](Canvas& c, int) {
        for (int y = 0; y < 64; ++y) {
            for (int x = 0; x < 12; ++x) {
                const float r = std::fabs(float(x) + 0.5f - 6) / 6;
                Colour pixel = Mix(white, {255, 30, 60, 255}, std::min(1.0f, r * 1.6f));
                pixel.a = uint8_t(std::lround(255 * (1 - r * r)));
                c.At(x, y) = pixel;
            }
        }
    });
    const Canvas grenade = FrameSheet(4, 14, 14, [&](Canvas& c, int f) {
        c.Disc(7, 7, 6.5f, {140, 230, 120, 255}, {30, 90, 30, 255}, 5, 5);
        const float a = float(f) * 0.785398f;
        const auto at = [&](float along, float across) {
            return std::array<float, 2>{7 + along * std::cos(a) - across * std::sin(a),
                                        7 + along * std::sin(a) + across * std::cos(a)};
        };
        c.Convex({at(-6, -1), at(6, -1), at(6, 1), at(-6, 1)}, {250, 220, 60, 255});
    });
    const Canvas spark = FrameSheet(4, 16, 16, [&](Canvas& c, int f) {
        Glow(c, 8, 8, 7.5f, 7.5f, {200, 230, 255, 200}, {60, 80, 255, 60});
        const float a = float(f) * 0.4f;
        for (int arm = 0; arm < 4; ++arm) {
            const float t = a + float(arm) * 1.5707964f;
            Glow(c, 8 + 4 * std::cos(t), 8 + 4 * std::sin(t), 2.2f, 2.2f, white, {150, 200, 255, 255});
        }
    });
    const Canvas pod = FrameSheet(2, 24, 28, [&](Canvas& c, int f) {
        c.Convex({{12, 1}, {20, 9}, {19, 26}, {5, 26}, {4, 9}}, {90, 100, 115, 255});
        c.Convex({{12, 3}, {17, 9}, {16, 24}, {8, 24}, {7, 9}}, {150, 160, 175, 255});
        c.Rect(10, 0, 14, 6, {60, 65, 75, 255});
        Glow(c, 12, 14, 3.5f, 3.5f, f == 0 ? white : Colour{120, 200, 255, 255}, {0, 90, 255, 200});
    });
    const Canvas puff = FrameSheet(1, 16, 16, [&](Canvas& c, int) {
        Glow(c, 8, 8, 7.5f, 7.5f, {230, 230, 230, 200}, {120, 120, 120, 40});
    });
    return WriteTga(folder / "bolt.tga", bolt) && WriteTga(folder / "orb.tga", orb) &&
           WriteTga(folder / "slug.tga", slug) && WriteTga(folder / "rocket.tga", rocket) &&
           WriteTga(folder / "beam.tga", beam) && WriteTga(folder / "grenade.tga", grenade) &&
           WriteTga(folder / "spark.tga", spark) && WriteTga(folder / "pod.tga", pod) &&
           WriteTga(folder / "puff.tga", puff);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::cerr << "usage: make_sprite_content <data folder>\n";
        return 2;
    }
    const fs::path data = argv[1];
    const fs::path common = data / "Textures" / "Common";
    const fs::path sprites = data / "Textures" / "Sprites";
    const fs::path interface = data / "Textures" / "Interface";
    const Canvas orb = OrbSheet();
    const bool ok = WriteTga(common / "square.tga", Square()) &&
                    WriteTga(common / "boss_health.tga", HealthPointer()) && WriteTga(sprites / "orb.tga", orb) &&
                    WriteText(sprites / "orb.xml", kOrbAnimation) && WriteTga(sprites / "ship.tga", ShipSheet()) &&
                    WriteText(sprites / "ship.xml", kShipAnimation) && WriteDxt1(sprites / "orb_dxt1.dds", orb) &&
                    WriteAbgrDds(sprites / "orb_abgr.dds", orb.Crop(0, 0, 32, 32)) &&
                    WriteTga(interface / "cursors.tga", CursorSheet()) &&
                    WriteText(interface / "cursor_busy.xml", BusyAnimation()) &&
                    WriteExplosions(data / "Textures" / "Explosions") &&
                    WriteWeapons(data / "Textures" / "Weapons");
    const fs::path hero = data / "Textures" / "Hero";
    const bool hero_written = WriteTga(hero / "ship.tga", HeroSheet()) &&
                              WriteText(hero / "ship.xml", HeroAnimation()) &&
                              WriteTga(hero / "shield.tga", ShieldSheet()) &&
                              WriteText(hero / "shield.xml", ShieldAnimation()) &&
                              WriteTga(hero / "flame.tga", FlameSprite());
    return ok && hero_written ? 0 : 1;
}
