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
