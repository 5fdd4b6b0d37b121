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

// One pixel as four 8-bit channels with straight alpha. An alpha of 255 is opaque, and the
// all-zero default is the fully clear pixel that every sheet starts from.
struct Colour {
    uint8_t r = 0, g = 0, b = 0, a = 0;
};

// Blends each channel, alpha included, so t = 0 gives x and t = 1 gives y. Each result is rounded
// to the nearest integer. Callers keep t between 0 and 1, where every channel stays between its
// two ends; mixing 0 and 255 at t = 0.5 gives lround(127.5) = 128.
Colour Mix(Colour x, Colour y, float t)
{
    // q - p is computed in int after promotion, so a falling channel works too: p = 200, q = 100,
    // t = 0.25 gives 175.
    const auto lerp = [t](uint8_t p, uint8_t q) { return uint8_t(std::lround(p + (q - p) * t)); };
    return {lerp(x.r, y.r), lerp(x.g, y.g), lerp(x.b, y.b), lerp(x.a, y.a)};
}

// A plain RGBA raster with just the shapes the sprites need.
class Canvas {
public:
    // All width*height pixels start value-initialised to the clear colour. The product is taken in
    // size_t.
    Canvas(int width, int height) : _width(width), _height(height), _pixels(size_t(width) * height) {}

    int Width() const { return _width; }
    int Height() const { return _height; }
    // Pixels are stored row by row, so (x, y) lives at y*width + x. There is no bounds check:
    // callers must keep 0 <= x < width and 0 <= y < height themselves. Crop, Dxt1Blocks and the
    // sheet copies rely on this.
    Colour& At(int x, int y) { return _pixels[size_t(y) * _width + x]; }
    const Colour& At(int x, int y) const { return _pixels[size_t(y) * _width + x]; }

    void Fill(Colour c) { std::fill(_pixels.begin(), _pixels.end(), c); }

    // Half-open rectangle: right and bottom are excluded, so Rect(1, 57, 23, 79) covers columns
    // 1..22 and rows 57..78. The bounds are clipped to the canvas, so any part outside is dropped
    // rather than written out of range. The colour replaces what is there, with no blending.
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
        // Every pixel of the canvas is tested at its centre, so a disc costs a full scan whatever
        // its size. Pixels farther than radius from (cx, cy) are left untouched. The rest are
        // overwritten, not blended.
        ForEachPixel([&](int x, int y, float px, float py) {
            if (std::hypot(px - cx, py - cy) > radius) {
                return;
            }
            // The shade depends on the distance from the highlight (hx, hy), not from the centre,
            // and reaches `outer` only 1.6 radii away. Orb frame 0 has radius 13 and its highlight
            // at (22, 16); the pixel centred at (16.5, 16.5) is about 5.52 from it, so t is about
            // 5.52 / 20.8 = 0.27. When inner equals outer, the highlight has no effect and the
            // disc is one flat colour.
            const float t = std::min(1.0f, std::hypot(px - hx, py - hy) / (radius * 1.6f));
            At(x, y) = Mix(inner, outer, t);
        });
    }

    // A convex polygon, corners in either winding order.
    void Convex(const std::vector<std::array<float, 2>>& corners, Colour c)
    {
        // A pixel centre is inside when it lies on the same side of every edge. For the triangle
        // (1,1), (24,1), (12.5,24), the centre (12.5, 10.5) gives cross products 218.5, 155.25 and
        // 155.25. All are positive, so the pixel is painted. The first nonzero sign sets the
        // reference, which is why either winding works.
        ForEachPixel([&](int x, int y, float px, float py) {
            int sign = 0;
            for (size_t i = 0; i < corners.size(); ++i) {
                const auto& a = corners[i];
                const auto& b = corners[(i + 1) % corners.size()];
                // The sign of this cross product of edge a→b with a→pixel tells on which side of
                // the edge's line the pixel centre lies.
                const float cross = (b[0] - a[0]) * (py - a[1]) - (b[1] - a[1]) * (px - a[0]);
                const int s = cross > 0 ? 1 : (cross < 0 ? -1 : 0);
                // A zero, meaning the pixel is exactly on an edge's line, never counts against it,
                // so edge pixels are filled. One disagreeing sign rejects the pixel at once.
                if (s != 0 && sign != 0 && s != sign) {
                    return;
                }
                sign = s != 0 ? s : sign;
            }
            // Inside pixels are overwritten with c, with no antialiasing and no blending.
            At(x, y) = c;
        });
    }

    // Copies a width x height block starting at (left, top). The block must lie wholly inside this
    // canvas, because At does not check. main uses this to take the first 32x32 orb frame.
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
    // Calls f with integer coordinates for writing and the pixel centre (x + 0.5, y + 0.5) for
    // geometry, row by row from the top.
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
    // Row-major storage of exactly _width * _height pixels, sized once in the constructor.
    std::vector<Colour> _pixels;
};

// Appends v little-endian, low byte first: 0x1234 becomes 0x34 then 0x12. Both the TGA and the DDS
// fields are stored this way.
void PutU16(std::vector<uint8_t>& out, uint16_t v)
{
    out.push_back(uint8_t(v));
    out.push_back(uint8_t(v >> 8));
}

// Low half first, then high half, giving four little-endian bytes: 124 becomes 7C 00 00 00.
void PutU32(std::vector<uint8_t>& out, uint32_t v)
{
    PutU16(out, uint16_t(v));
    PutU16(out, uint16_t(v >> 16));
}

// Creates any missing folders, then replaces the file. create_directories reports failure by
// throwing std::filesystem::filesystem_error, so only stream failures reach the false path. On
// success the path is printed to standard output.
bool WriteBytes(const fs::path& path, const std::vector<uint8_t>& bytes)
{
    fs::create_directories(path.parent_path());
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    // The stream state covers both opening and writing, so one check catches both a file that
    // could not be created and a failed write.
    if (!file) {
        std::cerr << "cannot write " << path << "\n";
        return false;
    }
    std::cout << path.string() << "\n";
    return true;
}

// Writes the string's bytes unchanged; the stream is binary, so there is no newline conversion.
bool WriteText(const fs::path& path, const std::string& text)
{
    return WriteBytes(path, std::vector<uint8_t>(text.begin(), text.end()));
}

