// Draws the background content from code: seamless ground and water
// textures (periodic noise, cut into four tiles each that join in any grid
// whose rows and columns alternate), an atlas of ground details (woods,
// rocks, bushes, a pond, a field), soft clouds, craters, the plain white
// square the screen effects draw with, and the star of a goal reached. Run it again to rebuild the files
// byte for byte:
//   make_backgrounds <data folder>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct Colour {
    float r = 0, g = 0, b = 0, a = 0;
};

Colour Mix(const Colour& x, const Colour& y, float t)
{
    t = std::clamp(t, 0.0f, 1.0f);
    return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t};
}

Colour Rgb(int r, int g, int b, float a = 1.0f)
{
    return {r / 255.0f, g / 255.0f, b / 255.0f, a};
}

Colour Scale(const Colour& c, float k)
{
    return {c.r * k, c.g * k, c.b * k, c.a};
}

// Paints `top` over `bottom` with top's alpha.
Colour Over(const Colour& bottom, const Colour& top)
{
    const float a = top.a + bottom.a * (1.0f - top.a);
    if (a <= 0.0f)
        return {};
    auto blend = [&](float t, float b) { return (t * top.a + b * bottom.a * (1.0f - top.a)) / a; };
    return {blend(top.r, bottom.r), blend(top.g, bottom.g), blend(top.b, bottom.b), a};
}

class Canvas {
public:
    Canvas(int width, int height) : _width(width), _height(height), _pixels(size_t(width) * height) {}
    int Width() const { return _width; }
    int Height() const { return _height; }
    Colour& At(int x, int y) { return _pixels[size_t(y) * _width + x]; }
    const Colour& At(int x, int y) const { return _pixels[size_t(y) * _width + x]; }

private:
    int _width;
    int _height;
    std::vector<Colour> _pixels;
};

// A small fixed generator so every run draws the same pictures.
class Random {
public:
    explicit Random(uint32_t seed) : _state(seed) {}
    float Next()
    {
        _state = _state * 1664525u + 1013904223u;
        return float((_state >> 8) & 0xFFFFFF) / float(0x1000000);
    }

private:
    uint32_t _state;
};

// Value noise that repeats every `period` units in both directions, summed
// over octaves (each twice as fine, still periodic).
class PeriodicNoise {
public:
    PeriodicNoise(int period, uint32_t seed, int octaves) : _period(period), _octaves(octaves)
    {
        Random random(seed);
        for (int o = 0; o < octaves; ++o) {
            const int cells = period << o;
            std::vector<float> lattice(size_t(cells) * cells);
            for (float& v : lattice)
                v = random.Next();
            _lattices.push_back(std::move(lattice));
        }
    }

    // u, v in lattice cells of the first octave; result about 0..1.
    float At(float u, float v) const
    {
        float sum = 0.0f;
        float weight = 0.5f;
        float total = 0.0f;
        for (int o = 0; o < _octaves; ++o) {
            const float scale = float(1 << o);
            sum += weight * Smooth(o, u * scale, v * scale);
            total += weight;
            weight *= 0.5f;
        }
        return sum / total;
    }

private:
    float Smooth(int octave, float u, float v) const
    {
        const int cells = _period << octave;
        const int x0 = int(std::floor(u));
        const int y0 = int(std::floor(v));
        float fx = u - float(x0);
        float fy = v - float(y0);
        fx = fx * fx * (3 - 2 * fx);
        fy = fy * fy * (3 - 2 * fy);
        auto at = [&](int x, int y) {
            x = ((x % cells) + cells) % cells;
            y = ((y % cells) + cells) % cells;
            return _lattices[size_t(octave)][size_t(y) * cells + x];
        };
        const float top = at(x0, y0) + (at(x0 + 1, y0) - at(x0, y0)) * fx;
        const float bottom = at(x0, y0 + 1) + (at(x0 + 1, y0 + 1) - at(x0, y0 + 1)) * fx;
        return top + (bottom - top) * fy;
    }

    int _period;
    int _octaves;
    std::vector<std::vector<float>> _lattices;
};

bool WriteBytes(const fs::path& path, const std::vector<uint8_t>& bytes)
{
    fs::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    return bool(out);
}

