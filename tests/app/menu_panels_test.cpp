// The mission and pilot panels inside the running menu: availability, stars,
// rank and the last episode; pilots added, chosen and deleted; the Missions
// panel laid out row by row in both languages.
#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/save_folder_check.h"
#include "app/save_notice_dialog.h"
#include "engine/unicode_string.h"
#include "engine/xml_file.h"
#include "support/log_capture.h"
#include "gui/control_math.h"
#include "gui/menu_edit.h"
#include "gui/menu_list_box.h"
#include "gui/menu_panel.h"
#include "gui/menu_page_control.h"
#include "gui/menu_progress_bar.h"
#include "platform/file_system.h"
#include "platform/system_facts.h"
#include "menu_rig.h"
#include "support/russian_layout.h"
#include "support/test_support.h"
#include "support/unprivileged.h"
#include "support/write_fault.h"

namespace {

// The places of the save folder's path where a folder must be, below the
// data folder's parent.
struct SaveFolderPlace {
    const char* what;
    const char* path;
};
constexpr SaveFolderPlace kSaveFolderPlaces[] = {
    {"Kestrune", "/data/Kestrune"},
    {"the data folder itself", "/data"},
    {"Vantrel 3", "/data/Kestrune/Vantrel 3"},
};

class MenuPanels : public menu_test::MenuRig {
protected:
    CMenuPageControl* Pages() { return menu->GetMissionDialog().GetControlAs<CMenuPageControl>("ID_MIS_PAGES"); }
    bool StarShown(int episode, int stars)
    {
        const std::string id = "ID_MISS_" + std::to_string(episode) + "_STARS_" + std::to_string(stars);
        return menu->GetMissionDialog().GetControl(id)->IsVisible();
    }
    std::string Mission(int n) { return "ID_MISSION_" + std::to_string(n); }
    // Types the text into the name entry and presses Enter.
    void TypeName(const std::string& text)
    {
        for (const char c : text) {
            const SDL_Keycode key = SDL_Keycode(std::tolower(static_cast<unsigned char>(c)));
            Pass({DialogRig::Key(true, key), test_support::TextEvent(std::string(1, c))});
            Frame({DialogRig::Key(false, key)});
        }
        Key(SDLK_RETURN);
    }
    // Types the Cyrillic letters on a Russian layout, capitals with Shift
    // held from the frame before, and presses Enter.
    void TypeOnRussianLayout(const std::string& text)
    {
        // Every letter of the layout is two bytes of UTF-8.
        for (std::size_t i = 0; i + 1 < text.size(); i += 2) {
            const std::string letter = text.substr(i, 2);
            const test_support::RussianKey* key = test_support::FindRussianKey(letter);
            ASSERT_NE(key, nullptr) << letter;
            const bool capital = letter == key->upper;
            if (capital)
                Frame({DialogRig::Key(true, SDLK_LSHIFT)});
            Pass({test_support::RussianKeyEvent(true, *key), test_support::TextEvent(letter)});
            Frame({test_support::RussianKeyEvent(false, *key)});
            if (capital)
                Frame({DialogRig::Key(false, SDLK_LSHIFT)});
        }
        Key(SDLK_RETURN);
    }
    // A key held for a second, repeating every 50 ms after the first 300.
    void HoldKey(SDL_Keycode key)
    {
        Pass({DialogRig::Key(true, key)});
        Frames(30);
        for (int i = 0; i < 14; ++i) {
            Pass({test_support::KeyEvent(true, key, SDL_GetScancodeFromKey(key), true)});
            Frames(5);
        }
        Pass({DialogRig::Key(false, key)});
    }
    // A visit up to its first frame with a panel: the logo skipped where it
    // shows, else the visit's first frame.
    void OpenOnFirstPanelFrame()
    {
        menu->PrepareMenu({});
        menu->StartLoop();
        if (menu->IsLogoShowing())
            Key(SDLK_SPACE);
        else
            Frame();
    }
    // The save folder as the start finds it with XDG_DATA_HOME at `data`,
    // the variable restored afterwards.
    static CSaveDir SaveDirWithDataAt(const std::filesystem::path& data)
    {
        const test_support::ScopedEnv data_home("XDG_DATA_HOME", data.string());
        return CSaveDir();
    }
    // The start's warning over the first menu frame in the language, then
    // closed: its place, why and way on (each shown in that language) and
    // the path below the place (unless it is not to be looked at).
    void ExpectTheStartsWarning(int language, const char* place, const char* why, const char* way_on,
                                const std::optional<std::string>& path)
    {
        GetLanguageKeeper()->SelectLanguage(unsigned(language));
        OpenOnFirstPanelFrame();
        ASSERT_EQ(menu->GetActivePanel(), CGameMenu::PANEL_UNSAVED_START);
        CSaveNoticeDialog& notice = menu->GetUnsavedStartDialog();
        const std::pair<const char*, const char*> captions[] = {
            {"ID_NOTICE_PLACE", place},
            {"ID_NOTICE_WHY", why},
            {"ID_NOTICE_WAY", way_on},
        };
        for (const auto& [id, caption] : captions) {
            EXPECT_EQ(notice.GetControlAs<CMenuLabel>(id)->GetCaption(), caption);
            EXPECT_TRUE(menu_test::LabelShows(notice, id)) << id << " in the language in effect";
        }
        // A link's last line ends with the arrow, its target on the next.
        std::string shown;
        for (const std::string& line : notice.GetPathLines())
            shown += line + (line.ends_with(" ->") ? " " : "");
        if (path) {
            EXPECT_EQ(shown, *path);
        }
        CloseTheStartsWarning();
    }
};

TEST_F(MenuPanels, MissionsOpenByAvailabilityWithTheirStarsAndRank)
{
    const unsigned player = profiles.GetActivePlayer();
    ASSERT_TRUE(profiles.UpdateEpisodeAvailability(player, 2, 1));
    ASSERT_TRUE(profiles.UpdateEpisodeStars(player, 0, 3));
    ASSERT_TRUE(profiles.UpdatePlayerRank(player, 3.47f));
    Open({true, true, -999, 0});
    ASSERT_EQ(menu->GetActivePanel(), CGameMenu::PANEL_MISSION);
    CMissionSelectionDialog& missions = menu->GetMissionDialog();
    EXPECT_EQ(missions.GetEpisodeCount(), 4);
    const bool enabled[] = {true, false, true, false};
    for (int n = 0; n < 4; ++n)
        EXPECT_EQ(missions.GetControl(Mission(n))->IsEnabled(), enabled[n]) << n;
    for (int k = 0; k <= 3; ++k) {
        EXPECT_EQ(StarShown(0, k), k == 3) << k;
        EXPECT_EQ(StarShown(2, k), k == 0) << k;
    }
    EXPECT_EQ(missions.GetControlAs<CMenuProgressBar>("ID_RANK_PROGRESS")->getTarget(), 47);
    EXPECT_EQ(missions.GetControlAs<CMenuLabel>("ID_PLAYER_RANK")->GetCaption(),
              profiles.GetRankName(3) + "_STATUS");
    EXPECT_EQ(missions.GetHiScoreTexts().size() % 4, 0u);
    EXPECT_FALSE(missions.GetHiScoreTexts().empty()) << "the house scores of a new database";

    // One click selects, the second starts.
    Click(missions, Mission(2).c_str());
    EXPECT_EQ(missions.GetSelectedMission(), 2);
    EXPECT_EQ(Pages()->GetActivePage(), 2);
    EXPECT_EQ(menu->GetExitCode(), 0);
    EXPECT_FALSE(Click(missions, Mission(2).c_str()));
    EXPECT_EQ(menu->FinishLoop(), MENU_NEW_GAME);
    EXPECT_EQ(menu->GetSelectedMission(), 2);
}

TEST_F(MenuPanels, TheLastEpisodeWaitsForTheRankBeforeTheLast)
{
    // Ten ranks: the last episode needs rank 8.
    ASSERT_EQ(profiles.GetRankCount(), 10u);
    const unsigned player = profiles.GetActivePlayer();
    ASSERT_TRUE(profiles.UpdateEpisodeAvailability(player, 3, 1));
    struct Case {
        float rank;
        int page;
        int exit;
    };
    for (const Case& c : {Case{7.9f, 3, 0}, Case{8.0f, 4, MENU_NEW_GAME}}) {
        SCOPED_TRACE(c.rank);
        ASSERT_TRUE(profiles.UpdatePlayerRank(player, c.rank));
        menu->PrepareMenu({true, true, -999, 3});
        menu->StartLoop();
        EXPECT_EQ(Pages()->GetActivePage(), c.page);
        Click(menu->GetMissionDialog(), "ID_OK");
        EXPECT_EQ(menu->GetExitCode(), c.exit);
        menu->FinishLoop();
    }
}

TEST_F(MenuPanels, PilotsAreAddedChosenAndDeleted)
{
    ASSERT_TRUE(profiles.AddPlayer("Orla"));
    ASSERT_TRUE(profiles.SetActivePlayer(0));
    Open();
    Click(menu->GetMainDialog(), "ID_SELECT_PROFILE");
    CProfileDialog& pilots = menu->GetProfileDialog();
    auto* list = pilots.GetControlAs<CMenuListBox>("ID_PROF_LIST");
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->GetItemCount(), profiles.GetPlayerCount());
    EXPECT_EQ(list->GetSelection(), 0u);

    // A new name adds a pilot, who becomes the active one and is stored.
    Click(pilots, "ID_ADD");
    ASSERT_TRUE(pilots.IsAddMode());
    TypeName("Bren");
    Frame();
    EXPECT_EQ(menu->GetActivePanel(), CGameMenu::PANEL_MAIN);
    EXPECT_EQ(profiles.GetPlayerName(profiles.GetActivePlayer()), "Bren");
    GameSettings stored;
    ASSERT_TRUE(settings.LoadGameSettings(stored));
    EXPECT_EQ(stored.player, int(profiles.GetActivePlayer()));