// Uncompressed 32-bit TGA, rows stored top first, pixels blue-green-red-alpha.
bool WriteTga(const fs::path& path, const Canvas& canvas)
{
    // The first 12 header bytes are zero except image type 2, uncompressed true-colour; the colour
    // map and origin fields stay zero. Width, height, depth and descriptor follow, making the
    // 18-byte header, then 4 bytes per pixel: a 32x32 sprite takes 18 + 4096 bytes.
    std::vector<uint8_t> out{0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    // Width and height are 16-bit fields, so a sheet must stay below 65536 texels a side.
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

// Builds the 128-byte DDS prelude: the 4-byte magic plus the 124-byte header. With dxt1, the pixel
// format names a FourCC and the masks are written as zero. Otherwise it declares 32 bits per pixel
// with the four masks in red, green, blue, alpha order.
std::vector<uint8_t> DdsHeader(const Canvas& canvas, bool dxt1, const std::array<uint32_t, 4>& masks)
{
    std::vector<uint8_t> out{'D', 'D', 'S', ' '};
    PutU32(out, 124);
    PutU32(out, dxt1 ? 0x81007 : 0x100F); // caps, height, width, pixel format + linear size or pitch
    PutU32(out, uint32_t(canvas.Height()));
    PutU32(out, uint32_t(canvas.Width()));
    // For DXT1 this is the byte size of the whole image: 8 bytes per 4x4 block is half a byte per
    // texel, so the 128x32 orb sheet gives 2048. Otherwise it is the row pitch, 4 bytes per texel,
    // so 32 texels give 128.
    PutU32(out, dxt1 ? uint32_t(canvas.Width() * canvas.Height() / 2) : uint32_t(canvas.Width() * 4));
    PutU32(out, 0); // depth
    PutU32(out, 0); // mip count
    // Zero-fills the reserved words after the mip count, so that the pixel-format structure starts
    // at byte 76.
    out.resize(76, 0);
    // Size of the pixel-format structure, in bytes.
    PutU32(out, 32);
    PutU32(out, dxt1 ? 0x4 : 0x41); // FourCC, or RGB with alpha
    PutU32(out, dxt1 ? 0x31545844 : 0); // "DXT1"
    // Bits per pixel for the uncompressed case; zero with a FourCC.
    PutU32(out, dxt1 ? 0 : 32);
    for (uint32_t mask : masks) {
        PutU32(out, dxt1 ? 0 : mask);
    }
    PutU32(out, 0x1000); // caps: texture
    // Zero-fills the remaining caps words and the reserved word up to byte 128, the end of magic
    // plus header.
    out.resize(128, 0);
    return out;
}

// Keeps the top 5, 6 and 5 bits of red, green and blue, and drops alpha: pure red {255, 0, 0}
// becomes 31 << 11 = 0xF800.
uint16_t To565(Colour c)
{
    return uint16_t((c.r >> 3) << 11 | (c.g >> 2) << 5 | (c.b >> 3));
}

// Stretches each field back to 0..255 by value*255/max, so the extremes map exactly to 0 and 255.
// A 6-bit green of 32 becomes 32*255/63 = 129. Alpha is always 255.
Colour From565(uint16_t v)
{
    const auto expand = [](unsigned value, unsigned bits) { return uint8_t(value * 255 / ((1u << bits) - 1)); };
    return {expand(v >> 11, 5), expand((v >> 5) & 63, 6), expand(v & 31, 5), 255};
}

// DXT1 with one-bit alpha: per 4x4 block the darkest and brightest opaque
// pixels become the end points; transparent pixels take the fourth code.
std::vector<uint8_t> Dxt1Blocks(const Canvas& canvas)
{
    // Blocks go out in row-major block order: two 16-bit end points, then 32 bits of 2-bit codes.
    // The canvas sides must be multiples of four, because each block reads its 16 pixels without
    // clipping.
    std::vector<uint8_t> out;
    // Integer brightness weighted 3:6:1 for red, green and blue. The largest value is 2550.
    const auto luma = [](Colour c) { return c.r * 3 + c.g * 6 + c.b; };
    for (int by = 0; by < canvas.Height(); by += 4) {
        for (int bx = 0; bx < canvas.Width(); bx += 4) {
            // The starting points are opposite extremes, so the first opaque pixel replaces both.
            // If a block has no pixel with alpha of 128 or more, low stays white and high stays
            // black, and every code below becomes 3.
            Colour low{255, 255, 255, 255};
            Colour high{0, 0, 0, 255};
            for (int i = 0; i < 16; ++i) {
                const Colour& c = canvas.At(bx + i % 4, by + i / 4);
                if (c.a < 128) {
                    continue;
                }
                // On ties, low keeps the first pixel of equal brightness because of <, and high
                // takes the last because of >=.
                low = luma(c) < luma(low) ? c : low;
                high = luma(c) >= luma(high) ? c : high;
            }
            uint16_t c0 = To565(low);
            uint16_t c1 = To565(high);
            // Equal end points also leave c0 <= c1, so a flat block stays in the mode that has a
            // transparent code.
            if (c0 > c1) {
                std::swap(c0, c1); // c0 <= c1 selects the three-colour mode with transparency
            }
            // Codes 0, 1 and 2 pick c0, c1 and their halfway colour. All three are rebuilt from
            // the stored 5:6:5 values, so matching is done against the colours actually kept. Code
            // 3 is reserved for transparent pixels.
            const std::array<Colour, 3> palette{From565(c0), From565(c1), Mix(From565(c0), From565(c1), 0.5f)};
            uint32_t codes = 0;
            for (int i = 0; i < 16; ++i) {
                const Colour& c = canvas.At(bx + i % 4, by + i / 4);
                // Pixels with alpha below 128 keep code 3. Opaque ones take the entry with the
                // smallest sum of channel differences, and the earlier entry wins a tie.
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
                // Pixel i sits at row i / 4 and column i % 4 and takes bits 2i and 2i+1, so the
                // block's top-left pixel is in the lowest two bits.
                codes |= code << (2 * i);
            }
            PutU16(out, c0);
            PutU16(out, c1);
            PutU32(out, codes);
        }
    }
    return out;
}

// Writes the header, then the compressed blocks, with no mip levels. For the 128x32 orb sheet from
// main this is 128 + 2048 bytes.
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
    // The masks put red in the low byte. Writing r, g, b, a in that byte order produces exactly
    // that layout in a little-endian 32-bit word. The 32x32 crop from main makes a file of 128 +
    // 4096 bytes.
    auto out = DdsHeader(canvas, false, {0x000000FF, 0x0000FF00, 0x00FF0000, 0xFF000000});
    for (int y = 0; y < canvas.Height(); ++y) {
        for (int x = 0; x < canvas.Width(); ++x) {
            const Colour& c = canvas.At(x, y);
            out.insert(out.end(), {c.r, c.g, c.b, c.a});
        }
    }
    return WriteBytes(path, out);
}

// The all-zero pixel, the same value Canvas construction yields. Sheets Fill with it so that
// unpainted texels are fully transparent.
constexpr Colour kClear{0, 0, 0, 0};
constexpr Colour kWhite{255, 255, 255, 255};

// A 32x32 texture of opaque white.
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
    // The dark red outer triangle goes first; the lighter inner one then overwrites its middle,
    // leaving a dark border.
    canvas.Convex({{{1, 1}, {24, 1}, {12.5f, 24}}}, {200, 30, 30, 255});
    canvas.Convex({{{6, 4}, {19, 4}, {12.5f, 17}}}, {255, 120, 90, 255});
    return canvas;
}