uint8_t Byte(float v)
{
    return uint8_t(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

bool WriteTga(const fs::path& path, const Canvas& canvas)
{
    std::vector<uint8_t> out{0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    auto put16 = [&out](int v) {
        out.push_back(uint8_t(v));
        out.push_back(uint8_t(v >> 8));
    };
    put16(canvas.Width());
    put16(canvas.Height());
    out.push_back(32);
    out.push_back(0x28); // top-left origin, 8 alpha bits
    for (int y = 0; y < canvas.Height(); ++y) {
        for (int x = 0; x < canvas.Width(); ++x) {
            const Colour& c = canvas.At(x, y);
            out.insert(out.end(), {Byte(c.b), Byte(c.g), Byte(c.r), Byte(c.a)});
        }
    }
    return WriteBytes(path, out);
}

// Meadows, darker woods and bare earth with a few tracks; repeats every 512
// texels both ways.
Canvas Ground()
{
    constexpr int kSize = 512;
    const PeriodicNoise land(4, 11, 5);
    const PeriodicNoise soil(8, 23, 4);
    const PeriodicNoise grain(64, 37, 2);
    const PeriodicNoise tracks(3, 41, 3);
    Canvas canvas(kSize, kSize);
    const Colour meadow_dark = Rgb(58, 92, 40);
    const Colour meadow_light = Rgb(104, 138, 62);
    const Colour earth = Rgb(120, 96, 62);
    const Colour wood = Rgb(34, 64, 32);
    const Colour path = Rgb(164, 142, 104);
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            const float u = float(x) / kSize;
            const float v = float(y) / kSize;
            const float l = land.At(u * 4, v * 4);
            const float s = soil.At(u * 8, v * 8);
            const float g = grain.At(u * 64, v * 64);
            Colour c = Mix(meadow_dark, meadow_light, (l - 0.3f) * 2.5f);
            c = Mix(c, earth, (s - 0.62f) * 6.0f);
            c = Mix(c, wood, (0.36f - l) * 8.0f);
            // Tracks follow one level line of a slow noise.
            const float t = std::fabs(tracks.At(u * 3, v * 3) - 0.5f);
            c = Mix(c, path, (0.012f - t) * 120.0f);
            c = Scale(c, 0.88f + 0.24f * g);
            canvas.At(x, y) = c;
        }
    }
    return canvas;
}

// Deep water with lighter swells and glints; repeats every 512 texels.
Canvas Water()
{
    constexpr int kSize = 512;
    const PeriodicNoise depth(4, 53, 4);
    const PeriodicNoise swell(8, 67, 3);
    const PeriodicNoise glint(32, 71, 2);
    Canvas canvas(kSize, kSize);
    const Colour deep = Rgb(16, 54, 92);
    const Colour shallow = Rgb(36, 104, 140);
    const Colour foam = Rgb(170, 214, 230);
    constexpr float kPi = 3.14159265f;
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            const float u = float(x) / kSize;
            const float v = float(y) / kSize;
            Colour c = Mix(deep, shallow, (depth.At(u * 4, v * 4) - 0.3f) * 2.0f);
            // Wave crests: bands across the picture, bent by noise; the band
            // count is whole so the picture still repeats.
            const float bend = swell.At(u * 8, v * 8);
            const float crest = std::sin((v * 12.0f + bend * 3.0f + u * 2.0f) * 2.0f * kPi);
            c = Mix(c, shallow, (crest - 0.6f) * 1.2f);
            const float g = glint.At(u * 32, v * 32);
            c = Mix(c, foam, (g - 0.78f) * 5.0f * (crest > 0.5f ? 1.0f : 0.3f));
            canvas.At(x, y) = c;
        }
    }
    return canvas;
}

// A soft round blob of `colour` centred on (cx, cy) in the canvas, shaded
// lighter toward its upper left, with a ragged rim from the noise.
// `scale` texels make one unit of the design the noise was tuned on.
void Blob(Canvas& canvas, float cx, float cy, float radius, Colour colour, const PeriodicNoise& noise, float ragged,
          float scale = 1.0f)
{
    for (int y = 0; y < canvas.Height(); ++y) {
        for (int x = 0; x < canvas.Width(); ++x) {
            const float dx = (x + 0.5f - cx) / radius;
            const float dy = (y + 0.5f - cy) / radius;
            const float d =
                std::sqrt(dx * dx + dy * dy) + (noise.At(x / (8.0f * scale), y / (8.0f * scale)) - 0.5f) * ragged;
            if (d >= 1.0f)
                continue;
            const float light = std::clamp(0.75f - 0.45f * (dx + dy) * 0.7f, 0.4f, 1.2f);
            Colour c = Scale(colour, light);
            c.a = std::clamp((1.0f - d) * 6.0f, 0.0f, 1.0f) * colour.a;
            canvas.At(x, y) = Over(canvas.At(x, y), c);
        }
    }
}

// A drop shadow of a blob toward the lower right.
void BlobShadow(Canvas& canvas, float cx, float cy, float radius, const PeriodicNoise& noise, float scale = 1.0f)
{
    Blob(canvas, cx + radius * 0.25f, cy + radius * 0.3f, radius, Rgb(0, 0, 0, 0.35f), noise, 0.3f, scale);
}

void Paste(Canvas& atlas, const Canvas& cell, int left, int top)
{
    for (int y = 0; y < cell.Height(); ++y)
        for (int x = 0; x < cell.Width(); ++x)
            atlas.At(left + x, top + y) = cell.At(x, y);
}

