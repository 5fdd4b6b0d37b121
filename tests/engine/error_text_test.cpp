// Failure texts: "Error:" once at the start, whatever the texts they are
// built from begin with.
#include "engine/error_text.h"

#include <gtest/gtest.h>

TEST(ErrorText, SaysErrorOnceWhateverItsPartsBeginWith)
{
    const struct {
        const char* context; // nullptr: the reason alone
        const char* reason;
        const char* text;
    } cases[] = {
        {nullptr, "Fatal error!", "Error: Fatal error!"},
        {nullptr, "Error: can't find file: 'Curves/cv_gone.xml'", "Error: can't find file: 'Curves/cv_gone.xml'"},
        {nullptr, "ERROR: Creating units factory!", "Error: Creating units factory!"},
        {nullptr, "error:no blank", "Error: no blank"},
        {nullptr, "Error: Error: said twice", "Error: said twice"},
        {nullptr, "  Error:   with blanks", "Error: with blanks"},
        // Only the mark at the start goes: a word or a mark further on stays.
        {nullptr, "Errors in 'Config.xml'", "Error: Errors in 'Config.xml'"},
        {nullptr, "the database is locked (Error: busy)", "Error: the database is locked (Error: busy)"},
        {nullptr, "", "Error: unknown failure"},
        {nullptr, "Error: ", "Error: unknown failure"},
        {"the level 'Levels/Episode_0/Level_0.xml' cannot be played", "Error: can't find file: 'default'",
         "Error: the level 'Levels/Episode_0/Level_0.xml' cannot be played: can't find file: 'default'"},
        {"Error: unit type GID=0 Type=3 of 'Settings/Enemies.xml'", "Unit creation error!",
         "Error: unit type GID=0 Type=3 of 'Settings/Enemies.xml': Unit creation error!"},
        {"the level 'L.xml' cannot be played", "Error:", "Error: the level 'L.xml' cannot be played"},
        {"", "Error: Fatal error!", "Error: Fatal error!"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.context ? c.context : "-") + " / " + c.reason);
        EXPECT_EQ(c.context ? ErrorText(c.context, c.reason) : ErrorText(c.reason), c.text);
    }
}
