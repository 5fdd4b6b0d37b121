// Package file and file opener: lookup keys, package before disk, the table
// rules and hostile tables, disk reads with Linux path mapping, the package tool.
#include "engine/file_opener.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/log_capture.h"
#include "engine/package_builder.h"
#include "support/test_support.h"
#include "support/unprivileged.h"

namespace fs = std::filesystem;
using test_support::ScopedWorkingDir;
using test_support::TempDir;

namespace {


// Creates any missing parent folders and writes in binary mode, so bytes, NULs included, reach the
// file unchanged.
void WriteText(const fs::path& path, const std::string& text)
{
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

// This helper and Text copy each char as one byte, in both directions.
std::vector<uint8_t> BytesOf(const std::string& text)
{
    return {text.begin(), text.end()};
}

std::string Text(const std::vector<uint8_t>& bytes)
{
    return {bytes.begin(), bytes.end()};
}

// Builds the package with the real builder and fails the test with the builder's message if it
// refuses.
void WritePackage(const fs::path& path, const std::vector<FOP::PackageEntry>& entries)
{
    std::vector<uint8_t> bytes;
    std::string error;
    ASSERT_TRUE(FOP::BuildPackage(entries, bytes, error)) << error;
    WriteText(path, Text(bytes));
}

// Hand-made package bytes, for tables the builder would never write.
class RawPackage {
public:
    // Each writer appends at the end and returns *this, so a layout reads in file order. That
    // order is a version (U16) and an entry count (U32), then per entry a name followed by its
    // scrambled offset and size.
    RawPackage& U16(uint32_t value) { return Put(value, 2, false); }
    RawPackage& U32(uint32_t value) { return Put(value, 4, false); }
    RawPackage& Scrambled32(uint32_t value) { return Put(value, 4, true); }
    // The name's two-byte length is written plain; only the name's bytes are XORed with
    // FOP::kPackageKey.
    RawPackage& Name(const std::string& name)
    {
        U16(uint32_t(name.size()));
        for (char c : name)
            _bytes.push_back(uint8_t(c) ^ FOP::kPackageKey);
        return *this;
    }
    RawPackage& Entry(const std::string& name, uint32_t offset, uint32_t size)
    {
        return Name(name).Scrambled32(offset).Scrambled32(size);
    }
    RawPackage& Contents(const std::string& text)
    {
        _bytes.insert(_bytes.end(), text.begin(), text.end());
        return *this;
    }
    std::string Str() const { return Text(_bytes); }
    std::size_t Size() const { return _bytes.size(); }

private:
    // Writes width bytes, lowest first, so U16(1) gives the bytes 01 00. Scrambled bytes are each
    // XORed with FOP::kPackageKey.
    RawPackage& Put(uint32_t value, int width, bool scrambled)
    {
        for (int i = 0; i < width; ++i)
            _bytes.push_back(uint8_t(value >> (8 * i)) ^ (scrambled ? FOP::kPackageKey : 0));
        return *this;
    }
    std::vector<uint8_t> _bytes;
};

} // namespace

// Keys fold ASCII letters to upper case and every run of '/' or '\\' to one backslash, while bytes
// above ASCII, as in the UTF-8 "é", stay as they are. A ".." step empties the key, so it can never
// match an entry. A leading '/' keeps its backslash.
TEST(PackagePath, KeysAreUpperCaseWithSingleBackslashes)
{
    const struct {
        std::string path;
        std::string key;
    } cases[] = {
        {"Textures\\Common\\square.tga", "TEXTURES\\COMMON\\SQUARE.TGA"},
        {"textures\\\\common\\\\square.tga", "TEXTURES\\COMMON\\SQUARE.TGA"},
        {"Textures\\\\\\Common\\square.tga", "TEXTURES\\COMMON\\SQUARE.TGA"},
        {"Curves/cv_bonus.xml", "CURVES\\CV_BONUS.XML"},
        {"a//b\\/c", "A\\B\\C"},
        {"\xc3\xa9t\xc3\xa9.xml", "\xc3\xa9T\xc3\xa9.XML"},
        {"", ""},
        // "." steps name no step; a relative path that climbs names no file.
        {"Textures\\Enemies\\.\\dart.xml", "TEXTURES\\ENEMIES\\DART.XML"},
        {".\\Settings\\.\\.\\Mouse.xml\\.", "SETTINGS\\MOUSE.XML"},
        {"Settings\\..\\Settings\\Mouse.xml", ""},
        {"..\\outside\\dart.xml", ""},
        {"/home/./player/Config.xml", "\\HOME\\PLAYER\\CONFIG.XML"},
        {".", ""},
    };
    for (const auto& c : cases) {
        std::string key = c.path;
        NormalizePackagePath(key);
        EXPECT_EQ(key, c.key) << c.path;
    }
}

// The two "Settings\\Both.xml" entries show that the first of same-name entries is the one read.
// The empty entry does not hide the loose file of the same name.
TEST(PackageFile, PackedFilesComeBeforeLooseOnes)
{
    TempDir dir;
    WritePackage(dir.Path() / "Data.pak", {{"Settings\\Both.xml", BytesOf("packed both")},
                                           {"Settings\\Packed.xml", BytesOf("packed only")},
                                           {"Settings\\Empty.xml", {}},
                                           {"Settings\\Both.xml", BytesOf("second entry of the same name")}});
    WriteText(dir.Path() / "Settings/Both.xml", "loose both");
    WriteText(dir.Path() / "Settings/Loose.xml", "loose only");
    WriteText(dir.Path() / "Settings/Empty.xml", "loose behind an empty entry");
    // Relative paths resolve against dir for the rest of the test, which is where "Data.pak" is
    // found.
    ScopedWorkingDir cwd(dir.Path());
    FOP::CFileOpener opener("Data.pak");
    ASSERT_TRUE(opener.IsPackageUsable());

    const struct {
        std::string path;
        bool found;
        std::string contents;
    } cases[] = {
        {"Settings\\Both.xml", true, "packed both"},
        {"settings\\\\both.XML", true, "packed both"},
        {"Settings/Both.xml", true, "packed both"},
        {"Settings\\.\\Both.xml", true, "packed both"},
        {"./Settings/Both.xml", true, "packed both"},
        {"Settings\\Packed.xml", true, "packed only"},
        {"Settings\\Loose.xml", true, "loose only"},
        {"Settings\\Empty.xml", true, "loose behind an empty entry"},
        {(dir.Path() / "Settings/Loose.xml").string(), true, "loose only"},
        {"Settings\\Missing.xml", false, ""},
        {"", false, ""},
    };
    // Every spelling with the same key reaches the same packed file, and an absolute path reaches
    // the disk. A failed read leaves bytes empty.
    for (const auto& c : cases) {
        std::vector<uint8_t> bytes;
        EXPECT_EQ(opener.ReadFile(c.path, bytes), c.found) << c.path;
        EXPECT_EQ(Text(bytes), c.contents) << c.path;
    }
}

// FileExists never consults the package, even after the opener has read from it.
TEST(PackageFile, FileExistsAsksOnlyTheDisk)
{
    TempDir dir;
    WritePackage(dir.Path() / "Data.pak", {{"Packed.xml", BytesOf("<a/>")}});
    WriteText(dir.Path() / "Settings/Loose.xml", "<a/>");
    ScopedWorkingDir cwd(dir.Path());
    FOP::CFileOpener opener("Data.pak");
    std::vector<uint8_t> bytes;
    EXPECT_TRUE(opener.ReadFile("Packed.xml", bytes));

    EXPECT_FALSE(FileExists("Packed.xml"));
    EXPECT_TRUE(FileExists("Settings/Loose.xml"));
    // The save folder's files are named as the file system has them: a
    // backslash is a letter and case counts.
    EXPECT_FALSE(FileExists("Settings\\Loose.xml"));
    EXPECT_FALSE(FileExists("settings/LOOSE.xml"));
    // A folder is not a file, and an empty path finds nothing.
    EXPECT_FALSE(FileExists("Settings"));
    EXPECT_FALSE(FileExists(""));
}

// Every malformed table is refused as a whole, with its reason in the log
// and, for the player, in words (PackageError), and reads then go to the
// disk.
TEST(PackageFile, MalformedTablesAreRefused)
{
    // 259 bytes is the longest name accepted; the 260-byte case is refused.
    const std::string name259(259, 'N');
    // In "garbage", the first two bytes 'n' (0x6E) and 'o' (0x6F), read lowest first, give version
    // 0x6F6E, reported in hex. In the wrapping case, 0xFFFFFFF0 + 0x20 would wrap to 0x10 in 32
    // bits and seem to fit. That case passes only if the bounds check does not wrap.
    const struct {
        const char* what;
        std::string bytes;
        bool usable;
        std::string logged;
        std::string error; // PackageError
    } cases[] = {
        {"version 2", RawPackage().U16(2).U32(0).Str(), false,
         "Error: Invalid file package version 2! Current version is 1", "its version is 2 where 1 is expected"},
        {"garbage", "not a package at all", false, "Error: Invalid file package version 6F6E! Current version is 1",
         "its version is 6F6E where 1 is expected"},
        {"header cut short", RawPackage().Contents("\x01").Str(), false,
         "Error: Invalid file package version 0! Current version is 1", "it ends before its version"},
        {"empty", "", false, "Error: Invalid file package version 0! Current version is 1", "it is empty"},
        {"name of 259 bytes", RawPackage().U16(1).U32(1).Entry(name259, 0, 2).Str(), true, "", ""},
        {"name of 260 bytes in entry 1",
         RawPackage().U16(1).U32(2).Entry("A", 0, 1).Entry(std::string(260, 'N'), 0, 1).Str(), false,
         "Error: Reading package. File name 1 is too long.", "the name of its entry 1 is too long"},
        {"fewer entries than counted", RawPackage().U16(1).U32(3).Entry("A", 0, 1).Str(), false,
         "The table ends after 1 of 3 entries", "its table ends after 1 of 3 entries"},
        {"count far beyond the file", RawPackage().U16(1).U32(0xFFFFFFFF).Str(), false,
         "The table ends after 0 of 4294967295 entries", "its table ends after 0 of 4294967295 entries"},
        {"entry cut inside its numbers", RawPackage().U16(1).U32(1).Name("A").U16(0).Str(), false,
         "The table ends after 0 of 1 entries", "its table ends after 0 of 1 entries"},
        {"offset past the end", RawPackage().U16(1).U32(1).Entry("A", 1000, 1).Str(), false,
         "Error: Reading package. File 0 lies outside the package.", "its entry 0 lies past its end"},
        {"size past the end", RawPackage().U16(1).U32(2).Entry("A", 0, 1).Entry("B", 10, 0x7FFFFFFF).Str(), false,
         "Error: Reading package. File 1 lies outside the package.", "its entry 1 lies past its end"},
        {"offset and size wrapping 32 bits", RawPackage().U16(1).U32(1).Entry("A", 0xFFFFFFF0u, 0x20).Str(), false,
         "Error: Reading package. File 0 lies outside the package.", "its entry 0 lies past its end"},
    };
    // Each case gets a fresh folder and log capture, so no file or message carries over. Where no
    // log line is expected, no error may be logged at all.
    for (const auto& c : cases) {
        TempDir dir;
        WriteText(dir.Path() / "Data.pak", c.bytes);
        CScopedLogCapture log;
        FOP::CFileOpener opener((dir.Path() / "Data.pak").string());
        EXPECT_EQ(opener.IsPackageUsable(), c.usable) << c.what;
        EXPECT_EQ(opener.PackageError(), c.error) << c.what;
        if (!c.logged.empty())
            EXPECT_TRUE(log.Contains(c.logged)) << c.what;
        else
            EXPECT_EQ(log.CountAt(LOG_ERROR), 0u) << c.what;
    }
}

// A package the player may not read (root reads any file, so the opener
// runs as a player) is there all the same: not used, and not silently so.
TEST(PackageFile, APackageThePlayerMayNotReadIsToldAsSuch)
{
    TempDir dir;
    const fs::path package = dir.Path() / "Data.pak";
    WritePackage(package, {{"A.xml", BytesOf("packed")}});
    // Only write permission remains, so opening the file for reading fails for anyone but root.
    fs::permissions(package, fs::perms::owner_write);

    // The lambda's result is the status: 0 only when the package is unusable, PackageError gives
    // the system's reason and the log holds the full message. The stderr line shows what was seen
    // when it fails.
    const int status = test_support::RunUnprivileged([&] {
        CScopedLogCapture log;
        FOP::CFileOpener opener(package.string());
        const std::string said = "Error: package " + package.string() + " cannot be opened: Permission denied";
        std::fprintf(stderr, "[%s] [logged: %d]\n", opener.PackageError().c_str(), int(log.Contains(said)));
        return !opener.IsPackageUsable() && opener.PackageError() == "opening it failed (Permission denied)" &&
                       log.Contains(said)
                   ? 0
                   : 1;
    });
    EXPECT_EQ(status, 0);
}

TEST(PackageFile, RefusedPackageLeavesReadsToTheDisk)
{
    TempDir dir;
    std::vector<uint8_t> bytes;
    std::string error;
    ASSERT_TRUE(FOP::BuildPackage({{"A.xml", BytesOf("packed")}}, bytes, error));
    // The first byte is the low byte of the version, so the package now claims version 2 and is
    // refused.
    bytes[0] = 2;
    WriteText(dir.Path() / "Data.pak", Text(bytes));
    WriteText(dir.Path() / "A.xml", "loose");
    ScopedWorkingDir cwd(dir.Path());
    FOP::CFileOpener opener("Data.pak");

    std::vector<uint8_t> read;
    // The refused package hides nothing: the read finds the loose file.
    EXPECT_TRUE(opener.ReadFile("A.xml", read));
    EXPECT_EQ(Text(read), "loose");
}

// Whether a content file is there is asked as ReadFile would answer it.
TEST(PackageFile, HasFileAnswersAsReadFileReads)
{
    TempDir dir;
    std::vector<uint8_t> bytes;
    std::string error;
    ASSERT_TRUE(FOP::BuildPackage({{"Settings/Packed.xml", BytesOf("packed")}, {"Settings/Empty.xml", {}}}, bytes, error));
    WriteText(dir.Path() / "Data.pak", Text(bytes));
    WriteText(dir.Path() / "Settings/Loose.xml", "loose");
    WriteText(dir.Path() / "Settings/Blank.xml", "");
    ScopedWorkingDir cwd(dir.Path());
    FOP::CFileOpener opener("Data.pak");
    const struct {
        const char* path;
        bool there;
        bool on_disk; // FileExists, which asks the disk alone and takes any file
    } cases[] = {
        {"Settings\\Packed.xml", true, false},
        {"settings/packed.XML", true, false},
        {"Settings/./Packed.xml", true, false},
        {"Settings/Loose.xml", true, true},
        {"./Settings/Loose.xml", true, true},
        {"Settings/Empty.xml", false, false}, // an empty entry falls back to the disk, which lacks it
        {"Settings/Blank.xml", false, true},  // an empty file is a failed read
        {"Settings/../Settings/Loose.xml", false, true}, // the package could never hold it
        {"Settings", false, false},
        {"Settings/Missing.xml", false, false},
        {"", false, false},
    };
    // HasFile and ReadFile must agree on every path, while FileExists may differ from them, as the
    // on_disk column shows.
    for (const auto& c : cases) {
        std::vector<uint8_t> read;
        EXPECT_EQ(opener.HasFile(c.path), c.there) << c.path;
        EXPECT_EQ(opener.ReadFile(c.path, read), c.there) << c.path;
        EXPECT_EQ(FileExists(c.path), c.on_disk) << "the disk alone: " << c.path;
    }
}

// The rule every name a description file gives for a content file passes.
TEST(ContentNames, StayInsideTheContentFolderOrAreRefused)
{
    // Accepted names come back with forward slashes, with "." steps and doubled separators
    // removed; refused names are left as given. Any ".." step is refused, and so are an absolute
    // path, a leading backslash, a drive letter and an empty name. A ".." inside a file name such
    // as "tunes..mod" is no step and stays.
    const struct {
        const char* name;
        bool inside;
        const char* normalized; // when inside
    } cases[] = {
        {"Textures\\Enemies\\dart.xml", true, "Textures/Enemies/dart.xml"},
        {"Textures\\Enemies\\.\\dart.xml", true, "Textures/Enemies/dart.xml"},
        {"./Curves//cv_a.xml", true, "Curves/cv_a.xml"},
        {"Music\\tunes..mod", true, "Music/tunes..mod"},
        {"..\\outside\\dart.xml", false, ""},
        {"Textures\\..\\Settings\\Enemies.xml", false, ""},
        {"..", false, ""},
        {"/etc/passwd", false, ""},
        {"\\Textures\\dart.xml", false, ""},
        {"C:\\Textures\\dart.xml", false, ""},
        {"", false, ""},
    };
    for (const auto& c : cases) {
        std::string name = c.name;
        CScopedLogCapture log;
        EXPECT_EQ(NormalizeContentPath(name), c.inside) << c.name;
        EXPECT_EQ(name, c.inside ? c.normalized : c.name) << c.name;
        EXPECT_TRUE(log.Entries().empty()) << "the reader of the name says where it was given";
    }
}

// A missing package is no error: PackageError stays empty, nothing is logged and reads go to the
// disk.
TEST(PackageFile, NoPackageMeansDiskOnlyWithoutComplaint)
{
    TempDir dir;
    WriteText(dir.Path() / "A.xml", "loose");
    CScopedLogCapture log;
    FOP::CFileOpener opener((dir.Path() / "Data.pak").string());
    std::vector<uint8_t> read;
    EXPECT_FALSE(opener.IsPackageUsable());
    EXPECT_EQ(opener.PackageError(), "");
    EXPECT_TRUE(opener.ReadFile((dir.Path() / "A.xml").string(), read));
    EXPECT_EQ(Text(read), "loose");
    EXPECT_TRUE(log.Entries().empty());
}

// Disk reads of content paths map backslashes to '/', and when the exact spelling is absent they
// match the name in any case.
TEST(DiskFiles, ContentPathsFindFilesWrittenInAnotherCase)
{
    TempDir dir;
    WriteText(dir.Path() / "Textures/Common/Square.TGA", "square");
    WriteText(dir.Path() / "Settings/a.xml", "lower");
    WriteText(dir.Path() / "Settings/A.xml", "upper");
    ScopedWorkingDir cwd(dir.Path());
    // No Data.pak exists here, so every read goes to the disk.
    FOP::CFileOpener opener("Data.pak");

    const struct {
        std::string path;
        std::string contents;
    } cases[] = {
        {"Textures\\Common\\Square.TGA", "square"},
        {"textures\\common\\square.tga", "square"},
        {"TEXTURES/COMMON/SQUARE.TGA", "square"},
        {"Settings\\a.xml", "lower"},  // an exact name wins over other spellings
        {"Settings\\A.xml", "upper"},
        {"SETTINGS\\A.XML", "upper"},  // several spellings: the first in name order
    };
    // "SETTINGS\\A.XML" has no exact match, so of a.xml and A.xml the first in name order wins.
    // 'A' (0x41) sorts before 'a' (0x61), giving "upper".
    for (const auto& c : cases) {
        std::vector<uint8_t> read;
        EXPECT_TRUE(opener.ReadFile(c.path, read)) << c.path;
        EXPECT_EQ(Text(read), c.contents) << c.path;
    }
}

TEST(DiskFiles, EmptyFileIsAFailedRead)
{
    TempDir dir;
    WriteText(dir.Path() / "Empty.xml", "");
    const std::string path = (dir.Path() / "Empty.xml").string();
    CScopedLogCapture log;
    FOP::CFileOpener opener((dir.Path() / "Data.pak").string());
    // read starts non-empty to show that a failed read clears it.
    std::vector<uint8_t> read{1, 2, 3};
    EXPECT_FALSE(opener.ReadFile(path, read));
    EXPECT_TRUE(read.empty());
    EXPECT_TRUE(log.Contains("Error: failed to read file " + path + "!"));

    log.Clear();
    // A folder or a missing file fails without any log entry.
    EXPECT_FALSE(opener.ReadFile(dir.Path().string(), read)) << "a folder is no file";
    EXPECT_FALSE(opener.ReadFile((dir.Path() / "Missing.xml").string(), read));
    EXPECT_TRUE(log.Entries().empty()) << "a missing file is the caller's to report";
}

TEST(PackageTool, PacksAFolderThatTheOpenerReads)
{
    TempDir dir;
    const fs::path content = dir.Path() / "content";
    WriteText(content / "Settings/Mouse.xml", "<Mouse/>");
    // The length 3 is given because the bytes begin with a NUL, which would end a plain C string.
    WriteText(content / "Textures/Common/square.tga", std::string("\0\x01\x02", 3));
    WriteText(content / "Curves/cv_a.xml", "<Curve/>");
    // The tool is the built make_package binary. Paths are single-quoted for the shell, its output
    // is discarded, and status 0 means it succeeded.
    const fs::path tool = fs::path(VANTREL_BINARY_DIR) / "tools/make_package";
    const fs::path package = dir.Path() / "Data.pak";
    const std::string command = "'" + tool.string() + "' '" + content.string() + "' '" + package.string() + "' >/dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;

    FOP::CFileOpener opener(package.string());
    ASSERT_TRUE(opener.IsPackageUsable());
    std::vector<uint8_t> read;
    EXPECT_TRUE(opener.ReadFile("Settings\\Mouse.xml", read));
    EXPECT_EQ(Text(read), "<Mouse/>");
    // A stored name is found by any spelling with the same key.
    EXPECT_TRUE(opener.ReadFile("TEXTURES\\COMMON\\SQUARE.TGA", read));
    EXPECT_EQ(Text(read), std::string("\0\x01\x02", 3));
    EXPECT_TRUE(opener.ReadFile("Curves\\cv_a.xml", read));
    EXPECT_EQ(Text(read), "<Curve/>");
}

// The builder stores names in key form: one whose key would be empty or
// too long could never be found, and the package is refused.
TEST(PackageTool, RefusesNamesNoReadCouldFind)
{
    // Names are checked by their key: "./Settings/Mouse.xml" is accepted, while ".." and "." leave
    // no key and a 260-byte name passes the 259-byte limit. The error for ".." quotes the name
    // with each backslash doubled.
    const struct {
        std::string name;
        std::string error; // "" when the package is built
    } cases[] = {
        {"./Settings/Mouse.xml", ""},
        {"..\\Settings\\Mouse.xml", "name of no file inside the content: '..\\\\Settings\\\\Mouse.xml'"},
        {".", "name of no file inside the content: '.'"},
        {std::string(260, 'N'), "name longer than 259 bytes"},
    };
    for (const auto& c : cases) {
        std::vector<uint8_t> bytes;
        std::string error;
        EXPECT_EQ(FOP::BuildPackage({{c.name, BytesOf("<Mouse/>")}}, bytes, error), c.error.empty()) << c.name;
        // Only the start of the error is compared, so more text may follow the expected message.
        EXPECT_EQ(error.substr(0, c.error.size()), c.error) << c.name;
    }
}
