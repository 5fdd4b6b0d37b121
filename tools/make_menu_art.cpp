// Makes the menu's pictures, the same bytes on every run:
//   Textures/Common/128.tga          the loading screens' emblem: a banded planet
//   Textures/Common/128_shadow.tga   the turning overlay: a ring with a bright arc
//   Textures/Menu/logo.png           the splash: a ship's outline over a ring of light
//   Textures/Menu/back.tga           the menu's back: nebula and stars, 800x600 (uncompressed: read at every visit)
//   Textures/Menu/missions.png       four mission pictures (192x120, one per
//                                    column) over a row of star strips (0..3
//                                    stars, 96x24 each) at y 128
// Shapes are drawn with 4x4 samples per pixel.
//
// usage: make_menu_art <data folder>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <iostream>
#include <vector>

#include <stb_image_write.h>

namespace fs = std::filesystem;

namespace {

// Straight (not premultiplied) colour with channels meant to lie in 0..1; the all-zero default is
// transparent black, which every blank pixel starts as.
struct Rgba {
    float r = 0, g = 0, b = 0, a = 0;
};

// Pixels are stored row-major, top row first, width times height of them; every drawing call below
// works through At, Blend or Shade.
class Image {
public:
    Image(int w, int h) : width(w), height(h), pixels(size_t(w) * h) {}
    // No bounds check, so callers must keep x in 0..width-1 and y in 0..height-1; only Blend and
    // Shade clip.
    Rgba& At(int x, int y) { return pixels[size_t(y) * width + x]; }
    // Paints over what is there ("over" blending).
    void Blend(int x, int y, Rgba c)
    {
        // Writes outside the image and fully transparent colours are dropped, so shapes may run
        // past the edges without harm to memory.
        if (x < 0 || y < 0 || x >= width || y >= height || c.a <= 0.0f)
            return;
        Rgba& d = At(x, y);
        // Porter-Duff "over" with straight alpha: the result alpha is computed first, then each
        // channel is alpha-weighted and divided back by it. Example: white at alpha 0.5 over
        // opaque black gives a = 0.5 + 1 * 0.5 = 1 and r = (0.5 + 0) / 1 = 0.5.
        const float a = c.a + d.a * (1.0f - c.a);
        if (a <= 0.0f)
            return;
        d.r = (c.r * c.a + d.r * d.a * (1.0f - c.a)) / a;
        d.g = (c.g * c.a + d.g * d.a * (1.0f - c.a)) / a;
        d.b = (c.b * c.a + d.b * d.a * (1.0f - c.a)) / a;
        d.a = a;
    }
    // A shape given by a colour function of the point (alpha 0 outside), in
    // the rectangle (x0, y0)-(x1, y1), supersampled.
    void Shade(int x0, int y0, int x1, int y1, const std::function<Rgba(float, float)>& colour)
    {
        // The rectangle is clipped to the image; x1 and y1 are exclusive.
        for (int y = std::max(0, y0); y < std::min(height, y1); ++y) {
            for (int x = std::max(0, x0); x < std::min(width, x1); ++x) {
                Rgba sum;
                for (int sy = 0; sy < 4; ++sy) {
                    for (int sx = 0; sx < 4; ++sx) {
                        // Sixteen samples per pixel at sub-pixel offsets 0.125, 0.375, 0.625 and
                        // 0.875 on each axis.
                        const Rgba c = colour(x + (sx + 0.5f) / 4.0f, y + (sy + 0.5f) / 4.0f);
                        // Colours are summed weighted by their alpha, so transparent samples
                        // outside the shape do not darken its edge.
                        sum.r += c.r * c.a;
                        sum.g += c.g * c.a;
                        sum.b += c.b * c.a;
                        sum.a += c.a;
                    }
                }
                // A pixel none of whose samples is covered is left as it is.
                if (sum.a <= 0.0f)
                    continue;
                // The colour is the alpha-weighted mean and the alpha the mean coverage: 8 opaque
                // samples of 16 give alpha 0.5, blended over what is already there.
                Blend(x, y, {sum.r / sum.a, sum.g / sum.a, sum.b / sum.a, sum.a / 16.0f});
            }
        }
    }
    // RGBA8 bytes, top row first, each channel clamped to 0..1 and rounded; colour values of
    // transparent pixels are kept.
    std::vector<uint8_t> Bytes() const
    {
        std::vector<uint8_t> out;
        out.reserve(pixels.size() * 4);
        for (const Rgba& p : pixels) {
            for (float v : {p.r, p.g, p.b, p.a})
                out.push_back(uint8_t(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)));
        }
        return out;
    }
    int width;
    int height;
    std::vector<Rgba> pixels;
};