    // A name that exists selects that pilot instead of adding another.
    const unsigned count = profiles.GetPlayerCount();
    Click(menu->GetMainDialog(), "ID_SELECT_PROFILE");
    Click(pilots, "ID_ADD");
    TypeName("Orla");
    Frame();
    EXPECT_EQ(profiles.GetPlayerCount(), count);
    EXPECT_EQ(profiles.GetPlayerName(profiles.GetActivePlayer()), "Orla");

    // Delete the selected pilot: the list follows.
    Click(menu->GetMainDialog(), "ID_SELECT_PROFILE");
    const std::string doomed = profiles.GetPlayerName(list->GetSelection());
    Click(pilots, "ID_DELETE");
    EXPECT_EQ(profiles.GetPlayerCount(), count - 1);
    EXPECT_EQ(list->GetItemCount(), count - 1);
    for (unsigned i = 0; i < profiles.GetPlayerCount(); ++i)
        EXPECT_NE(profiles.GetPlayerName(i), doomed);
}

// A second pilot added and the pilots opened again: the list is filled anew
// and shows the new pilot selected, with nothing wrong in the log.
TEST_F(MenuPanels, PilotsOpenedAgainAfterAddingOneShowItSelectedWithoutErrors)
{
    while (profiles.GetPlayerCount() > 0)
        ASSERT_TRUE(profiles.DeletePlayer(0));
    ASSERT_TRUE(profiles.AddPlayer("Orla"));
    ASSERT_TRUE(profiles.SetActivePlayer(0));
    CScopedLogCapture log;
    Open();
    CProfileDialog& pilots = menu->GetProfileDialog();
    auto* list = pilots.GetControlAs<CMenuListBox>("ID_PROF_LIST");
    ASSERT_NE(list, nullptr);
    for (const char* name : {"Bren", "Cato"}) {
        SCOPED_TRACE(name);
        Click(menu->GetMainDialog(), "ID_SELECT_PROFILE");
        Click(pilots, "ID_ADD");
        TypeName(name);
        Frame();
        ASSERT_EQ(menu->GetActivePanel(), CGameMenu::PANEL_MAIN);
        Click(menu->GetMainDialog(), "ID_SELECT_PROFILE");
        ASSERT_EQ(menu->GetActivePanel(), CGameMenu::PANEL_PROFILES);
        EXPECT_EQ(list->GetItemCount(), profiles.GetPlayerCount());
        EXPECT_EQ(profiles.GetPlayerName(list->GetSelection()), name);
        Key(SDLK_ESCAPE);
    }
    for (const auto& entry : log.Entries()) {
        if (entry.level == LOG_ERROR) {
            ADD_FAILURE() << entry.text;
        }
    }
}

// The missions panel holds the active pilot's availability whenever the
// active pilot changes: OK never starts an episode the new pilot has not
// opened, however the selection got there.
TEST_F(MenuPanels, MissionsFollowTheActivePilotsAvailability)
{
    struct Case {
        const char* what;
        // From the pilots Ada (episode 2 opened) and Bo (only episode 0), Ada
        // active: ends on the missions panel with Bo active.
        std::function<void()> drive;
    };
    // Game over on episode 2 as Ada, Ada deleted, the pilots left by `leave`,
    // then Start.
    const auto delete_ada_and_leave = [this](std::function<void()> leave) {
        return [this, leave] {
            Open({true, true, -999, 2});
            ASSERT_EQ(menu->GetActivePanel(), CGameMenu::PANEL_MISSION);
            ASSERT_EQ(menu->GetMissionDialog().GetSelectedMission(), 2);
            Key(SDLK_ESCAPE);
            Click(menu->GetMainDialog(), "ID_SELECT_PROFILE");
            CProfileDialog& pilots = menu->GetProfileDialog();
            pilots.GetControlAs<CMenuListBox>("ID_PROF_LIST")->SelectItem(0);
            Click(pilots, "ID_DELETE");
            leave();
            ASSERT_EQ(menu->GetActivePanel(), CGameMenu::PANEL_MAIN);
            Click(menu->GetMainDialog(), "ID_START");
        };
    };
    const Case cases[] = {
        {"the active pilot deleted, then Escape", delete_ada_and_leave([this] { Key(SDLK_ESCAPE); })},
        {"the active pilot deleted, then Back",
         delete_ada_and_leave([this] { Click(menu->GetProfileDialog(), "ID_BACK"); })},
        {"a game ended on an episode the pilot has not opened",
         [this] {
             ASSERT_TRUE(profiles.SetActivePlayer(1));
             Open({true, true, -999, 2});
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        while (profiles.GetPlayerCount() > 0)
            ASSERT_TRUE(profiles.DeletePlayer(0));
        ASSERT_TRUE(profiles.AddPlayer("Ada"));
        ASSERT_TRUE(profiles.AddPlayer("Bo"));
        ASSERT_TRUE(profiles.UpdateEpisodeAvailability(0, 2, 1));
        ASSERT_TRUE(profiles.SetActivePlayer(0));

        c.drive();

        ASSERT_EQ(profiles.GetPlayerName(profiles.GetActivePlayer()), "Bo");
        ASSERT_EQ(menu->GetActivePanel(), CGameMenu::PANEL_MISSION);
        CMissionSelectionDialog& missions = menu->GetMissionDialog();
        EXPECT_FALSE(missions.GetControl(Mission(2))->IsEnabled());
        Click(missions, "ID_OK");
        EXPECT_EQ(menu->FinishLoop(), MENU_NEW_GAME);
        EXPECT_EQ(menu->GetSelectedMission(), 0) << "Bo has opened episode 0 only";
    }
}

// The name entry's field sets the longest name: whatever it lets a player
// type is taken, never refused afterwards.
TEST_F(MenuPanels, TheNameFieldsLimitIsTheNamesLimit)
{
    struct Case {
        int limit; // the field's max_text_length; 0: as shipped
        std::size_t typed;
        std::size_t taken;
    };
    const std::string letters = "abcdefghijklmnopqrstuvwxyz";
    const Case cases[] = {{0, 16, 16}, {0, 18, 16}, {20, 20, 20}, {8, 10, 8}};
    Open();
    CProfileDialog& pilots = menu->GetProfileDialog();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "limit " << c.limit << ", " << c.typed << " letters typed");
        ASSERT_EQ(menu->GetActivePanel(), CGameMenu::PANEL_MAIN);
        Click(menu->GetMainDialog(), "ID_SELECT_PROFILE");
        if (c.limit > 0) {
            CXMLFile dialogs("Settings\\Dialogs.xml");
            CXMLNode field = dialogs.SelectNode("//Dialogs/AddUserDialog/Control[@id='ID_USER_NAME']");
            ASSERT_TRUE(field.SetAttributeInt("max_text_length", c.limit));
            pilots.GetNameEntry().ClearControls();
            pilots.GetNameEntry().Load(dialogs.SelectNode("//Dialogs/AddUserDialog"));
        }
        Click(pilots, "ID_ADD");
        ASSERT_TRUE(pilots.IsAddMode());
        CScopedLogCapture log;
        TypeName(letters.substr(0, c.typed));
        Frame();
        EXPECT_FALSE(log.Contains("refused"));
        EXPECT_EQ(profiles.GetPlayerName(profiles.GetActivePlayer()), letters.substr(0, c.taken));
        ASSERT_TRUE(profiles.DeletePlayer(profiles.GetActivePlayer()));
        ASSERT_TRUE(profiles.SetActivePlayer(0));
    }
}

// A Russian keyboard types every letter of its alphabet, small and capital,
// into a pilot's name, with the menu in either language: names of the
// field's 16 letters at most are stored as typed.
TEST_F(MenuPanels, APilotsNameTakesEveryLetterOfARussianKeyboardInBothLanguages)
{
    const char* const names[] = {"абвгдеёжзийклмно", "прстуфхцчшщъыьэю", "яАБВГДЕЁЖЗИЙКЛМ", "НОПРСТУФХЦЧШЩЪЫЬ",
                                 "ЭЮЯ"};
    Open();
    CProfileDialog& pilots = menu->GetProfileDialog();
    for (const unsigned language : {0u, 1u}) {
        GetLanguageKeeper()->SelectLanguage(language);
        for (const char* name : names) {
            SCOPED_TRACE(testing::Message() << "language " << language << ": " << name);
            ASSERT_EQ(menu->GetActivePanel(), CGameMenu::PANEL_MAIN);
            Click(menu->GetMainDialog(), "ID_SELECT_PROFILE");
            Click(pilots, "ID_ADD");
            ASSERT_TRUE(pilots.IsAddMode());
            TypeOnRussianLayout(name);
            Frame();
            EXPECT_EQ(profiles.GetPlayerName(profiles.GetActivePlayer()), name);
            EXPECT_EQ(GetLanguageKeeper()->GetSelectedLanguage(), int(language));
            ASSERT_TRUE(profiles.DeletePlayer(profiles.GetActivePlayer()));
            ASSERT_TRUE(profiles.SetActivePlayer(0));
        }
    }
}

