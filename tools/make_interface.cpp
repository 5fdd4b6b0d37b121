// Draws the skins of the dialog controls from code: the frame texture that
// holds the panel skin and the two push-button kinds, and the glyph texture
// with its animation files (collision outlines for glyph-shaped buttons).
// Everything is computed here; run it again to rebuild the files byte for
// byte:
//   make_interface <data folder>
//
// Textures\Interface\frames.png (128x128):
//   panel skin     3x3 cells of 16 texels at (0, 0); glass tile 32x32 at (64, 0)
//   button kind 0  3x3 cells of 8 texels at (0, 64); glass 8x32 at (32, 64)
//   button kind 1  3x3 cells of 8 texels at (48, 64); glass 8x32 at (80, 64)
// A skin's corner cells are its corners, the middle cells of its edges the
// border tiles; Settings\controls.xml names the same rectangles.
// Textures\Interface\glyphs.png (128x96):
//   diamond at rest (0, 0, 48, 48), diamond lit (48, 0, 96, 48)
//   arrow at rest (0, 48, 32, 80), arrow lit (32, 48, 64, 80)
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <string>
#include <vector>

#include <stb_image_write.h>

namespace {

namespace fs = std::filesystem;

struct Rgba {
    float r = 0, g = 0, b = 0, a = 0; // 0..1
};

Rgba Hex(uint32_t argb)
{
    return {float((argb >> 16) & 0xFF) / 255.0f, float((argb >> 8) & 0xFF) / 255.0f, float(argb & 0xFF) / 255.0f,
            float(argb >> 24) / 255.0f};
}

Rgba Lerp(const Rgba& x, const Rgba& y, float t)
{
    t = std::clamp(t, 0.0f, 1.0f);
    return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t};
}

Rgba Scale(Rgba c, float f)
{
    c.r = std::clamp(c.r * f, 0.0f, 1.0f);
    c.g = std::clamp(c.g * f, 0.0f, 1.0f);
    c.b = std::clamp(c.b * f, 0.0f, 1.0f);
    return c;
}

class Image {
public:
    Image(int width, int height) : _width(width), _height(height), _pixels(size_t(width) * size_t(height)) {}