// A small hash noise: the same numbers everywhere, no library generator.
float Hash(int x, int y, int seed)
{
    // Unsigned multiplication wraps modulo 2^32, so the result depends only on x, y and seed and
    // is the same on every run and platform.
    uint32_t h = uint32_t(x) * 374761393u + uint32_t(y) * 668265263u + uint32_t(seed) * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    h ^= h >> 16;
    // The low 24 bits fit a float's mantissa exactly, giving a value in 0..1.
    return float(h & 0xFFFFFF) / float(0xFFFFFF);
}

// Value noise: hashes at the four lattice corners around the point are blended with smoothstep
// weights 3f^2 - 2f^3, so the field is continuous with a continuous slope across cells and stays
// within 0..1.
float Smooth(float x, float y, int seed)
{
    const int ix = int(std::floor(x)), iy = int(std::floor(y));
    const float fx = x - ix, fy = y - iy;
    const float ux = fx * fx * (3 - 2 * fx), uy = fy * fy * (3 - 2 * fy);
    const float a = Hash(ix, iy, seed), b = Hash(ix + 1, iy, seed);
    const float c = Hash(ix, iy + 1, seed), d = Hash(ix + 1, iy + 1, seed);
    // Bilinear blend: the top and bottom rows are each interpolated by ux, then the two are
    // interpolated by uy.
    return (a + (b - a) * ux) + ((c + (d - c) * ux) - (a + (b - a) * ux)) * uy;
}

// Five octaves, each at 2.03 times the previous frequency, half its amplitude and a seed 17
// higher; the amplitudes sum to 0.96875, so the result lies in 0..0.97.
float Fractal(float x, float y, int seed)
{
    float sum = 0.0f, amp = 0.5f;
    for (int octave = 0; octave < 5; ++octave) {
        sum += amp * Smooth(x, y, seed + octave * 17);
        x *= 2.03f;
        y *= 2.03f;
        amp *= 0.5f;
    }
    return sum;
}

// t is clamped, so values outside 0..1 give the end colours.
Rgba Mix(Rgba a, Rgba b, float t)
{
    t = std::clamp(t, 0.0f, 1.0f);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

// A lit sphere with bands: the planet of the emblem and of the missions.
void Planet(Image& img, float cx, float cy, float radius, Rgba dark, Rgba light, int seed, float band_tilt)
{
    // The box reaches one pixel beyond the disc on the top and left and two on the bottom and
    // right, so truncating to int never cuts off edge samples.
    img.Shade(int(cx - radius) - 1, int(cy - radius) - 1, int(cx + radius) + 2, int(cy + radius) + 2,
              [=](float x, float y) {
                  // The point is normalised to the unit disc; z is the sphere's height towards the
                  // viewer.
                  const float dx = (x - cx) / radius, dy = (y - cy) / radius;
                  const float d2 = dx * dx + dy * dy;
                  if (d2 > 1.0f)
                      return Rgba{};
                  const float z = std::sqrt(1.0f - d2);
                  // The light comes from the upper left and in front; faces turned away get 0.
                  const float light_dot = std::max(0.0f, -0.55f * dx - 0.45f * dy + 0.70f * z);
                  // Bands follow dy tilted by band_tilt times dx at 9 radians per radius, warped
                  // by noise of up to about 3.9 radians so the stripes wobble.
                  const float band = 0.5f + 0.5f * std::sin((dy + band_tilt * dx) * 9.0f +
                                                            4.0f * Fractal(dx * 2 + 5, dy * 6 + 5, seed));
                  Rgba c = Mix(dark, light, 0.35f + 0.65f * band);
                  // An ambient 0.12 keeps the night side faintly visible; the peak of 1.07 is
                  // clamped when the bytes are written.
                  const float shade = 0.12f + 0.95f * light_dot;
                  return Rgba{c.r * shade, c.g * shade, c.b * shade, 1.0f};
              });
    // Atmosphere rim.
    img.Shade(int(cx - radius) - 6, int(cy - radius) - 6, int(cx + radius) + 7, int(cy + radius) + 7,
              [=](float x, float y) {
                  // The rim spans 0.96 to 1.08 radii with alpha 0.55 at the radius itself, falling
                  // linearly: at 1.04 radii a = 0.5, so alpha 0.275.
                  const float d = std::hypot(x - cx, y - cy) / radius;
                  if (d < 0.96f || d > 1.08f)
                      return Rgba{};
                  const float a = 1.0f - std::fabs(d - 1.0f) / 0.08f;
                  return Rgba{light.r, light.g, light.b, 0.55f * std::max(0.0f, a)};
              });
}

// Each star's position, size and tint come from hashes of (i, k, seed), so a given count and seed
// always draw the same sky.
void Stars(Image& img, int x0, int y0, int x1, int y1, int count, int seed)
{
    for (int i = 0; i < count; ++i) {
        const float x = x0 + Hash(i, 1, seed) * (x1 - x0);
        const float y = y0 + Hash(i, 2, seed) * (y1 - y0);
        // Cubing the hash makes most stars small: radii run from 0.4 to 1.7, and a hash of 0.5
        // gives 0.56.
        const float size = 0.4f + 1.3f * std::pow(Hash(i, 3, seed), 3.0f);
        const float warm = Hash(i, 4, seed);
        // Roughly a fifth of the stars are warm, a quarter bluish, the rest white.
        const Rgba tint = warm > 0.8f ? Rgba{1.0f, 0.85f, 0.7f, 1} : warm < 0.25f ? Rgba{0.7f, 0.8f, 1.0f, 1} : Rgba{1, 1, 1, 1};
        // A 7 by 7 box around the star holds its whole cone, since its radius is at most 1.7.
        img.Shade(int(x - 3), int(y - 3), int(x + 4), int(y + 4), [=](float px, float py) {
            const float d = std::hypot(px - x, py - y);
            const float a = std::clamp(1.0f - d / size, 0.0f, 1.0f);
            return Rgba{tint.r, tint.g, tint.b, a};
        });
    }
}

// One sample per pixel, blended over what is there: density is 0 for noise below 0.42 and reaches
// 1 at about 0.81, then is scaled by strength, while a second noise field picks the hue between a
// and b.
void Nebula(Image& img, int x0, int y0, int x1, int y1, Rgba a, Rgba b, int seed, float scale, float strength)
{
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            const float n = Fractal(x * scale, y * scale, seed);
            const float m = Fractal(x * scale * 1.7f + 40, y * scale * 1.7f + 40, seed + 5);
            const float density = std::clamp((n - 0.42f) * 2.6f, 0.0f, 1.0f) * strength;
            Rgba c = Mix(a, b, m);
            c.a = density;
            img.Blend(x, y, c);
        }
    }
}