// Four frames of a glowing orb whose highlight runs round the rim.
Canvas OrbSheet()
{
    Canvas canvas(128, 32);
    canvas.Fill(kClear);
    // Each frame owns a 32-texel column. A radius-13 disc at x = 16 + 32*frame stays within
    // columns 3..28 of its cell, so frames never overlap.
    for (int frame = 0; frame < 4; ++frame) {
        // The highlight angle steps a quarter turn per frame. Frame 0 puts it 6 texels right of
        // centre, frame 1 below it (y grows downward), frame 2 left and frame 3 above, so on
        // screen it runs clockwise.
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
        // The flame tip alternates between y 60 and y 54; this is the only difference between the
        // two frames.
        const float flame = frame == 0 ? 60 : 54;
        // Convex overwrites, so order matters: the flame goes first so the hull covers its base,
        // then come the wings, and the cockpit goes last over the hull.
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
// Also the number of dots in each busy frame, since the dot loop reuses it.
constexpr int kBusyFrames = 8;
// Cells are listed in play order. Both CursorSheet and BusyAnimation read this table, which keeps
// the texture and the animation in step.
constexpr std::array<std::array<int, 2>, kBusyFrames> kBusyCells{
    {{1, 0}, {2, 0}, {3, 0}, {1, 1}, {2, 1}, {3, 1}, {1, 2}, {2, 2}}};
constexpr Colour kOutline{24, 28, 40, 255};

using Shape = std::vector<std::array<float, 2>>;

// Returns a moved copy and leaves the input as it is.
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
    // Each piece is first stamped nine times in the outline colour, offset by -1, 0 and 1 texel on
    // each axis, which grows it by a texel on every side. The fills are drawn only after all
    // outlines are down, so one piece's outline never covers another piece's fill and the pieces
    // read as one figure.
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
    // Paints a flat disc, then clears everything inside `inner` to transparent, including anything
    // drawn there earlier, so whatever belongs in the middle must come after. In the cursor, radii
    // 12/8.5 followed by 11/9.5 leave outline at 8.5..9.5 and 11..12, with white between.
    canvas.Disc(cx, cy, outer, c, c, cx, cy);
    canvas.Disc(cx, cy, inner, kClear, kClear, cx, cy);
}

Canvas CursorSheet()
{
    // Four columns and four rows of 32x32 cells. Cells that are not listed stay clear.
    Canvas canvas(4 * kCell, 4 * kCell);
    canvas.Fill(kClear);

    // The arrow points at the cell's top-left corner, its hot spot: a head
    // and a tail leaning down to the right.
    Outlined(canvas, {{{1.5f, 1.5f}, {1.5f, 21}, {15, 15}}, {{5, 14}, {9.5f, 12.5f}, {14, 23}, {9.5f, 25}}},
             {245, 245, 250, 255});
    // A paler triangle inside the arrow head. It is drawn after Outlined so that it lies over the
    // white fill.
    canvas.Convex({{3, 5}, {3, 16}, {10, 13}}, {200, 215, 235, 255});

    // The aiming ring, centred on its cell, with four ticks and a dot; the
    // cursor's colour tints it.
    const float ax = 16;
    // Centre of cell (0, 1).
    const float ay = kCell + 16;
    Ring(canvas, ax, ay, 12, 8.5f, kOutline);
    Ring(canvas, ax, ay, 11, 9.5f, kWhite);
    // Each tick is {left, top, right, bottom}, half-open as Rect expects. Each is 2 texels thick
    // and 7 long, one above, below, left and right of the ring.
    const std::array<std::array<int, 4>, 4> ticks{{{15, kCell + 1, 17, kCell + 8},
                                                   {15, kCell + 24, 17, kCell + 31},
                                                   {1, kCell + 15, 8, kCell + 17},
                                                   {24, kCell + 15, 31, kCell + 17}}};
    // All tick outlines go down first, grown by a texel each way, and then all white ticks, so no
    // outline covers white. Where they cross the ring, the outlines overwrite it.
    for (const auto& tick : ticks) {
        canvas.Rect(tick[0] - 1, tick[1] - 1, tick[2] + 1, tick[3] + 1, kOutline);
    }
    for (const auto& tick : ticks) {
        canvas.Rect(tick[0], tick[1], tick[2], tick[3], kWhite);
    }
    // The 2x2 centre dot lies inside the ring's cleared middle, so it has to come after Ring.
    canvas.Rect(15, kCell + 15, 17, kCell + 17, kWhite);

    // The busy cursor: eight dots round a circle; the bright one walks
    // clockwise a place per frame and the others fade behind it.
    for (int frame = 0; frame < kBusyFrames; ++frame) {
        const float cx = float(kBusyCells[size_t(frame)][0] * kCell + 16);
        const float cy = float(kBusyCells[size_t(frame)][1] * kCell + 16);
        for (int dot = 0; dot < kBusyFrames; ++dot) {
            // Dot 0 is at the top (angle -π/2, since y grows downward). The dots follow clockwise
            // in eighth-turn steps, 10 texels from the centre.
            const float angle = float(dot) * 6.2831853f / kBusyFrames - 1.5707964f;
            const float x = cx + 10 * std::cos(angle);
            const float y = cy + 10 * std::sin(angle);
            // How many places this dot trails the lit one, 0..7. In frame 2, dot 2 gives 0 and is
            // fully lit, dot 1 gives 1, and dot 3 gives 7, the dimmest. Adding kBusyFrames before
            // % keeps the value non-negative.
            const int behind = (frame - dot + kBusyFrames) % kBusyFrames;
            // t runs from 0 for the lit dot to 1 for the dot just ahead of it, which gets the dark
            // blue at alpha 200.
            const float t = float(behind) / float(kBusyFrames - 1);
            const Colour lit = Mix({255, 230, 120, 255}, {70, 90, 150, 200}, t);
            // A dark disc one texel wider goes under each dot as its outline. Disc replaces
            // pixels, so a dot's alpha of up to 200 replaces the outline's pixels rather than
            // blending with them. The outermost edge is 13.6 texels from the centre, inside the
            // 16-texel half cell.
            canvas.Disc(x, y, 3.6f, kOutline, kOutline, x, y);
            canvas.Disc(x, y, 2.6f, lit, lit, x, y);
        }
    }
    return canvas;
}

// Writes one Frame per kBusyCells entry, with tex_rect as left, top, right, bottom in texels of
// the cursor sheet: cell (2, 1) gives "64 32 96 64".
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

// tex_rect follows OrbSheet's four 32x32 columns. In poly, the leading 8 equals the number of x y
// pairs that follow, and the coordinates stay within ±13, the radius of the drawn disc.
const char* kOrbAnimation = R"(<?xml version="1.0" encoding="utf-8"?>
<!-- A glowing orb: four frames of 32x32, three ticks each, octagonal outline. -->
<Animation speed="3">
  <Frame tex_rect="0 0 32 32" poly="8 -13 -5 -5 -13 5 -13 13 -5 13 5 5 13 -5 13 -13 5"/>
  <Frame tex_rect="32 0 64 32" poly="8 -13 -5 -5 -13 5 -13 13 -5 13 5 5 13 -5 13 -13 5"/>
  <Frame tex_rect="64 0 96 32" poly="8 -13 -5 -5 -13 5 -13 13 -5 13 5 5 13 -5 13 -13 5"/>
  <Frame tex_rect="96 0 128 32" poly="8 -13 -5 -5 -13 5 -13 13 -5 13 5 5 13 -5 13 -13 5"/>
</Animation>
)";

// poly's leading 5 counts its pairs. Read from the 64x64 cell centre, they match ShipSheet's
// corners: 0 -28 is the nose at (32, 4), 28 16 the right wing tip at (60, 48), and 12 18 the hull
// corner at (44, 50).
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
    // The amplitudes add up to at most 0.18, so the rim stays between 0.82 and 1.18 of the base
    // radius. Only the middle wave depends on t, so the lobes drift from frame to frame while the
    // other two stay put.
    return 0.08f * std::sin(5 * angle + 1.3f) + 0.06f * std::sin(9 * angle + 4.0f * t) +
           0.04f * std::sin(14 * angle + 2.1f);
}

// Three colour stops. BurstSheet blends between them by distance from the centre and by frame.
struct BurstColours {
    Colour core;   // centre of the young burst
    Colour flame;  // its body
    Colour smoke;  // what is left at the end
};

