// One texture embedded in the effect library: its id (layers refer to it),
// size, depth and raw pixels, and the drawing layer's texture made from them.
// Pixels are stored row after row as a bottom-up TGA image stores them: 8 bits
// grey, 16 bits grey and alpha, 24 bits blue-green-red, 32 bits
// blue-green-red-alpha.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/render_device.h"

namespace Pyro {

class CPyroFile;

class CTextureRecord {
public:
    // Largest side accepted from a file.
    static constexpr int kMaxSide = 4096;

    // File form: text name (skipped), int32 id, width, height, bits per pixel,
    // then width x height x bits / 8 bytes of pixels. Sizes outside 1..kMaxSide,
    // depths other than 8, 16, 24 and 32, and pixels past the end fail.
    bool Read(CPyroFile& file);

    // The pixels as a 32-bit TGA image in memory, handed to the image loader
    // (full mip chain, no colour key). False without a device or when the
    // loader refuses the image.
    bool CreateTexture(platform::IRenderDevice* device);
    void Release() { _texture.reset(); }

    // The 32-bit TGA image CreateTexture builds: the 18-byte header, then four
    // bytes (blue, green, red, alpha) per pixel in file order.
    std::vector<uint8_t> ToTga() const;

    int GetId() const { return _id; }
    int GetWidth() const { return _width; }
    int GetHeight() const { return _height; }
    int GetBits() const { return _bits; }
    const platform::TexturePtr& GetTexture() const { return _texture; }

private:
    int _width = 0;
    int _height = 0;
    int _bits = 0;
    int _id = 0;
    std::vector<uint8_t> _pixels;
    platform::TexturePtr _texture;
};

} // namespace Pyro
