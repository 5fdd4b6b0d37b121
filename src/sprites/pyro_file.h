// The reader's view of an effect library file: the whole file held in memory
// and read front to back as little-endian 32-bit integers and floats, raw
// bytes and short strings (one unsigned length byte, then that many bytes, no
// terminator). Every read checks what is left and fails, without reading
// anything, when the file is too short; the first failure is remembered with
// its offset so the library can say in the log what was wrong.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace Pyro {

class CPyroFile {
public:
    // Largest library file read; anything longer is refused unread.
    static constexpr size_t kMaxFileSize = 64u << 20;

    CPyroFile() = default;
    ~CPyroFile() { Close(); }
    CPyroFile(const CPyroFile&) = delete;
    CPyroFile& operator=(const CPyroFile&) = delete;

    // Reads the file straight from the disk (never from the package), the
    // path taken as the file opener takes it (CollapseContentPath). False
    // when it cannot be read.
    bool Open(const char* path);
    // Reads from bytes the caller keeps alive (tests and the fuzzer).
    void OpenMemory(std::span<const uint8_t> bytes);
    void Close();
    bool IsOpen() const { return _open; }

    bool ReadInt(int32_t* value);
    bool ReadFloat(float* value);
    bool ReadBytes(void* buffer, size_t n);
    bool SkipString();
    bool ReadString(std::string* out);

    size_t Remaining() const { return _bytes.size() - _position; }
    size_t Position() const { return _position; }

    // Marks the read as failed with a reason (the first one is kept) and
    // returns false, so checks read as `return file.Fail("...")`.
    bool Fail(const std::string& reason);
    bool Failed() const { return !_error.empty(); }
    const std::string& Error() const { return _error; }

private:
    bool Take(void* out, size_t n, const char* what);

    std::vector<uint8_t> _owned;
    std::span<const uint8_t> _bytes;
    size_t _position = 0;
    bool _open = false;
    std::string _error;
};

} // namespace Pyro
