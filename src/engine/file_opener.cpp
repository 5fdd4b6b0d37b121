// File opener and package reader; see file_opener.h for the package layout.
#include "engine/file_opener.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <new>
#include <string_view>
#include <system_error>

#include "engine/engine_helpers.h"
#include "engine/log_file.h"
#include "platform/escaped_text.h"
#include "platform/file_system.h"
#include "platform/system_facts.h"

namespace FOP {
namespace {

bool ReadBytes(std::FILE* file, uint8_t* data, std::size_t size)
{
    return std::fread(data, 1, size, file) == size;
}

// Bytes are folded in from the last to the first, so {0x34, 0x12} with width 2 gives 0x1234.
uint32_t LittleEndian(const uint8_t* bytes, std::size_t width)
{
    uint32_t value = 0;
    for (std::size_t i = width; i-- > 0;)
        value = (value << 8) | bytes[i];
    return value;
}

// The size of an open file, or -1 when it cannot be told.
long FileSize(std::FILE* file)
{
    // The current position is saved and restored, so a caller reading on from it is not moved.
    const long position = std::ftell(file);
    if (position < 0 || std::fseek(file, 0, SEEK_END) != 0)
        return -1;
    const long size = std::ftell(file);
    if (std::fseek(file, position, SEEK_SET) != 0)
        return -1;
    return size;
}

// The regular file on the disk that a content path names, opened for
// reading; null when there is none.
std::FILE* OpenDiskFile(const std::string& path)
{
    // A relative path with ".." collapses to "", so it opens nothing.
    const std::string collapsed = CollapseContentPath(path);
    if (collapsed.empty())
        return nullptr;
    const std::string resolved = platform::ResolveContentPath(collapsed);
    std::error_code error;
    // The error_code form does not throw; a missing file or a folder gives false.
    if (!std::filesystem::is_regular_file(resolved, error))
        return nullptr;
    return std::fopen(resolved.c_str(), "rb");
}

// The regular file at exactly that path, opened for reading; null when
// there is none.
std::FILE* OpenPlainFile(const std::string& path)
{
    std::error_code error;
    if (path.empty() || !std::filesystem::is_regular_file(path, error))
        return nullptr;
    return std::fopen(path.c_str(), "rb");
}

// Reads the whole of an open file (null for none) and closes it; false, and
// nothing in `out`, for an empty file or one that cannot be read whole.
bool ReadWhole(std::FILE* file, const std::string& path, std::vector<uint8_t>& out)
{
    if (file == nullptr)
        return false;

    const long size = FileSize(file);
    // A file of zero bytes counts as a failure, and so does one whose size cannot be told (-1).
    bool ok = size > 0;
    try {
        if (ok) {
            out.resize(std::size_t(size));
            ok = ReadBytes(file, out.data(), out.size());
        }
    } catch (const std::bad_alloc&) {
        ok = false;  // a file larger than the memory: reported as a failed read
    }
    // The file is closed on every path, success or failure, so the caller never owns it
    // afterwards.
    std::fclose(file);
    if (!ok) {
        out.clear();
        GetLog().Print(LOG_ERROR, "Error: failed to read file %s!", platform::EscapedName(path).c_str());
    }
    return ok;
}

} // namespace

bool ReadSavedFile(const std::string& path, std::vector<uint8_t>& out)
{
    return ReadWhole(OpenPlainFile(path), path, out);
}

CFileOpener& CFileOpener::Instance()
{
    // The name is relative, so the package is looked for in the working folder; as a
    // function-local static it is opened only once.
    static CFileOpener opener("Data.pak");
    return opener;
}

CFileOpener::CFileOpener(const std::string& package_path)
{
    _pk_file = std::fopen(package_path.c_str(), "rb");
    if (_pk_file == nullptr) {
        // No package is the plain case of loose content; one that is there
        // but cannot be opened (no right to read it) is a fault.
        const int error = platform::LastErrorCode();
        // A missing file, or a missing folder on its path, means no package and records no error;
        // any other code is kept for PackageError and PackageOpenError.
        if (error != ENOENT && error != ENOTDIR) {
            const std::string text = platform::ErrorText(error);
            _package_error = "opening it failed (" + text + ")";
            _package_open_error = error;
            GetLog().Print(LOG_ERROR, "Error: package %s cannot be opened: %s",
                           platform::EscapedName(package_path).c_str(), text.c_str());
        }
        return;
    }
    // Only a fully accepted table turns on packed reading; _pk_file stays open either way and the
    // destructor closes it.
    if (ReadTable()) {
        _files_packed = true;
        return;
    }
    // A table that failed halfway is never used.
    _fat.clear();
}

CFileOpener::~CFileOpener()
{
    if (_pk_file != nullptr)
        std::fclose(_pk_file);
}

void CFileOpener::Unscramble(uint8_t* data, std::size_t length)
{
    for (std::size_t i = 0; i < length; ++i)
        data[i] ^= kPackageKey;
}

// The package's fault for the player; the log has the reader's own line.
bool CFileOpener::RefuseTable(std::string error)
{
    _package_error = std::move(error);
    return false;
}

bool CFileOpener::ReadTable()
{
    // ReadTable only adds entries, so it expects to start from an empty table.
    LOG_ASSERT(_fat.empty());

    const long package_size = FileSize(_pk_file);
    std::array<uint8_t, 4> number{};
    const bool version_read = ReadBytes(_pk_file, number.data(), 2);
    // The system error is taken right after the failed read, before the logging calls below run.
    const int read_error = std::ferror(_pk_file) ? platform::LastErrorCode() : 0;
    const uint32_t version = version_read ? LittleEndian(number.data(), 2) : 0;
    if (version != kPackageVersion) {
        GetLog().Print(LOG_ERROR, "Error: Invalid file package version %X! Current version is %X", version,
                       unsigned(kPackageVersion));
        std::string error;
        if (version_read)
            FormatString(error, "its version is %X where %X is expected", version, unsigned(kPackageVersion));
        else if (read_error != 0)
            error = "reading it failed (" + platform::ErrorText(read_error) + ")";
        else
            error = package_size == 0 ? "it is empty" : "it ends before its version";
        return RefuseTable(error);
    }
    // A count that cannot be read is taken as 0, which gives an empty table.
    const uint32_t count = ReadBytes(_pk_file, number.data(), 4) ? LittleEndian(number.data(), 4) : 0;

    const auto cut_short = [&](uint32_t i) {
        GetLog().Print(LOG_ERROR, "Error: Reading package. The table ends after %u of %u entries.", i, count);
        return RefuseTable("its table ends after " + std::to_string(i) + " of " + std::to_string(count) + " entries");
    };
    for (uint32_t i = 0; i < count; ++i) {
        if (!ReadBytes(_pk_file, number.data(), 2))
            return cut_short(i);
        const std::size_t length = LittleEndian(number.data(), 2);
        // The length is checked before reading, so the bytes fit the 260-byte buffer; the extra
        // zeroed byte keeps a full-length name terminated.
        if (length > kMaxPackageName) {
            GetLog().Print(LOG_ERROR, "Error: Reading package. File name %d is too long.", int(i));
            return RefuseTable("the name of its entry " + std::to_string(i) + " is too long");
        }
        std::array<uint8_t, kMaxPackageName + 1> name{};
        std::array<uint8_t, 8> place{};
        if (!ReadBytes(_pk_file, name.data(), length) || !ReadBytes(_pk_file, place.data(), place.size()))
            return cut_short(i);
        // XOR with a single key undoes itself, so the same function both scrambles and
        // unscrambles.
        Unscramble(name.data(), length);
        Unscramble(place.data(), place.size());

        const FileInfo info{LittleEndian(place.data(), 4), LittleEndian(place.data() + 4, 4)};
        // The sum is taken in 64 bits, so offset 0xFFFFFFF0 with size 0x20 cannot wrap to 0x10 and
        // pass the bound.
        const uint64_t end = uint64_t(info.offset) + info.size;
        if (package_size < 0 || end > uint64_t(package_size)) {
            GetLog().Print(LOG_ERROR, "Error: Reading package. File %u lies outside the package.", i);
            return RefuseTable("its entry " + std::to_string(i) + " lies past its end");
        }
        // The name ends at its first NUL byte; the first entry of a name counts.
        const char* text = reinterpret_cast<const char*>(name.data());
        // strnlen stops at `length` when the name holds no NUL; emplace leaves an existing key
        // untouched.
        _fat.emplace(std::string(text, strnlen(text, length)), info);
    }
    return true;
}

std::vector<std::string> CFileOpener::PackedNames() const
{
    std::vector<std::string> names;
    // std::map iterates in key order, so the names come out sorted.
    for (const auto& entry : _fat)
        names.push_back(entry.first);
    return names;
}

bool CFileOpener::ReadFile(const std::string& path, std::vector<uint8_t>& out)
{
    // A name missing from the package, a zero-size entry or a failed package read all fall through
    // to the disk.
    if (_files_packed && ReadFromPackage(path, out))
        return true;
    return ReadFromDisk(path, out);
}

bool CFileOpener::HasFile(const std::string& path) const
{
    const FileInfo* packed = _files_packed ? FindPacked(path) : nullptr;
    if (packed != nullptr && packed->size > 0)
        return true;
    std::FILE* file = OpenDiskFile(path);
    if (file == nullptr)
        return false;
    const long size = FileSize(file);
    std::fclose(file);
    return size > 0;
}

const CFileOpener::FileInfo* CFileOpener::FindPacked(const std::string& path) const
{
    std::string key = path;
    // The key gets the same collapsing and upper case as the stored names, so "gfx/a.png" and
    // "GFX\A.PNG" reach one entry.
    NormalizePackagePath(key);
    const auto found = _fat.find(key);
    return found == _fat.end() ? nullptr : &found->second;
}

bool CFileOpener::ReadFromPackage(const std::string& path, std::vector<uint8_t>& out)
{
    LOG_ASSERT(_files_packed);
    LOG_ASSERT(_pk_file);
    if (_pk_file == nullptr)
        return false;

    const FileInfo* found = FindPacked(path);
    if (found == nullptr)
        return false;

    const FileInfo& info = *found;
    // out is sized before the read and cleared on failure, so a failed read leaves it empty.
    out.resize(info.size);
    // A size of 0 stops before seeking, so an empty entry counts as a miss and ReadFile tries the
    // disk.
    const bool ok = info.size > 0 && std::fseek(_pk_file, long(info.offset), SEEK_SET) == 0 &&
                    ReadBytes(_pk_file, out.data(), info.size);
    if (!ok)
        out.clear();
    return ok;
}

bool CFileOpener::ReadFromDisk(const std::string& path, std::vector<uint8_t>& out)
{
    return ReadWhole(OpenDiskFile(path), path, out);
}

} // namespace FOP