// Letters of Western, Central and Eastern European names go into a pilot's
// name through the name entry, in either menu language, and come back from
// the database as typed: Latin letters with their keys, the others as text
// alone, as the system gives a letter it composed from a dead key. The
// field's 16 are letters, not bytes: 16 letters of two and three bytes fit,
// a 17th is not taken.
TEST_F(MenuPanels, APilotsNameKeepsEveryEuropeanLetterInBothLanguages)
{
    struct Case {
        const char* typed;
        const char* stored;
    };
    const Case cases[] = {
        {"\u00fc\u00dc\u00df\u1e9e\u00e9\u00c9\u00e7\u00c7\u0456\u0406\u0457\u0407\u0454\u0404\u0491\u0490",
         "\u00fc\u00dc\u00df\u1e9e\u00e9\u00c9\u00e7\u00c7\u0456\u0406\u0457\u0407\u0454\u0404\u0491\u0490"},
        {"J\u00fcrgenH\u00e9l\u00e8ne", "J\u00fcrgenH\u00e9l\u00e8ne"},
        {"\u0141ukasz\u017b\u00f3\u0142\u0107", "\u0141ukasz\u017b\u00f3\u0142\u0107"},
        {"\u010cen\u011bk\u010eur\u010fa\u0164\u0151\u0170", "\u010cen\u011bk\u010eur\u010fa\u0164\u0151\u0170"},
        {"\u041e\u043b\u0435\u043a\u0441\u0456\u0439\u0490\u0443\u0434\u0437\u044c\u0409\u0459\u040e",
         "\u041e\u043b\u0435\u043a\u0441\u0456\u0439\u0490\u0443\u0434\u0437\u044c\u0409\u0459\u040e"},
        {"\u0100\u0101\u0102\u0103\u0104\u0105\u0106\u0107\u0108\u0109\u010a\u010b\u010c\u010d\u010e\u010f\u0110",
         "\u0100\u0101\u0102\u0103\u0104\u0105\u0106\u0107\u0108\u0109\u010a\u010b\u010c\u010d\u010e\u010f"},
    };
    Open();
    CProfileDialog& pilots = menu->GetProfileDialog();
    for (const unsigned language : {0u, 1u}) {
        GetLanguageKeeper()->SelectLanguage(language);
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << "language " << language << ": " << c.typed);
            ASSERT_EQ(menu->GetActivePanel(), CGameMenu::PANEL_MAIN);
            Click(menu->GetMainDialog(), "ID_SELECT_PROFILE");
            Click(pilots, "ID_ADD");
            ASSERT_TRUE(pilots.IsAddMode());
            const std::u32string letters = CUnicodeString::FromUtf8(c.typed).ToUtf32();
            for (const char32_t letter : letters) {
                const std::string text = CUnicodeString(std::u32string(1, letter)).ToUtf8String();
                if (letter < 0x80) {
                    const SDL_Keycode key = SDL_Keycode(std::tolower(int(letter)));
                    Pass({DialogRig::Key(true, key), test_support::TextEvent(text)});
                    Frame({DialogRig::Key(false, key)});
                } else {
                    Frame({test_support::TextEvent(text)});
                }
            }
            Key(SDLK_RETURN);
            Frame();
            EXPECT_EQ(profiles.GetPlayerName(profiles.GetActivePlayer()), c.stored);
            PROFILES::CUserProfiles again{&save_dir};
            again.Init();
            std::vector<std::string> names;
            for (unsigned i = 0; i < again.GetPlayerCount(); ++i)
                names.push_back(again.GetPlayerName(i));
            EXPECT_NE(std::find(names.begin(), names.end(), c.stored), names.end()) << "read again from the database";
            ASSERT_TRUE(profiles.DeletePlayer(profiles.GetActivePlayer()));
            ASSERT_TRUE(profiles.SetActivePlayer(0));
        }
    }
}

TEST_F(MenuPanels, WithoutPilotsTheNameEntryOpensAndEscapeOnTheListDoesNothing)
{
    while (profiles.GetPlayerCount() > 0)
        ASSERT_TRUE(profiles.DeletePlayer(0));
    Open();
    ASSERT_EQ(menu->GetActivePanel(), CGameMenu::PANEL_PROFILES);
    CProfileDialog& pilots = menu->GetProfileDialog();
    EXPECT_TRUE(pilots.IsAddMode());
    EXPECT_FALSE(pilots.GetNameEntry().GetControl("ID_BACK")->IsVisible()) << "no way back without a pilot";
    Key(SDLK_ESCAPE); // leaves the name entry
    EXPECT_FALSE(pilots.IsAddMode());
    Key(SDLK_ESCAPE);
    EXPECT_EQ(menu->GetActivePanel(), CGameMenu::PANEL_PROFILES) << "no pilot selected";
    EXPECT_FALSE(pilots.GetControl("ID_OK")->IsEnabled());
}

// Saves that failed are told at the menu's next frame by a notice over the
// panel it shows: what was not saved, why, the file and what to do for the
// saves after it. Its OK goes back to that
// panel, and the same failures are not told again.
TEST_F(MenuPanels, SavesThatFailedAreToldByANoticeOverThePanel)
{
    struct Case {
        const char* what;
        int error;
        bool progress; // the suspended game, as a game left stores it
        bool settings; // the settings, as the options' Back stores them
        const char* told_what;
        const char* told_why;
        const char* told_way;
        std::string file; // named by the notice
    };
    const std::string database = profiles.GetPath();
    const std::string config = save_dir.GetPath() + "Config.xml";
    const Case cases[] = {
        {"the suspended game on a full disk", ENOSPC, true, false, "SaveNoticeProgress", "SaveReasonDiskFull",
         "SaveNoticeWayOnDiskFull", database},
        {"the settings in a read-only folder", EROFS, false, true, "SaveNoticeSettings", "SaveReasonReadOnly",
         "SaveNoticeWayOnReadOnly", config},
        {"both on a full disk", ENOSPC, true, true, "SaveNoticeBoth", "SaveReasonDiskFull",
         "SaveNoticeWayOnDiskFull", database},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        {
            test_support::ScopedWriteFault fault(save_dir.GetPath(), c.error);
            testing::internal::CaptureStderr();
            if (c.progress) {
                EXPECT_FALSE(profiles.SetPlayerSuspendedGame(profiles.GetActivePlayer(), GameStateDesc()));
            }
            if (c.settings) {
                GameSettings stored;
                ASSERT_TRUE(settings.LoadGameSettings(stored));
                EXPECT_FALSE(settings.SaveGameSettings(stored));
            }
            EXPECT_NE(testing::internal::GetCapturedStderr(), "") << "standard error has it at once";
        }
        Open();
        Frame();
        ASSERT_EQ(menu->GetActivePanel(), CGameMenu::PANEL_SAVE_NOTICE);
        CSaveNoticeDialog& notice = menu->GetSaveNoticeDialog();
        EXPECT_EQ(notice.GetControlAs<CMenuLabel>("ID_NOTICE_WHAT")->GetCaption(), c.told_what);
        EXPECT_EQ(notice.GetControlAs<CMenuLabel>("ID_NOTICE_WHY")->GetCaption(), c.told_why);
        EXPECT_EQ(notice.GetControlAs<CMenuLabel>("ID_NOTICE_WAY")->GetCaption(), c.told_way);
        EXPECT_TRUE(menu_test::LabelShows(notice, "ID_NOTICE_WAY"));
        std::string file;
        for (const std::string& line : notice.GetPathLines())
            file += line;
        EXPECT_EQ(file, c.file) << "the file that was not written";
        Click(notice, "ID_OK");
        EXPECT_EQ(menu->GetActivePanel(), CGameMenu::PANEL_MAIN);
        Frames(3);
        EXPECT_EQ(menu->GetActivePanel(), CGameMenu::PANEL_MAIN) << "told once";
        menu->FinishLoop();
    }

    // A save of the menu itself: the options' Back on a full disk. The
    // notice comes over the main panel that Back opens, and Escape closes it.
    Open();
    test_support::ScopedWriteFault fault(save_dir.GetPath(), ENOSPC);
    Click(menu->GetMainDialog(), "ID_OPTIONS");
    testing::internal::CaptureStderr();
    Click(menu->GetOptionsDialog(), "ID_BACK");
    Frame();
    testing::internal::GetCapturedStderr();
    ASSERT_EQ(menu->GetActivePanel(), CGameMenu::PANEL_SAVE_NOTICE);
    EXPECT_EQ(menu->GetSaveNoticeDialog().GetControlAs<CMenuLabel>("ID_NOTICE_WHAT")->GetCaption(),
              "SaveNoticeSettings");
    Key(SDLK_ESCAPE);
    EXPECT_EQ(menu->GetActivePanel(), CGameMenu::PANEL_MAIN);
}

// What to do after a failed save, for each fault and in each shipped
// language: at most two lines, each inside the notice's panel (480 wide, its
// border about 18 of it on each side).
TEST_F(MenuPanels, TheWayOnOfTheNoticeOfFailedSavesFitsItsPanel)
{
    Open();
    const float room = menu->GetSaveNoticeDialog().GetControl("ID_PANEL")->GetWidth() - 2 * 20;
    for (const unsigned language : {0u, 1u}) {
        GetLanguageKeeper()->SelectLanguage(language);
        for (const SaveFault fault : {SaveFault::ReadOnly, SaveFault::DiskFull, SaveFault::Locked,
                                      SaveFault::PathTooLong, SaveFault::Other}) {
            const char* alias = SaveNoticeWayOnLabel(fault);
            SCOPED_TRACE(std::to_string(language) + " " + alias);
            ASSERT_TRUE(GetLanguageKeeper()->HasLabel(alias));
            const std::string text = GetLanguageKeeper()->GetLabel(alias).text;
            int lines = 0;
            for (std::size_t start = 0, end = 0; end != std::string::npos; start = end + 1, ++lines) {
                end = text.find('|', start);
                const std::string line = text.substr(start, end == std::string::npos ? end : end - start);
                const int width = GetLanguageKeeper()->MeasureText(alias, line);
                EXPECT_GT(width, 0) << line;
                EXPECT_LE(float(width), room) << line;
            }
            EXPECT_LE(lines, 2);
        }
    }
    GetLanguageKeeper()->SelectLanguage(0);
}

