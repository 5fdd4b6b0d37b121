// Embedded effect textures: reading the record and turning its pixels into a
// texture through a 32-bit TGA image.
#include "sprites/pyro_texture_record.h"

#include <string>

#include "platform/texture_loader.h"
#include "sprites/pyro_file.h"

namespace Pyro {

namespace {

// Bytes of the TGA header in front of the pixels.
constexpr size_t kTgaHeader = 18;

} // namespace

bool CTextureRecord::Read(CPyroFile& file)
{
    // The fields are read into locals and stored only after every check and read succeeds, so a
    // failed read leaves the record as it was.
    int32_t id = 0, width = 0, height = 0, bits = 0;
    if (!file.SkipString() || !file.ReadInt(&id) || !file.ReadInt(&width) || !file.ReadInt(&height) ||
        !file.ReadInt(&bits)) {
        return false;
    }
    if (width < 1 || height < 1 || width > kMaxSide || height > kMaxSide) {
        return file.Fail("texture of " + std::to_string(width) + " x " + std::to_string(height) + " pixels");
    }
    if (bits != 8 && bits != 16 && bits != 24 && bits != 32) {
        return file.Fail("texture of " + std::to_string(bits) + " bits per pixel");
    }
    // Both sides are at most kMaxSide and a pixel at most four bytes, so the size is at most 4096
    // x 4096 x 4 = 67108864 and cannot overflow.
    const size_t size = size_t(width) * size_t(height) * size_t(bits / 8);
    // Checked before allocating, so a bad header cannot ask for a buffer larger than the file.
    if (size > file.Remaining()) {
        return file.Fail("texture pixels run past the end of the file");
    }
    std::vector<uint8_t> pixels(size);
    if (!file.ReadBytes(pixels.data(), size)) {
        return false;
    }
    _id = id;
    _width = width;
    _height = height;
    _bits = bits;
    _pixels = std::move(pixels);
    return true;
}

std::vector<uint8_t> CTextureRecord::ToTga() const
{
    const size_t count = size_t(_width) * size_t(_height);
    const size_t step = size_t(_bits / 8);
    // A record that was never read has bits 0 and no pixels, so it gives an empty image instead of
    // a header with no pixels.
    if (step == 0 || _pixels.size() != count * step) {
        return {};
    }
    std::vector<uint8_t> image(kTgaHeader + count * 4, 0);
    image[2] = 2; // uncompressed true colour
    // Sizes are stored low byte first; e.g. a width of 300 gives the bytes 44 and 1.
    image[12] = uint8_t(_width);
    image[13] = uint8_t(_width >> 8);
    image[14] = uint8_t(_height);
    image[15] = uint8_t(_height >> 8);
    image[16] = 32;
    image[17] = 8; // eight alpha bits; origin bottom left, rows bottom-up
    uint8_t* out = image.data() + kTgaHeader;
    const uint8_t* in = _pixels.data();
    for (size_t i = 0; i < count; ++i, in += step, out += 4) {
        switch (_bits) {
        // Each depth is widened to blue, green, red, alpha: grey repeats into all three colour
        // bytes, and depths without alpha get 255.
        case 8: out[0] = out[1] = out[2] = in[0]; out[3] = 255; break;
        case 16: out[0] = out[1] = out[2] = in[0]; out[3] = in[1]; break;
        case 24: out[0] = in[0]; out[1] = in[1]; out[2] = in[2]; out[3] = 255; break;
        default: out[0] = in[0]; out[1] = in[1]; out[2] = in[2]; out[3] = in[3]; break;
        }
    }
    return image;
}

bool CTextureRecord::CreateTexture(platform::IRenderDevice* device)
{
    // The old texture goes first, so any failure below leaves the record without one.
    _texture.reset();
    if (device == nullptr) {
        return false;
    }
    const std::vector<uint8_t> image = ToTga();
    if (image.empty()) {
        return false;
    }
    platform::TexturePtr texture;
    const platform::RenderCode code =
        platform::CreateTextureFromFileInMemory(*device, image, 0, 0, &texture, nullptr);
    if (!Succeeded(code)) {
        return false;
    }
    _texture = std::move(texture);
    return true;
}

} // namespace Pyro
