// Folders made for the program's files where a symbolic link already has
// the name: a link to a folder is that folder, a link to a file is a file in
// the way, and a link that leads to no folder is named with what it holds.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <system_error>

#include "platform/user_folders.h"
#include "support/test_support.h"
#include "support/unprivileged.h"

namespace {

namespace fs = std::filesystem;

// A link named "place" in a folder that also holds a folder "disk", a file
// "file", a link "other" back to "place", a chain of 41 links "chain/1" to
// "chain/41" that ends at "disk" (with "place", two more than the system
// follows), a folder "locked" that its owner may not search and a link "way"
// to it, made a folder of in each
// way the save folder's path is made: by CreateFolder, as the data folder
// itself and as a folder above it, by a user without privileges. A link that
// leads to nothing (a disk not mounted), round in a loop, through too many
// links or through a folder it may not search is named, with what it holds,
// why it leads nowhere and the folder that refuses; one to a file is a file
// in the way; in both cases nothing is made, neither through the link nor
// in its place. One to a folder is that folder.
TEST(UserFolders, ALinkWhereAFolderMustBeIsToldByWhereItLeads)
{
    using platform::LinkFault;
    struct Case {
        const char* what;
        std::string target; // what the link holds; "@" stands for the folder
        bool folder;        // it leads to one
        bool file;          // it leads to one
        LinkFault link;
        std::string unsearchable = {}; // below the folder
    };
    const Case cases[] = {
        {"to nothing, on a disk not mounted", "@/unmounted/Kestrune", false, false, LinkFault::ToNothing},
        {"to nothing, relative", "gone/Kestrune", false, false, LinkFault::ToNothing},
        {"to nothing below a file", "file/Kestrune", false, false, LinkFault::ToNothing},
        {"to itself", "place", false, false, LinkFault::Loop},
        {"to a link back to it", "other", false, false, LinkFault::Loop},
        {"through itself", "place/Kestrune", false, false, LinkFault::Loop},
        {"to a chain of 41 more links that ends at a folder", "chain/1", false, false, LinkFault::TooLong},
        {"to a chain of 41 more links that ends at nothing", "chain/1/gone", false, false, LinkFault::ToNothing},
        {"to a chain of 39 more links, 40 in all, that ends at a folder", "chain/3", true, false, LinkFault::None},
        {"into a folder it may not search", "locked/Kestrune", false, false, LinkFault::NoSearch, "/locked"},
        {"through a link into a folder it may not search", "way/inner/Kestrune", false, false, LinkFault::NoSearch,
         "/locked"},
        {"absolute, back up and into a folder it may not search", "@/disk/../locked/inner/Kestrune", false, false,
         LinkFault::NoSearch, "/locked"},
        {"to a file", "file", false, true, LinkFault::None},
        {"to a folder", "disk", true, false, LinkFault::None},
        {"to a folder, absolute", "@/disk", true, false, LinkFault::None},
    };
    for (const Case& c : cases) {
        for (const char* way : {"CreateFolder", "the data folder", "a folder above the data folder"}) {
            SCOPED_TRACE(std::string(c.what) + ", " + way);
            test_support::TempDir temp;
            const fs::path root = temp.Path();
            const fs::path place = root / "place";
            fs::create_directory(root / "disk");
            fs::create_directories(root / "locked" / "inner");
            std::ofstream(root / "file") << "not a folder";
            const std::string target = c.target[0] == '@' ? root.string() + c.target.substr(1) : c.target;
            fs::create_symlink(target, place);
            fs::create_symlink("place", root / "other");
            fs::create_symlink("locked", root / "way");
            fs::create_directory(root / "chain");
            for (int link = 1; link <= 41; ++link)
                fs::create_symlink(link < 41 ? std::to_string(link + 1) : "../disk", root / "chain" / std::to_string(link));
            test_support::HandToUnprivileged(root);
            test_support::HandToUnprivileged(root / "disk");
            test_support::HandToUnprivileged(root / "locked");
            fs::permissions(root / "locked", fs::perms::none);
            const std::set<std::string> before = test_support::FolderTree(root);

            // What the player's run finds, told as one line; the child
            // compares it and says on standard error what differs.
            const auto told = [](bool made, const platform::FolderMakeFault& fault) {
                return "made " + std::to_string(made) + ", error " + std::to_string(fault.error) + ", in the way '" +
                       fault.in_the_way + "' in '" + fault.refused_in + "', link to '" + fault.link_target +
                       "', fault " + std::to_string(int(fault.link)) + ", unsearchable '" + fault.unsearchable + "'";
            };
            const std::string expected =
                c.folder ? told(true, {})
                         : told(false, {ENOTDIR, root.string(), place.string(), c.file ? "" : target, c.link,
                                        c.unsearchable.empty() ? "" : root.string() + c.unsearchable});
            const int status = test_support::RunUnprivileged([&] {
                platform::FolderMakeFault fault;
                bool made = false;
                if (way == std::string("CreateFolder")) {
                    made = platform::CreateFolder(place.string(), 0700, &fault);
                    if (!made && errno != ENOTDIR)
                        std::fprintf(stderr, "errno %s\n", std::strerror(errno));
                } else {
                    const fs::path data = way == std::string("the data folder") ? place : place / "data";
                    const test_support::ScopedEnv data_home("XDG_DATA_HOME", data.string());
                    if (platform::ApplicationDataFolder(&fault) != data.string())
                        std::fputs("another data folder\n", stderr);
                    std::error_code looping;
                    made = fs::is_directory(data, looping);
                }
                const std::string found = told(made, fault);
                if (found != expected)
                    std::fprintf(stderr, "found    %s\nexpected %s\n", found.c_str(), expected.c_str());
                return found == expected ? 0 : 1;
            });
            fs::permissions(root / "locked", fs::perms::owner_all);
            EXPECT_EQ(status, 0) << "see standard error";
            if (c.folder) {
                EXPECT_TRUE(fs::is_symlink(place)) << "still a link";
                continue;
            }
            EXPECT_EQ(test_support::FolderTree(root), before) << "nothing made through the link or in its place";
        }
    }
}

} // namespace