namespace {

bool IsSeparator(char c)
{
    return c == '\\' || c == '/';
}

// Calls step(component) for each piece of the path between separators, in
// order, empty pieces included.
template <typename Step>
void ForEachComponent(std::string_view path, Step step)
{
    // `<=` lets through the piece after the last separator even when it is empty: "a/" gives "a"
    // and "", and "" gives one empty piece.
    for (std::size_t start = 0; start <= path.size();) {
        std::size_t end = start;
        while (end < path.size() && !IsSeparator(path[end]))
            ++end;
        step(path.substr(start, end - start));
        start = end + 1;
    }
}

} // namespace

std::string CollapseContentPath(const std::string& path)
{
    const bool absolute = !path.empty() && IsSeparator(path[0]);
    // An absolute path keeps a single leading backslash; doubled separators disappear along with
    // the empty pieces.
    std::string collapsed = absolute ? "\\" : "";
    bool climbs = false;
    ForEachComponent(path, [&](std::string_view component) {
        if (component.empty() || component == ".")
            return;
        climbs = climbs || component == "..";
        // A separator goes between pieces but not after the leading backslash: "/gfx//./a.png"
        // gives "\gfx\a.png".
        if (!collapsed.empty() && collapsed.back() != '\\')
            collapsed.push_back('\\');
        collapsed.append(component);
    });
    // Only a relative path with ".." gives "" ("gfx/../x"); an absolute path keeps its ".." pieces
    // as written.
    return climbs && !absolute ? std::string() : collapsed;
}

