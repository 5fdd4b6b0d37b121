// The look at a save file before it is read: missing, readable, or there but
// unreadable with the system's reason, as a player (no root) meets it.
#include "platform/file_system.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include <sys/stat.h>

#include "support/test_support.h"
#include "support/unprivileged.h"

namespace fs = std::filesystem;
using platform::FileReadState;

TEST(FileReadCheck, TellsMissingReadableAndThereButUnreadableApart)
{
    test_support::TempDir dir;
    const fs::path saves = dir.Path() / "saves";
    fs::create_directories(saves);
    std::ofstream(saves / "readable.xml") << "<Config/>";
    std::ofstream(saves / "empty.xml");
    std::ofstream(saves / "locked.xml") << "<Config/>";
    fs::permissions(saves / "locked.xml", fs::perms::none);
    fs::create_directory(saves / "folder.xml");
    ASSERT_EQ(mkfifo((saves / "pipe.xml").c_str(), 0644), 0);
    fs::create_symlink(saves / "nowhere.xml", saves / "dangling.xml");
    fs::create_symlink(saves / "loop.xml", saves / "loop.xml");
    fs::create_symlink(saves / "readable.xml", saves / "link.xml");
    test_support::HandToUnprivileged(saves);

    struct Case {
        const char* name;
        FileReadState state;
        int error;
    };
    const Case cases[] = {
        {"missing.xml", FileReadState::Missing, 0},
        {"readable.xml/below.xml", FileReadState::Missing, 0}, // a file where a folder must be
        {"dangling.xml", FileReadState::Missing, 0},           // a new file goes where it leads
        {"readable.xml", FileReadState::Readable, 0},
        {"empty.xml", FileReadState::Readable, 0},
        {"link.xml", FileReadState::Readable, 0},
        {"locked.xml", FileReadState::Unreadable, EACCES},
        {"folder.xml", FileReadState::Unreadable, EISDIR},
        {"pipe.xml", FileReadState::Unreadable, EINVAL}, // and no wait for a writer
        {"loop.xml", FileReadState::Unreadable, ELOOP},
    };
    const int status = test_support::RunUnprivileged([&] {
        int wrong = 0;
        for (const Case& c : cases) {
            const platform::FileReadCheck check = platform::CheckFileRead((saves / c.name).string());
            if (check.state != c.state || check.error != c.error) {
                std::fprintf(stderr, "%s: state %d, error %d\n", c.name, int(check.state), check.error);
                wrong = 1;
            }
        }
        return wrong;
    });
    EXPECT_EQ(status, 0) << "see the cases named above";
}
