// Locale names mapped onto Windows primary language ids.
#include "platform/user_locale.h"

#include <gtest/gtest.h>

namespace {

TEST(UserLocale, LanguagePartOfTheLocaleNameGivesThePrimaryId)
{
    struct Case {
        const char* locale;
        int id;
    };
    // Only the letters before the first '_', '-', '.' or '@' count, in any case, and they must
    // form a known two- or three-letter code. "e" and "english" show that a part too short or too
    // long gives 0, not English.
    const Case cases[] = {
        {"ru_RU.UTF-8", 25},  {"en_US.ISO-8859-1", 9}, {"en", 9},      {"EN_gb", 9},
        {"de_DE@euro", 0x07}, {"pt_BR", 0x16},         {"sr@latin", 0x1A}, {"zh_TW.Big5", 0x04},
        {"nb_NO", 0x14},      {"fil_PH", 0x64},        {"uk-UA", 0x22},
        // No language: the neutral id.
        {"", 0},              {"C", 0},                {"POSIX", 0},  {"C.UTF-8", 0},
        {"xx_YY", 0},         {"e", 0},                {"english", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(platform::PrimaryLanguageIdOf(c.locale), c.id) << c.locale;
}

} // namespace