// Half the size, each texel the mean of four with their alpha weighed in, so
// hard edges drawn at twice the size come out smooth.
Canvas Halved(const Canvas& big)
{
    Canvas small(big.Width() / 2, big.Height() / 2);
    for (int y = 0; y < small.Height(); ++y) {
        for (int x = 0; x < small.Width(); ++x) {
            Colour sum;
            for (int k = 0; k < 4; ++k) {
                const Colour& c = big.At(2 * x + k % 2, 2 * y + k / 2);
                sum = {sum.r + c.r * c.a, sum.g + c.g * c.a, sum.b + c.b * c.a, sum.a + c.a};
            }
            small.At(x, y) = sum.a > 0.0f ? Colour{sum.r / sum.a, sum.g / sum.a, sum.b / sum.a, sum.a / 4} : Colour{};
        }
    }
    return small;
}

// Ground details in a 4x2 atlas: a wood, a cluster of rocks, bushes, a pond;
// a ploughed field, a farmstead, a lone tree, a hill. Levels draw them up to
// kDetailCell pixels wide, so a cell has that many texels; each is laid out
// on a design grid of 128 units and drawn at twice the size, then halved.
constexpr int kDetailCell = 160;

Canvas Details()
{
    constexpr int kDrawn = 2 * kDetailCell;
    constexpr float k = float(kDrawn) / 128.0f; // texels of the drawing per design unit
    const PeriodicNoise noise(16, 83, 3);
    Canvas atlas(4 * kDrawn, 2 * kDrawn);
    Random random(97);
    // Noise sampled in design units, so the pattern keeps its size.
    const auto grain = [&noise](int x, int y, float unit) { return noise.At(x / (unit * k), y / (unit * k)); };
    const auto cell = [] { return Canvas(kDrawn, kDrawn); };
    const auto blob = [&](Canvas& c, float cx, float cy, float r, Colour colour, float ragged) {
        Blob(c, cx * k, cy * k, r * k, colour, noise, ragged, k);
    };
    const auto shadowed_blob = [&](Canvas& c, float cx, float cy, float r, Colour colour, float ragged) {
        BlobShadow(c, cx * k, cy * k, r * k, noise, k);
        blob(c, cx, cy, r, colour, ragged);
    };

    Canvas wood = cell();
    for (int i = 0; i < 14; ++i) {
        const float a = random.Next() * 6.283f;
        const float r = random.Next() * 36.0f;
        const float cx = 64 + std::cos(a) * r;
        const float cy = 64 + std::sin(a) * r;
        const float size = 16 + random.Next() * 10;
        shadowed_blob(wood, cx, cy, size, Mix(Rgb(28, 70, 30), Rgb(52, 98, 40), random.Next()), 0.35f);
    }
    Paste(atlas, wood, 0, 0);

    Canvas rocks = cell();
    for (int i = 0; i < 6; ++i) {
        const float cx = 30 + random.Next() * 68;
        const float cy = 30 + random.Next() * 68;
        const float size = 10 + random.Next() * 16;
        shadowed_blob(rocks, cx, cy, size, Mix(Rgb(120, 118, 112), Rgb(158, 150, 136), random.Next()), 0.5f);
    }
    Paste(atlas, rocks, kDrawn, 0);

    Canvas bushes = cell();
    for (int i = 0; i < 9; ++i) {
        const float cx = 20 + random.Next() * 88;
        const float cy = 20 + random.Next() * 88;
        const float size = 7 + random.Next() * 8;
        shadowed_blob(bushes, cx, cy, size, Mix(Rgb(60, 108, 44), Rgb(96, 140, 54), random.Next()), 0.4f);
    }
    Paste(atlas, bushes, 2 * kDrawn, 0);

    Canvas pond = cell();
    blob(pond, 64, 64, 56, Rgb(96, 84, 58), 0.35f);
    blob(pond, 64, 64, 48, Rgb(30, 82, 118), 0.3f);
    blob(pond, 56, 56, 26, Rgb(50, 112, 150, 0.6f), 0.2f);
    Paste(atlas, pond, 3 * kDrawn, 0);

    // Inside a rectangle given in design units.
    const auto inside = [k](int x, int y, float left, float top, float right, float bottom) {
        const float u = (float(x) + 0.5f) / k;
        const float v = (float(y) + 0.5f) / k;
        return u > left && u < right && v > top && v < bottom;
    };

    Canvas field = cell();
    for (int y = 0; y < kDrawn; ++y) {
        for (int x = 0; x < kDrawn; ++x) {
            if (!inside(x, y, 8, 8, 120, 120))
                continue;
            const bool furrow = int((float(x) + 0.5f) / k / 6) % 2 == 0;
            Colour c = furrow ? Rgb(150, 126, 70) : Rgb(128, 104, 58);
            c = Scale(c, 0.9f + 0.2f * grain(x, y, 4.0f));
            field.At(x, y) = c;
        }
    }
    Paste(atlas, field, 0, kDrawn);

    Canvas farm = cell();
    for (int y = 0; y < kDrawn; ++y)
        for (int x = 0; x < kDrawn; ++x) {
            if (inside(x, y, 20, 20, 108, 108))
                farm.At(x, y) = Scale(Rgb(140, 128, 96), 0.9f + 0.2f * grain(x, y, 5.0f));
        }
    // A roof in design units: its shadow falls to the lower right, its upper
    // half catches the light.
    const auto roof = [&](float left, float top, float right, float bottom, Colour colour) {
        for (int y = 0; y < kDrawn; ++y)
            for (int x = 0; x < kDrawn; ++x) {
                if (inside(x, y, left + 5, top + 6, right + 5, bottom + 6) && !inside(x, y, left, top, right, bottom))
                    farm.At(x, y) = Over(farm.At(x, y), Rgb(0, 0, 0, 0.4f));
            }
        for (int y = 0; y < kDrawn; ++y)
            for (int x = 0; x < kDrawn; ++x) {
                if (!inside(x, y, left, top, right, bottom))
                    continue;
                const bool upper = (float(y) + 0.5f) / k < (top + bottom) / 2;
                farm.At(x, y) = upper ? colour : Scale(colour, 0.72f);
            }
    };
    roof(30, 32, 84, 58, Rgb(160, 64, 44));
    roof(64, 70, 98, 96, Rgb(120, 110, 100));
    roof(30, 72, 52, 98, Rgb(150, 80, 48));
    Paste(atlas, farm, kDrawn, kDrawn);

    Canvas tree = cell();
    shadowed_blob(tree, 64, 64, 34, Rgb(44, 88, 36), 0.3f);
    blob(tree, 56, 56, 18, Rgb(70, 120, 50, 0.8f), 0.3f);
    Paste(atlas, tree, 2 * kDrawn, kDrawn);

    Canvas hill = cell();
    blob(hill, 64, 64, 60, Rgb(88, 110, 56, 0.85f), 0.2f);
    blob(hill, 56, 54, 38, Rgb(112, 134, 70, 0.8f), 0.2f);
    blob(hill, 50, 46, 18, Rgb(136, 150, 92, 0.8f), 0.2f);
    Paste(atlas, hill, 3 * kDrawn, kDrawn);
    return Halved(atlas);
}

