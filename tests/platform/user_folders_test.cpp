// Folders made for the program's files where a symbolic link already has
// the name: a link to a folder is that folder, a link to a file is a file in
// the way, and a link that leads to no folder is named with what it holds.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <system_error>

#include "platform/user_folders.h"
#include "support/test_support.h"

namespace {

namespace fs = std::filesystem;

// A link named "place" in a folder that also holds a folder "disk", a file
// "file" and a link "other" back to "place", made a folder of in each way
// the save folder's path is made: by CreateFolder, as the data folder
// itself and as a folder above it. A link that leads to nothing (a disk not
// mounted) or round in a loop is named, with what it holds and whether it
// loops; one to a file is a file in the way; in both cases nothing is made,
// neither through the link nor in its place. One to a folder is that folder.
TEST(UserFolders, ALinkWhereAFolderMustBeIsToldByWhereItLeads)
{
    struct Case {
        const char* what;
        std::string target; // what the link holds; "@" stands for the folder
        bool folder;        // it leads to one
        bool file;          // it leads to one
        bool loops;
    };
    const Case cases[] = {
        {"to nothing, on a disk not mounted", "@/unmounted/Kestrune", false, false, false},
        {"to nothing, relative", "gone/Kestrune", false, false, false},
        {"to nothing below a file", "file/Kestrune", false, false, false},
        {"to itself", "place", false, false, true},
        {"to a link back to it", "other", false, false, true},
        {"to a file", "file", false, true, false},
        {"to a folder", "disk", true, false, false},
        {"to a folder, absolute", "@/disk", true, false, false},
    };
    for (const Case& c : cases) {
        for (const char* way : {"CreateFolder", "the data folder", "a folder above the data folder"}) {
            SCOPED_TRACE(std::string(c.what) + ", " + way);
            test_support::TempDir temp;
            const fs::path root = temp.Path();
            const fs::path place = root / "place";
            fs::create_directory(root / "disk");
            std::ofstream(root / "file") << "not a folder";
            const std::string target = c.target[0] == '@' ? root.string() + c.target.substr(1) : c.target;
            fs::create_symlink(target, place);
            fs::create_symlink("place", root / "other");
            const std::set<std::string> before = test_support::FolderTree(root);

            platform::FolderMakeFault fault;
            bool made = false;
            if (way == std::string("CreateFolder")) {
                made = platform::CreateFolder(place.string(), 0700, &fault);
                if (!made) {
                    EXPECT_EQ(errno, ENOTDIR) << std::strerror(errno);
                }
            } else {
                const fs::path data = way == std::string("the data folder") ? place : place / "data";
                const test_support::ScopedEnv data_home("XDG_DATA_HOME", data.string());
                EXPECT_EQ(platform::ApplicationDataFolder(&fault), data.string());
                std::error_code looping;
                made = fs::is_directory(data, looping);
            }
            EXPECT_EQ(made, c.folder);
            if (c.folder) {
                EXPECT_EQ(fault.error, 0) << std::strerror(fault.error);
                EXPECT_EQ(fault.in_the_way, "");
                EXPECT_TRUE(fs::is_symlink(place)) << "still a link";
                continue;
            }
            EXPECT_EQ(fault.error, ENOTDIR) << std::strerror(fault.error);
            EXPECT_EQ(fault.in_the_way, place.string());
            EXPECT_EQ(fault.refused_in, root.string());
            EXPECT_EQ(fault.link_target, c.file ? "" : target);
            EXPECT_EQ(fault.link_loops, c.loops);
            EXPECT_EQ(test_support::FolderTree(root), before) << "nothing made through the link or in its place";
        }
    }
}

} // namespace
