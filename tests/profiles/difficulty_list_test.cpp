// Difficulty levels read from Settings/Difficulty.xml: document order, the
// defaults, the fallback level, invalid factors, reloading, and the shipped file.
#include "profiles/difficulty_list.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "support/log_capture.h"
#include "support/test_support.h"

namespace {

namespace fs = std::filesystem;

// Writes each level as its name and three factors, each level ended by ';', in index order, so a
// single string comparison checks both the order and every value; an empty list gives an empty
// string.
std::string DescribeLevels(const CDifficultyList& list)
{
    std::ostringstream out;
    for (unsigned i = 0; i < list.GetCount(); ++i) {
        const DifficultyDesc level = list.GetDifficulty(i);
        out << level.name << ' ' << level.enemy_health_factor << ' ' << level.score_factor << ' '
            << level.enemy_cannon_factor << ';';
    }
    return out.str();
}

// Each test gets a fresh temporary folder as its working directory, so Load reads that folder's
// Settings/Difficulty.xml. _content is declared before _working, so the folder exists before the
// switch and is removed only after the old working directory is back.
class DifficultyList : public testing::Test {
protected:
    void WriteLevels(const std::string& levels)
    {
        fs::create_directories(_content.Path() / "Settings");
        // The temporary stream truncates any earlier file and is closed at the end of the
        // statement, so Load sees the whole new document.
        std::ofstream(_content.Path() / "Settings" / "Difficulty.xml") << "<Difficulty>" << levels << "</Difficulty>";
    }

    test_support::TempDir _content;
    test_support::ScopedWorkingDir _working{_content.Path()};
};

TEST_F(DifficultyList, LevelsInDocumentOrderWithDefaultsAndFallback)
{
    struct Case {
        const char* levels;
        const char* expected;
        bool logged;
    };
    // Expected outcomes: "0x2" reads as 2, a missing factor is 1, and a nameless level is called
    // "error". No levels at all gives the lone "easy" level and an error. Any factor that is NaN,
    // negative or out of range falls back to 1, while a score factor of 0 is kept.
    const Case cases[] = {
        {R"(<Level name="b" enemy_health_factor="0.5" score_factor="2" enemy_cannon_factor="0x2"/>)"
         R"(<Level name="a"/><Level score_factor="3"/>)",
         "b 0.5 2 2;a 1 1 1;error 1 3 1;", false},
        {"", "easy 1 1 1;", true},
        {"<Other name=\"x\"/>", "easy 1 1 1;", true},
        {R"(<Level name="odd" enemy_health_factor="nan" score_factor="-2" enemy_cannon_factor="1e40"/>)",
         "odd 1 1 1;", true},
        {R"(<Level name="none" score_factor="0"/>)", "none 1 0 1;", false},
    };
    for (const Case& c : cases) {
        WriteLevels(c.levels);
        // Made after the file is written, so only this Load's errors are counted.
        CScopedLogCapture log;
        CDifficultyList list;
        list.Load();
        EXPECT_EQ(DescribeLevels(list), c.expected) << c.levels;
        EXPECT_EQ(log.CountAt(LOG_ERROR) > 0, c.logged) << c.levels;
    }
}

TEST_F(DifficultyList, ReloadReplacesTheListAndIndicesAreChecked)
{
    CDifficultyList list;
    EXPECT_EQ(list.GetCount(), 0u) << "empty before the load";
    EXPECT_THROW(list.GetDifficulty(0), std::out_of_range);

    WriteLevels(R"(<Level name="a"/><Level name="b"/>)");
    list.Load();
    // A second Load must replace the list: appending would show four levels.
    list.Load();
    EXPECT_EQ(DescribeLevels(list), "a 1 1 1;b 1 1 1;");
    // An index equal to the count is already out of range.
    EXPECT_THROW(list.GetDifficulty(2), std::out_of_range);
}

TEST(ShippedDifficulties, AtLeastThreeNamedLevelsGrowingHarder)
{
    test_support::ScopedWorkingDir working(test_support::ShippedData(""));
    CScopedLogCapture log;
    CDifficultyList list;
    list.Load();
    EXPECT_EQ(log.CountAt(LOG_ERROR), 0u);
    ASSERT_GE(list.GetCount(), 3u);
    for (unsigned i = 0; i < list.GetCount(); ++i) {
        const DifficultyDesc level = list.GetDifficulty(i);
        EXPECT_NE(level.name, "error") << "level " << i << " has a name";
        if (i == 0)
            continue;
        const DifficultyDesc easier = list.GetDifficulty(i - 1);
        // Both factors must rise strictly from one level to the next.
        EXPECT_GT(level.enemy_health_factor, easier.enemy_health_factor) << level.name;
        EXPECT_GT(level.score_factor, easier.score_factor) << level.name;
    }
}

} // namespace
