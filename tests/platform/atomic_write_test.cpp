// Atomic replacement of a file: the new content reaches the disk before the
// rename, and the folder holding the rename after it, so a power cut leaves
// either the old file or the new one. The system's fsync is watched by a
// stand-in defined here, which the program's own calls reach.
#include "platform/file_system.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include "support/test_support.h"

namespace {

struct Synced {
    dev_t device;
    ino_t inode;
    bool folder;
};
std::vector<Synced>* g_synced = nullptr;

struct stat StatOf(const std::string& path)
{
    struct stat info {};
    stat(path.c_str(), &info);
    return info;
}

} // namespace

extern "C" int fsync(int fd)
{
    struct stat info {};
    if (g_synced && fstat(fd, &info) == 0)
        g_synced->push_back({info.st_dev, info.st_ino, S_ISDIR(info.st_mode)});
    return static_cast<int>(syscall(SYS_fsync, fd));
}

TEST(AtomicWrite, SyncsTheNewFileThenTheFolderOfItsRename)
{
    test_support::TempDir dir;
    const std::string path = (dir.Path() / "Config.xml").string();
    std::vector<Synced> synced;
    g_synced = &synced;
    const bool written = platform::WriteFileAtomically(path, "<Config/>", 9);
    g_synced = nullptr;
    ASSERT_TRUE(written);
    EXPECT_EQ(test_support::ReadFile(path), "<Config/>");

    const struct stat file = StatOf(path);
    const struct stat folder = StatOf(dir.Path().string());
    ASSERT_EQ(synced.size(), 2u);
    EXPECT_EQ(synced[0].inode, file.st_ino);
    EXPECT_FALSE(synced[0].folder);
    EXPECT_EQ(synced[1].inode, folder.st_ino);
    EXPECT_EQ(synced[1].device, folder.st_dev);
    EXPECT_TRUE(synced[1].folder);
}

// A settings file that the player made a symbolic link (to keep it in a
// synchronised folder, say) is saved into the file the link names: the link
// stays a link, the file keeps its rights, and no temporary file is left in
// either folder. A chain of links that never ends writes nothing.
TEST(AtomicWrite, SymbolicLinkIsFollowedAndStaysALink)
{
    namespace fs = std::filesystem;
    struct Case {
        const char* name;
        std::vector<std::pair<const char*, const char*>> links; // link path -> what it names
        const char* written;                                   // the path handed to the write
        const char* target;                                    // the file that must hold the text
        bool existing;                                         // the target exists before
    };
    const std::vector<Case> cases = {
        {"absolute link to another folder", {{"save/Config.xml", "@/kept/Config.xml"}}, "save/Config.xml",
         "kept/Config.xml", true},
        {"relative link", {{"save/Registry.xml", "../kept/Registry.xml"}}, "save/Registry.xml", "kept/Registry.xml",
         true},
        {"chain of two links",
         {{"save/Config.xml", "../kept/middle.xml"}, {"kept/middle.xml", "deep/Config.xml"}},
         "save/Config.xml", "kept/deep/Config.xml", true},
        {"link to a file not made yet", {{"save/Config.xml", "../kept/Config.xml"}}, "save/Config.xml",
         "kept/Config.xml", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test_support::TempDir dir;
        const fs::path root = dir.Path();
        fs::create_directories(root / "save");
        fs::create_directories(root / "kept" / "deep");
        const fs::path target = root / c.target;
        if (c.existing) {
            std::ofstream(target) << "<Old/>";
            fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
        }
        for (const auto& [link, names] : c.links) {
            const std::string named = names[0] == '@' ? (root / (names + 2)).string() : names;
            fs::create_symlink(named, root / link);
        }

        ASSERT_TRUE(platform::WriteFileAtomically((root / c.written).string(), "<Config/>", 9));
        for (const auto& [link, names] : c.links)
            EXPECT_TRUE(fs::is_symlink(fs::symlink_status(root / link))) << link;
        EXPECT_EQ(test_support::ReadFile(root / c.written), "<Config/>");
        EXPECT_EQ(test_support::ReadFile(target), "<Config/>");
        if (c.existing) {
            EXPECT_EQ(fs::status(target).permissions() & fs::perms::all,
                      fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
        }
        for (const char* folder : {"save", "kept", "kept/deep"})
            for (const auto& entry : fs::directory_iterator(root / folder)) {
                EXPECT_NE(entry.path().filename().string()[0], '.') << "left behind: " << entry.path();
            }
    }

    test_support::TempDir dir;
    const fs::path a = dir.Path() / "a.xml";
    const fs::path b = dir.Path() / "b.xml";
    fs::create_symlink(b, a);
    fs::create_symlink(a, b);
    EXPECT_FALSE(platform::WriteFileAtomically(a.string(), "<Config/>", 9));
    EXPECT_TRUE(fs::is_symlink(fs::symlink_status(a)));
    EXPECT_TRUE(fs::is_symlink(fs::symlink_status(b)));
}