void NormalizePackagePath(std::string& path)
{
    path = CollapseContentPath(path);
    for (char& c : path) {
        // Only ASCII letters change; bytes outside a-z stay as they are.
        if (c >= 'a' && c <= 'z')
            c = char(c - 'a' + 'A');
    }
}

bool FileExists(const std::string& path)
{
    // Opening the file shows that it can be read, which is_regular_file alone does not.
    std::FILE* file = FOP::OpenPlainFile(path);
    if (file == nullptr)
        return false;
    std::fclose(file);
    return true;
}

bool IsEmptyFile(const std::string& path)
{
    std::error_code error;
    // file_size reports its failure through `error`, which is checked last, so a size that could
    // not be read never counts as empty.
    return !path.empty() && std::filesystem::is_regular_file(path, error) &&
           std::filesystem::file_size(path, error) == 0 && !error;
}

bool ContentExists(const std::string& path)
{
    return FOP::CFileOpener::Instance().HasFile(path);
}

bool StaysInsideContent(std::string_view name)
{
    // A drive letter is recognised by ':' as the second character, for "C:x" as much as for
    // "C:\x".
    if (name.empty() || IsSeparator(name[0]) || (name.size() >= 2 && name[1] == ':'))
        return false;
    bool inside = true;
    // A ".." piece anywhere in the name means it leaves the content.
    ForEachComponent(name, [&](std::string_view component) { inside = inside && component != ".."; });
    return inside;
}

bool NormalizeContentPath(std::string& path)
{
    if (!StaysInsideContent(path))
        return false;
    path = CollapseContentPath(path);
    // Lookups use backslashes; the caller gets '/' separators instead.
    std::replace(path.begin(), path.end(), '\\', '/');
    return true;
}
