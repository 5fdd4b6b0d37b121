// A folder known by what it is: a path asked after each change to what it
// leads to is told whether that is the folder found, another folder, or
// nothing. The folder removed while held keeps its inode to itself, so a
// new folder at the path is never taken for it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "platform/found_folder.h"
#include "support/test_support.h"

namespace {

namespace fs = std::filesystem;
using Leads = platform::CFoundFolder::PathLeads;

TEST(FoundFolder, TellsWhetherAPathStillLeadsToTheFolderFound)
{
    test_support::TempDir dir;
    const fs::path folder = dir.Path() / "Kestrune" / "Vantrel 3";
    const fs::path aside = dir.Path() / "aside";
    const fs::path link = dir.Path() / "link";
    fs::create_directories(folder);
    fs::create_directory_symlink(folder, link);
    platform::CFoundFolder found;
    EXPECT_EQ(found.Where(folder.string()), Leads::ToIt) << "nothing held yet";
    ASSERT_TRUE(found.Hold(link.string() + "/"));

    struct Step {
        const char* what;
        std::function<void()> change;
        Leads leads;
    };
    const Step steps[] = {
        {"as found", [] {}, Leads::ToIt},
        {"moved away", [&] { fs::rename(folder, aside); }, Leads::Nowhere},
        {"back", [&] { fs::rename(aside, folder); }, Leads::ToIt},
        {"another moved in",
         [&] {
             fs::rename(folder, aside);
             fs::create_directory(folder);
         },
         Leads::Elsewhere},
        {"the folder found removed, the other still there", [&] { fs::remove_all(aside); }, Leads::Elsewhere},
        // The path ends with '/', as the save folder's does: a file there
        // is no folder to write into.
        {"a file in its place",
         [&] {
             fs::remove(folder);
             std::ofstream(folder) << "a file";
         },
         Leads::Nowhere},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.change();
        EXPECT_EQ(found.Where(link.string() + "/"), step.leads);
    }
    found.Release();
    EXPECT_FALSE(found.IsHeld());
    EXPECT_EQ(found.Where(dir.Path().string()), Leads::ToIt) << "nothing held";
}

} // namespace
