// The one way content is read: whole files into byte vectors, first from the
// package file Data.pak in the working folder, then from the disk. Leans on
// the log and on the platform's content-path resolution.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace FOP {

// Package layout (all numbers little-endian):
//   u16 version (1), u32 entry count N, then N entries:
//   u16 name length L (< 260), L name bytes, u32 offset, u32 size.
// Name, offset and size bytes are XOR-ed with kPackageKey; lengths and the
// stored contents are plain. Names are stored in lookup-key form (see
// NormalizePackagePath). Offsets count from the start of the package.
constexpr uint16_t kPackageVersion = 1;
constexpr uint8_t kPackageKey = 0xA7;
constexpr std::size_t kMaxPackageName = 259;

class CFileOpener {
public:
    struct FileInfo {
        uint32_t offset = 0;
        uint32_t size = 0;
    };

    // The process-wide opener over "Data.pak", built on first use.
    static CFileOpener& Instance();

    // An opener over the given package file (tests and tools use this form).
    explicit CFileOpener(const std::string& package_path);
    ~CFileOpener();
    CFileOpener(const CFileOpener&) = delete;
    CFileOpener& operator=(const CFileOpener&) = delete;

    // The whole file into out: from the package when it holds the file with a
    // size above zero, otherwise from the disk. False when neither delivers.
    bool ReadFile(const std::string& path, std::vector<uint8_t>& out);
    // Whether ReadFile would find the file: a packed entry with a size above
    // zero, or a readable regular file on the disk. Nothing is read.
    bool HasFile(const std::string& path) const;

    // True when the package opened and its whole table was accepted.
    bool IsPackageUsable() const { return _files_packed; }
    // The stored names of the accepted table, in key order.
    std::vector<std::string> PackedNames() const;

    // Applies (and equally removes) the scrambling of names and numbers.
    static void Unscramble(uint8_t* data, std::size_t length);

private:
    bool ReadTable();
    bool ReadFromPackage(const std::string& path, std::vector<uint8_t>& out);
    bool ReadFromDisk(const std::string& path, std::vector<uint8_t>& out);

    std::FILE* _pk_file = nullptr;
    bool _files_packed = false;
    std::map<std::string, FileInfo> _fat;
};

} // namespace FOP

// The package lookup key of a path, in place: ASCII letters upper case, '/'
// turned into '\', and every run of '\' cut to one.
void NormalizePackagePath(std::string& path);

// True when the path names a readable regular file on the disk; the package
// is not consulted. For files outside the content (the save folder's).
bool FileExists(const std::string& path);

// True when the content reader would find the file: in Data.pak first, then
// on the disk (CFileOpener::HasFile of the process-wide opener). Every check
// that a content file is there asks this, not FileExists.
bool ContentExists(const std::string& path);

// A path named by a description file, in place, in the form the disk reader
// takes ('\' turned into '/'). False, with a log line, when the path would
// leave the content root (an absolute path, a drive letter or a ".."
// component); the caller then treats it as a missing file.
bool NormalizeContentPath(std::string& path);