// Two soft clouds of 256x256 side by side; white with a grey underside.
Canvas Clouds()
{
    Canvas atlas(512, 256);
    for (int n = 0; n < 2; ++n) {
        const PeriodicNoise noise(8, 101 + n, 5);
        for (int y = 0; y < 256; ++y) {
            for (int x = 0; x < 256; ++x) {
                const float dx = (x + 0.5f - 128) / 118.0f;
                const float dy = (y + 0.5f - 128) / (n == 0 ? 78.0f : 100.0f);
                const float fall = 1.0f - std::sqrt(dx * dx + dy * dy);
                const float density = noise.At(x / 32.0f, y / 32.0f) * 0.9f + fall * 1.2f - 0.6f;
                if (density <= 0.0f || fall <= 0.0f)
                    continue;
                Colour c = Mix(Rgb(255, 255, 255), Rgb(176, 186, 200), (dy + 0.3f) * 0.8f);
                c.a = std::clamp(density * 2.2f, 0.0f, 0.92f);
                atlas.At(n * 256 + x, y) = c;
            }
        }
    }
    return atlas;
}

// Two scorched craters of 64x64: a dark pit with a lighter thrown-up rim.
Canvas Craters()
{
    Canvas atlas(128, 64);
    for (int n = 0; n < 2; ++n) {
        const PeriodicNoise noise(8, 131 + n, 3);
        for (int y = 0; y < 64; ++y) {
            for (int x = 0; x < 64; ++x) {
                const float dx = (x + 0.5f - 32) / 30.0f;
                const float dy = (y + 0.5f - 32) / 30.0f;
                const float d = std::sqrt(dx * dx + dy * dy) + (noise.At(x / 8.0f, y / 8.0f) - 0.5f) * (n ? 0.5f : 0.3f);
                if (d >= 1.0f)
                    continue;
                Colour c = d < 0.6f ? Mix(Rgb(20, 16, 12), Rgb(58, 46, 34), d / 0.6f)
                                    : Mix(Rgb(104, 86, 62), Rgb(70, 58, 42), (d - 0.6f) / 0.4f);
                c.a = std::clamp((1.0f - d) * 5.0f, 0.0f, 0.95f);
                atlas.At(n * 64 + x, y) = c;
            }
        }
    }
    return atlas;
}