// Overwrites every pixel, with no blending, with a vertical gradient whose first row is top and
// whose last row is bottom.
void Fill(Image& img, Rgba top, Rgba bottom)
{
    for (int y = 0; y < img.height; ++y) {
        const Rgba c = Mix(top, bottom, float(y) / float(img.height - 1));
        for (int x = 0; x < img.width; ++x)
            img.At(x, y) = c;
    }
}

// A five-pointed star centred at (cx, cy).
bool InStar(float x, float y, float cx, float cy, float outer)
{
    // The notches between points lie at 45% of the outer radius.
    const float inner = outer * 0.45f;
    // Adding a quarter turn puts angle 0 straight up (screen y grows downwards), so one point of
    // the star faces up.
    const float angle = std::atan2(y - cy, x - cx) + 3.14159265f / 2.0f;
    const float sector = 2.0f * 3.14159265f / 5.0f;
    // The 4π keeps fmod's argument positive, as atan2 plus π/2 can be as low as -π/2.
    float a = std::fmod(angle + 4.0f * 3.14159265f, sector) / sector; // 0..1 within a point
    const float r = std::hypot(x - cx, y - cy);
    const float t = std::fabs(a - 0.5f) * 2.0f; // 1 at a tip, 0 between
    // The allowed radius rises from inner at mid-sector to outer at a tip, following t^1.6.
    const float edge = inner + (outer - inner) * std::pow(t, 1.6f);
    return r <= edge;
}

// The ship of the logo: an arrow-shaped hull with swept wings.
bool InShip(float x, float y, float cx, float cy, float s)
{
    // u and v are in units of s around (cx, cy), with v growing downwards; the nose is at v = -1.
    const float u = (x - cx) / s, v = (y - cy) / s;
    const float au = std::fabs(u);
    // The hull's half-width grows as a square root from 0.03 at the nose to 0.30 at v = 0.8.
    const bool hull = v > -1.0f && v < 0.8f && au < 0.03f + 0.27f * std::sqrt((v + 1.0f) / 1.8f);
    // The wings widen linearly behind v = -0.05, are capped at 0.92, and their trailing edge rises
    // beyond |u| = 0.5.
    const bool wing = v > -0.05f && v < 0.55f && au < 0.95f * (v + 0.05f) / 0.6f + 0.1f && au < 0.92f &&
                      v < 0.55f - 0.25f * std::max(0.0f, au - 0.5f);
    // Two fins behind the wings, at |u| 0.22 to 0.4.
    const bool tail = v > 0.55f && v < 0.85f && au > 0.22f && au < 0.4f;
    return hull || wing || tail;
}

