// Builds DDS files in memory for the texture tests and the fuzz seeds.
#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace test_dds {

// Every default is written into the header exactly as given, and nothing here checks that the
// fields agree with one another. So a test can change one field and get a file that differs from a
// valid one in that field alone.
struct Spec {
    uint32_t width = 4;
    uint32_t height = 4;
    uint32_t flags = 0x1007;
    uint32_t size_field = 0;
    uint32_t mip_count = 0;
    uint32_t pixel_flags = 0x41; // RGB and alpha-pixels
    std::string fourcc;          // set: pixel_flags gets the FourCC bit
    uint32_t bit_count = 32;
    std::array<uint32_t, 4> masks{0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000};
};

// Writes the value little-endian, lowest byte first, so 124 at offset 4 becomes 7C 00 00 00.
// operator[] does no bounds check, so offset + 3 must lie inside bytes.
inline void PutU32(std::vector<uint8_t>& bytes, size_t offset, uint32_t value)
{
    for (int i = 0; i < 4; ++i) {
        bytes[offset + i] = uint8_t(value >> (8 * i));
    }
}

// Header of 128 bytes followed by the given payload.
inline std::vector<uint8_t> Make(const Spec& spec, const std::vector<uint8_t>& payload)
{
    // Zero-filled, so every header field not written below reads as 0.
    std::vector<uint8_t> bytes(128, 0);
    std::memcpy(bytes.data(), "DDS ", 4);
    PutU32(bytes, 4, 124);
    PutU32(bytes, 8, spec.flags);
    PutU32(bytes, 12, spec.height);
    PutU32(bytes, 16, spec.width);
    PutU32(bytes, 20, spec.size_field);
    PutU32(bytes, 28, spec.mip_count);
    PutU32(bytes, 76, 32);
    // Only a fourcc of exactly four characters takes this branch. Any other length, including
    // empty, writes the bit count and masks instead and ignores the fourcc.
    if (spec.fourcc.size() == 4) {
        PutU32(bytes, 80, spec.pixel_flags | 0x4);
        std::memcpy(bytes.data() + 84, spec.fourcc.data(), 4);
    } else {
        PutU32(bytes, 80, spec.pixel_flags);
        PutU32(bytes, 88, spec.bit_count);
        for (size_t i = 0; i < 4; ++i) {
            PutU32(bytes, 92 + 4 * i, spec.masks[i]);
        }
    }
    PutU32(bytes, 108, 0x1000);
    // The payload's length is never checked against the size or format, so tests can build files
    // that are too short or too long.
    bytes.insert(bytes.end(), payload.begin(), payload.end());
    return bytes;
}

inline std::vector<uint8_t> Make(const Spec& spec, size_t payload_size, uint8_t fill = 0x5A)
{
    return Make(spec, std::vector<uint8_t>(payload_size, fill));
}

// Keeps the default flags and masks. A name whose length is not four makes Make write the
// uncompressed layout.
inline Spec Dxt(const char* fourcc, uint32_t width, uint32_t height)
{
    Spec spec;
    spec.fourcc = fourcc;
    spec.width = width;
    spec.height = height;
    return spec;
}

} // namespace test_dds