// A five-pointed gold star of 48x48 with a darker rim, for the goals reached.
Canvas Star()
{
    constexpr float kPi = 3.14159265f;
    Canvas star(48, 48);
    // Inside the star when the point lies within the outline at its angle:
    // the outline's radius runs between the tips and the notches.
    auto radius = [&](float angle, float outer) {
        const float sector = 2.0f * kPi / 5.0f;
        float a = std::fmod(angle + kPi / 2.0f + 4.0f * kPi, sector) / sector; // 0 at a tip
        a = std::fabs(a - 0.5f) * 2.0f;                                        // 1 at a tip, 0 at a notch
        const float inner = outer * 0.45f;
        return inner + (outer - inner) * a * a;
    };
    for (int y = 0; y < 48; ++y) {
        for (int x = 0; x < 48; ++x) {
            const float dx = x + 0.5f - 24.0f;
            const float dy = y + 0.5f - 25.0f;
            const float d = std::sqrt(dx * dx + dy * dy);
            const float angle = std::atan2(dy, dx);
            const float edge = radius(angle, 23.0f);
            if (d > edge)
                continue;
            Colour c = Mix(Rgb(255, 236, 140), Rgb(236, 164, 32), d / edge);
            if (d > edge - 2.5f)
                c = Rgb(150, 90, 20);
            c.a = std::clamp(edge - d, 0.0f, 1.0f);
            star.At(x, y) = c;
        }
    }
    return star;
}

Canvas WhiteSquare()
{
    Canvas square(32, 32);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            square.At(x, y) = Rgb(255, 255, 255);
    return square;
}

// ------------------------------------------------------------ the later missions

// A seamless 512x512 ground from a colour rule over two periodic noises (the
// large-scale land and the fine grain), so each mission gets its own floor.
Canvas MissionGround(uint32_t seed, const std::function<Colour(float land, float fine, float u, float v)>& paint)
{
    constexpr int kSize = 512;
    const PeriodicNoise land(4, seed, 5);
    const PeriodicNoise fine(32, seed + 7, 3);
    Canvas canvas(kSize, kSize);
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            const float u = float(x) / kSize;
            const float v = float(y) / kSize;
            canvas.At(x, y) = paint(land.At(u * 4, v * 4), fine.At(u * 32, v * 32), u, v);
        }
    return canvas;
}

// Ember Reach: grey ash and black basalt split by glowing cracks of lava.
Canvas AshGround()
{
    const PeriodicNoise cracks(6, 211, 3);
    return MissionGround(203, [&](float land, float fine, float u, float v) {
        Colour c = Mix(Rgb(46, 40, 38), Rgb(96, 88, 82), (land - 0.3f) * 2.2f);
        c = Scale(c, 0.85f + 0.3f * fine);
        const float crack = std::fabs(cracks.At(u * 6, v * 6) - 0.5f);
        c = Mix(c, Rgb(120, 30, 10), (0.05f - crack) * 30.0f);
        c = Mix(c, Rgb(255, 140, 30), (0.018f - crack) * 90.0f);
        return c;
    });
}

// Glass Canyon: banded sandstone with drifts of sand and glassy streaks.
Canvas CanyonGround()
{
    constexpr float kPi = 3.14159265f;
    return MissionGround(307, [&](float land, float fine, float u, float v) {
        const float band = std::sin((v * 6.0f + land * 2.5f + u) * 2.0f * kPi);
        Colour c = Mix(Rgb(150, 84, 50), Rgb(206, 144, 92), band * 0.5f + 0.5f);
        c = Mix(c, Rgb(226, 196, 150), (land - 0.62f) * 5.0f);
        c = Mix(c, Rgb(150, 220, 230), (fine - 0.8f) * 4.0f * (band > 0.6f ? 1.0f : 0.2f));
        return Scale(c, 0.9f + 0.2f * fine);
    });
}

// The Cold Spire: snow over blue ice, the ice showing where the wind swept it.
Canvas IceGround()
{
    const PeriodicNoise cracks(5, 409, 3);
    return MissionGround(401, [&](float land, float fine, float u, float v) {
        Colour c = Mix(Rgb(120, 160, 196), Rgb(232, 240, 248), (land - 0.35f) * 3.0f);
        const float crack = std::fabs(cracks.At(u * 5, v * 5) - 0.5f);
        c = Mix(c, Rgb(70, 110, 150), (0.012f - crack) * 100.0f * (land < 0.5f ? 1.0f : 0.0f));
        return Scale(c, 0.94f + 0.1f * fine);
    });
}

Canvas Cell(int size)
{
    return Canvas(size, size);
}

// Four details of 128x128 in a row: each cell drawn by its own function.
Canvas DetailRow(const std::vector<std::function<void(Canvas&, Random&, const PeriodicNoise&)>>& cells, uint32_t seed)
{
    const PeriodicNoise noise(16, seed, 3);
    Random random(seed + 1);
    Canvas atlas(512, 128);
    for (size_t i = 0; i < cells.size() && i < 4; ++i) {
        Canvas cell = Cell(128);
        cells[i](cell, random, noise);
        Paste(atlas, cell, int(i) * 128, 0);
    }
    return atlas;
}