// Returns false only when stb fails to write; the row stride is width * 4 bytes.
bool WritePng(const fs::path& path, const Image& img)
{
    fs::create_directories(path.parent_path());
    const std::vector<uint8_t> bytes = img.Bytes();
    return stbi_write_png(path.string().c_str(), img.width, img.height, 4, bytes.data(), img.width * 4) != 0;
}

bool WriteTga(const fs::path& path, const Image& img)
{
    fs::create_directories(path.parent_path());
    // A global stb setting, turned off before each TGA write so every TGA here is stored
    // uncompressed.
    stbi_write_tga_with_rle = 0;
    const std::vector<uint8_t> bytes = img.Bytes();
    return stbi_write_tga(path.string().c_str(), img.width, img.height, 4, bytes.data()) != 0;
}

// The planet's rim reaches 46 * 1.08, about 49.7 texels from the centre, so it fits the 128
// square.
Image Emblem()
{
    Image img(128, 128);
    Planet(img, 64, 64, 46, {0.10f, 0.20f, 0.45f, 1}, {0.55f, 0.85f, 1.0f, 1}, 3, 0.35f);
    return img;
}

Image Spinner()
{
    Image img(128, 128);
    // Ring from radius 52 to 60, fully opaque at 56. t runs from 0 to 1 clockwise on screen,
    // starting at the left, and arc = t^3: 0.016 at the top, 0.125 at the right and 0.42 at the
    // bottom, so the bright head ends sharply at the left, where t wraps to 0.
    img.Shade(0, 0, 128, 128, [](float x, float y) {
        const float d = std::hypot(x - 64, y - 64);
        if (d < 52 || d > 60)
            return Rgba{};
        const float angle = std::atan2(y - 64, x - 64); // -pi..pi
        const float t = (angle + 3.14159265f) / (2 * 3.14159265f);
        const float ring = 1.0f - std::fabs(d - 56) / 4.0f;
        const float arc = std::pow(t, 3.0f);
        return Rgba{1.0f, 0.85f + 0.15f * arc, 0.45f + 0.5f * arc, std::max(0.0f, ring) * (0.15f + 0.85f * arc)};
    });
    return img;
}

Image Logo()
{
    Image img(512, 288);
    // A ring of light with a ship crossing it.
    img.Shade(0, 0, 512, 288, [](float x, float y) {
        // A sharp glow of width 7 and a wider, fainter halo of width 26, both centred on radius
        // 104.
        const float d = std::hypot(x - 256, (y - 144) * 1.0f);
        const float glow = std::exp(-std::pow((d - 104) / 7.0f, 2.0f));
        const float halo = 0.35f * std::exp(-std::pow((d - 104) / 26.0f, 2.0f));
        const float a = std::clamp(glow + halo, 0.0f, 1.0f);
        return Rgba{1.0f, 0.62f + 0.3f * glow, 0.25f + 0.5f * glow, a};
    });
    // The ship is drawn over the ring, centred at (256, 140) with s = 100; the box covers u
    // -1.06..1.06 and v -1.1..1.2.
    img.Shade(150, 30, 362, 260, [](float x, float y) {
        if (!InShip(x, y, 256, 140, 100))
            return Rgba{};
        // Brightness falls from 1.0 at the nose (y 40) to about 0.54 at the fins' end (y 225).
        const float shade = 0.75f + 0.25f * std::clamp((140 - y) / 100.0f, -1.0f, 1.0f);
        return Rgba{0.85f * shade, 0.92f * shade, 1.0f * shade, 1.0f};
    });
    // The ship's cockpit.
    img.Shade(240, 60, 272, 120, [](float x, float y) {
        // An ellipse 7 wide and 18 tall around (256, 92), on the hull's forward part.
        const float d = std::hypot((x - 256) / 7.0f, (y - 92) / 18.0f);
        return d < 1.0f ? Rgba{0.2f, 0.55f, 1.0f, 1.0f} : Rgba{};
    });
    return img;
}

