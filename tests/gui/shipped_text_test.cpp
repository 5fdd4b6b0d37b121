// The shipped languages, fonts and labels in data/: every language loads,
// both labels files hold the same aliases with the same conversions, the
// aliases the game prints exist with the arguments their callers pass, and
// every letter of every label is in its font; every rank has its badge.
#include <algorithm>
#include <map>
#include <regex>

#include <gtest/gtest.h>

#include "engine/base_graphics.h"
#include "engine/unicode_string.h"
#include "engine/xml_file.h"
#include "gui/language_keeper.h"
#include "sprites/texture.h"
#include "sprites/texture_keeper.h"
#include "gui_rig.h"

namespace {

// The conversion letters of a label's text in order: "%d:%02d:%02d" gives "ddd".
std::string Conversions(const std::string& text)
{
    static const std::regex conversion("%[-+ #0]*(\\*|[0-9]+)?(\\.(\\*|[0-9]+))?(hh|h|ll|l|j|z|t|L)?([a-zA-Z%])");
    std::string letters;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), conversion); it != std::sregex_iterator(); ++it) {
        if ((*it)[5] != "%")
            letters += (*it)[5].str();
    }
    return letters;
}

std::vector<std::string> NamesOf(const char* file, const char* xpath)
{
    CXMLFile xml(file);
    const CXMLNodeList nodes = xml.SelectNodes(xpath);
    std::vector<std::string> names;
    for (int i = 0; i < nodes.GetCount(); ++i)
        names.push_back(nodes[i].GetAttribute("name"));
    return names;
}

class ShippedText : public testing::Test {
protected:
    ShippedText() : _cwd(test_support::ShippedData("")) { gui_rig::UseDevice(); }

    // alias -> conversion letters, for every label of the language.
    std::map<std::string, std::string> Aliases(CLanguageKeeper& keeper, unsigned language)
    {
        keeper.SelectLanguage(language);
        CXMLFile xml("Settings\\" + std::string(language == 0 ? "Labels_en.xml" : "Labels_ru.xml"));
        const CXMLNodeList nodes = xml.SelectNodes("//labels/label");
        std::map<std::string, std::string> aliases;
        for (int i = 0; i < nodes.GetCount(); ++i) {
            const std::string alias = nodes[i].GetAttribute("alias");
            EXPECT_TRUE(aliases.emplace(alias, Conversions(keeper.GetLabel(alias).text)).second)
                << "duplicate " << alias;
        }
        return aliases;
    }

    test_support::ScopedWorkingDir _cwd;
};

} // namespace

TEST_F(ShippedText, BothLanguagesHoldTheSameLabelsWithTheSameArguments)
{
    CLanguageKeeper keeper;
    ASSERT_EQ(keeper.FindLanguage(9), 0);
    ASSERT_EQ(keeper.FindLanguage(25), 1);
    ASSERT_EQ(keeper.GetLanguageCount(), 2u);
    const auto english = Aliases(keeper, 0);
    const auto russian = Aliases(keeper, 1);
    EXPECT_EQ(english, russian);

    // What the game prints, with the conversions its callers' arguments fit.
    std::map<std::string, std::string> required = {
        {"StartingLevel", "d"}, {"GameOver", ""},    {"FPS", "f"},         {"PanelNumber", "d"},
        {"VersionNumber", ""},  {"Loading", ""},     {"UserName", "s"},    {"PlayerNumber", "d"},
        {"PlayerName", "s"},    {"PlayerScore", "d"}, {"PressAnyKey", ""},
    };
    // The notices of saves that fail set these captions themselves.
    for (const char* alias : {"SaveNoticeProgress", "SaveNoticeSettings", "SaveNoticeBoth", "SaveReasonReadOnly",
                              "SaveReasonDiskFull", "SaveReasonLocked", "SaveReasonOther", "SaveReasonDatabaseReadOnly",
                              "UnsavedStartFolder", "UnsavedStartDatabase", "UnsavedStartPath",
                              "SaveReasonPathTooLong", "UnsavedStartFolderNotMade", "UnsavedStartFolderRefused",
                              "UnsavedStartWayOn", "UnsavedStartWayOnReadOnly", "UnsavedStartWayOnNotMade",
                              "UnsavedStartWayOnDiskFull", "UnsavedStartWayOnPathTooLong", "UnsavedStartWayOnDatabase",
                              "SaveNoticeWayOn", "SaveNoticeWayOnReadOnly", "SaveNoticeWayOnDiskFull",
                              "SaveNoticeWayOnLocked", "SaveNoticeWayOnPathTooLong", "UnsavedStartFileInTheWay",
                              "SaveReasonFileInTheWay", "UnsavedStartWayOnFileInTheWay", "UnsavedStartLinkInTheWay",
                              "SaveReasonLinkToNothing", "SaveReasonLinkInALoop", "UnsavedStartWayOnLinkToNothing",
                              "UnsavedStartWayOnLinkInALoop", "SaveReasonLinkTooLong", "UnsavedStartWayOnLinkTooLong",
                              "UnsavedStartWayOnLinkUnsearchable", "UnreadableStartTitle", "UnreadableStartFile",
                              "UnreadableStartWayOn", "UnreadableStartWayOnFolder", "SaveReasonNotAFile",
                              "UnreadableStartWayOnNotAFile", "SaveReasonLinkLeadsNowhere", "UnreadableStartWayOnLink",
                              "SaveReasonUnsearchable",
                              "SaveNoticeWayOnUnsearchable", "UnsavedStartFolderUnreachable",
                              "UnsavedStartWayOnUnsearchable"})
        required[alias] = "";
    // With the system's own words for why a folder could not be made, and
    // the folder a link's way may not pass.
    required["SaveReasonSystem"] = "s";
    required["SaveReasonLinkUnsearchable"] = "s";
    for (const std::string& rank : NamesOf("Settings\\Profiles.xml", "//Ranks/Rank")) {
        required[rank + "_STATUS"] = "";
        required[rank + "_HISCORES"] = "";
    }
    CXMLFile episodes("Levels\\Episodes.xml");
    for (int i = 0; i < episodes.SelectNodes("//Episodes/Episode").GetCount(); ++i)
        required["mission_" + std::to_string(i)] = "";
    for (unsigned i = 0; i < keeper.GetLanguageCount(); ++i)
        required[keeper.GetLanguageName(i)] = "";

    for (const auto& [alias, conversions] : required) {
        const auto found = english.find(alias);
        ASSERT_NE(found, english.end()) << alias;
        EXPECT_EQ(found->second, conversions) << alias;
    }
}

