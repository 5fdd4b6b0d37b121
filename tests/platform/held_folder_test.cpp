// A folder held open: files in it reached by a short name whatever the
// folder's own path, the name told apart from others and led back to the
// path, and nothing held once it is let go.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/held_folder.h"
#include "support/test_support.h"

namespace {

namespace fs = std::filesystem;

// Drives CHeldFolder through one cycle of Hold, use through ShortName, IsLink and Release, then
// checks the static IsShortName and LongName helpers on strings alone, then checks failed holds.
// ShortName and IsLink answer only while a folder is held; after Release or a failed Hold they
// give an empty name and false.
TEST(HeldFolder, ReachesFilesByAShortNameUntilLetGo)
{
    test_support::TempDir dir;
    const fs::path folder = test_support::MakeLongFolder(dir.Path(), 3000, "\xd0\xb6", "/save.txt");
    std::ofstream(folder / "save.txt") << "kept";
    fs::create_symlink(folder / "save.txt", folder / "link.txt");

    platform::CHeldFolder held;
    ASSERT_TRUE(held.Hold(folder.string()));
    const std::string name = held.ShortName() + "/save.txt";
    // The short name stays under 40 bytes however long the folder's own path is.
    EXPECT_LT(name.size(), 40u);
    EXPECT_EQ(test_support::ReadFile(name), "kept");
    // Writing through the short name must create the file in the real folder, as the read by the
    // long path then checks.
    std::ofstream(held.ShortName() + "/new.txt") << "made";
    EXPECT_EQ(test_support::ReadFile(folder / "new.txt"), "made") << "made in the folder itself";

    EXPECT_TRUE(platform::CHeldFolder::IsShortName(name.c_str()));
    EXPECT_EQ(platform::CHeldFolder::LongName(name.c_str()), (folder / "save.txt").string());
    // Names are relative to the held folder; a missing file reads as no link rather than an error.
    EXPECT_FALSE(held.IsLink("save.txt"));
    EXPECT_TRUE(held.IsLink("link.txt"));
    EXPECT_FALSE(held.IsLink("missing.txt"));

    held.Release();
    EXPECT_FALSE(held.IsHeld());
    EXPECT_EQ(held.ShortName(), "");
    EXPECT_FALSE(held.IsLink("link.txt"));
}

TEST(HeldFolder, OnlyItsOwnFormIsAShortName)
{
    // Near misses: the bare prefix, no file after the descriptor, a non-numeric descriptor, a
    // nested path. LongName returns each unchanged.
    for (const char* other : {"/proc/self/fd/", "/proc/self/fd/7", "/proc/self/fd/7/", "/proc/self/fd/x/a.db",
                              "/proc/self/fd/7/sub/a.db", "/tmp/a.db", "a.db", ":memory:", ""}) {
        EXPECT_FALSE(platform::CHeldFolder::IsShortName(other)) << other;
        EXPECT_EQ(platform::CHeldFolder::LongName(other), other);
    }
    // Exactly one file name after a numeric descriptor is accepted, whatever its suffix.
    EXPECT_TRUE(platform::CHeldFolder::IsShortName("/proc/self/fd/12/a.db-journal"));
}

TEST(HeldFolder, AFolderThatCannotBeOpenedIsNotHeld)
{
    test_support::TempDir dir;
    std::ofstream(dir.Path() / "file") << "x";
    const struct {
        fs::path folder;
        int error;
    } cases[] = {{dir.Path() / "missing", ENOENT}, {dir.Path() / "file", ENOTDIR}};
    for (const auto& c : cases) {
        platform::CHeldFolder held;
        // Cleared so the check shows that Hold itself set this error.
        errno = 0;
        EXPECT_FALSE(held.Hold(c.folder.string())) << c.folder;
        EXPECT_EQ(errno, c.error);
        EXPECT_FALSE(held.IsHeld());
        EXPECT_EQ(held.ShortName(), "");
    }
}

} // namespace