// The start's warning that this run's progress will not be saved is the
// notice over the menu's first frame, in the player's language, naming the
// place and why (standard error has it in English at once); OK, Enter or
// Escape close it and the menu goes on. Saves of the same place that fail
// later are only logged.
TEST_F(MenuPanels, TheStartsWarningIsTheNoticeOverTheFirstMenuFrame)
{
    struct Case {
        const char* what;
        int error;     // of the save folder; 0: the profile file alone is read-only
        int language;
        SDL_Keycode close; // 0: a click on OK
        const char* place;
        const char* why;
        const char* way_on;
    };
    const Case cases[] = {
        {"a read-only folder, in English, closed by OK", EROFS, 0, 0, "UnsavedStartFolder", "SaveReasonReadOnly",
         "UnsavedStartWayOnReadOnly"},
        {"a full disk, in Russian, closed by Enter", ENOSPC, 1, SDLK_RETURN, "UnsavedStartFolder",
         "SaveReasonDiskFull", "UnsavedStartWayOnDiskFull"},
        {"a read-only profile file, in Russian, closed by Escape", 0, 1, SDLK_ESCAPE, "UnsavedStartDatabase",
         "SaveReasonDatabaseReadOnly", "UnsavedStartWayOnDatabase"},
    };
    const std::string folder = save_dir.GetPath();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GetLanguageKeeper()->SelectLanguage(unsigned(c.language));
        std::unique_ptr<test_support::ScopedWriteFault> fault;
        std::string place = profiles.GetPath();
        if (c.error != 0) {
            fault = std::make_unique<test_support::ScopedWriteFault>(folder, c.error);
            place = folder;
            testing::internal::CaptureStderr();
            WarnWhenProgressIsNotSaved(save_dir, profiles, settings);
            const std::string shown = testing::internal::GetCapturedStderr();
            EXPECT_EQ(shown.rfind("Progress will not be saved: the save folder '" + folder + "'", 0), 0u) << shown;
        } else {
            // The database opened read-only, as the start finds it.
            profiles.SaveFailures().ReportAtStart({place, "is read-only", SaveFault::ReadOnly});
        }

        OpenOnFirstPanelFrame();
        ASSERT_EQ(menu->GetActivePanel(), CGameMenu::PANEL_UNSAVED_START);
        CSaveNoticeDialog& notice = menu->GetUnsavedStartDialog();
        for (const char* id : {"ID_NOTICE_TITLE", "ID_NOTICE_PLACE", "ID_NOTICE_WHY", "ID_NOTICE_WAY"})
            EXPECT_TRUE(menu_test::LabelShows(notice, id)) << id << " in the language in effect";
        EXPECT_EQ(notice.GetControlAs<CMenuLabel>("ID_NOTICE_PLACE")->GetCaption(), c.place);
        EXPECT_EQ(notice.GetControlAs<CMenuLabel>("ID_NOTICE_WHY")->GetCaption(), c.why);
        EXPECT_EQ(notice.GetControlAs<CMenuLabel>("ID_NOTICE_WAY")->GetCaption(), c.way_on);
        std::string path;
        for (const std::string& line : notice.GetPathLines())
            path += line;
        EXPECT_EQ(path, place);

        if (c.close == 0)
            Click(notice, "ID_OK");
        else
            Key(c.close);
        EXPECT_EQ(menu->GetActivePanel(), CGameMenu::PANEL_MAIN);
        if (fault) {
            // The profiles play on from memory, their file as it was; the
            // settings' save fails.
            const std::string kept = test_support::ReadFile(profiles.GetPath());
            testing::internal::CaptureStderr();
            EXPECT_TRUE(profiles.SetPlayerSuspendedGame(profiles.GetActivePlayer(), GameStateDesc()));
            EXPECT_TRUE(test_support::ReadFile(profiles.GetPath()) == kept) << "the profile file left as it was";
            GameSettings stored;
            ASSERT_TRUE(settings.LoadGameSettings(stored));
            EXPECT_FALSE(settings.SaveGameSettings(stored));
            EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << "only logged";
        }
        Frames(3);
        EXPECT_EQ(menu->GetActivePanel(), CGameMenu::PANEL_MAIN) << "told once";
        menu->FinishLoop();
        for (CSaveFailures* failures : {&profiles.SaveFailures(), &settings.SaveFailures()})
            failures->SetToldAtStart(false);
    }
    GetLanguageKeeper()->SelectLanguage(0);
}

// A file that stands where a folder of the save folder's path must be (the
// data folder itself, "Kestrune" or "Vantrel 3") is named as what is in the
// way, with the way on that moves it: on standard error at the start, and by
// the notice over the first menu frame in the player's language. No folder
// is said to need rights or disk space.
TEST_F(MenuPanels, AFileWhereASaveFolderMustBeIsNamedWithTheWayOn)
{
    namespace fs = std::filesystem;
    for (const int language : {0, 1}) {
        for (const SaveFolderPlace& c : kSaveFolderPlaces) {
            SCOPED_TRACE(std::string(c.what) + (language == 0 ? " in English" : " in Russian"));
            test_support::TempDir temp;
            const fs::path file = temp.Path().string() + c.path;
            fs::create_directories(file.parent_path());
            std::ofstream(file) << "in the way";
            CSaveDir unmade = SaveDirWithDataAt(temp.Path() / "data");

            testing::internal::CaptureStderr();
            WarnWhenProgressIsNotSaved(unmade, profiles, settings);
            EXPECT_EQ(testing::internal::GetCapturedStderr(),
                      "Progress will not be saved: the save folder '" + unmade.GetPath() + "' cannot be made: '" +
                          file.string() +
                          "' is a file, not a folder. The game plays on, but the pilots, scores, suspended games and "
                          "settings of this run are lost when it ends. To keep them, move or rename '" +
                          file.string() + "', then start the game again.\n");
            ExpectTheStartsWarning(language, "UnsavedStartFileInTheWay", "SaveReasonFileInTheWay",
                                   "UnsavedStartWayOnFileInTheWay", file.string());
        }
    }
    GetLanguageKeeper()->SelectLanguage(0);
}

// Another folder that takes the save folder's place while the game runs is
// told, once, by the notice over the menu's next frame in the player's
// language, naming the folder (standard error had it when it was found);
// the menu's next visit shows none.
TEST_F(MenuPanels, ASaveFolderReplacedWhileTheGameRunsIsToldOverTheNextMenuFrame)
{
    namespace fs = std::filesystem;
    const fs::path folder = save_dir.GetPath();
    const fs::path aside = folder.parent_path().parent_path() / "aside";
    for (const int language : {0, 1}) {
        SCOPED_TRACE(language == 0 ? "in English" : "in Russian");
        WarnWhenProgressIsNotSaved(save_dir, profiles, settings);
        fs::rename(folder, aside);
        fs::create_directory(folder);
        testing::internal::CaptureStderr();
        GameSettings stored;
        ASSERT_TRUE(settings.LoadGameSettings(stored));
        EXPECT_FALSE(settings.SaveGameSettings(stored));
        EXPECT_NE(testing::internal::GetCapturedStderr().find("changed while the game ran"), std::string::npos);

        ExpectTheStartsWarning(language, "UnsavedStartFolderReplaced", "SaveReasonReplaced",
                               "UnsavedStartWayOnReplaced", folder.string());
        OpenOnFirstPanelFrame();
        EXPECT_EQ(menu->GetActivePanel(), CGameMenu::PANEL_MAIN) << "told once";
        menu->FinishLoop();
        fs::remove_all(folder);
        fs::rename(aside, folder);
        save_dir.SetKeepsNothing(false);
    }
    GetLanguageKeeper()->SelectLanguage(0);
}