// Ember Reach's burnt-out ruin: the walls of a house of two rooms, broken
// where the fire brought them down, rubble spilled from the breaches, charred
// beams fallen across the ash of its floor and embers still glowing in it.
// Levels draw it up to kRuinCell pixels wide, so it has that many texels; it
// is laid out on a design grid of 128 units, drawn at twice the size and
// halved.
constexpr int kRuinCell = 160;

Canvas EmberRuin()
{
    constexpr int kDrawn = 2 * kRuinCell;
    constexpr float k = float(kDrawn) / 128.0f; // texels of the drawing per design unit
    const PeriodicNoise noise(16, 521, 3);
    Random random(523);
    Canvas c(kDrawn, kDrawn);
    // Noise sampled in design units, so the pattern keeps its size.
    const auto grain = [&noise](float u, float v, float unit) { return noise.At(u / unit, v / unit); };
    const auto each = [&](const std::function<void(Colour&, float u, float v)>& paint) {
        for (int y = 0; y < kDrawn; ++y)
            for (int x = 0; x < kDrawn; ++x)
                paint(c.At(x, y), (float(x) + 0.5f) / k, (float(y) + 0.5f) / k);
    };

    struct Rect {
        float left, top, right, bottom;
        bool Holds(float u, float v) const { return u > left && u < right && v > top && v < bottom; }
    };
    struct Breach {
        float u, v, r;
    };
    const Rect floor{20, 18, 108, 110};
    const std::vector<Rect> walls = {{20, 18, 108, 24},  {20, 104, 108, 110}, {20, 18, 26, 110},
                                     {102, 18, 108, 110}, {62, 24, 67, 72},    {67, 66, 102, 71}};
    // Where the walls came down: the edges ragged by the noise.
    const std::vector<Breach> breaches = {{46, 21, 11}, {106, 20, 14}, {105, 56, 9}, {78, 107, 13},
                                          {23, 80, 9},  {64.5f, 44, 6}, {90, 68, 7}};
    const auto standing = [&](float u, float v) {
        if (std::none_of(walls.begin(), walls.end(), [&](const Rect& w) { return w.Holds(u, v); }))
            return false;
        const float ragged = 0.7f + 0.6f * grain(u, v, 3.0f);
        return std::none_of(breaches.begin(), breaches.end(),
                            [&](const Breach& b) { return std::hypot(u - b.u, v - b.v) < b.r * ragged; });
    };

    // Soot blown out around the house, fading into the ash ground.
    each([&](Colour& px, float u, float v) {
        const float out = std::max({floor.left - u, u - floor.right, floor.top - v, v - floor.bottom, 0.0f});
        const float reach = 12.0f * (0.6f + 0.8f * grain(u, v, 6.0f));
        if (out < reach)
            px = Over(px, Rgb(22, 16, 14, 0.55f * (1.0f - out / reach)));
    });
    // The floor: ash and scorched boards, darker where it burned longest.
    each([&](Colour& px, float u, float v) {
        if (!floor.Holds(u, v))
            return;
        Colour ash = Mix(Rgb(50, 42, 38), Rgb(92, 80, 70), grain(u, v, 5.0f) * 1.4f - 0.2f);
        if (std::fmod(v, 6.0f) < 0.7f)
            ash = Scale(ash, 0.8f); // the seams of the floor boards
        ash = Mix(ash, Rgb(26, 20, 18), (grain(u + 40, v + 40, 12.0f) - 0.55f) * 3.0f);
        px = Scale(ash, 0.9f + 0.2f * grain(u, v, 1.5f));
    });
    // Roof beams fallen across the rooms, charred black with glowing cracks.
    const auto beam = [&](float au, float av, float bu, float bv, float r) {
        each([&](Colour& px, float u, float v) {
            const float vu = bu - au, vv = bv - av;
            const float t = std::clamp(((u - au) * vu + (v - av) * vv) / (vu * vu + vv * vv), 0.0f, 1.0f);
            const float d = std::hypot(u - au - t * vu, v - av - t * vv);
            if (d < r + 1.5f && d >= r)
                px = Over(px, Rgb(0, 0, 0, 0.35f)); // its shadow on the floor
            if (d >= r)
                return;
            Colour wood = Mix(Rgb(30, 22, 18), Rgb(58, 42, 32), 1.0f - d / r);
            const float crack = grain(u, v, 2.0f);
            wood = Mix(wood, Rgb(255, 110, 26), (crack - 0.68f) * 6.0f);
            px = wood;
        });
    };
    beam(30, 36, 58, 58, 2.6f);
    beam(72, 82, 100, 96, 2.2f);
    beam(36, 92, 58, 76, 2.0f);
    // The walls' shadows toward the lower right, then the broken walls: stone
    // blocks in courses, lit on their upper left edge, blackened by the fire.
    each([&](Colour& px, float u, float v) {
        if (standing(u - 3.0f, v - 4.0f) && !standing(u, v))
            px = Over(px, Rgb(0, 0, 0, 0.5f));
    });
    each([&](Colour& px, float u, float v) {
        if (!standing(u, v))
            return;
        const float course = std::floor(v / 4.0f);
        const float along = u / 7.0f + 0.5f * std::fmod(course, 2.0f);
        const bool mortar = along - std::floor(along) < 0.1f || v / 4.0f - course < 0.14f;
        Colour stone = Mix(Rgb(112, 98, 88), Rgb(150, 132, 114), grain(u, v, 2.5f));
        stone = Scale(stone, 0.9f + 0.2f * grain(u, v, 0.8f));
        if (mortar)
            stone = Rgb(56, 46, 42);
        if (!standing(u - 1.0f, v) || !standing(u, v - 1.0f))
            stone = Scale(stone, 1.2f);
        else if (!standing(u + 1.0f, v) || !standing(u, v + 1.0f))
            stone = Scale(stone, 0.65f);
        px = Mix(stone, Rgb(30, 24, 22), (grain(u + 20, v, 8.0f) - 0.45f) * 2.5f);
    });
    // Rubble thrown out of each breach, its stones shaded and shadowed:
    for (const Breach& b : breaches) {
        // Most of it falls away from the house, a little into the rooms.
        const float away = std::atan2(b.v - 64.0f, b.u - 64.0f);
        for (int i = 0; i < 12; ++i) {
            const float a = away + (random.Next() - 0.5f) * 2.4f + (i % 4 == 0 ? 3.1416f : 0.0f);
            const float d = (0.5f + random.Next() * 0.9f) * b.r;
            const float u = b.u + std::cos(a) * d, v = b.v + std::sin(a) * d, size = 1.0f + random.Next() * 1.8f;
            BlobShadow(c, u * k, v * k, size * k, noise, k);
            Blob(c, u * k, v * k, size * k, Mix(Rgb(74, 62, 56), Rgb(140, 122, 104), random.Next()), noise, 0.8f, k);
        }
    }
    // Embers still glowing among the rubble and on the floor.
    for (int i = 0; i < 14; ++i) {
        const Breach& b = breaches[size_t(i) % breaches.size()];
        const float u = i < 7 ? b.u + (random.Next() - 0.5f) * b.r : floor.left + 8 + random.Next() * 72;
        const float v = i < 7 ? b.v + (random.Next() - 0.5f) * b.r : floor.top + 8 + random.Next() * 76;
        const float r = 1.2f + random.Next() * 2.0f;
        each([&](Colour& px, float pu, float pv) {
            const float t = std::hypot(pu - u, pv - v) / r;
            if (t >= 1.0f)
                return;
            Colour glow = Mix(Rgb(255, 214, 120), Rgb(230, 70, 16), t * 1.4f);
            glow.a = std::clamp((1.0f - t) * 1.8f, 0.0f, 0.95f);
            px = Over(px, glow);
        });
    }
    return Halved(c);
}

