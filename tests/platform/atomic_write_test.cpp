// Atomic replacement of a file: the new content reaches the disk before the
// rename, and the folder holding the rename after it, so a power cut leaves
// either the old file or the new one. The system's fsync is watched by a
// stand-in defined here, which the program's own calls reach.
#include "platform/file_system.h"

#include <gtest/gtest.h>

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