// A symbolic link that stands where a folder of the save folder's path must
// be (the data folder itself, "Kestrune" or "Vantrel 3") and leads to no
// folder is named as a link with what it holds, why it leads nowhere and the
// way on that fits it: on standard error and in the log at the start, and
// by the notice over the first menu frame in the player's language,
// "link -> target" in the path's place. Its place is on a disk not mounted,
// or it leads round in a loop, or through a chain of more links than the
// system follows to a folder (no loop, whatever the system's ELOOP says); a
// relative target is read from the link's folder, named with it; a target
// that would clear and retitle a terminal or forge a line of its own is
// written escaped, and left as it is where nothing is at stake. Nothing is
// made through the link or in its place.
TEST_F(MenuPanels, ALinkToNothingWhereASaveFolderMustBeIsNamedWithTheWayOn)
{
    namespace fs = std::filesystem;
    enum class Kind { Unmounted, Loop, Chain, Relative, Hostile };
    struct Case {
        const char* what;
        Kind kind;
        const char* why;
        const char* way_on;
    };
    const Case cases[] = {
        {"to nothing, on a disk not mounted", Kind::Unmounted, "SaveReasonLinkToNothing",
         "UnsavedStartWayOnLinkToNothing"},
        {"round in a loop", Kind::Loop, "SaveReasonLinkInALoop", "UnsavedStartWayOnLinkInALoop"},
        {"through 41 more links to a folder", Kind::Chain, "SaveReasonLinkTooLong", "UnsavedStartWayOnLinkTooLong"},
        {"to nothing, relative", Kind::Relative, "SaveReasonLinkToNothing", "UnsavedStartWayOnLinkToNothing"},
        {"to nothing, named to act on a terminal", Kind::Hostile, "SaveReasonLinkToNothing",
         "UnsavedStartWayOnLinkToNothing"},
    };
    for (const Case& c : cases) {
        for (const int language : {0, 1}) {
            for (const SaveFolderPlace& place : kSaveFolderPlaces) {
                SCOPED_TRACE(std::string(c.what) + ", " + place.what + (language == 0 ? " in English" : " in Russian"));
                test_support::TempDir temp;
                const std::string root = temp.Path().string();
                const std::string link = root + place.path;
                const std::string link_folder = fs::path(link).parent_path().string();
                fs::create_directories(link_folder);
                fs::create_directories(root + "/folder");
                fs::create_directories(root + "/chain");
                for (int n = 1; n <= 41; ++n)
                    fs::create_symlink(n < 41 ? std::to_string(n + 1) : "../folder", root + "/chain/" + std::to_string(n));
                std::string target;
                switch (c.kind) {
                case Kind::Unmounted:
                    target = root + "/disk" + place.path;
                    break;
                case Kind::Loop:
                    target = fs::path(link).filename().string();
                    break;
                case Kind::Chain:
                    target = root + "/chain/1";
                    break;
                case Kind::Relative:
                    target = "../elsewhere/Kestrune";
                    break;
                case Kind::Hostile:
                    target = root + "/\x1b[2J\x1b]0;owned\a\nError: forged \xff \\ here";
                    break;
                }
                fs::create_symlink(target, link);
                const std::set<std::string> before = test_support::FolderTree(temp.Path());
                CSaveDir unmade = SaveDirWithDataAt(temp.Path() / "data");

                CScopedLogCapture log;
                testing::internal::CaptureStderr();
                WarnWhenProgressIsNotSaved(unmade, profiles, settings);
                const std::string shown_target =
                    c.kind == Kind::Hostile ? root + "/\\x1b[2J\\x1b]0;owned\\a\\nError: forged \\xff \\\\ here" : target;
                const bool relative = target[0] != '/';
                const std::string lead_to = "'" + link + "' is a link to '" + shown_target + "'" +
                                            (relative ? " (relative to '" + link_folder + "')" : "");
                const std::string lost =
                    " The game plays on, but the pilots, scores, suspended games and settings of this run are lost "
                    "when it ends. To keep them, ";
                const std::string point = "point the link '" + link + "' ";
                const std::string to_nothing =
                    ", which is not there." + lost + "make '" +
                    (c.kind == Kind::Relative ? link_folder + "/" + target : shown_target) +
                    "' available again (mount its disk) or remove the link '" + link + "'";
                const std::string told =
                    "Progress will not be saved: the save folder '" + unmade.GetPath() + "' cannot be made: " +
                    lead_to +
                    (c.kind == Kind::Loop    ? ", which leads round in a loop." + lost + point + "at a folder or remove it"
                     : c.kind == Kind::Chain ? ", which leads on through more links than the system follows." + lost +
                                                   point + "straight at the folder it is to lead to, or remove it"
                                             : to_nothing) +
                    ", then start the game again.";
                EXPECT_EQ(testing::internal::GetCapturedStderr(), told + "\n");
                EXPECT_TRUE(log.Contains(told));
                EXPECT_EQ(test_support::FolderTree(temp.Path()), before)
                    << "nothing made through the link or in its place";
                // The notice draws the letters its fonts lack as '?' and cuts
                // what does not fit: the hostile name is not compared there.
                ExpectTheStartsWarning(language, "UnsavedStartLinkInTheWay", c.why, c.way_on,
                                       c.kind == Kind::Hostile ? std::nullopt
                                                               : std::optional<std::string>(link + " -> " + target));
            }
        }
    }
    GetLanguageKeeper()->SelectLanguage(0);
}

// A link whose target lies in a folder the player may not search (its mode
// 000, the player its owner) names the link, its target and that folder, and
// the way on that opens the folder or removes the link: not the link's own
// folder, which may be written to. (The notice's words for it are checked
// with the others'.)
TEST_F(MenuPanels, ALinkThroughAFolderThePlayerMayNotSearchNamesThatFolder)
{
    namespace fs = std::filesystem;
    for (const SaveFolderPlace& place : kSaveFolderPlaces) {
        SCOPED_TRACE(place.what);
        test_support::TempDir temp;
        const std::string root = temp.Path().string();
        const std::string link = root + place.path;
        fs::create_directories(fs::path(link).parent_path());
        fs::create_directories(root + "/locked/saves");
        const std::string target = root + "/locked/saves/Kestrune";
        fs::create_symlink(target, link);
        test_support::HandToUnprivileged(root);
        test_support::HandToUnprivileged(root + "/locked");
        fs::permissions(root + "/locked", fs::perms::none);
        const std::string told =
            "Progress will not be saved: the save folder '" + root + "/data/Kestrune/Vantrel 3/' cannot be made: '" +
            link + "' is a link to '" + target + "', which cannot be reached: the folder '" + root +
            "/locked' on its way may not be searched (Permission denied). The game plays on, but the pilots, scores, "
            "suspended games and settings of this run are lost when it ends. To keep them, make '" + root +
            "/locked' searchable or remove the link '" + link + "', then start the game again.";
        const int status = test_support::RunUnprivileged([&] {
            CSaveDir unmade = SaveDirWithDataAt(temp.Path() / "data");
            const std::string warning = UnsavedProgressWarning(unmade, profiles);
            if (warning != told)
                std::fprintf(stderr, "told     %s\nexpected %s\n", warning.c_str(), told.c_str());
            return warning == told ? 0 : 1;
        });
        fs::permissions(root + "/locked", fs::perms::owner_all);
        EXPECT_EQ(status, 0) << "see standard error";
    }
}

