// Writes that fail as on a read-only file system or a full disk: every
// writer of the platform meets the fault injected for a folder and says
// why through errno, leaves what was there as it was, and works again once
// the fault is lifted. The probe of a folder finds a fault without leaving
// anything behind, and a file moved to a new name never replaces another.
#include "platform/file_system.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <string>

#include "support/test_support.h"
#include "support/unprivileged.h"
#include "support/write_fault.h"

namespace fs = std::filesystem;
using platform::NewFileResult;
using test_support::ReadFile;

namespace {

void PutWriteFault(const fs::path& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary) << text;
}

// The folder's entries, one name a line, in name order.
std::string WriteFaultEntries(const fs::path& folder)
{
    std::set<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    std::string text;
    for (const std::string& name : names)
        text += name + "\n";
    return text;
}

} // namespace

TEST(WriteFault, EveryWriterInTheFolderFailsWithTheErrorAndLeavesItsFilesAlone)
{
    struct Writer {
        const char* what;
        std::function<bool(const fs::path& folder)> write; // true when it wrote
    };
    const Writer writers[] = {
        {"atomic write over a file",
         [](const fs::path& folder) { return platform::WriteFileAtomically((folder / "old.xml").string(), "new", 3); }},
        {"new file",
         [](const fs::path& folder) {
             return platform::WriteNewFile((folder / "fresh.tga").string(), "new", 3) == NewFileResult::Written;
         }},
        {"emptied file",
         [](const fs::path& folder) { return platform::CreateEmptyOwnerFile((folder / "old.xml").string()); }},
        {"move to a new name",
         [](const fs::path& folder) {
             return platform::MoveToNewName((folder / "old.xml").string(), (folder / "moved.xml").string()) ==
                    NewFileResult::Written;
         }},
    };
    for (const int error : {EROFS, ENOSPC}) {
        for (const Writer& writer : writers) {
            SCOPED_TRACE(testing::Message() << writer.what << ", errno " << error);
            test_support::TempDir dir;
            const fs::path inside = dir.Path() / "saves";
            const fs::path outside = dir.Path() / "saves2";
            for (const fs::path& folder : {inside, outside}) {
                fs::create_directories(folder);
                PutWriteFault(folder / "old.xml", "old");
            }
            {
                test_support::ScopedWriteFault fault(inside.string() + "/", error);
                const std::string before = WriteFaultEntries(inside);
                errno = 0;
                EXPECT_FALSE(writer.write(inside));
                EXPECT_EQ(errno, error);
                EXPECT_EQ(WriteFaultEntries(inside), before);
                EXPECT_EQ(ReadFile(inside / "old.xml"), "old");
                EXPECT_TRUE(writer.write(outside)) << "a folder whose name only begins alike";
            }
            EXPECT_TRUE(writer.write(inside)) << "the fault lifted";
        }
    }
}

TEST(WriteFault, TheProbeFindsWhatStopsAWriteAndLeavesNothingBehind)
{
    test_support::TempDir dir;
    EXPECT_EQ(platform::ProbeFolderWrite(dir.Path().string()), 0);
    EXPECT_EQ(platform::ProbeFolderWrite((dir.Path() / "missing").string()), ENOENT);
    for (const int error : {EROFS, ENOSPC}) {
        test_support::ScopedWriteFault fault(dir.Path().string(), error);
        EXPECT_EQ(platform::ProbeFolderWrite(dir.Path().string()), error);
    }

    // The probe writes bytes, not only a name: a disk that takes no more
    // bytes (here a file-size limit) refuses it.
    {
        test_support::ScopedFileSizeLimit limit(1024);
        ASSERT_TRUE(limit.IsSet());
        EXPECT_EQ(platform::ProbeFolderWrite(dir.Path().string()), EFBIG);
    }

    EXPECT_EQ(WriteFaultEntries(dir.Path()), "");
}

