// Atomic replacement of a file: the new content reaches the disk before the
// rename, and the folder holding the rename after it, so a power cut leaves
// either the old file or the new one; no temporary file stays behind, even
// when the folder's path changes in the middle of a write. The system's fsync
// is watched by a stand-in defined here, which the program's own calls reach;
// it can also act (or fail) at the moment the bytes are written.
#include "platform/file_system.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <functional>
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
// Run by the stand-in before the system's fsync; a non-zero result is the
// error the stand-in fails with instead.
std::function<int()>* g_at_sync = nullptr;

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
    if (g_at_sync) {
        if (const int error = (*g_at_sync)(); error != 0) {
            errno = error;
            return -1;
        }
    }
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

// The save folder reached through a link that is swapped while a file is
// being written into it (a disk unmounted, the link pointed elsewhere): the
// write and the folder's probe end in the folder where they began, and
// leave no temporary file there, whether the bytes reach the disk or not.
TEST(AtomicWrite, ALinkSwappedMidWriteLeavesNoTemporaryFileInTheFolder)
{
    namespace fs = std::filesystem;
    enum class Swap { ToNothing, ToALongChain };
    struct Case {
        const char* what;
        Swap swap;
        int error; // the failure of the bytes' flush, 0 for none
    };
    const Case cases[] = {
        {"to nothing, written", Swap::ToNothing, 0},
        {"to nothing, the disk full", Swap::ToNothing, ENOSPC},
        {"to 41 links, written", Swap::ToALongChain, 0},
        {"to 41 links, an error of the disk", Swap::ToALongChain, EIO},
    };
    for (const Case& c : cases) {
        for (const bool probe : {false, true}) {
            SCOPED_TRACE(std::string(c.what) + (probe ? ", the probe" : ", the settings"));
            test_support::TempDir dir;
            const fs::path real = dir.Path() / "real";
            const fs::path link = dir.Path() / "Kestrune";
            fs::create_directories(real);
            fs::create_directories(dir.Path() / "chain");
            for (int n = 1; n <= 41; ++n)
                fs::create_symlink(n < 41 ? std::to_string(n + 1) : "../real", dir.Path() / "chain" / std::to_string(n));
            std::ofstream(real / "Config.xml") << "<Old/>";
            fs::create_symlink(real, link);

            std::function<int()> swap = [&] {
                fs::remove(link);
                fs::create_symlink(c.swap == Swap::ToNothing ? dir.Path() / "disk" : dir.Path() / "chain" / "1", link);
                return c.error;
            };
            g_at_sync = &swap;
            const bool written = probe ? platform::ProbeFolderWrite(link.string()) == 0
                                       : platform::WriteFileAtomically((link / "Config.xml").string(), "<New/>", 6);
            g_at_sync = nullptr;

            EXPECT_EQ(written, c.error == 0);
            std::vector<std::string> names;
            for (const auto& entry : fs::directory_iterator(real))
                names.push_back(entry.path().filename().string());
            EXPECT_EQ(names, std::vector<std::string>{"Config.xml"});
            EXPECT_EQ(test_support::ReadFile(real / "Config.xml"), !probe && written ? "<New/>" : "<Old/>");
        }
    }
}