// Layers in order: gradient, a broad violet-blue nebula, a finer warm one, 700 stars, then a large
// planet partly off the bottom right corner; Blend and Shade clip it.
Image Back()
{
    Image img(800, 600);
    Fill(img, {0.02f, 0.03f, 0.09f, 1}, {0.05f, 0.02f, 0.08f, 1});
    Nebula(img, 0, 0, 800, 600, {0.35f, 0.12f, 0.55f, 1}, {0.10f, 0.35f, 0.65f, 1}, 11, 0.006f, 0.75f);
    Nebula(img, 0, 0, 800, 600, {0.75f, 0.30f, 0.20f, 1}, {0.95f, 0.65f, 0.35f, 1}, 29, 0.011f, 0.35f);
    Stars(img, 0, 0, 800, 600, 700, 7);
    Planet(img, 690, 520, 150, {0.25f, 0.08f, 0.05f, 1}, {0.95f, 0.55f, 0.30f, 1}, 5, -0.3f);
    return img;
}

Image Missions()
{
    // Four 192-wide pictures fill 768 columns in rows 0..119; the four 96-wide star strips fill
    // columns 0..383 from row 128.
    Image img(768, 160);
    const Rgba darks[] = {{0.05f, 0.18f, 0.35f, 1}, {0.30f, 0.10f, 0.05f, 1}, {0.05f, 0.30f, 0.30f, 1}, {0.30f, 0.05f, 0.25f, 1}};
    const Rgba lights[] = {{0.45f, 0.80f, 1.0f, 1}, {1.0f, 0.60f, 0.30f, 1}, {0.55f, 1.0f, 0.85f, 1}, {1.0f, 0.45f, 0.70f, 1}};
    for (int m = 0; m < 4; ++m) {
        const int x0 = m * 192;
        // Framed scene: sky, stars and the mission's world.
        for (int y = 0; y < 120; ++y)
            for (int x = x0; x < x0 + 192; ++x)
                img.At(x, y) = Mix({0.02f, 0.03f, 0.08f, 1}, {darks[m].r * 0.6f, darks[m].g * 0.6f, darks[m].b * 0.6f, 1}, y / 119.0f);
        Nebula(img, x0, 0, x0 + 192, 120, lights[m], darks[m], 40 + m, 0.02f, 0.45f);
        Stars(img, x0 + 2, 2, x0 + 190, 118, 60, 100 + m);
        // Each mission's planet moves right, down and grows with m: m = 0 sits at (x0 + 60, 70)
        // with radius 34, m = 3 at (x0 + 132, 88) with radius 46.
        Planet(img, float(x0 + 60 + 24 * m), 70.0f + 6 * m, 34.0f + 4 * m, darks[m], lights[m], 60 + m, 0.4f - 0.25f * m);
        // The 2-pixel frame is painted last, so it covers anything drawn near the picture's edges.
        for (int y = 0; y < 120; ++y) {
            for (int x = x0; x < x0 + 192; ++x) {
                const bool edge = x < x0 + 2 || x >= x0 + 190 || y < 2 || y >= 118;
                if (edge)
                    img.At(x, y) = {lights[m].r * 0.8f, lights[m].g * 0.8f, lights[m].b * 0.8f, 1};
            }
        }
    }
    // Star strips: k of three stars lit.
    for (int k = 0; k <= 3; ++k) {
        const int x0 = k * 96;
        for (int s = 0; s < 3; ++s) {
            // Star centres sit 16, 48 and 80 texels into the strip, at y 140.
            const float cx = x0 + 16.0f + 32.0f * s, cy = 128.0f + 12.0f;
            // Strip k lights its first k stars: for k = 2, stars 0 and 1.
            const bool lit = s < k;
            // The box is 27 wide and rows 128..151, enough for an outer radius of 11 around y 140.
            img.Shade(int(cx - 13), 128, int(cx + 14), 152, [=](float x, float y) {
                if (!InStar(x, y, cx, cy, 11.0f))
                    return Rgba{};
                // Unlit stars are grey and slightly transparent.
                return lit ? Rgba{1.0f, 0.82f, 0.25f, 1.0f} : Rgba{0.35f, 0.38f, 0.45f, 0.85f};
            });
        }
    }
    return img;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::cerr << "usage: make_menu_art <data folder>\n";
        return 2;
    }
    const fs::path data(argv[1]);
    // Each picture is built only when its write is reached, and && stops at the first failure, so
    // the later files are then not written.
    const bool ok = WriteTga(data / "Textures/Common/128.tga", Emblem()) &&
                    WriteTga(data / "Textures/Common/128_shadow.tga", Spinner()) &&
                    WritePng(data / "Textures/Menu/logo.png", Logo()) && WriteTga(data / "Textures/Menu/back.tga", Back()) &&
                    WritePng(data / "Textures/Menu/missions.png", Missions());
    if (!ok) {
        std::cerr << "make_menu_art: failed to write the pictures\n";
        return 1;
    }
    return 0;
}