// A press that closes a notice acts on it alone. The start's warning opens
// with its OK over the main panel's Quit, which quits without asking: the
// second click of a double click on OK (in a later frame, whole in one
// frame, or a third), and Enter held on it with its repeats, press nothing
// beneath; a click of its own on Quit, after the double-click time, does.
// Escape held on the notice of failed saves over the options, repeating,
// leaves the options open.
TEST_F(MenuPanels, APressThatClosesANoticeActsOnItAlone)
{
    const SDL_Event down = Mouse(true);
    const SDL_Event up = Mouse(false);
    struct Case {
        const char* what;
        std::function<void()> gesture; // with the pointer on OK
        bool quits;
    };
    const Case cases[] = {
        {"a double click, its second press in the next frame",
         [&] { Frame({down}), Frame({up}), Frame({down}), Frame({up}); }, false},
        {"a double click, its second press 150 ms after the release",
         [&] { Frame({down}), Frame({up}), Frames(14), Frame({down}), Frame({up}); }, false},
        {"a double click, its second click whole in one frame",
         [&] { Frame({down}), Frame({up}), Frames(4), Frame({down, up}); }, false},
        {"a double click, its second press in the frame of the first release",
         [&] { Frame({down}), Frame({up, down}), Frame({up}); }, false},
        {"a triple click",
         [&] {
             Frame({down}), Frame({up}), Frames(5), Frame({down}), Frame({up});
             Frames(5), Frame({down}), Frame({up});
         },
         false},
        {"Enter held with its repeats", [&] { HoldKey(SDLK_RETURN); }, false},
        {"a click, then a click of its own 300 ms later",
         [&] { Frame({down}), Frame({up}), Frames(30), Frame({down}), Frame({up}); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ReportAtStart({save_dir.GetPath(), "Read-only file system", SaveFault::ReadOnly}, false);
        OpenOnFirstPanelFrame();
        ASSERT_EQ(menu->GetActivePanel(), CGameMenu::PANEL_UNSAVED_START);
        CBaseControl* ok = menu->GetUnsavedStartDialog().GetControl("ID_OK");
        CBaseControl* quit = menu->GetMainDialog().GetControl("ID_EXIT");
        ASSERT_TRUE(ok && quit);
        const int x = int(ok->GetX() + ok->GetWidth() / 2);
        const int y = int(ok->GetY() + ok->GetHeight() / 2);
        ASSERT_TRUE(GUI::PointerInside(*quit, float(x), float(y))) << "OK lies over Quit";
        for (const SDL_Event& event : PointerAt(x, y))
            test_support::Push(event);
        Frame();
        c.gesture();
        Frames(3);
        EXPECT_EQ(menu->GetActivePanel(), CGameMenu::PANEL_MAIN);
        EXPECT_EQ(menu->GetExitCode(), c.quits ? MENU_EXIT : CGameMenu::MENU_NONE);
        menu->FinishLoop();
        for (CSaveFailures* failures : {&profiles.SaveFailures(), &settings.SaveFailures()})
            failures->SetToldAtStart(false);
        clock.AdvanceMs(1000);
    }

    SCOPED_TRACE("Escape held on the notice of failed saves over the options");
    Open();
    Click(menu->GetMainDialog(), "ID_OPTIONS");
    ASSERT_EQ(menu->GetActivePanel(), CGameMenu::PANEL_OPTIONS);
    clock.AdvanceMs(1000);
    testing::internal::CaptureStderr();
    profiles.SaveFailures().Report(profiles.GetPath(), "disk I/O error", SaveFault::Other);
    testing::internal::GetCapturedStderr();
    Frame();
    ASSERT_EQ(menu->GetActivePanel(), CGameMenu::PANEL_SAVE_NOTICE);
    HoldKey(SDLK_ESCAPE);
    Frames(2);
    EXPECT_EQ(menu->GetActivePanel(), CGameMenu::PANEL_OPTIONS);
    // A new Escape is the options' own.
    Key(SDLK_ESCAPE);
    EXPECT_EQ(menu->GetActivePanel(), CGameMenu::PANEL_MAIN);
}

// One press on Delete deletes one pilot. With the pilot selected not the
// active one, the list selects the active pilot after the deletion, under the
// pointer still on Delete. A press on Delete within half a second of the
// deletion (a desktop's double click) deletes nothing more, in the list or in
// the database, wherever on Delete it lands and whichever button made it: the
// second click of a double click (40 ms on, in the next frame, whole in one
// frame, some pixels away, 250 or 300 ms on), a press let go only after the
// half second, the third click of a triple click, Enter held, and Enter or
// the joystick's button pressed again. A click of its own 600 ms or a second
// later deletes the next.
TEST_F(MenuPanels, OnePressOnDeleteDeletesOnePilot)
{
    const SDL_Event down = Mouse(true);
    const SDL_Event up = Mouse(false);
    const SDL_Event enter_down = DialogRig::Key(true, SDLK_RETURN);
    const SDL_Event enter_up = DialogRig::Key(false, SDLK_RETURN);
    int x = 0; // Delete's middle, where each gesture begins
    int y = 0;
    const auto move_by = [&](int dx, int dy) {
        for (const SDL_Event& event : PointerAt(x + dx, y + dy))
            test_support::Push(event);
    };
    // The joystick's button down or up, then a frame.
    const auto stick = [&](bool pressed) {
        JoystickButton(pressed);
        Frame();
    };
    struct Case {
        const char* what;
        std::function<void()> gesture; // with the pointer on Delete's middle
        unsigned deleted;
    };
    const Case cases[] = {
        {"a click", [&] { Frame({down}), Frame({up}); }, 1},
        {"a double click, its clicks 40 ms apart",
         [&] { Frame({down}), Frame({up}), Frames(3), Frame({down}), Frame({up}); }, 1},
        {"a double click, its second press in the next frame",
         [&] { Frame({down}), Frame({up}), Frame({down}), Frame({up}); }, 1},
        {"a double click, its second click whole in one frame", [&] { Frame({down}), Frame({up}), Frame({down, up}); },
         1},
        {"a double click, its second click 6 px to the right",
         [&] { Frame({down}), Frame({up}), Frames(3), move_by(6, 0), Frame({down}), Frame({up}); }, 1},
        {"a double click, its second click 5 px down",
         [&] { Frame({down}), Frame({up}), Frames(3), move_by(0, 5), Frame({down}), Frame({up}); }, 1},
        {"a double click, its second click at Delete's left end",
         [&] { Frame({down}), Frame({up}), Frames(3), move_by(-75, 0), Frame({down}), Frame({up}); }, 1},
        {"two clicks, the second press 250 ms after the first",
         [&] { Frame({down}), Frame({up}), Frames(23), Frame({down}), Frame({up}); }, 1},
        {"two clicks, the second press 300 ms after the first",
         [&] { Frame({down}), Frame({up}), Frames(28), Frame({down}), Frame({up}); }, 1},
        {"a press 450 ms after the deletion, let go at 550 ms",
         [&] { Frame({down}), Frame({up}), Frames(44), Frame({down}), Frames(9), Frame({up}); }, 1},
        {"a triple click, its presses 300 ms apart",
         [&] {
             Frame({down}), Frame({up}), Frames(28), Frame({down}), Frame({up});
             Frames(28), Frame({down}), Frame({up});
         },
         1},
        {"Enter held with its repeats", [&] { HoldKey(SDLK_RETURN); }, 1},
        {"Enter pressed again 200 ms later",
         [&] { Frame({enter_down}), Frame({enter_up}), Frames(18), Frame({enter_down}), Frame({enter_up}); }, 1},
        {"the joystick's button pressed again 200 ms later",
         [&] { stick(true), stick(false), Frames(18), stick(true), stick(false); }, 1},
        {"a click, then a click of its own 600 ms after the deletion",
         [&] { Frame({down}), Frame({up}), Frames(59), Frame({down}), Frame({up}); }, 2},
        {"a click, then a click of its own a second later",
         [&] { Frame({down}), Frame({up}), Frames(98), Frame({down}), Frame({up}); }, 2},
        {"Enter, then Enter again a second later",
         [&] { Frame({enter_down}), Frame({enter_up}), Frames(98), Frame({enter_down}), Frame({enter_up}); }, 2},
    };
    const auto has = [this](const std::string& name) {
        for (unsigned i = 0; i < profiles.GetPlayerCount(); ++i) {
            if (profiles.GetPlayerName(i) == name)
                return true;
        }
        return false;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const char* name : {"Tamsin", "Orla"}) {
            if (!has(name)) {
                ASSERT_TRUE(profiles.AddPlayer(name));
            }
        }
        ASSERT_EQ(profiles.GetPlayerCount(), 2u);
        ASSERT_TRUE(profiles.SetActivePlayer(0));
        Open();
        Click(menu->GetMainDialog(), "ID_SELECT_PROFILE");
        ASSERT_EQ(menu->GetActivePanel(), CGameMenu::PANEL_PROFILES);
        CProfileDialog& panel = menu->GetProfileDialog();
        auto* list = panel.GetControlAs<CMenuListBox>("ID_PROF_LIST");
        ASSERT_NE(list, nullptr);
        list->SetSelection(1);
        const std::string kept = profiles.GetPlayerName(0);
        const CBaseControl* erase = PointTo(panel, "ID_DELETE");
        ASSERT_NE(erase, nullptr);
        x = int(erase->GetX() + erase->GetWidth() / 2);
        y = int(erase->GetY() + erase->GetHeight() / 2);
        Frame();
        c.gesture();
        Frames(3);

        const unsigned left = 2 - c.deleted;
        EXPECT_EQ(profiles.GetPlayerCount(), left);
        EXPECT_EQ(list->GetItemCount(), left);
        PROFILES::CUserProfiles stored(&save_dir);
        stored.Init();
        EXPECT_EQ(stored.GetPlayerCount(), left);
        if (left == 1) {
            EXPECT_EQ(profiles.GetPlayerName(0), kept);
            EXPECT_EQ(stored.GetPlayerName(0), kept);
        }
        menu->FinishLoop();
        clock.AdvanceMs(1000);
    }
}

// The start's warning names the place, why and the way on that fit its
// cause: a folder that could not be made is told by the folder that refused
// it, with the system's own words, whether it is read-only, not the
// player's to write to or full; a profile file alone keeps the settings; a
// path too long asks for a shorter one. Each label is one the player's
// language has.
TEST_F(MenuPanels, TheStartsWarningTellsTheWayOnThatFitsItsCause)
{
    const std::string folder = save_dir.GetPath();
    const std::string file = profiles.GetPath();
    const std::string refusing = "/srv/data home";
    struct Case {
        SaveFailure warning;
        bool database; // the profile file alone
        const char* place;
        const char* why;
        const char* way_on;
        std::string path;        // shown below the place
        const char* why_words;   // the system's words in why, nullptr for none
    };
    const Case cases[] = {
        {{folder, "Read-only file system", SaveFault::ReadOnly}, false, "UnsavedStartFolder", "SaveReasonReadOnly",
         "UnsavedStartWayOnReadOnly", folder, nullptr},
        {{folder, "No space left on device", SaveFault::DiskFull}, false, "UnsavedStartFolder",
         "SaveReasonDiskFull", "UnsavedStartWayOnDiskFull", folder, nullptr},
        {{folder, "Input/output error", SaveFault::Other}, false, "UnsavedStartFolder", "SaveReasonOther",
         "UnsavedStartWayOn", folder, nullptr},
        {{folder, "Read-only file system", SaveFault::ReadOnly, true, refusing}, false, "UnsavedStartFolderRefused",
         "SaveReasonSystem", "UnsavedStartWayOnNotMade", refusing, "Read-only file system"},
        {{folder, "Permission denied", SaveFault::ReadOnly, true, refusing}, false, "UnsavedStartFolderRefused",
         "SaveReasonSystem", "UnsavedStartWayOnNotMade", refusing, "Permission denied"},
        {{folder, "No space left on device", SaveFault::DiskFull, true, refusing}, false,
         "UnsavedStartFolderRefused", "SaveReasonSystem", "UnsavedStartWayOnDiskFull", refusing,
         "No space left on device"},
        {{folder, "File name too long", SaveFault::PathTooLong, true}, false, "UnsavedStartFolderNotMade",
         "SaveReasonPathTooLong", "UnsavedStartWayOnPathTooLong", folder, nullptr},
        {{folder, "Input/output error", SaveFault::Other, true, refusing}, false, "UnsavedStartFolderRefused",
         "SaveReasonSystem", "UnsavedStartWayOn", refusing, "Input/output error"},
        {{folder, "Not a directory", SaveFault::Other, true, refusing, refusing + "/Kestrune"}, false,
         "UnsavedStartFileInTheWay", "SaveReasonFileInTheWay", "UnsavedStartWayOnFileInTheWay",
         refusing + "/Kestrune", nullptr},
        {{folder, "Not a directory", SaveFault::Other, true, refusing, refusing + "/Kestrune", "/srv/locked/Kestrune",
          platform::LinkFault::NoSearch, "/srv/locked"},
         false, "UnsavedStartLinkInTheWay", "SaveReasonLinkUnsearchable", "UnsavedStartWayOnLinkUnsearchable",
         refusing + "/Kestrune -> /srv/locked/Kestrune", "/srv/locked"},
        {{file, "is read-only", SaveFault::ReadOnly}, true, "UnsavedStartDatabase", "SaveReasonDatabaseReadOnly",
         "UnsavedStartWayOnDatabase", file, nullptr},
        {{file, "cannot be created (File name too long)", SaveFault::PathTooLong}, true, "UnsavedStartDatabase",
         "SaveReasonPathTooLong", "UnsavedStartWayOnPathTooLong", file, nullptr},
    };
    for (const int language : {0, 1}) {
        GetLanguageKeeper()->SelectLanguage(unsigned(language));
        for (const Case& c : cases) {
            SCOPED_TRACE(std::to_string(language) + " " + c.way_on + " " + c.warning.reason);
            ReportAtStart(c.warning, c.database);
            OpenOnFirstPanelFrame();
            ASSERT_EQ(menu->GetActivePanel(), CGameMenu::PANEL_UNSAVED_START);
            CSaveNoticeDialog& notice = menu->GetUnsavedStartDialog();
            EXPECT_EQ(notice.GetControlAs<CMenuLabel>("ID_NOTICE_PLACE")->GetCaption(), c.place);
            EXPECT_EQ(notice.GetControlAs<CMenuLabel>("ID_NOTICE_WHY")->GetCaption(), c.why);
            EXPECT_EQ(notice.GetControlAs<CMenuLabel>("ID_NOTICE_WAY")->GetCaption(), c.way_on);
            for (const char* id : {"ID_NOTICE_PLACE", "ID_NOTICE_WAY"})
                EXPECT_TRUE(menu_test::LabelShows(notice, id)) << id;
            if (c.why_words)
                EXPECT_TRUE(menu_test::LabelShows(notice, "ID_NOTICE_WHY", std::string(c.why_words)));
            else
                EXPECT_TRUE(menu_test::LabelShows(notice, "ID_NOTICE_WHY"));
            std::string path;
            for (const std::string& line : notice.GetPathLines())
                path += line + (line.ends_with(" ->") ? " " : "");
            EXPECT_EQ(path, c.path);
            CloseTheStartsWarning();
        }
    }
    GetLanguageKeeper()->SelectLanguage(0);
}

// A settings file that is there but cannot be read is told by a notice of
// its own: only the settings are lost, so the title says that, with the
// file, the system's words and the way on that fits what stands there; a
// pipe, a socket or a device there is told as not a file, and a link that
// leads nowhere as such, not by the system's words ("Invalid argument",
// "Too many levels of symbolic links") nor "make it readable". A profile
// file that refuses writes too is told first: it loses more.
TEST_F(MenuPanels, ASettingsFileThatCannotBeReadIsToldByItsOwnNotice)
{
    const std::string config = save_dir.GetPath() + "Config.xml";
    const std::string database = profiles.GetPath();
    struct Case {
        int error;
        bool database_too;
        const char* title;
        const char* place;
        const char* way_on;
        std::string path;
        const char* why = "SaveReasonSystem";
    };
    const Case cases[] = {
        {EACCES, false, "UnreadableStartTitle", "UnreadableStartFile", "UnreadableStartWayOn", config},
        {EISDIR, false, "UnreadableStartTitle", "UnreadableStartFile", "UnreadableStartWayOnFolder", config},
        {platform::kNotAFileError, false, "UnreadableStartTitle", "UnreadableStartFile",
         "UnreadableStartWayOnNotAFile", config, "SaveReasonNotAFile"},
        {platform::kLinkLeadsNowhereError, false, "UnreadableStartTitle", "UnreadableStartFile",
         "UnreadableStartWayOnLink", config, "SaveReasonLinkLeadsNowhere"},
        {EACCES, true, "UnsavedStartTitle", "UnsavedStartDatabase", "UnsavedStartWayOnDatabase", database},
    };
    for (const int language : {0, 1}) {
        GetLanguageKeeper()->SelectLanguage(unsigned(language));
        for (const Case& c : cases) {
            SCOPED_TRACE(std::to_string(language) + " " + c.way_on);
            const std::string reason = platform::ErrorText(c.error);
            SaveFailure unreadable{config, reason, SaveFault::Other};
            unreadable.unreadable = c.error;
            settings.SaveFailures().ReportAtStart(unreadable);
            if (c.database_too)
                profiles.SaveFailures().ReportAtStart({database, "is read-only", SaveFault::ReadOnly});
            OpenOnFirstPanelFrame();
            ASSERT_EQ(menu->GetActivePanel(), CGameMenu::PANEL_UNSAVED_START);
            CSaveNoticeDialog& notice = menu->GetUnsavedStartDialog();
            EXPECT_EQ(notice.GetControlAs<CMenuLabel>("ID_NOTICE_TITLE")->GetCaption(), c.title);
            EXPECT_EQ(notice.GetControlAs<CMenuLabel>("ID_NOTICE_PLACE")->GetCaption(), c.place);
            EXPECT_EQ(notice.GetControlAs<CMenuLabel>("ID_NOTICE_WAY")->GetCaption(), c.way_on);
            for (const char* id : {"ID_NOTICE_TITLE", "ID_NOTICE_PLACE", "ID_NOTICE_WAY"})
                EXPECT_TRUE(menu_test::LabelShows(notice, id)) << id;
            if (!c.database_too) {
                EXPECT_EQ(notice.GetControlAs<CMenuLabel>("ID_NOTICE_WHY")->GetCaption(), c.why);
                if (std::string(c.why) != "SaveReasonSystem")
                    EXPECT_TRUE(menu_test::LabelShows(notice, "ID_NOTICE_WHY"));
                else
                    EXPECT_TRUE(menu_test::LabelShows(notice, "ID_NOTICE_WHY", reason));
            }
            std::string path;
            for (const std::string& line : notice.GetPathLines())
                path += line;
            EXPECT_EQ(path, c.path);
            CloseTheStartsWarning();
        }
    }
    GetLanguageKeeper()->SelectLanguage(0);
}

// A signal while the start's warning is up ends the menu as everywhere else:
// SDL's handler makes it a quit, and the menu ends with Exit. A signal that
// the tests' own starter left ignored (a background job's SIGINT) is kept
// ignored, as the program keeps it, and is not raised here.
TEST_F(MenuPanels, ASignalWhileTheStartsWarningIsUpEndsTheMenu)
{
    for (const int signal : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(signal);
        struct sigaction now {};
        ASSERT_EQ(sigaction(signal, nullptr, &now), 0);
        if (now.sa_handler == SIG_IGN) {
            std::printf("signal %d is ignored by the tests' starter: not raised\n", signal);
            continue;
        }
        profiles.SaveFailures().ReportAtStart({save_dir.GetPath(), "Read-only file system", SaveFault::ReadOnly});
        OpenOnFirstPanelFrame();
        ASSERT_EQ(menu->GetActivePanel(), CGameMenu::PANEL_UNSAVED_START);
        std::raise(signal);
        EXPECT_FALSE(Frames(3));
        EXPECT_EQ(menu->FinishLoop(), MENU_EXIT);
    }
}

// A new pilot that cannot be stored keeps the name entry open, which says
// so and why, the name still in the field; the menu's notice does not tell
// it again. Once the disk takes it, Enter stores the same name.
TEST_F(MenuPanels, APilotThatCannotBeStoredKeepsTheEntryOpenWithTheReason)
{
    Open();
    CProfileDialog& pilots = menu->GetProfileDialog();
    CAddUserDialog& entry = pilots.GetNameEntry();
    const unsigned count = profiles.GetPlayerCount();
    Click(menu->GetMainDialog(), "ID_SELECT_PROFILE");
    Click(pilots, "ID_ADD");
    EXPECT_FALSE(entry.GetControl("ID_NOT_SAVED")->IsVisible());
    {
        test_support::ScopedWriteFault fault(save_dir.GetPath(), ENOSPC);
        testing::internal::CaptureStderr();
        TypeName("Bren");
        Frames(3);
        testing::internal::GetCapturedStderr();
    }
    EXPECT_EQ(menu->GetActivePanel(), CGameMenu::PANEL_PROFILES);
    EXPECT_TRUE(pilots.IsAddMode());
    EXPECT_EQ(profiles.GetPlayerCount(), count);
    EXPECT_TRUE(entry.GetControl("ID_NOT_SAVED")->IsVisible());
    EXPECT_TRUE(entry.GetControl("ID_NOT_SAVED_WHY")->IsVisible());
    EXPECT_EQ(entry.GetControlAs<CMenuLabel>("ID_NOT_SAVED_WHY")->GetCaption(), "SaveReasonDiskFull");

    Key(SDLK_RETURN);
    Frame();
    EXPECT_EQ(menu->GetActivePanel(), CGameMenu::PANEL_MAIN);
    EXPECT_EQ(profiles.GetPlayerName(profiles.GetActivePlayer()), "Bren");
    Click(menu->GetMainDialog(), "ID_SELECT_PROFILE");
    Click(pilots, "ID_ADD");
    EXPECT_FALSE(entry.GetControl("ID_NOT_SAVED")->IsVisible()) << "hidden again for the next name";
}

} // namespace

