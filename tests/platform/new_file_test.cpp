// Exclusive creation of new files: an existing name, a planted link above all,
// is never written through, and a write that fails leaves nothing behind.
#include "platform/file_system.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "support/test_support.h"
#include "support/write_fault.h"

namespace fs = std::filesystem;
using platform::NewFileResult;
using platform::WriteNewFile;
using test_support::ReadFile;

namespace {

// Plants a file for a case; binary mode keeps the bytes exactly as given.
void Put(const fs::path& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary) << text;
}

} // namespace

TEST(NewFile, IsCreatedOnlyWhereNothingOfThatNameExists)
{
    test_support::TempDir dir;
    const fs::path outside = dir.Path() / "outside.txt";
    Put(outside, "keep");
    Put(dir.Path() / "plain.tga", "old");
    fs::create_symlink(outside, dir.Path() / "link.tga");
    fs::create_symlink(dir.Path() / "missing.txt", dir.Path() / "dangling.tga");

    struct Case {
        const char* name;
        NewFileResult expected;
    };
    const Case cases[] = {
        {"fresh.tga", NewFileResult::Written},
        {"plain.tga", NewFileResult::Exists},
        {"link.tga", NewFileResult::Exists},
        {"dangling.tga", NewFileResult::Exists},
        {"no_folder/x.tga", NewFileResult::Failed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each name is tried once, so fresh.tga is created on its first and only write.
        EXPECT_EQ(WriteNewFile((dir.Path() / c.name).string(), "new", 3), c.expected);
    }

    EXPECT_EQ(ReadFile(dir.Path() / "fresh.tga"), "new");
    // Only the owner may read and write the new file; masking with perms::all leaves just the
    // permission bits to compare.
    EXPECT_EQ(fs::status(dir.Path() / "fresh.tga").permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(ReadFile(dir.Path() / "plain.tga"), "old");
    EXPECT_EQ(ReadFile(outside), "keep");
    EXPECT_TRUE(fs::is_symlink(dir.Path() / "link.tga"));
    EXPECT_FALSE(fs::exists(dir.Path() / "missing.txt"));
}

TEST(NewFile, WriteThatFailsRemovesThePartialFile)
{
    test_support::TempDir dir;
    const fs::path path = dir.Path() / "big.tga";

    // A file-size limit makes the write stop part way, as a full disk would.
    NewFileResult result = NewFileResult::Written;
    {
        // The limit lives only inside this block, so the checks below run without it.
        test_support::ScopedFileSizeLimit limit(4096);
        ASSERT_TRUE(limit.IsSet());
        // 10000 bytes is well past the 4096-byte limit, so the write stops part way.
        const std::string bytes(10000, 'x');
        result = WriteNewFile(path.string(), bytes.data(), bytes.size());
    }

    EXPECT_EQ(result, NewFileResult::Failed);
    EXPECT_FALSE(fs::exists(path));
}