// Ember Reach: a lava pool, a basalt outcrop and a smoking vent in a row of
// 128x128 cells, the burnt-out ruin in a larger cell after them.
Canvas EmberDetails()
{
    const Canvas row = DetailRow(
        {[](Canvas& c, Random&, const PeriodicNoise& n) {
             Blob(c, 64, 64, 56, Rgb(40, 30, 28), n, 0.4f);
             Blob(c, 64, 64, 44, Rgb(200, 60, 14), n, 0.35f);
             Blob(c, 60, 58, 26, Rgb(255, 176, 60), n, 0.3f);
         },
         [](Canvas& c, Random& r, const PeriodicNoise& n) {
             for (int i = 0; i < 7; ++i) {
                 const float x = 28 + r.Next() * 72, y = 28 + r.Next() * 72, size = 10 + r.Next() * 16;
                 BlobShadow(c, x, y, size, n);
                 Blob(c, x, y, size, Mix(Rgb(30, 28, 30), Rgb(70, 64, 66), r.Next()), n, 0.6f);
             }
         },
         [](Canvas& c, Random&, const PeriodicNoise& n) {
             Blob(c, 64, 64, 40, Rgb(58, 50, 46), n, 0.3f);
             Blob(c, 64, 64, 22, Rgb(20, 14, 12), n, 0.2f);
             Blob(c, 64, 64, 12, Rgb(255, 110, 30, 0.9f), n, 0.2f);
         }},
        503);
    Canvas atlas(3 * 128 + kRuinCell, kRuinCell);
    Paste(atlas, row, 0, 0);
    Paste(atlas, EmberRuin(), 3 * 128, 0);
    return atlas;
}