TEST(MoveToNewName, NeverReplacesAnEarlierFileAndLeavesTheMovedOneToItsOwner)
{
    test_support::TempDir dir;
    const fs::path from = dir.Path() / "Config.xml";
    const fs::path earlier = dir.Path() / "Config.damaged.xml";
    PutWriteFault(from, "<broken");
    PutWriteFault(earlier, "<kept before");
    fs::permissions(from, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                              fs::perms::others_read);

    EXPECT_EQ(platform::MoveToNewName(from.string(), earlier.string()), NewFileResult::Exists);
    EXPECT_EQ(ReadFile(earlier), "<kept before");
    EXPECT_EQ(ReadFile(from), "<broken");

    const fs::path free = dir.Path() / "Config.damaged-2.xml";
    EXPECT_EQ(platform::MoveToNewName(from.string(), free.string()), NewFileResult::Written);
    EXPECT_FALSE(fs::exists(from));
    EXPECT_EQ(ReadFile(free), "<broken");
    EXPECT_EQ(fs::status(free).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
}

// A Config.xml that is a symbolic link is moved as the link: the file it
// points to, wherever it lies, keeps its mode and its bytes.
TEST(MoveToNewName, MovesALinkAsItIsAndLeavesItsTargetsModeAlone)
{
    test_support::TempDir dir;
    const fs::path target = dir.Path() / "elsewhere.xml";
    PutWriteFault(target, "<broken");
    const fs::perms shared = fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                             fs::perms::others_read;
    fs::permissions(target, shared);
    const fs::path from = dir.Path() / "Config.xml";
    fs::create_symlink(target, from);

    const fs::path aside = dir.Path() / "Config.damaged.xml";
    EXPECT_EQ(platform::MoveToNewName(from.string(), aside.string()), NewFileResult::Written);
    EXPECT_FALSE(fs::exists(fs::symlink_status(from)));
    ASSERT_TRUE(fs::is_symlink(aside));
    EXPECT_EQ(fs::read_symlink(aside), target);
    EXPECT_EQ(fs::status(target).permissions() & fs::perms::all, shared);
    EXPECT_EQ(ReadFile(target), "<broken");
}

// A player (not root, whom no mode stops) moves aside a file whose mode
// denies even its owner the reading: it still ends up readable and writable
// by its owner alone; a link is still moved as it is, its target untouched.
TEST(MoveToNewName, LeavesTheMovedFileToItsOwnerWhateverItsModeForAPlayer)
{
    const struct {
        const char* what;
        fs::perms mode;  // of the file, or of the link's target
        bool link;
        fs::perms moved; // the moved file's mode, or the target's
    } cases[] = {
        {"writable by its owner, readable by others", fs::perms(0244), false, fs::perms(0600)},
        {"no right for anyone", fs::perms(0000), false, fs::perms(0600)},
        {"readable by anyone", fs::perms(0644), false, fs::perms(0600)},
        {"a link to such a file", fs::perms(0244), true, fs::perms(0244)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        test_support::TempDir dir;
        const fs::path saves = dir.Path() / "saves";
        fs::create_directories(saves);
        test_support::HandToUnprivileged(saves);
        const fs::path from = saves / "Config.xml";
        const fs::path target = c.link ? saves / "elsewhere.xml" : from;
        const fs::path aside = saves / "Config.damaged.xml";

        const int status = test_support::RunUnprivileged([&] {
            PutWriteFault(target, "<broken");
            if (c.link)
                fs::create_symlink(target, from);
            fs::permissions(target, c.mode);
            return platform::MoveToNewName(from.string(), aside.string()) == NewFileResult::Written ? 0 : 1;
        });
        EXPECT_EQ(status, 0);
        EXPECT_FALSE(fs::exists(fs::symlink_status(from)));
        EXPECT_EQ(fs::is_symlink(aside), c.link);
        EXPECT_EQ(fs::status(c.link ? target : aside).permissions() & fs::perms::all, c.moved);
        EXPECT_EQ(ReadFile(aside), "<broken");
    }
}