namespace {

// The box of every letter of a printed text with its shadow; all 0 for none.
FLOAT_RECT PrintedBounds(const CTexturedRectsList& printed)
{
    CTexturedRectsList& text = const_cast<CTexturedRectsList&>(printed);
    if (text.GetRectCount() == 0)
        return FLOAT_RECT(0.0f, 0.0f, 0.0f, 0.0f);
    FLOAT_RECT bounds = text.GetRect(0)->GetRect();
    for (int i = 1; i < text.GetRectCount(); ++i) {
        const FLOAT_RECT letter = text.GetRect(unsigned(i))->GetRect();
        bounds = FLOAT_RECT(std::min(bounds.left, letter.left), std::min(bounds.top, letter.top),
                            std::max(bounds.right, letter.right), std::max(bounds.bottom, letter.bottom));
    }
    return bounds;
}

// The right edge of the rightmost letter of a printed text; 0 for none.
float RightEdge(const CTexturedRectsList& printed)
{
    return PrintedBounds(printed).right;
}

// The right edge of the panel's glass, inside its frame of 16 pixels.
float GlassRight(CBaseDialog& panel)
{
    const CBaseControl* frame = panel.GetControl("ID_PANEL");
    return frame ? frame->GetX() + frame->GetWidth() - 16.0f : 0.0f;
}

} // namespace