// Glass Canyon: a mesa, a cluster of glass crystals, a dune, a dry river bed.
Canvas CanyonDetails()
{
    return DetailRow(
        {[](Canvas& c, Random&, const PeriodicNoise& n) {
             BlobShadow(c, 64, 64, 54, n);
             Blob(c, 64, 64, 54, Rgb(170, 96, 56), n, 0.25f);
             Blob(c, 60, 60, 40, Rgb(196, 124, 76), n, 0.2f);
             Blob(c, 56, 56, 22, Rgb(214, 150, 96), n, 0.2f);
         },
         [](Canvas& c, Random& r, const PeriodicNoise& n) {
             for (int i = 0; i < 8; ++i) {
                 const float x = 30 + r.Next() * 68, y = 30 + r.Next() * 68, size = 7 + r.Next() * 12;
                 BlobShadow(c, x, y, size, n);
                 Blob(c, x, y, size, Mix(Rgb(120, 220, 236, 0.9f), Rgb(200, 250, 255, 0.9f), r.Next()), n, 0.8f);
             }
         },
         [](Canvas& c, Random&, const PeriodicNoise& n) {
             Blob(c, 64, 64, 58, Rgb(230, 190, 128, 0.8f), n, 0.2f);
             Blob(c, 50, 52, 30, Rgb(244, 214, 160, 0.8f), n, 0.2f);
         },
         [](Canvas& c, Random&, const PeriodicNoise& n) {
             for (int y = 0; y < 128; ++y)
                 for (int x = 0; x < 128; ++x) {
                     const float centre = 64 + 26 * std::sin(y / 20.0f) + (n.At(x / 8.0f, y / 8.0f) - 0.5f) * 10;
                     const float d = std::fabs(float(x) - centre);
                     if (d < 14)
                         c.At(x, y) = Rgb(176, 150, 112, std::clamp((14 - d) / 5.0f, 0.0f, 0.85f));
                 }
         }},
        607);
}

// The Cold Spire: an ice floe, a snowy pine wood, an ice spire, a frozen lake.
Canvas IceDetails()
{
    return DetailRow(
        {[](Canvas& c, Random&, const PeriodicNoise& n) {
             BlobShadow(c, 64, 64, 50, n);
             Blob(c, 64, 64, 50, Rgb(214, 232, 246), n, 0.6f);
             Blob(c, 58, 58, 30, Rgb(244, 250, 255), n, 0.4f);
         },
         [](Canvas& c, Random& r, const PeriodicNoise& n) {
             for (int i = 0; i < 12; ++i) {
                 const float a = r.Next() * 6.283f, d = r.Next() * 38.0f;
                 const float x = 64 + std::cos(a) * d, y = 64 + std::sin(a) * d, size = 9 + r.Next() * 7;
                 BlobShadow(c, x, y, size, n);
                 Blob(c, x, y, size, Rgb(36, 72, 60), n, 0.4f);
                 Blob(c, x - 2, y - 2, size * 0.55f, Rgb(236, 244, 250, 0.9f), n, 0.3f);
             }
         },
         [](Canvas& c, Random&, const PeriodicNoise& n) {
             BlobShadow(c, 64, 64, 40, n);
             for (int k = 0; k < 5; ++k)
                 Blob(c, 64 - k * 3.0f, 64 - k * 4.0f, 40 - k * 7.0f, Mix(Rgb(90, 140, 190), Rgb(220, 240, 255), k / 4.0f),
                      n, 0.15f);
         },
         [](Canvas& c, Random&, const PeriodicNoise& n) {
             Blob(c, 64, 64, 58, Rgb(220, 232, 240), n, 0.3f);
             Blob(c, 64, 64, 48, Rgb(120, 170, 210), n, 0.3f);
             Blob(c, 54, 54, 20, Rgb(190, 226, 246, 0.7f), n, 0.2f);
         }},
        709);
}

bool WriteMissionBackgrounds(const fs::path& back)
{
    return WriteTga(back / "ash.tga", AshGround()) && WriteTga(back / "canyon.tga", CanyonGround()) &&
           WriteTga(back / "ice.tga", IceGround()) && WriteTga(back / "details_ember.tga", EmberDetails()) &&
           WriteTga(back / "details_canyon.tga", CanyonDetails()) && WriteTga(back / "details_ice.tga", IceDetails());
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::cerr << "usage: make_backgrounds <data folder>\n";
        return 2;
    }
    const fs::path data = argv[1];
    const fs::path back = data / "Textures" / "Back";
    const bool ok = WriteTga(data / "Textures" / "Common" / "Square.tga", WhiteSquare()) &&
                    WriteTga(data / "Textures" / "Interface" / "star.tga", Star()) &&
                    WriteTga(back / "ground.tga", Ground()) && WriteTga(back / "water.tga", Water()) &&
                    WriteTga(back / "details.tga", Details()) && WriteTga(back / "clouds.tga", Clouds()) &&
                    WriteTga(back / "craters.tga", Craters()) && WriteMissionBackgrounds(back);
    if (!ok) {
        std::cerr << "make_backgrounds: cannot write under " << data << "\n";
        return 1;
    }
    return 0;
}
