// The look at a save file before it is read: missing, readable, or there but
// unreadable with the system's reason, as a player (no root) meets it.
#include "platform/file_system.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include "support/special_files.h"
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
    ASSERT_EQ(test_support::MakeSpecialFile(saves / "socket.xml", test_support::SpecialFile::Socket), "");
    const std::string no_device = test_support::MakeSpecialFile(saves / "device.xml", test_support::SpecialFile::Device);
    if (!no_device.empty())
        std::printf("no device node made (%s): that case is left out\n", no_device.c_str());
    fs::create_symlink(saves / "nowhere.xml", saves / "dangling.xml");
    fs::create_symlink(saves / "loop.xml", saves / "loop.xml");
    fs::create_symlink(saves / "readable.xml", saves / "link.xml");
    test_support::HandToUnprivileged(saves);

    struct Case {
        const char* name;
        FileReadState state;
        int error;
    };
    std::vector<Case> cases = {
        {"missing.xml", FileReadState::Missing, 0},
        {"readable.xml/below.xml", FileReadState::Missing, 0}, // a file where a folder must be
        {"dangling.xml", FileReadState::Missing, 0},           // a new file goes where it leads
        {"readable.xml", FileReadState::Readable, 0},
        {"empty.xml", FileReadState::Readable, 0},
        {"link.xml", FileReadState::Readable, 0},
        {"locked.xml", FileReadState::Unreadable, EACCES},
        {"folder.xml", FileReadState::Unreadable, EISDIR},
        {"pipe.xml", FileReadState::Unreadable, platform::kNotAFileError}, // and no wait for a writer
        {"socket.xml", FileReadState::Unreadable, platform::kNotAFileError},
        {"loop.xml", FileReadState::Unreadable, platform::kLinkLeadsNowhereError},
    };
    if (no_device.empty())
        cases.push_back({"device.xml", FileReadState::Unreadable, platform::kNotAFileError});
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

// A pipe, a socket or a device at a file's name is known by what it is,
// never opened: a pipe's open wakes a writer waiting on it (or waits for
// one), a device's is its driver's to act on. Opened is what the folder's
// watch sees; a check that waited on the pipe with no writer would end the
// child by its alarm instead of holding the tests.
TEST(FileReadCheck, APipeASocketOrADeviceIsToldAsNotAFileWithoutBeingOpened)
{
    using test_support::SpecialFile;
    test_support::TempDir dir;
    const std::pair<SpecialFile, std::string> kinds[] = {
        {SpecialFile::Pipe, "pipe.xml"}, {SpecialFile::Socket, "socket.xml"}, {SpecialFile::Device, "device.xml"}};
    std::vector<std::string> names;
    for (const auto& [kind, name] : kinds) {
        if (const std::string refused = test_support::MakeSpecialFile(dir.Path() / name, kind); !refused.empty())
            std::printf("%s left out: %s\n", name.c_str(), refused.c_str());
        else
            names.push_back(name);
    }
    std::ofstream(dir.Path() / "Config.xml") << "<Config/>";
    test_support::HandToUnprivileged(dir.Path());
    test_support::CScopedOpenWatch watch(dir.Path());
    ASSERT_TRUE(watch.IsWatching());

    const int status = test_support::RunUnprivileged([&] {
        alarm(10);
        int wrong = 0;
        for (const std::string& name : names) {
            const platform::FileReadCheck check = platform::CheckFileRead((dir.Path() / name).string());
            if (check.state != FileReadState::Unreadable || check.error != platform::kNotAFileError) {
                std::fprintf(stderr, "%s: state %d, error %d\n", name.c_str(), int(check.state), check.error);
                wrong = 1;
            }
        }
        // The watch sees an open of what is read.
        return platform::CheckFileRead((dir.Path() / "Config.xml").string()).state == FileReadState::Readable ? wrong
                                                                                                             : 2;
    });
    EXPECT_EQ(status, 0) << "-1: the check waited on the pipe; 1: see the names above; 2: a file not read";
    EXPECT_EQ(watch.Opened(), std::set<std::string>{"Config.xml"});
}
