// Reading an effect library file out of memory with every size checked.
#include "sprites/pyro_file.h"

#include <cstdio>
#include <cstring>

#include "engine/file_opener.h"
#include "platform/file_system.h"

namespace Pyro {

bool CPyroFile::Open(const char* path)
{
    // Close runs first, so a failed open leaves the reader closed and empty rather than holding
    // the previous file.
    Close();
    if (path == nullptr) {
        return false;
    }
    // The path in the file opener's form: a relative path with a ".." step
    // names no file.
    const std::string collapsed = CollapseContentPath(path);
    if (collapsed.empty()) {
        return false;
    }
    const std::string resolved = platform::ResolveContentPath(collapsed);
    if (!platform::IsRegularFile(resolved)) {
        return false;
    }
    std::FILE* file = std::fopen(resolved.c_str(), "rb");
    if (file == nullptr) {
        return false;
    }
    std::vector<uint8_t> bytes;
    // The file is read in 64 KiB pieces into a buffer on the stack and appended to the vector.
    uint8_t chunk[65536];
    bool ok = true;
    for (;;) {
        const size_t got = std::fread(chunk, 1, sizeof(chunk), file);
        bytes.insert(bytes.end(), chunk, chunk + got);
        // The cap is checked after each piece is appended, so reading stops once the gathered
        // bytes pass kMaxFileSize; a file of exactly 64 MiB reads 1024 full pieces, then one empty
        // read, and passes.
        if (bytes.size() > kMaxFileSize) {
            ok = false;
            break;
        }
        // A short read means either end of file or an error, and ferror tells them apart.
        if (got < sizeof(chunk)) {
            ok = std::ferror(file) == 0;
            break;
        }
    }
    std::fclose(file);
    if (!ok) {
        return false;
    }
    _owned = std::move(bytes);
    // The span views the owned vector, so _owned must not be resized while the file is open; the
    // move has to come first.
    _bytes = _owned;
    _open = true;
    return true;
}

void CPyroFile::OpenMemory(std::span<const uint8_t> bytes)
{
    Close();
    _bytes = bytes;
    _open = true;
}

void CPyroFile::Close()
{
    _owned.clear();
    _bytes = {};
    _position = 0;
    _open = false;
    _error.clear();
}

bool CPyroFile::Fail(const std::string& reason)
{
    // The offset in the message is the position when the failure is reported; Take fails before
    // advancing, so it is where the short read began.
    if (_error.empty()) {
        _error = reason + " (at byte " + std::to_string(_position) + ")";
    }
    return false;
}

bool CPyroFile::Take(void* out, size_t n, const char* what)
{
    // Once failed, every later read fails without moving the position.
    if (Failed()) {
        return false;
    }
    // Comparing n with what is left avoids adding to the position, so a huge n cannot wrap around.
    if (n > Remaining()) {
        return Fail(std::string("file ends inside ") + what);
    }
    // A zero-length take copies nothing, so out may be null then.
    if (n > 0) {
        std::memcpy(out, _bytes.data() + _position, n);
    }
    _position += n;
    return true;
}

bool CPyroFile::ReadInt(int32_t* value)
{
    uint8_t b[4];
    if (!Take(b, 4, "a number")) {
        return false;
    }
    *value = int32_t(uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24);
    return true;
}

bool CPyroFile::ReadFloat(float* value)
{
    int32_t bits = 0;
    if (!ReadInt(&bits)) {
        return false;
    }
    // The 32 bits are taken as an IEEE float; bytes 00 00 80 3F give 1.0f.
    std::memcpy(value, &bits, sizeof(float));
    return true;
}

bool CPyroFile::ReadBytes(void* buffer, size_t n)
{
    return Take(buffer, n, "a block of bytes");
}

// The length byte is unsigned: lengths 128 to 255 read as written instead of
// turning negative.
bool CPyroFile::SkipString()
{
    uint8_t length = 0;
    if (!Take(&length, 1, "a text length")) {
        return false;
    }
    // The length byte has already been consumed, so a length of 200 with 150 bytes left fails with
    // the position just past that byte.
    if (length > Remaining()) {
        return Fail("text runs past the end of the file");
    }
    _position += length;
    return true;
}

bool CPyroFile::ReadString(std::string* out)
{
    uint8_t length = 0;
    if (!Take(&length, 1, "a text length")) {
        return false;
    }
    if (length > Remaining()) {
        return Fail("text runs past the end of the file");
    }
    // out is changed only when the whole text is present.
    out->assign(reinterpret_cast<const char*>(_bytes.data() + _position), length);
    _position += length;
    return true;
}

} // namespace Pyro