// `frames` square frames side by side: a ragged ball that swells from a
// small hot core to a wide, dark, fading cloud.
Canvas BurstSheet(int frames, int size, const BurstColours& c)
{
    // frames must be at least 2, because t divides by frames - 1.
    Canvas canvas(frames * size, size);
    canvas.Fill(kClear);
    const float half = float(size) / 2;
    for (int frame = 0; frame < frames; ++frame) {
        // t runs from 0 at the first frame to 1 at the last: with 6 frames, 0, 0.2, ..., 1.
        const float t = float(frame) / float(frames - 1);
        // The radius grows with the square root of t, fast at first and then slowing. For size 64
        // it is 11.2 texels in frame 0 and 30.4 in the last. With the lobes it can pass the half
        // cell; only this frame's pixels are visited, so anything beyond is cut at the frame edge.
        const float radius = half * (0.35f + 0.6f * std::sqrt(t));
        const float ox = float(frame * size);
        for (int y = 0; y < size; ++y) {
            for (int x = 0; x < size; ++x) {
                const float dx = float(x) + 0.5f - half;
                const float dy = float(y) + 0.5f - half;
                // r is the distance as a fraction of the ragged radius in this pixel's direction.
                // Above 1 the pixel is outside the burst and stays clear.
                const float r = std::hypot(dx, dy) / (radius * (1 + Ragged(std::atan2(dy, dx), t)));
                if (r > 1) {
                    continue;
                }
                // The first blend runs from core to flame, more toward the rim and in later
                // frames, capped at 1. The centre of frame 0 is pure core.
                const Colour hot = Mix(c.core, c.flame, std::min(1.0f, r * 0.8f + t * 1.1f));
                // The second blend runs toward smoke and grows with t, more at the rim. At t = 0
                // it leaves the hot colour unchanged.
                Colour pixel = Mix(hot, c.smoke, std::min(1.0f, t * t * 1.1f + r * t * 0.5f));
                // Alpha falls off as 1 - r³, so the ball stays nearly opaque until close to its
                // edge. The whole frame also fades, to 0.2 at the end: the last frame's centre has
                // alpha 51.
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
    // Four 8x8 cells side by side.
    Canvas canvas(32, 8);
    canvas.Fill(kClear);
    for (int frame = 0; frame < 4; ++frame) {
        const float a = float(frame) * 0.785398f;
        const float cx = 4.0f + 8.0f * float(frame);
        // Turns shard coordinates (along, across) by a and moves them to the cell centre (cx, 4).
        const auto at = [&](float along, float across) {
            return std::array<float, 2>{cx + along * std::cos(a) - across * std::sin(a),
                                        4 + along * std::sin(a) + across * std::cos(a)};
        };
        // The farthest corner is about 3.64 texels from the centre, so every rotation stays inside
        // its 8x8 cell.
        canvas.Convex({at(-3.5f, -1), at(3.5f, -0.5f), at(2.5f, 1.5f), at(-3, 1)}, {255, 200, 120, 255});
    }
    return canvas;
}

// An animation file for `frames` square frames of `size` texels side by side,
// `delay` ticks each, played once by whoever shows it.
std::string SheetAnimation(const char* what, int frames, int size, int delay)
{
    // speed is set to delay and start_frame to 0. For ("A fireball", 8, 64, 4), tex_rect runs from
    // "0 0 64 64" to "448 0 512 64".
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

// The && chain stops at the first failed write, so the later files in this folder are then not
// written. The sliver sheet gets no animation file.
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
    // Five 64x64 poses in one row, 320x64 in all.
    Canvas canvas(kHeroFrames * kHeroCell, kHeroCell);
    canvas.Fill(kClear);
    const Colour hull{200, 206, 214, 255};
    const Colour wing{70, 120, 90, 255};
    const Colour wing_light{120, 180, 130, 255};
    const Colour wing_dark{40, 70, 55, 255};
    const Colour canopy{250, 200, 60, 255};
    for (int frame = 0; frame < kHeroFrames; ++frame) {
        // Frames 0..4 give -1, -0.5, 0, 0.5 and 1. Integer division makes kHeroFrames / 2 equal to
        // 2, the middle pose.
        const float roll = float(frame - kHeroFrames / 2) / 2.0f; // -1 left .. 1 right
        // The hull centre moves 2 texels per unit of roll: 30 in frame 0, 290 in frame 4.
        const float cx = float(frame * kHeroCell) + 32.0f + 2.0f * roll;
        // Only the wing on the rolling side shortens, by up to 10 texels: frame 0 has a left span
        // of 16 and a right span of 26.
        const float left_span = 26.0f - (roll < 0 ? 10.0f * -roll : 0.0f);
        const float right_span = 26.0f - (roll > 0 ? 10.0f * roll : 0.0f);
        // The rolling side's wing mixes toward dark and the other toward light, both by |roll|. In
        // frame 0 the left wing is exactly wing_dark and the right exactly wing_light; at roll 0
        // both are plain.
        const Colour left = roll < 0 ? Mix(wing, wing_dark, -roll) : Mix(wing, wing_light, roll);
        const Colour right = roll > 0 ? Mix(wing, wing_dark, roll) : Mix(wing, wing_light, -roll);
        // The wings go first and the hull over them, each with its own outline, so the hull's
        // outline crosses the wing roots. The engine pods and canopy are plain fills on top.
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
        // wing is 26 at frame 2, 21 at frames 1 and 3, and 16 at frames 0 and 4. The same value is
        // used on both sides of the outline, so frame 0 gives poly "6 0 -28 7 -12 16 16 16 20 -16
        // 20 -16 16": six pairs, as the leading 6 counts.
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
    // Five 96x96 cells, 480x96, one per hero pose.
    Canvas canvas(kHeroFrames * kShieldCell, kShieldCell);
    canvas.Fill(kClear);
    for (int frame = 0; frame < kHeroFrames; ++frame) {
        const float cx = float(frame * kShieldCell) + 48.0f;
        // The second ring paints to radius 41 and then clears inside 38. This leaves a band from
        // 41 to 46 at alpha 150, a band from 38 to 41 at alpha 90, and an empty middle.
        Ring(canvas, cx, 48, 46, 41, {80, 170, 255, 150});
        Ring(canvas, cx, 48, 41, 38, {160, 220, 255, 90});
        for (int arc = 0; arc < 3; ++arc) {
            // The three arcs are a third of a turn apart, and the set is turned 0.2 radians per
            // pose away from the middle: -0.4 in frame 0 and 0.4 in frame 4.
            const float angle = float(arc) * 2.0943952f + float(frame - kHeroFrames / 2) * 0.2f;
            const float ax = cx + 43.0f * std::cos(angle);
            const float ay = 48.0f + 43.0f * std::sin(angle);
            // A radius-5 soft disc on the 43-texel circle, reaching the cell edge at 48. Disc
            // reaches `outer` only 8 texels from the highlight, so the rim keeps an alpha of about
            // 230 - 230*0.625 = 86. Disc overwrites, so the arcs replace the ring texels under
            // them.
            canvas.Disc(ax, ay, 5, {240, 250, 255, 230}, {80, 170, 255, 0}, ax, ay);
        }
    }
    return canvas;
}

// Also starts on frame 2, so the shield's first pose matches the ship's level pose.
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
        // t runs from 0 at the nozzle row to 1 at row 39.
        const float t = float(y) / 39.0f;
        const float half = 6.0f * (1.0f - t) + 1.0f;
        // The first 30% of rows blend from near white to orange, fully opaque. The rest blend from
        // orange at alpha 230 to red at alpha 0, so the tail fades out.
        const Colour c = t < 0.3f ? Mix({255, 255, 230, 255}, {255, 190, 60, 255}, t / 0.3f)
                                  : Mix({255, 190, 60, 230}, {220, 60, 20, 0}, (t - 0.3f) / 0.7f);
        // One row per Rect, centred on x = 8: row 0 (half 7) covers columns 1..14, and row 39
        // (half 1) covers columns 7..8.
        canvas.Rect(int(std::lround(8.0f - half)), y, int(std::lround(8.0f + half)), y + 1, c);
    }
    return canvas;
}

// ---------------------------------------------------------------- weapons

// Paints `pixel` over what is there (source over destination).
void PaintOver(Colour& under, Colour pixel)
{
    // a is the new pixel's coverage and b is how much of the old one still shows through it; their
    // sum is the resulting alpha. Painting alpha 128 over a clear pixel gives a ≈ 0.5 and b = 0,
    // so the result is the new colour at alpha 128.
    const float a = float(pixel.a) / 255;
    const float b = float(under.a) / 255 * (1 - a);
    const float out = a + b;
    // When both pixels are fully transparent, out would be a zero divisor, so the old pixel is
    // kept.
    if (out <= 0) {
        return;
    }
    // Each colour is weighted by its share of the result and divided by out, so the result stays
    // in straight alpha like the rest of the canvas.
    const auto over = [&](uint8_t p, uint8_t q) { return uint8_t(std::lround((p * a + q * b) / out)); };
    under = {over(pixel.r, under.r), over(pixel.g, under.g), over(pixel.b, under.b), uint8_t(std::lround(out * 255))};
}

// A soft ellipse of half-axes (rx, ry) centred at (cx, cy) in the canvas:
// `core` at the centre fading to `rim` at the edge, transparent outside.
void Glow(Canvas& canvas, float cx, float cy, float rx, float ry, Colour core, Colour rim)
{
    // Scans the whole canvas, so a glow is cut off at the canvas edge. FrameSheet relies on this
    // to keep each frame's glows inside that frame.
    for (int y = 0; y < canvas.Height(); ++y) {
        for (int x = 0; x < canvas.Width(); ++x) {
            // Dividing by the half-axes makes r equal 1 on the ellipse's edge, whatever its shape.
            const float dx = (float(x) + 0.5f - cx) / rx;
            const float dy = (float(y) + 0.5f - cy) / ry;
            const float r = std::hypot(dx, dy);
            if (r >= 1) {
                continue;
            }
            // The colour moves toward rim with sqrt(r), so it changes fast near the centre; alpha
            // is then scaled by 1 - r². At r = 0.5 the colour is about 0.71 of the way to rim and
            // keeps 0.75 of its alpha.
            Colour pixel = Mix(core, rim, std::sqrt(r));
            pixel.a = uint8_t(std::lround(float(pixel.a) * (1 - r * r)));
            // Blended over what is already there, so overlapping glows build up, as along the
            // lightning path.
            PaintOver(canvas.At(x, y), pixel);
        }
    }
}

// A solid ellipse of one colour, its edge smoothed over about a texel.
void Solid(Canvas& canvas, float cx, float cy, float rx, float ry, Colour colour)
{
    for (int y = 0; y < canvas.Height(); ++y) {
        for (int x = 0; x < canvas.Width(); ++x) {
            const float dx = (float(x) + 0.5f - cx) / rx;
            const float dy = (float(y) + 0.5f - cy) / ry;
            // Distance to the edge in texels, roughly: the normalised radius
            // scaled by the nearer half-axis.
            const float inside = (1 - std::hypot(dx, dy)) * std::min(rx, ry);
            // Adding half a texel puts 50% coverage exactly on the edge, ramping to full coverage
            // half a texel inside. With rx = ry = 4, a pixel at normalised radius 0.9 is 0.4
            // texels in, so its coverage is 0.9.
            const float cover = std::clamp(inside + 0.5f, 0.0f, 1.0f);
            if (cover <= 0) {
                continue;
            }
            // The colour stays flat; only its alpha takes the coverage before the pixel is painted
            // over the canvas.
            Colour pixel = colour;
            pixel.a = uint8_t(std::lround(float(colour.a) * cover));
            PaintOver(canvas.At(x, y), pixel);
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
        // Each frame is drawn on its own canvas, in that frame's coordinates, so shapes that scan
        // their whole canvas cannot spill into neighbouring frames. draw is called as
        // draw(Canvas&, int).
        Canvas frame(w, h);
        frame.Fill(kClear);
        draw(frame, f);
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                // The copy replaces the sheet's pixels without blending.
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
    // One sine period across the frames, scaled into 0.7..1.0. With four frames it gives 0.85,
    // 1.0, 0.85, 0.7.
    const auto pulse = [](int f, int frames) { return 0.85f + 0.15f * std::sin(float(f) * 6.2831853f / float(frames)); };
    // The bolts: a white-hot head in a cyan body that fills the frame, so a
    // shot has weight though its frame is only as big as what it hits. A
    // solid rim of deep azure holds the body: without it the pale glow
    // melted into snow and cloud. The side bolts have a sheet of their own
    // frame size.
    const auto bolt_frame = [&](float w, float h) {
        // The returned lambda copies w and h but holds pulse and white by reference, so it may
        // only be used while WriteWeapons runs; each bolt sheet calls FrameSheet with it at once.
        return [&, w, h](Canvas& c, int f) {
            const float k = pulse(f, 4);
            const float cx = w / 2;
            // Drawn first, with half-axes of 0.47 of the frame's width and height, so it nearly
            // fills the frame. Its height pulses half as much as k, and the glows then paint over
            // it.
            Solid(c, cx, h * 0.52f, w * 0.47f, h * 0.47f * (0.5f + 0.5f * k), {0, 84, 214, 255});
            // Each glow is smaller, paler and set a little higher than the one before. The last,
            // white and narrowest, is the head, 0.4 of the height from the top.
            Glow(c, cx, h * 0.5f, w * 0.38f, h * 0.42f * k, {150, 245, 255, 255}, {20, 170, 255, 255});
            Glow(c, cx, h * 0.45f, w * 0.3f, h * 0.36f, {235, 255, 255, 255}, {90, 225, 255, 255});
            Glow(c, cx, h * 0.4f, w * 0.2f * k, h * 0.24f, white, {225, 255, 255, 255});
        };
    };
    // 4 frames of 12x16 make a 48x16 sheet; the side bolts are 4 frames of 10x13, 40x13.
    const Canvas bolt = FrameSheet(4, 12, 16, bolt_frame(12, 16));
    const Canvas side_bolt = FrameSheet(4, 10, 13, bolt_frame(10, 13));
    const Canvas orb = FrameSheet(4, 24, 24, [&](Canvas& c, int f) {
        const float k = pulse(f, 4);
        // The outer radius pulses with k: 11.5 at k = 1 just fits the 24x24 frame, and 8.05 at k =
        // 0.7.
        Glow(c, 12, 12, 11.5f * k, 11.5f * k, {255, 150, 255, 220}, {110, 0, 200, 90});
        Glow(c, 12, 12, 6, 6, white, {255, 180, 255, 255});
    });
    const Canvas slug = FrameSheet(2, 6, 14, [&](Canvas& c, int f) {
        // The two frames differ only in rim alpha, 140 and then 200.
        Glow(c, 3, 7, 2.8f, 6.8f, {255, 250, 170, 255}, {255, 120, 0, uint8_t(140 + 60 * f)});
    });
    const Canvas rocket = FrameSheet(2, 10, 26, [&](Canvas& c, int f) {
        // The exhaust glow comes first, and the body, stripe, nose and fins replace it where they
        // overlap. In frame 1 the glow sits a texel lower and is a texel taller.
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
                // r is the distance from the middle column as a fraction of the half width. Only x
                // matters, so every row is the same. Column 0 has r ≈ 0.92 and alpha about 41.
                const float r = std::fabs(float(x) + 0.5f - 6) / 6;
                Colour pixel = Mix(white, {255, 30, 60, 255}, std::min(1.0f, r * 1.6f));
                pixel.a = uint8_t(std::lround(255 * (1 - r * r)));
                c.At(x, y) = pixel;
            }
        }
    });
    const Canvas grenade = FrameSheet(4, 14, 14, [&](Canvas& c, int f) {
        // The body's highlight is set up and to the left of centre.
        c.Disc(7, 7, 6.5f, {140, 230, 120, 255}, {30, 90, 30, 255}, 5, 5);
        const float a = float(f) * 0.785398f;
        const auto at = [&](float along, float across) {
            return std::array<float, 2>{7 + along * std::cos(a) - across * std::sin(a),
                                        7 + along * std::sin(a) + across * std::cos(a)};
        };
        // A 12x2 band through the centre, rotated by a and drawn over the body.
        c.Convex({at(-6, -1), at(6, -1), at(6, 1), at(-6, 1)}, {250, 220, 60, 255});
    });
    const Canvas spark = FrameSheet(4, 16, 16, [&](Canvas& c, int f) {
        Glow(c, 8, 8, 7.5f, 7.5f, {200, 230, 255, 200}, {60, 80, 255, 60});
        // Four bright points a quarter turn apart, 4 texels out, over a soft blue base glow. The
        // set turns 0.4 radians more each frame.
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
    // The bar of a lightning branch, drawn along its length: a jagged white
    // thread in a violet glow, kinked at other places in each frame. Both
    // ends sit on the middle line, so branches meet where they join.
    const Canvas arc = FrameSheet(4, 64, 12, [&](Canvas& c, int f) {
        // The seed depends only on the frame number, so each frame gets its own kinks and every
        // run produces the same lightning.
        uint32_t seed = 0x9E3779B9u * uint32_t(f + 1);
        // Starts at (0, 6), the middle line of the 12-texel-high frame.
        std::vector<std::array<float, 2>> kinks{{0, 6}};
        for (int x = 8; x < 64; x += 8) {
            // A linear congruential step. The unsigned arithmetic wraps modulo 2^32.
            seed = seed * 1664525u + 1013904223u;
            // The top 3 bits give an x jitter of -3.5..3.5 around each multiple of 8 from 8 to 56.
            // Bits 16..18 give y from 2.5 to 9.5. That makes seven inner kinks.
            kinks.push_back({float(x) + float(seed >> 29) - 3.5f, 2.5f + float((seed >> 16) % 8)});
        }
        kinks.push_back({64, 6});
        std::vector<std::array<float, 2>> path;
        // Each of the 8 segments is sampled at 8 evenly spaced points from its start, 64 points in
        // all. The final end point is not sampled itself.
        for (size_t k = 1; k < kinks.size(); ++k) {
            for (int step = 0; step < 8; ++step) {
                const float t = float(step) / 8;
                path.push_back({kinks[k - 1][0] + (kinks[k][0] - kinks[k - 1][0]) * t,
                                kinks[k - 1][1] + (kinks[k][1] - kinks[k - 1][1]) * t});
            }
        }
        // All the wide violet glows go down before any white thread, so the thread lies on top of
        // the whole glow.
        for (const auto& p : path) {
            Glow(c, p[0], p[1], 4, 4, {170, 140, 255, 110}, {80, 30, 255, 0});
        }
        for (const auto& p : path) {
            Glow(c, p[0], p[1], 1.2f, 1.2f, white, {230, 220, 255, 255});
        }
    });
    // An infection sitting on a unit: a sickly green blob whose bubbles swell
    // and burst in turn.
    const Canvas spore = FrameSheet(4, 20, 20, [&](Canvas& c, int f) {
        Glow(c, 10, 10, 9.5f, 9.5f, {170, 255, 90, 170}, {40, 120, 20, 40});
        for (int bubble = 0; bubble < 4; ++bubble) {
            // Bubbles sit a quarter turn apart, 5 texels from the centre.
            const float t = float(bubble) * 1.5707964f + 0.6f;
            // Sizes step through 1.6, about 2.07, about 2.53 and 3.0, each bubble one step further
            // per frame. The bubble at 3.0 drops back to 1.6 in the next frame, and in any frame
            // the four bubbles all have different sizes.
            const float size = 1.6f + 1.4f * float((bubble + f) % 4) / 3.0f;
            Glow(c, 10 + 5 * std::cos(t), 10 + 5 * std::sin(t), size, size, {240, 255, 200, 255}, {90, 200, 40, 160});
        }
    });
    const Canvas puff = FrameSheet(1, 16, 16, [&](Canvas& c, int) {
        Glow(c, 8, 8, 7.5f, 7.5f, {230, 230, 230, 200}, {120, 120, 120, 40});
    });
    // Written in the order listed; the first failed write stops the rest.
    return WriteTga(folder / "bolt.tga", bolt) && WriteTga(folder / "bolt_side.tga", side_bolt) &&
           WriteTga(folder / "orb.tga", orb) &&
           WriteTga(folder / "slug.tga", slug) && WriteTga(folder / "rocket.tga", rocket) &&
           WriteTga(folder / "beam.tga", beam) && WriteTga(folder / "grenade.tga", grenade) &&
           WriteTga(folder / "spark.tga", spark) && WriteTga(folder / "pod.tga", pod) &&
           WriteTga(folder / "puff.tga", puff) && WriteTga(folder / "arc.tga", arc) &&
           WriteTga(folder / "spore.tga", spore);
}

// ---------------------------------------------------------------- bonuses and display

// The little pictures that tell bonuses and display icons apart, drawn at
// (cx, cy) with `s` pixels per unit of a 24-unit design box.
enum class Symbol {
    // Every value has a case in DrawSymbol; Ring and OrbRing share one.
    PowerUp, Rocket, Grenade, Slugs, Bolt, Orb, Beam, Ring, Ship, Star, Plate, PlateUp, Battery,
    BatteryUp, Bubble, Hourglass, Pods, OrbRing, Volley
};

// Shapes are filled with ink and replace what is under them. `hole` shapes punch fully transparent
// pixels into them, which BonusFace later recolours. The grenade's band and the orb's highlight
// use fixed colours rather than ink.
void DrawSymbol(Canvas& c, Symbol symbol, float cx, float cy, float s, Colour ink)
{
    // Maps design units to canvas texels around (cx, cy): with s = 0.8, the point (10, -9) lands 8
    // texels right of and 7.2 above the centre.
    const auto P = [&](float x, float y) { return std::array<float, 2>{cx + x * s, cy + y * s}; };
    // Two slanted quads sharing the apex (0, y - 4), forming an upward arrowhead 12 units wide.
    const auto chevron = [&](float y) {
        c.Convex({P(0, y - 4), P(6, y + 2), P(3, y + 2), P(0, y - 1)}, ink);
        c.Convex({P(0, y - 4), P(0, y - 1), P(-3, y + 2), P(-6, y + 2)}, ink);
    };
    // Body, nose triangle and two fins, scaled by k around (x, y). At k = 1 it spans y from -7 to
    // 6.
    const auto rocket = [&](float x, float y, float k) {
        c.Convex({P(x - 1.6f * k, y - 3 * k), P(x + 1.6f * k, y - 3 * k), P(x + 1.6f * k, y + 5 * k),
                  P(x - 1.6f * k, y + 5 * k)}, ink);
        c.Convex({P(x - 1.6f * k, y - 3 * k), P(x + 1.6f * k, y - 3 * k), P(x, y - 7 * k)}, ink);
        c.Convex({P(x - 1.6f * k, y + 2 * k), P(x - 1.6f * k, y + 5 * k), P(x - 4 * k, y + 6 * k)}, ink);
        c.Convex({P(x + 1.6f * k, y + 2 * k), P(x + 1.6f * k, y + 5 * k), P(x + 4 * k, y + 6 * k)}, ink);
    };
    // A flat disc of r units; the highlight point has no effect, because both colours are ink.
    const auto dot = [&](float x, float y, float r) { c.Disc(cx + x * s, cy + y * s, r * s, ink, ink, cx, cy); };
    const auto plate = [&]() {
        c.Convex({P(-7, -7), P(7, -7), P(7, 1), P(0, 8), P(-7, 1)}, ink);
    };
    const auto battery = [&]() {
        c.Convex({P(-5, -5), P(5, -5), P(5, 8), P(-5, 8)}, ink);
        c.Convex({P(-2, -8), P(2, -8), P(2, -5), P(-2, -5)}, ink);
    };
    const Colour hole{0, 0, 0, 0};
    switch (symbol) {
    case Symbol::PowerUp:
        chevron(-2);
        chevron(5);
        break;
    case Symbol::Rocket:
        rocket(0, 0, 1.1f);
        break;
    case Symbol::Grenade:
        dot(0, 1, 6);
        c.Convex({P(-6, 0), P(6, 0), P(6, 2), P(-6, 2)}, {60, 60, 60, 255});
        c.Convex({P(-1.5f, -8), P(1.5f, -8), P(1.5f, -4), P(-1.5f, -4)}, ink);
        break;
    case Symbol::Slugs:
        // Three bars 3 units wide, with their centres 5 units apart.
        for (int k = -1; k <= 1; ++k)
            c.Convex({P(k * 5.0f - 1.5f, -7), P(k * 5.0f + 1.5f, -7), P(k * 5.0f + 1.5f, 7), P(k * 5.0f - 1.5f, 7)}, ink);
        break;
    case Symbol::Bolt:
        c.Convex({P(1, -9), P(5, -9), P(0, -1), P(-4, -1)}, ink);
        c.Convex({P(-4, -1), P(4, -1), P(-2, 9)}, ink);
        break;
    case Symbol::Orb:
        dot(0, 0, 7);
        c.Disc(cx - 2 * s, cy - 2 * s, 2.5f * s, {255, 255, 255, 255}, {255, 255, 255, 255}, cx, cy);
        break;
    case Symbol::Beam:
        c.Convex({P(-2, -9), P(2, -9), P(2, 9), P(-2, 9)}, ink);
        c.Convex({P(-6, -2), P(6, -2), P(6, 0), P(-6, 0)}, ink);
        break;
    case Symbol::Ring:
    case Symbol::OrbRing:
        for (int k = 0; k < 6; ++k)
            dot(6.5f * std::cos(float(k) * 1.0471976f), 6.5f * std::sin(float(k) * 1.0471976f), 2.2f);
        if (symbol == Symbol::OrbRing)
            dot(0, 0, 3);
        break;
    case Symbol::Ship:
        c.Convex({P(0, -9), P(3, -1), P(3, 7), P(-3, 7), P(-3, -1)}, ink);
        c.Convex({P(-3, 0), P(-10, 6), P(-10, 8), P(-3, 5)}, ink);
        c.Convex({P(3, 0), P(3, 5), P(10, 8), P(10, 6)}, ink);
        break;
    case Symbol::Star:
        for (int k = 0; k < 5; ++k) {
            // Five kites, each running from its tip 9 units out, through two points 3.6 units out
            // a tenth of a turn to either side, to the centre. k = 0 points straight up.
            const float a = -1.5707964f + float(k) * 1.2566371f;
            const float l = a - 0.6283185f, r = a + 0.6283185f;
            c.Convex({P(9 * std::cos(a), 9 * std::sin(a)), P(3.6f * std::cos(r), 3.6f * std::sin(r)),
                      P(0, 0), P(3.6f * std::cos(l), 3.6f * std::sin(l))}, ink);
        }
        break;
    case Symbol::Plate:
        plate();
        // Punches a plus-shaped hole.
        c.Convex({P(-1, -5), P(1, -5), P(1, 3), P(-1, 3)}, hole);
        c.Convex({P(-4, -2), P(4, -2), P(4, 0), P(-4, 0)}, hole);
        break;
    case Symbol::PlateUp:
        plate();
        // Punches an upward chevron-shaped hole.
        c.Convex({P(0, -5), P(4, -1), P(4, 2), P(0, -2)}, hole);
        c.Convex({P(0, -5), P(0, -2), P(-4, 2), P(-4, -1)}, hole);
        break;
    case Symbol::Battery:
        battery();
        c.Convex({P(-1, -2), P(1, -2), P(1, 5), P(-1, 5)}, hole);
        c.Convex({P(-3.5f, 0.5f), P(3.5f, 0.5f), P(3.5f, 2.5f), P(-3.5f, 2.5f)}, hole);
        break;
    case Symbol::BatteryUp:
        battery();
        c.Convex({P(0, -3), P(3.5f, 1), P(3.5f, 4), P(0, 0)}, hole);
        c.Convex({P(0, -3), P(0, 0), P(-3.5f, 4), P(-3.5f, 1)}, hole);
        break;
    case Symbol::Bubble:
        // A disc minus a hole makes the ring. The small ink dot at (-3, -3) lies wholly inside the
        // hole (4.24 + 1.8 < 6.5), so it shows as a highlight within the ring.
        c.Disc(cx, cy, 9 * s, ink, ink, cx, cy);
        c.Disc(cx, cy, 6.5f * s, hole, hole, cx, cy);
        c.Disc(cx - 3 * s, cy - 3 * s, 1.8f * s, ink, ink, cx, cy);
        break;
    case Symbol::Hourglass:
        c.Convex({P(-7, -8), P(7, -8), P(0, 0)}, ink);
        c.Convex({P(0, 0), P(7, 8), P(-7, 8)}, ink);
        break;
    case Symbol::Pods:
        for (float x : {-5.0f, 5.0f}) {
            c.Convex({P(x - 2.5f, -5), P(x, -9), P(x + 2.5f, -5), P(x + 2.5f, 8), P(x - 2.5f, 8)}, ink);
        }
        break;
    case Symbol::Volley:
        rocket(-5.5f, 2, 0.75f);
        rocket(0, -1, 0.75f);
        rocket(5.5f, 2, 0.75f);
        break;
    }
}

// One bonus design: a shaded capsule of `base` colour with its symbol.
struct BonusLook {
    // Also used as the animation file's name and in that file's comment.
    const char* name;
    Symbol symbol;
    Colour base;
};

// Built once, on the first call. The vector's order is the row order in bonuses.tga, so
// BonusSheet, BonusAnimation and WriteBonuses all index this one list. Its 22 looks fill rows
// 0..21, and the halo takes row 22.
const std::vector<BonusLook>& BonusLooks()
{
    static const std::vector<BonusLook> looks{
        {"gun_plasma", Symbol::PowerUp, {40, 170, 255, 255}},   {"gun_chaingun", Symbol::PowerUp, {255, 150, 30, 255}},
        {"gun_laser", Symbol::PowerUp, {235, 45, 70, 255}},     {"gun_lightning", Symbol::PowerUp, {160, 80, 255, 255}},
        {"ammo_rockets", Symbol::Rocket, {60, 150, 70, 255}},   {"ammo_grenades", Symbol::Grenade, {60, 150, 70, 255}},
        {"ammo_slugs", Symbol::Slugs, {60, 150, 70, 255}},      {"ammo_lightning", Symbol::Bolt, {60, 150, 70, 255}},
        {"ammo_orbs", Symbol::Orb, {60, 150, 70, 255}},         {"ammo_laser", Symbol::Beam, {60, 150, 70, 255}},
        {"ammo_ring", Symbol::Ring, {60, 150, 70, 255}},        {"life", Symbol::Ship, {250, 200, 40, 255}},
        {"score", Symbol::Star, {200, 120, 20, 255}},           {"armour", Symbol::Plate, {120, 140, 170, 255}},
        {"armour_level", Symbol::PlateUp, {90, 110, 200, 255}}, {"battery", Symbol::Battery, {40, 190, 150, 255}},
        {"battery_next", Symbol::BatteryUp, {20, 140, 200, 255}}, {"shield", Symbol::Bubble, {60, 220, 240, 255}},
        {"slow", Symbol::Hourglass, {190, 110, 230, 255}},      {"cannon", Symbol::Pods, {230, 70, 50, 255}},
        {"super_ring", Symbol::OrbRing, {255, 90, 200, 255}},   {"super_volley", Symbol::Volley, {255, 90, 200, 255}},
    };
    return looks;
}

constexpr int kBonusCell = 32;
constexpr int kBonusFrames = 8;

// Multiplies the colour channels by k and clamps them to 0..255, keeping alpha: {40, 170, 255} at
// 1.5 becomes {60, 255, 255}.
Colour Scaled(Colour c, float k)
{
    // std::lround returns long, hence the long bounds.
    const auto f = [k](uint8_t v) { return uint8_t(std::clamp(std::lround(float(v) * k), 0L, 255L)); };
    return {f(c.r), f(c.g), f(c.b), c.a};
}

Canvas BonusFace(const BonusLook& look)
{
    Canvas face(kBonusCell, kBonusCell);
    face.Fill(kClear);
    // A dark disc 1.5 texels wider than the capsule forms its rim.
    face.Disc(16, 16, 14.5f, {20, 24, 34, 255}, {20, 24, 34, 255}, 16, 16);
    // The capsule body, fully opaque to radius 13: lighter near the highlight at (11, 10), up and
    // to the left, and darker away from it.
    face.Disc(16, 16, 13, Scaled(look.base, 1.5f), Scaled(look.base, 0.55f), 11, 10);
    // The symbol is drawn in white, half a texel below centre, at scale 0.95.
    DrawSymbol(face, look.symbol, 16, 16.5f, 0.95f, {255, 255, 255, 255});
    // The symbol's holes show the capsule again, darker.
    for (int y = 0; y < kBonusCell; ++y)
        for (int x = 0; x < kBonusCell; ++x)
            if (face.At(x, y).a == 0 && std::hypot(x + 0.5f - 16, y + 0.5f - 16) < 13)
                face.At(x, y) = Scaled(look.base, 0.4f);
    return face;
}

// Eight frames of the capsule turning about its vertical axis; the far side
// is shaded darker.
Canvas BonusSheet()
{
    const auto& looks = BonusLooks();
    // Eight 32-texel frames across, and one row per look plus the halo row: 256x736.
    Canvas sheet(kBonusCell * kBonusFrames, kBonusCell * int(looks.size() + 1));
    sheet.Fill(kClear);
    for (size_t row = 0; row < looks.size(); ++row) {
        const Canvas face = BonusFace(looks[row]);
        for (int f = 0; f < kBonusFrames; ++f) {
            // The cosine of the spin angle: 1 facing front at f = 0, -1 at f = 4, and near 0
            // edge-on at f = 2 and 6.
            const float turn = std::cos(float(f) * 6.2831853f / kBonusFrames);
            // The squash factor is kept at 0.2 or more, so edge-on frames still show a thin
            // capsule and the division below stays finite.
            const float width = std::max(0.2f, std::fabs(turn));
            const float shade = turn >= 0 ? 1.0f : 0.6f;
            for (int y = 0; y < kBonusCell; ++y) {
                for (int x = 0; x < kBonusCell; ++x) {
                    // The face column this output column shows, spread out from x = 16 by 1/width.
                    // At f = 1, where turn ≈ 0.707, x = 5 gives u ≈ 1.15, while x = 0 gives u ≈
                    // -5.9, which is outside and stays clear.
                    const float u = 16 + (float(x) + 0.5f - 16) / width;
                    if (u < 0 || u >= kBonusCell)
                        continue;
                    // During the back half of the turn the face is read mirrored and darkened to
                    // 0.6.
                    const int sx = turn >= 0 ? int(u) : kBonusCell - 1 - int(u);
                    // Scaled keeps alpha, so the transparent corners stay transparent.
                    sheet.At(f * kBonusCell + x, int(row) * kBonusCell + y) = Scaled(face.At(sx, y), shade);
                }
            }
        }
    }
    // The last row: the halo that turns behind the timed bonuses and the extra life.
    const int top = int(looks.size()) * kBonusCell;
    Canvas halo(kBonusCell, kBonusCell);
    halo.Fill(kClear);
    // Eight glows an eighth of a turn apart, 12.5 texels from the centre. Only the first cell of
    // the halo row is filled.
    for (int k = 0; k < 8; ++k) {
        const float a = float(k) * 0.7853982f;
        Glow(halo, 16 + 12.5f * std::cos(a), 16 + 12.5f * std::sin(a), 3.4f, 3.4f, {255, 255, 255, 230},
             {120, 200, 255, 60});
    }
    for (int y = 0; y < kBonusCell; ++y)
        for (int x = 0; x < kBonusCell; ++x)
            sheet.At(x, top + y) = halo.At(x, y);
    return sheet;
}

// For row 2 the first tex_rect is "0 64 32 96", and the eight frames run along that row. The
// poly's leading 8 counts its pairs, which lie within ±14, the size of the capsule's dark rim.
std::string BonusAnimation(size_t row)
{
    std::string text = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<!-- Bonus \"" +
                       std::string(BonusLooks()[row].name) +
                       "\": a capsule turning in eight frames, octagonal outline. -->\n<Animation speed=\"4\">\n";
    for (int f = 0; f < kBonusFrames; ++f) {
        const int left = f * kBonusCell, top = int(row) * kBonusCell;
        text += "  <Frame tex_rect=\"" + std::to_string(left) + " " + std::to_string(top) + " " +
                std::to_string(left + kBonusCell) + " " + std::to_string(top + kBonusCell) +
                "\" poly=\"8 -14 -6 -6 -14 6 -14 14 -6 14 6 6 14 -6 14 -14 6\"/>\n";
    }
    return text + "</Animation>\n";
}

bool WriteBonuses(const fs::path& folder)
{
    // Once ok is false, && skips the remaining WriteText calls, so no more animation files are
    // written, though the loop keeps running.
    bool ok = WriteTga(folder / "bonuses.tga", BonusSheet());
    for (size_t row = 0; row < BonusLooks().size(); ++row)
        ok = ok && WriteText(folder / (std::string(BonusLooks()[row].name) + ".xml"), BonusAnimation(row));
    return ok;
}

// The display's panel on the right of the playfield: 150x600, brushed dark
// steel with a lit inner edge and engraved lines between its sections.
Canvas DisplayPanel()
{
    // Every pixel is assigned in the loop below, so the panel needs no Fill.
    Canvas panel(150, 600);
    for (int y = 0; y < 600; ++y) {
        for (int x = 0; x < 150; ++x) {
            // grain is a ripple of ±0.06 along y, with a phase that wavers with x. fall darkens
            // the panel linearly to 0.75 at the bottom. The alpha of 240 passes through Scaled
            // unchanged.
            const float grain = 0.06f * std::sin(float(y) * 1.7f + std::sin(float(x) * 0.31f) * 3.0f);
            const float fall = 1.0f - 0.25f * float(y) / 600.0f;
            Colour c = Scaled({46, 54, 72, 240}, fall + grain);
            // The three lit edge columns have brightness 1, 0.75 and 0.5 from x = 0, and are fully
            // opaque.
            if (x < 3)
                c = Scaled({110, 130, 170, 255}, 1.0f - 0.25f * float(x));
            panel.At(x, y) = c;
        }
    }
    // Each engraved line is a dark row with a light row just below it, from x = 10 to x = 141.
    for (int y : {74, 160, 244, 292, 474, 522}) {
        panel.Rect(10, y, 142, y + 1, {20, 24, 34, 255});
        panel.Rect(10, y + 1, 142, y + 2, {90, 104, 134, 255});
    }
    return panel;
}

// Display icons, 320x160:
//   y 0..24     the ship of the lives counter: white, red (last life), green (spare lives)
//   y 24..56    timed effects 32x32, lit then dim: shield, slow, cannon
//   y 56..80    secondary weapons 0..12, 24x24, lit
//   y 80..104   the same, dim
//   y 104..136  the glow behind the score while it blinks (150x32)
Canvas DisplayIcons()
{
    Canvas icons(320, 160);
    icons.Fill(kClear);
    const Colour lives[3] = {{235, 240, 255, 255}, {255, 80, 70, 255}, {120, 255, 140, 255}};
    // Ships are centred at x 12, 36 and 60, each in its own 24-texel cell; the ship's 10 units
    // each side come to 10.5 texels at scale 1.05.
    for (int k = 0; k < 3; ++k)
        DrawSymbol(icons, Symbol::Ship, 12.0f + 24.0f * float(k), 12.5f, 1.05f, lives[k]);
    const Symbol effects[3] = {Symbol::Bubble, Symbol::Hourglass, Symbol::Pods};
    const Colour effect_colours[3] = {{60, 220, 240, 255}, {190, 110, 230, 255}, {230, 70, 50, 255}};
    for (int k = 0; k < 3; ++k) {
        // Within each effect's 64-texel pair, the first cell (lit is 0) gets the effect colour
        // with white ink, and the second gets a grey disc with grey ink.
        for (int lit = 0; lit < 2; ++lit) {
            const float cx = 16.0f + 64.0f * float(k) + 32.0f * float(lit);
            const Colour base = lit == 0 ? effect_colours[k] : Colour{70, 78, 96, 255};
            // A radius-15 disc at y 40 covers rows 25..54, inside the 24..56 band.
            icons.Disc(cx, 40, 15, Scaled(base, 0.5f), Scaled(base, 0.3f), cx, 40);
            DrawSymbol(icons, effects[k], cx, 40, 1.05f, lit == 0 ? Colour{255, 255, 255, 255} : Colour{120, 130, 150, 255});
        }
    }
    // Weapon k occupies the 24-texel cell at x = 24k, 13 cells in all, 312 texels wide.
    const Symbol weapons[13] = {Symbol::Rocket, Symbol::Rocket,  Symbol::Grenade, Symbol::Grenade, Symbol::Slugs,
                                Symbol::Slugs,  Symbol::Bolt,    Symbol::Bolt,    Symbol::Orb,     Symbol::Orb,
                                Symbol::Beam,   Symbol::Volley,  Symbol::Ring};
    for (int k = 0; k < 13; ++k) {
        const float cx = 12.0f + 24.0f * float(k);
        // The upper version is a yellow 22x22 frame around a dark green 20x20 fill, with the
        // symbol at scale 0.8 and y 68.
        icons.Rect(k * 24 + 1, 57, k * 24 + 23, 79, {250, 200, 40, 255});
        icons.Rect(k * 24 + 2, 58, k * 24 + 22, 78, {40, 60, 50, 255});
        DrawSymbol(icons, weapons[k], cx, 68, 0.8f, {255, 255, 255, 255});
        // The lower version sits in the row below: a dark fill with no yellow frame, and a grey
        // symbol at y 92.
        icons.Rect(k * 24 + 2, 82, k * 24 + 22, 102, {34, 40, 52, 255});
        DrawSymbol(icons, weapons[k], cx, 92, 0.8f, {140, 150, 170, 255});
    }
    // Built on a canvas of its own so that the glow blends from clear, then copied into place at y
    // 104, replacing what is there.
    Canvas glow(150, 32);
    glow.Fill(kClear);
    Glow(glow, 75, 16, 74, 15, {255, 220, 90, 200}, {255, 140, 0, 0});
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 150; ++x)
            icons.At(x, 104 + y) = glow.At(x, y);
    return icons;
}

bool WriteDisplay(const fs::path& folder)
{
    // Both files go into the Interface folder; if the panel fails, the icons are not written.
    return WriteTga(folder / "hud_panel.tga", DisplayPanel()) && WriteTga(folder / "hud_icons.tga", DisplayIcons());
}

} // namespace

int main(int argc, char** argv)
{
    // Exactly one argument is required; anything else prints the usage and returns 2.
    if (argc != 2) {
        std::cerr << "usage: make_sprite_content <data folder>\n";
        return 2;
    }
    const fs::path data = argv[1];
    const fs::path common = data / "Textures" / "Common";
    const fs::path sprites = data / "Textures" / "Sprites";
    const fs::path interface = data / "Textures" / "Interface";
    // The orb sheet is drawn once and written three ways: as a TGA, as a DXT1 DDS of the whole
    // 128x32 sheet, and as an uncompressed DDS of its first 32x32 frame.
    const Canvas orb = OrbSheet();
    // Within this group && stops at the first failed write.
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
    // The hero group and the display group are evaluated separately from ok, so a failure above
    // does not stop them.
    const bool hero_written = WriteTga(hero / "ship.tga", HeroSheet()) &&
                              WriteText(hero / "ship.xml", HeroAnimation()) &&
                              WriteTga(hero / "shield.tga", ShieldSheet()) &&
                              WriteText(hero / "shield.xml", ShieldAnimation()) &&
                              WriteTga(hero / "flame.tga", FlameSprite());
    const bool display_written = WriteBonuses(data / "Textures" / "Bonuses") && WriteDisplay(interface);
    // The exit status is 0 only if all three groups succeeded, and 1 otherwise.
    return ok && hero_written && display_written ? 0 : 1;
}