    // Fills the w x h area at (left, top) with f(x, y), where x and y are the
    // texel centres relative to the area.
    void Paint(int left, int top, int w, int h, const std::function<Rgba(float, float)>& f)
    {
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x)
                _pixels[size_t(top + y) * size_t(_width) + size_t(left + x)] = f(float(x) + 0.5f, float(y) + 0.5f);
        }
    }

    bool WritePng(const fs::path& path) const
    {
        std::vector<uint8_t> bytes;
        bytes.reserve(_pixels.size() * 4);
        const auto byte = [](float v) { return uint8_t(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
        for (const Rgba& p : _pixels) {
            // Fully transparent texels carry no colour, so filtering at skin
            // edges never bleeds a stray hue.
            const bool clear = byte(p.a) == 0;
            bytes.insert(bytes.end(), {clear ? uint8_t(0) : byte(p.r), clear ? uint8_t(0) : byte(p.g),
                                       clear ? uint8_t(0) : byte(p.b), byte(p.a)});
        }
        fs::create_directories(path.parent_path());
        if (stbi_write_png(path.string().c_str(), _width, _height, 4, bytes.data(), _width * 4) == 0) {
            std::cerr << "cannot write " << path << "\n";
            return false;
        }
        std::cout << path.string() << "\n";
        return true;
    }

private:
    int _width;
    int _height;
    std::vector<Rgba> _pixels;
};

// Distance of a point inside a size x size square with corners rounded by
// `radius` from the square's rounded outline (negative outside), and whether
// the nearest part of the outline faces up or left (lit) or down or right.
struct Edge {
    float depth;
    bool lit;
};

Edge RoundedEdge(float x, float y, float size, float radius)
{
    const float cx = std::clamp(x, radius, size - radius);
    const float cy = std::clamp(y, radius, size - radius);
    if (cx != x || cy != y) {
        // Near a corner: distance to the corner's arc.
        const float dx = x - cx;
        const float dy = y - cy;
        return {radius - std::hypot(dx, dy), dx + dy < 0.0f};
    }
    const float to_edge[4] = {y, x, size - y, size - x}; // top, left, bottom, right
    const int nearest = int(std::min_element(to_edge, to_edge + 4) - to_edge);
    return {to_edge[nearest], nearest < 2};
}

// A nine-cell skin: an outline, a bevel lit from the top left, a dark inner
// rim, and inside it `fill` (transparent for skins whose glass shows through).
struct SkinLook {
    float cell;
    float radius;
    Rgba outline, bevel, rim, fill;
    float bevel_width;
};

Rgba SkinTexel(const SkinLook& look, float x, float y)
{
    const Edge e = RoundedEdge(x, y, look.cell * 3.0f, look.radius);
    if (e.depth < 0.0f)
        return {};
    if (e.depth < 1.0f)
        return look.outline;
    if (e.depth < 1.0f + look.bevel_width) {
        const float across = (e.depth - 1.0f) / look.bevel_width;
        return Scale(look.bevel, (e.lit ? 1.25f : 0.7f) * (1.1f - 0.3f * across));
    }
    if (e.depth < 2.0f + look.bevel_width)
        return look.rim;
    return look.fill;
}

void PaintSkin(Image& image, int left, int top, const SkinLook& look)
{
    const int size = int(look.cell) * 3;
    image.Paint(left, top, size, size, [&](float x, float y) { return SkinTexel(look, x, y); });
}

void PaintPanel(Image& image)
{
    SkinLook panel;
    panel.cell = 16;
    panel.radius = 11;
    panel.outline = Hex(0xFF060C18);
    panel.bevel = Hex(0xFF6F97CF);
    panel.rim = Hex(0xFF1A2A48);
    panel.fill = Hex(0xDC111B31);
    panel.bevel_width = 3;
    PaintSkin(image, 0, 0, panel);
    // A rivet in each corner cell.
    for (const auto& [cx, cy] : {std::pair{8.0f, 8.0f}, {40.0f, 8.0f}, {8.0f, 40.0f}, {40.0f, 40.0f}}) {
        image.Paint(int(cx) - 3, int(cy) - 3, 6, 6, [&, cx = cx, cy = cy](float x, float y) {
            const float d = std::hypot(x - 3.0f, y - 3.0f);
            if (d > 2.6f)
                return SkinTexel(panel, cx - 3.0f + x, cy - 3.0f + y);
            return Lerp(Hex(0xFFBFE8FF), Hex(0xFF3D7FB8), d / 2.6f);
        });
    }
    // Glass: the inner fill with faint diagonal ribs, seamless across tiles.
    image.Paint(64, 0, 32, 32, [&](float x, float y) {
        const float rib = 0.5f + 0.5f * std::cos((x + y) * 6.2831853f / 16.0f);
        return Lerp(panel.fill, Hex(0xDC17264A), rib * 0.8f);
    });
}

void PaintButton(Image& image, int left, int top, uint32_t bevel, uint32_t glass_top, uint32_t glass_bottom)
{
    SkinLook button;
    button.cell = 8;
    button.radius = 6;
    button.outline = Hex(0xFF04080E);
    button.bevel = Hex(bevel);
    button.rim = Hex(0x90000000);
    button.fill = {};
    button.bevel_width = 2;
    PaintSkin(image, left, top, button);
    // Glass, stretched over the button: a vertical gradient with a sheen in its upper half.
    image.Paint(left + 32, top, 8, 32, [&](float, float y) {
        const float t = y / 32.0f;
        Rgba c = Lerp(Hex(glass_top), Hex(glass_bottom), t);
        if (t < 0.45f)
            c = Lerp(c, Hex(0xFFFFFFFF), 0.18f * (1.0f - t / 0.45f));
        return c;
    });
}

// A diamond 48 texels across; lit, it glows warm.
Rgba DiamondTexel(float x, float y, bool lit)
{
    const float d = std::fabs(x - 24.0f) + std::fabs(y - 24.0f); // 0 at the centre, 22 at the tips
    if (d > 22.0f)
        return {};
    if (d > 20.5f)
        return Hex(0xFF081018);
    const float shade = 0.55f + 0.45f * std::clamp((48.0f - x - y) / 48.0f + 0.5f, 0.0f, 1.0f);
    const Rgba inner = lit ? Hex(0xFFFFF2B0) : Hex(0xFFBFE6FF);
    const Rgba outer = lit ? Hex(0xFFE08A20) : Hex(0xFF2C6FB0);
    return Scale(Lerp(inner, outer, d / 20.5f), shade + 0.2f);
}

// A chevron pointing right inside a ring, 32 texels across.
Rgba ArrowTexel(float x, float y, bool lit)
{
    const float r = std::hypot(x - 16.0f, y - 16.0f);
    const Rgba ink = lit ? Hex(0xFF9CF4FF) : Hex(0xFF7C95B8);
    if (r > 15.0f)
        return {};
    if (r > 12.5f)
        return ink;
    if (r > 11.5f)
        return Hex(0xFF081018);
    // Chevron: two strokes meeting at (21, 16).
    const float u = x - 21.0f;
    const float v = std::fabs(y - 16.0f);
    const float stroke = std::fabs(u + v) / 1.41421356f;
    if (stroke < 2.2f && u <= 1.5f && u >= -9.0f)
        return ink;
    return lit ? Hex(0xB0163A52) : Hex(0xB0101C2C);
}

bool WriteText(const fs::path& path, const std::string& text)
{
    fs::create_directories(path.parent_path());
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file << text;
    if (!file) {
        std::cerr << "cannot write " << path << "\n";
        return false;
    }
    std::cout << path.string() << "\n";
    return true;
}

// The diamond's outline, a little inside its dark edge, centred on the frame.
std::string DiamondAnimation(const char* comment, const char* tex_rect)
{
    return std::string("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<!-- ") + comment +
           " -->\n<Animation speed=\"1\" start_frame=\"0\">\n  <Frame tex_rect=\"" + tex_rect +
           "\" poly=\"4 0 -21 21 0 0 21 -21 0\"/>\n</Animation>\n";
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::cerr << "usage: make_interface <data folder>\n";
        return 2;
    }
    const fs::path folder = fs::path(argv[1]) / "Textures" / "Interface";

    Image frames(128, 128);
    PaintPanel(frames);
    PaintButton(frames, 0, 64, 0xFF5FA9BC, 0xF0327F92, 0xF0113440);
    PaintButton(frames, 48, 64, 0xFFD9A24A, 0xF0B07A24, 0xF04E300C);

    Image glyphs(128, 96);
    glyphs.Paint(0, 0, 48, 48, [](float x, float y) { return DiamondTexel(x, y, false); });
    glyphs.Paint(48, 0, 48, 48, [](float x, float y) { return DiamondTexel(x, y, true); });
    glyphs.Paint(0, 48, 32, 32, [](float x, float y) { return ArrowTexel(x, y, false); });
    glyphs.Paint(32, 48, 32, 32, [](float x, float y) { return ArrowTexel(x, y, true); });

    const bool ok =
        frames.WritePng(folder / "frames.png") && glyphs.WritePng(folder / "glyphs.png") &&
        WriteText(folder / "diamond.xml", DiamondAnimation("A diamond glyph at rest.", "0 0 48 48")) &&
        WriteText(folder / "diamond_lit.xml", DiamondAnimation("The diamond glyph under the pointer.", "48 0 96 48"));
    return ok ? 0 : 1;
}
