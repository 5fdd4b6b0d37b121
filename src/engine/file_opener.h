// The one way content is read: whole files into byte vectors, first from the
// package file Data.pak in the working folder, then from the disk. Leans on
// the log and on the platform's content-path resolution.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <string_view>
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
    // Both places are asked for the path in its collapsed form (see
    // CollapseContentPath), so a name reaches the same entry packed or loose;
    // a path that collapses to nothing is no file.
    bool ReadFile(const std::string& path, std::vector<uint8_t>& out);
    // Whether ReadFile would deliver the file: a packed entry with a size
    // above zero, or a readable regular file on the disk with a size above
    // zero. Nothing is read.
    bool HasFile(const std::string& path) const;

    // True when the package opened and its whole table was accepted.
    bool IsPackageUsable() const { return _files_packed; }
    // Why a package that is there is not used, in words for the player ("it
    // is empty", "it cannot be opened (Permission denied)", ...); "" when it
    // is used or there is none.
    const std::string& PackageError() const { return _package_error; }
    // The system's error of a package that is there but could not be opened
    // (EACCES: the player may not read it), 0 otherwise.
    int PackageOpenError() const { return _package_open_error; }
    // The stored names of the accepted table, in key order.
    std::vector<std::string> PackedNames() const;

    // Applies (and equally removes) the scrambling of names and numbers.
    static void Unscramble(uint8_t* data, std::size_t length);

private:
    bool ReadTable();
    bool RefuseTable(std::string error);
    const FileInfo* FindPacked(const std::string& path) const;
    bool ReadFromPackage(const std::string& path, std::vector<uint8_t>& out);
    bool ReadFromDisk(const std::string& path, std::vector<uint8_t>& out);

    std::FILE* _pk_file = nullptr;
    bool _files_packed = false;
    std::map<std::string, FileInfo> _fat;
    std::string _package_error;
    int _package_open_error = 0;
};

// The whole file at exactly that path into out, for the files the program
// writes (the save folder's): no package, and the name as the file system
// has it: a backslash is a letter of it and its case counts. False, and nothing in
// out, when it is not a regular file, is empty or cannot be read whole.
bool ReadSavedFile(const std::string& path, std::vector<uint8_t>& out);

} // namespace FOP

// A path in the one form the opener looks it up in, packed and loose: '/'
// turned into '\', and the components that name no step ("" between two
// separators, ".") dropped. A leading separator (an absolute path) stays.
// A relative path with a ".." step is no content name (see
// StaysInsideContent), and no packed name has one: it collapses to "",
// which names no file.
std::string CollapseContentPath(const std::string& path);

// The package lookup key of a path, in place: the collapsed path with its
// ASCII letters upper case.
void NormalizePackagePath(std::string& path);

// True when the path names a readable regular file on the disk; the package
// is not consulted, and the path is taken as the file system has it. For
// files outside the content (the save folder's).
bool FileExists(const std::string& path);

// True when the path names a regular file of no bytes on the disk (a
// settings file cut short, say): there is nothing in it to read or keep.
bool IsEmptyFile(const std::string& path);

// True when the content reader would find the file: in Data.pak first, then
// on the disk (CFileOpener::HasFile of the process-wide opener). Every check
// that a content file is there asks this, not FileExists.
bool ContentExists(const std::string& path);

// The one rule for a name that a description file gives for a content file,
// shared by its readers and the start check: false when it would leave the
// content folder, as an absolute path (a leading separator or a drive
// letter) or one with a ".." component does, and for "". Nothing is logged:
// the caller names the file that gives the name (see
// CXMLNode::ReadContentName) and takes it as missing.
bool StaysInsideContent(std::string_view name);
// A name that stays inside the content folder, in place, collapsed
// (CollapseContentPath) with '/' separators; false, with the name left as
// written, for one that does not.
bool NormalizeContentPath(std::string& path);