TEST_F(ShippedText, EveryLetterOfEveryLabelIsInItsFont)
{
    CLanguageKeeper keeper;
    for (unsigned language = 0; language < 2; ++language) {
        const auto aliases = Aliases(keeper, language);
        CBitmapFont& font = *keeper.GetBitmapFont();
        ASSERT_EQ(font.GetFontCount(), 4);
        for (int f = 0; f < font.GetFontCount(); ++f) {
            font.SetActiveFont(f);
            EXPECT_TRUE(font.GetRenderer()->HasTexture()) << f;
        }
        for (const auto& [alias, conversions] : aliases) {
            const auto label = keeper.GetLabel(alias);
            EXPECT_GT(label.height, 0.0f) << alias;
            ASSERT_EQ(font.SetActiveFont(label.font_id), S_OK) << alias;
            const std::u32string letters = CUnicodeString::FromUtf8(label.text).ToUtf32();
            for (const char32_t letter : letters) {
                int line = 0, index = 0;
                EXPECT_TRUE(letter == U'|' || font.FindGlyph(letter, &line, &index))
                    << alias << " in language " << language << ": U+" << std::hex << uint32_t(letter);
            }
        }
    }
}

TEST_F(ShippedText, EveryRankHasItsBadgeInTheBadgeTexture)
{
    CXMLFile profiles("Settings\\Profiles.xml");
    const CXMLNodeList ranks = profiles.SelectNodes("//Ranks/Rank");
    ASSERT_EQ(ranks.GetCount(), 10);
    for (int i = 0; i < ranks.GetCount(); ++i) {
        const BaseGraphics badge = ReadBaseGraphics(ranks[i]);
        CTexture* texture = CTextureKeeper::Instance()->Load(&gui_rig::Device(), badge.texture.c_str());
        float width = 0, height = 0;
        texture->GetSize(&width, &height);
        EXPECT_FLOAT_EQ(width, 320) << badge.texture;
        EXPECT_FLOAT_EQ(height, 128) << badge.texture;
        EXPECT_LE(badge.tex_rect.right, width) << i;
        EXPECT_LE(badge.tex_rect.bottom, height) << i;
        CTextureKeeper::Instance()->Release(texture);
    }
}

// Buttons that stand in one dialog say different things in every language
// (the hints' "Previous" and "Back" once both read "Назад" in Russian).
TEST_F(ShippedText, ButtonsOfOneDialogReadDifferentlyInEveryLanguage)
{
    CLanguageKeeper keeper;
    keeper.LoadLanguages();
    ASSERT_EQ(keeper.GetLanguageCount(), 2u);
    CXMLFile dialogs("Settings\\Dialogs.xml");
    const CXMLNodeList all = dialogs.SelectNodes("/Dialogs/*");
    ASSERT_GT(all.GetCount(), 5);
    for (unsigned language = 0; language < keeper.GetLanguageCount(); ++language) {
        keeper.SelectLanguage(language);
        for (int d = 0; d < all.GetCount(); ++d) {
            const CXMLNodeList captions = all[d].SelectNodes(".//Control[@type='BUTTON']/Caption");
            std::map<std::string, std::string> alias_of_text;
            for (int i = 0; i < captions.GetCount(); ++i) {
                const std::string alias = captions[i].GetAttribute("label");
                const std::string text = keeper.GetLabel(alias).text;
                const auto [seen, fresh] = alias_of_text.emplace(text, alias);
                EXPECT_TRUE(fresh || seen->second == alias)
                    << all[d].Where("") << " in language " << language << ": " << seen->second << " and " << alias
                    << " both read '" << text << "'";
            }
        }
    }
}

// A confirmed leave keeps the game as the pilot's suspended game, which the
// menu's start button offers to resume: the question says so by naming that
// button, in every language (it once said the level's progress was lost),
// also where the game is kept only until the game ends.
TEST_F(ShippedText, LeaveQuestionNamesTheButtonThatOffersTheGameAgain)
{
    CLanguageKeeper keeper;
    keeper.LoadLanguages();
    ASSERT_EQ(keeper.GetLanguageCount(), 2u);
    for (unsigned language = 0; language < keeper.GetLanguageCount(); ++language) {
        keeper.SelectLanguage(language);
        for (const char* alias : {"ExitGameQuestion", "ExitGameQuestionUntilQuit"}) {
            std::string question = keeper.GetLabel(alias).text;
            std::replace(question.begin(), question.end(), '|', ' ');
            const std::string start = keeper.GetLabel("MainStart").text;
            ASSERT_FALSE(start.empty());
            EXPECT_NE(question.find(start), std::string::npos)
                << "language " << language << ": " << alias << " '" << question << "' does not name '" << start
                << "'";
        }
    }
}
