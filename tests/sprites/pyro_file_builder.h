// Builds effect library files byte by byte for the reader's tests: one valid
// library of a texture and an emitter with one layer, whose parts a test can
// change or cut, so a damaged file differs from a good one in one place only.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace test_pyro {

class Bytes {
public:
    Bytes& Int(int32_t v)
    {
        const uint32_t u = uint32_t(v);
        data.insert(data.end(), {uint8_t(u), uint8_t(u >> 8), uint8_t(u >> 16), uint8_t(u >> 24)});
        return *this;
    }
    Bytes& Float(float v)
    {
        uint32_t u = 0;
        std::memcpy(&u, &v, 4);
        return Int(int32_t(u));
    }
    Bytes& Text(const std::string& s)
    {
        data.push_back(uint8_t(s.size()));
        data.insert(data.end(), s.begin(), s.end());
        return *this;
    }
    Bytes& Raw(const std::vector<uint8_t>& b)
    {
        data.insert(data.end(), b.begin(), b.end());
        return *this;
    }
    // A constant curve: one key (0, value).
    Bytes& Curve(float value) { return Int(1).Float(0).Float(value); }

    std::vector<uint8_t> data;
};

// The parts of the one-emitter library; tests change what they look at.
struct LibrarySpec {
    int32_t texture_count = 1;
    int32_t texture_id = 7;
    int32_t width = 2, height = 2, bits = 8;
    std::vector<uint8_t> pixels{10, 20, 30, 40};
    int32_t emitter_count = 1;
    int32_t layer_count = 1;
    std::string name = "Burst";
    std::string layer_name = "flame";
    int32_t layer_texture = 7; // -1: no texture
    float curve13 = 0.0f;      // the layer curve without a role
    float size_over_life = 0.5f;
    int32_t color_keys = 1;
    int32_t emitter_curve_keys = 1; // key count of the emitter's first curve
};

inline std::vector<uint8_t> Library(const LibrarySpec& spec)
{
    Bytes b;
    b.Int(0x1234).Int(-1).Int(spec.texture_count);
    if (spec.texture_count > 0) {
        b.Text("texture").Int(spec.texture_id).Int(spec.width).Int(spec.height).Int(spec.bits).Raw(spec.pixels);
    }
    b.Int(spec.emitter_count);
    // Emitter curves in file order: life, size, rate, spin, speed, alpha,
    // turbulence factors, direction, spread, drift factor, zoom, shape angle,
    // shape size, tint blend, weight factor.
    b.Int(spec.emitter_curve_keys);
    for (int32_t k = 0; k < spec.emitter_curve_keys; ++k) {
        b.Float(float(k)).Float(1.0f);
    }
    for (float v : {2.0f, 3.0f, 1.0f, 1.0f, 1.0f, 1.0f, 0.25f, 0.5f, 1.0f, 1.0f, 0.0f, 12.0f, 0.75f, 1.0f}) {
        b.Curve(v);
    }
    b.Float(5.0f).Float(-6.0f).Int(spec.layer_count);
    if (spec.layer_count > 0) {
        if (spec.layer_texture >= 0) {
            b.Int(1).Int(spec.layer_texture);
        } else {
            b.Int(0);
        }
        b.Text(spec.layer_name);
        b.Int(1).Int(2).Int(45).Int(1).Int(0).Int(1); // additive, mode, angle, mirror, upright, burst
        b.Int(spec.color_keys);
        for (int32_t k = 0; k < spec.color_keys; ++k) {
            b.Float(float(k)).Float(1).Float(0.5f).Float(0.25f).Float(1);
        }
        b.Int(3).Int(99); // repeat, spare
        for (int i = 1; i <= 24; ++i) {
            b.Curve(i == 13 ? spec.curve13 : i == 16 ? spec.size_over_life : float(i));
        }
        b.Float(0.5f).Int(1); // follow, newest first
    }
    b.Text(spec.name);
    b.Float(0.1f).Float(0.2f).Float(0.3f).Float(0.4f);
    b.Int(1).Int(8).Int(1).Int(1).Int(2); // ordered, points, reverse, both ways, shape
    return b.data;
}

} // namespace test_pyro