// A pilot's name as long as the entry takes, in the widest letters of both
// shipped languages: each panel that shows it keeps it in its room (the
// main panel's greeting left of the music meters, the Missions panel's
// pilot inside the glass, the hiscore's name left of the score, the pilots'
// rows inside the frame), cut with an ellipsis, while the profile keeps
// the name whole.
TEST_F(MenuPanels, ALongNameStaysInsideEveryPanelThatShowsIt)
{
    const std::string names[] = {"Wwwwwwwwwwwwwwwww",
                                 "\u0416\u0428\u0429\u042e\u0416\u0428\u0429\u042e\u0416\u0428\u0429\u042e\u0416"
                                 "\u0428\u0429\u042e\u0416"};
    for (const std::string& name : names) {
        ASSERT_TRUE(profiles.AddPlayer(name));
        const unsigned player = profiles.GetPlayerCount() - 1;
        ASSERT_TRUE(profiles.SetActivePlayer(player));
        ASSERT_TRUE(profiles.AddHiScore(player, 900000)) << "first in the table";
        for (const unsigned language : {0u, 1u}) {
            SCOPED_TRACE(name + " in language " + std::to_string(language));
            GetLanguageKeeper()->SelectLanguage(language);
            Open();
            ASSERT_EQ(menu->GetActivePanel(), CGameMenu::PANEL_MAIN);
            CMainDialog& main = menu->GetMainDialog();
            auto* greeting = main.GetControlAs<CMenuLabel>("ID_SELECTED_USER");
            ASSERT_NE(greeting, nullptr);
            const float greeting_right = RightEdge(greeting->GetStaticText());
            EXPECT_GT(greeting_right, greeting->GetX() + 100.0f) << "the greeting shows the name's head";
            EXPECT_LE(greeting_right, main.GetControl("ID_MUSIC_LEVEL_LEFT")->GetX()) << "the main panel";

            Click(main, "ID_START");
            ASSERT_EQ(menu->GetActivePanel(), CGameMenu::PANEL_MISSION);
            CMissionSelectionDialog& missions = menu->GetMissionDialog();
            auto* pilot = missions.GetControlAs<CMenuLabel>("ID_SELECTED_USER");
            const float pilot_right = RightEdge(pilot->GetStaticText());
            EXPECT_GT(pilot_right, pilot->GetX() + 100.0f) << "the Missions panel shows the name's head";
            EXPECT_LE(pilot_right, GlassRight(missions)) << "the Missions panel's pilot";
            EXPECT_TRUE(GetLanguageKeeper()
                            ->FitArgument(pilot->GetCaption(), name, GUI::Whole(pilot->GetWidth()))
                            .ends_with("\u2026"))
                << "the shipped fonts have the ellipsis";
            const std::vector<CStaticText>& table = missions.GetHiScoreTexts();
            ASSERT_GE(table.size(), 4u);
            const float score_x = missions.GetControl("ID_SCORE")->GetX();
            EXPECT_GT(RightEdge(table[1]), score_x - 60.0f) << "the hiscore shows the name's head";
            EXPECT_LE(RightEdge(table[1]), score_x) << "the hiscore's name column";
            Key(SDLK_ESCAPE);

            Click(menu->GetMainDialog(), "ID_SELECT_PROFILE");
            ASSERT_EQ(menu->GetActivePanel(), CGameMenu::PANEL_PROFILES);
            CProfileDialog& pilots = menu->GetProfileDialog();
            const CBaseControl* list = pilots.GetControl("ID_PROF_LIST");
            Device().ClearRecord();
            Frame();
            float row_right = 0.0f;
            for (const auto& draw : Device().Draws())
                for (const auto& vertex : draw.vertices)
                    if (vertex.y > list->GetY() && vertex.y < list->GetY() + list->GetHeight())
                        row_right = std::max(row_right, vertex.x);
            EXPECT_LE(row_right, GlassRight(pilots) + 16.0f) << "the pilots' rows";
            Key(SDLK_ESCAPE);
            menu->FinishLoop();
            EXPECT_EQ(profiles.GetPlayerName(player), name) << "the stored name stays whole";
        }
    }
    GetLanguageKeeper()->SelectLanguage(0);
}

namespace {

// What the Missions panel shows, each with the rectangle it takes on the
// screen: a text's letters as printed, or a control's own rectangle.
struct PanelPart {
    std::string what;
    FLOAT_RECT rect;
    bool text;
};

void AddPartsOf(CBaseDialog& dialog, std::vector<PanelPart>& parts)
{
    for (const std::shared_ptr<CBaseControl>& control : dialog.GetControls()) {
        if (!control->IsVisible() || control->GetId() == "ID_PANEL")
            continue;
        if (auto* label = dynamic_cast<CMenuLabel*>(control.get())) {
            parts.push_back({control->GetId(), PrintedBounds(label->GetStaticText()), true});
        } else if (auto* pages = dynamic_cast<CMenuPageControl*>(control.get())) {
            // The pages' holder is no picture of its own: its shown page's
            // texts are.
            if (CBaseDialog* page = pages->GetPage(unsigned(pages->GetActivePage())))
                AddPartsOf(*page, parts);
        } else {
            parts.push_back({control->GetId(),
                             FLOAT_RECT(control->GetX(), control->GetY(), control->GetX() + control->GetWidth(),
                                        control->GetY() + control->GetHeight()),
                             false});
        }
    }
}

// Pixels between two extents; below 0 where they overlap.
float SpanGap(float first_start, float first_end, float second_start, float second_end)
{
    return std::max(second_start - first_end, first_start - second_end);
}

} // namespace

// The Missions panel on each of its pages (the four episodes', and the last
// episode's page for a rank too low to fly it), in both shipped languages, for
// a pilot with the longest name, the highest rank, the longest time in
// flight and the highest score: the panel's title and "Best pilots" each
// stand on a row of their own, clear of everything above and below them;
// things that share a column stand apart in height, and texts that share a
// row stand apart in width, so no two read as one line; nothing reaches
// into the panel's frame.
TEST_F(MenuPanels, EveryTextOfTheMissionsPanelHasARowOfItsOwnInsideTheFrame)
{
    // Pixels between the boxes of things one above the other (the boxes
    // hold the letters' whole height and shadow), above and below a row of
    // its own, and between texts side by side.
    constexpr float kRowGap = 4.0f;
    constexpr float kOwnRowGap = 8.0f;
    constexpr float kColumnGap = 24.0f;
    const std::set<std::string> own_rows = {"ID_MISSION_TITLE", "ID_HISCORES_TITLE"};

    ASSERT_TRUE(profiles.AddPlayer("Wwwwwwwwwwwwwwwww"));
    const unsigned player = profiles.GetPlayerCount() - 1;
    ASSERT_TRUE(profiles.SetActivePlayer(player));
    ASSERT_TRUE(profiles.AddHiScore(player, 9999999));
    ASSERT_TRUE(profiles.UpdatePlayerStanding(player, 99 * 3600 + 59 * 60 + 59));
    ASSERT_TRUE(profiles.UpdatePlayerRank(player, float(profiles.GetRankCount() - 1)));
    for (const unsigned language : {0u, 1u}) {
        GetLanguageKeeper()->SelectLanguage(language);
        Open({true, true, -999, 0});
        ASSERT_EQ(menu->GetActivePanel(), CGameMenu::PANEL_MISSION);
        CMissionSelectionDialog& missions = menu->GetMissionDialog();
        const CBaseControl* panel = missions.GetControl("ID_PANEL");
        ASSERT_NE(panel, nullptr);
        const GUI::FrameDesc& frame = CMenuPanel::GetKind();
        const FLOAT_RECT glass(panel->GetX() + float(frame.left.width), panel->GetY() + float(frame.top.height),
                               panel->GetX() + panel->GetWidth() - float(frame.right.width),
                               panel->GetY() + panel->GetHeight() - float(frame.bottom.height));
        // Which page shows follows the selection and the rank: each is
        // shown here in turn.
        for (int page = 0; page < int(Pages()->GetPageCount()); ++page) {
            SCOPED_TRACE("page " + std::to_string(page) + (language == 0 ? " en" : " ru"));
            Pages()->SetActivePage(page);
            Frame();
            std::vector<PanelPart> parts;
            AddPartsOf(missions, parts);
            ASSERT_FALSE(missions.GetHiScoreTexts().empty());
            FLOAT_RECT table = PrintedBounds(missions.GetHiScoreTexts().front());
            for (const CStaticText& text : missions.GetHiScoreTexts()) {
                const FLOAT_RECT cell = PrintedBounds(text);
                table = FLOAT_RECT(std::min(table.left, cell.left), std::min(table.top, cell.top),
                                   std::max(table.right, cell.right), std::max(table.bottom, cell.bottom));
            }
            parts.push_back({"the hiscore table", table, true});
            for (const PanelPart& part : parts) {
                const FLOAT_RECT& r = part.rect;
                EXPECT_GT(r.right - r.left, 0.0f) << part.what << " is shown";
                EXPECT_TRUE(r.left >= glass.left && r.right <= glass.right && r.top >= glass.top &&
                            r.bottom <= glass.bottom)
                    << part.what << " [" << r.left << ", " << r.top << ", " << r.right << ", " << r.bottom
                    << "] reaches into the frame";
            }
            for (size_t i = 0; i < parts.size(); ++i) {
                for (size_t j = i + 1; j < parts.size(); ++j) {
                    const PanelPart& a = parts[i];
                    const PanelPart& b = parts[j];
                    const float rows = SpanGap(a.rect.top, a.rect.bottom, b.rect.top, b.rect.bottom);
                    const float columns = SpanGap(a.rect.left, a.rect.right, b.rect.left, b.rect.right);
                    const std::string pair = a.what + " [" + std::to_string(int(a.rect.top)) + ".." +
                                             std::to_string(int(a.rect.bottom)) + "] and " + b.what + " [" +
                                             std::to_string(int(b.rect.top)) + ".." +
                                             std::to_string(int(b.rect.bottom)) + "]";
                    if (own_rows.contains(a.what) || own_rows.contains(b.what)) {
                        EXPECT_GE(rows, kOwnRowGap) << pair << " share a row";
                    } else if (rows < kRowGap) {
                        EXPECT_GE(columns, a.text && b.text ? kColumnGap : kRowGap) << pair << " crowd one row";
                    }
                }
            }
        }
        menu->FinishLoop();
    }
    GetLanguageKeeper()->SelectLanguage(0);
}
