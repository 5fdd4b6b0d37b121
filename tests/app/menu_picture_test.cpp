// Every menu panel drawn by the OpenGL device headless over the menu's
// backdrop, checked by a few pixels. With VANTREL_PICTURE_DIR set, each
// picture is written there (menu_<panel>.tga) for a person to look at.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <fstream>

#include "engine/screenshot.h"
#include "app/vantrel3_load_progress.h"
#include "gameplay/background.h"
#include "menu_rig.h"
#include "support/sdl_test_events.h"
#include "support/write_fault.h"

namespace {

class MenuPicture : public menu_test::MenuRig {
protected:
    bool DrawWithOpenGL() const override { return true; }
    std::unique_ptr<IGameBackground> MakeBackground() override { return std::make_unique<CBackground>(); }

    // The next drawn frame, kept under the name.
    void Shoot(const std::string& name)
    {
        bool taken = false;
        frame_drawn = [&] {
            taken = core->GetRenderDevice()->GetDevice()->CopyScreen(&screen) == platform::RenderCode::Ok;
        };
        Frame();
        frame_drawn = nullptr;
        ASSERT_TRUE(taken);
        Keep(name);
    }
    void Keep(const std::string& name)
    {
        if (const char* folder = std::getenv("VANTREL_PICTURE_DIR")) {
            const std::vector<uint8_t> tga = EncodeScreenshot(screen);
            std::ofstream(std::string(folder) + "/menu_" + name + ".tga", std::ios::binary)
                .write(reinterpret_cast<const char*>(tga.data()), std::streamsize(tga.size()));
        }
    }
    // Red, green, blue of a pixel of the last picture.
    std::array<int, 3> Pixel(int x, int y) const
    {
        const uint8_t* p = screen.bits.data() + size_t(y) * size_t(screen.pitch) + size_t(x) * 4;
        return {p[2], p[1], p[0]};
    }
    // Whether any pixel of the rectangle is bright (a letter, a lit edge).
    bool AnyBright(int left, int top, int right, int bottom) const
    {
        return CountLighterThan(left, top, right, bottom, 500) > 0;
    }

    // Pixels of the rectangle whose red, green and blue are each above
    // `least`: the pale letters of a name, not the backdrop's colours.
    int CountPalerThan(int left, int top, int right, int bottom, int least) const
    {
        int count = 0;
        for (int y = top; y < bottom; ++y)
            for (int x = left; x < right; ++x) {
                const auto c = Pixel(x, y);
                count += std::min({c[0], c[1], c[2]}) > least ? 1 : 0;
            }
        return count;
    }

    // Pixels of the rectangle whose red, green and blue add up to more than `sum`.
    int CountLighterThan(int left, int top, int right, int bottom, int sum) const
    {
        int count = 0;
        for (int y = top; y < bottom; ++y)
            for (int x = left; x < right; ++x) {
                const auto c = Pixel(x, y);
                count += c[0] + c[1] + c[2] > sum ? 1 : 0;
            }
        return count;
    }

    platform::ScreenCopy screen;
};

TEST_F(MenuPicture, EveryPanelIsDrawnOverTheBackdrop)
{
    const unsigned player = profiles.GetActivePlayer();
    ASSERT_TRUE(profiles.AddHiScore(player, 15300));
    ASSERT_TRUE(profiles.UpdateEpisodeStars(player, 0, 2));
    ASSERT_TRUE(profiles.UpdateEpisodeAvailability(player, 1, 1));
    ASSERT_TRUE(profiles.UpdatePlayerStanding(player, 3725));

    menu->PrepareMenu({});
    menu->StartLoop();
    Frames(60);
    Shoot("logo");
    const auto logo_centre = Pixel(400, 300);
    EXPECT_GT(logo_centre[2], 100) << "the ship of the logo";
    EXPECT_EQ(Pixel(20, 20), (std::array<int, 3>{0, 0, 0})) << "the logo's black";

    Key(SDLK_SPACE);
    Frames(30); // the panel opens
    Shoot("main");
    EXPECT_TRUE(AnyBright(300, 4, 500, 50)) << "the title";
    EXPECT_TRUE(AnyBright(330, 195, 470, 225)) << "the start button's caption";
    const auto space = Pixel(60, 300);
    EXPECT_GT(space[0] + space[1] + space[2], 0) << "the background";

    Click(menu->GetMainDialog(), "ID_OPTIONS");
    Frames(30);
    Shoot("options");
    EXPECT_TRUE(AnyBright(200, 160, 390, 190)) << "the sound slider's label";
    Key(SDLK_ESCAPE);

    Click(menu->GetMainDialog(), "ID_SELECT_PROFILE");
    Frames(30);
    Shoot("profiles");
    EXPECT_TRUE(AnyBright(250, 180, 540, 210)) << "the pilot's name in the list";
    Click(menu->GetProfileDialog(), "ID_ADD");
    Frames(30);
    Shoot("add_user");
    Key(SDLK_ESCAPE);
    Key(SDLK_ESCAPE);

    Click(menu->GetMainDialog(), "ID_START");
    Frames(30);
    Shoot("missions");
    EXPECT_TRUE(AnyBright(150, 430, 400, 450)) << "the hiscore table";
    // The widest panel leaves the version's corner free.
    EXPECT_GT(CountLighterThan(740, 2, 800, 26, 300), 20) << "the version";

    GameStateDesc game;
    game.episode = 1;
    ASSERT_TRUE(profiles.SetPlayerSuspendedGame(player, game));
    Key(SDLK_ESCAPE);
    Click(menu->GetMainDialog(), "ID_START");
    Frames(30);
    Shoot("resume");
    menu->FinishLoop();

    menu->PrepareMenu({true, false, 15300, 0});
    menu->StartLoop();
    Frames(30);
    Shoot("publish");
    EXPECT_TRUE(AnyBright(300, 255, 500, 290)) << "the score";
    menu->FinishLoop();
}

// The notice of failed saves and the name entry's reason, in both shipped
// languages: every line drawn where the panel leaves room for it, the
// notice's file in at most two lines and its way on above its button.
TEST_F(MenuPicture, SaveNoticeAndTheNameEntrysReasonAreDrawnInEveryLanguage)
{
    const auto check_file_and_way_on = [this] {
        const std::size_t lines = menu->GetSaveNoticeDialog().GetPathLines().size();
        EXPECT_TRUE(lines == 1 || lines == 2) << lines;
        EXPECT_TRUE(AnyBright(200, 320, 600, 336)) << "the file";
        EXPECT_EQ(AnyBright(200, 338, 600, 352), lines == 2) << "the file's second line";
        EXPECT_TRUE(AnyBright(200, 358, 600, 392)) << "what to do";
        EXPECT_EQ(CountLighterThan(180, 396, 620, 414, 500), 0) << "what to do ends above the button";
        EXPECT_EQ(CountLighterThan(178, 320, 190, 414, 500), 0) << "the lines keep off the left border";
        EXPECT_EQ(CountLighterThan(610, 320, 622, 414, 500), 0) << "the lines keep off the right border";
    };
    menu->PrepareMenu({});
    menu->StartLoop();
    Frames(60);
    Key(SDLK_SPACE);
    menu->FinishLoop();
    for (const int language : {0, 1}) {
        SCOPED_TRACE(language);
        GetLanguageKeeper()->SelectLanguage(unsigned(language));
        const std::string suffix = language == 0 ? "_en" : "_ru";
        test_support::ScopedWriteFault full(save_dir.GetPath(), ENOSPC);
        testing::internal::CaptureStderr();
        EXPECT_FALSE(profiles.SetPlayerSuspendedGame(profiles.GetActivePlayer(), GameStateDesc()));
        GameSettings stored;
        ASSERT_TRUE(settings.LoadGameSettings(stored));
        EXPECT_FALSE(settings.SaveGameSettings(stored));

        menu->PrepareMenu({});
        menu->StartLoop();
        Frames(30);
        ASSERT_EQ(menu->GetActivePanel(), CGameMenu::PANEL_SAVE_NOTICE);
        Shoot("save_notice" + suffix);
        EXPECT_TRUE(AnyBright(330, 215, 470, 245)) << "the title";
        EXPECT_TRUE(AnyBright(200, 268, 600, 290)) << "what was not saved";
        EXPECT_TRUE(AnyBright(300, 292, 500, 314)) << "why";
        EXPECT_EQ(CountLighterThan(178, 262, 196, 320, 500), 0) << "the lines keep off the panel's border";
        check_file_and_way_on();
        Click(menu->GetSaveNoticeDialog(), "ID_OK");
        menu->FinishLoop();

        // A file of a long path, with letters the fonts lack, a "|" and a
        // "%": its middle is left out, its end kept.
        std::string long_file = "/home/p\u00eflot \u65e5\u672c|100%s";
        while (long_file.size() < 400)
            long_file += "/a folder with a rather long name";
        long_file += "/Kestrune/Vantrel 3/profile.db";
        profiles.SaveFailures().Report(long_file, "database or disk is full", SaveFault::DiskFull);
        menu->PrepareMenu({});
        menu->StartLoop();
        Frames(30);
        ASSERT_EQ(menu->GetActivePanel(), CGameMenu::PANEL_SAVE_NOTICE);
        Shoot("save_notice_long" + suffix);
        ASSERT_EQ(menu->GetSaveNoticeDialog().GetPathLines().size(), 2u);
        EXPECT_TRUE(menu->GetSaveNoticeDialog().GetPathLines().back().ends_with("/Vantrel 3/profile.db"));
        check_file_and_way_on();
        Click(menu->GetSaveNoticeDialog(), "ID_OK");

        Click(menu->GetMainDialog(), "ID_SELECT_PROFILE");
        Click(menu->GetProfileDialog(), "ID_ADD");
        for (const char c : std::string("bren")) {
            Pass({DialogRig::Key(true, SDL_Keycode(c)), test_support::TextEvent(std::string(1, c))});
            Frame({DialogRig::Key(false, SDL_Keycode(c))});
        }
        Key(SDLK_RETURN);
        Frames(30);
        Shoot("add_user_not_saved" + suffix);
        EXPECT_TRUE(AnyBright(250, 288, 550, 308)) << "the pilot was not saved";
        EXPECT_TRUE(AnyBright(300, 310, 500, 328)) << "why";
        EXPECT_EQ(CountLighterThan(224, 286, 246, 330, 500), 0) << "the lines keep off the panel's border";
        testing::internal::GetCapturedStderr();
        menu->FinishLoop();
    }
    GetLanguageKeeper()->SelectLanguage(0);
}

// The start's warning in both shipped languages, for the save folder's path
// and for a long one with letters the fonts lack, a "|" and a "%": every
// line drawn where the panel leaves room for it, the path in at most three
// lines and never past the panel's border.
TEST_F(MenuPicture, TheStartsWarningFitsThePathIntoThePanelInEveryLanguage)
{
    menu->PrepareMenu({});
    menu->StartLoop();
    Frames(60);
    Key(SDLK_SPACE);
    menu->FinishLoop();
    std::string long_path = "/home/p\u00eflot \u65e5\u672c|100%s";
    while (long_path.size() < 400)
        long_path += "/a folder with a rather long name";
    long_path += "/Kestrune/Vantrel 3/";
    for (const int language : {0, 1}) {
        for (const std::string& path : {save_dir.GetPath(), long_path}) {
            const bool is_long = path == long_path;
            SCOPED_TRACE(std::to_string(language) + (is_long ? " long" : " short"));
            GetLanguageKeeper()->SelectLanguage(unsigned(language));
            for (CSaveFailures* failures : {&profiles.SaveFailures(), &settings.SaveFailures()})
                failures->ReportAtStart({path, "Read-only file system", SaveFault::ReadOnly});

            menu->PrepareMenu({});
            menu->StartLoop();
            Frames(30);
            ASSERT_EQ(menu->GetActivePanel(), CGameMenu::PANEL_UNSAVED_START);
            Shoot(std::string("unsaved_start") + (language == 0 ? "_en" : "_ru") + (is_long ? "_long" : ""));
            const std::vector<std::string>& lines = menu->GetUnsavedStartDialog().GetPathLines();
            EXPECT_EQ(lines.size(), is_long ? 3u : 1u);
            EXPECT_EQ(lines.back().ends_with("/Kestrune/Vantrel 3/"), true) << "the path's end stays";
            EXPECT_TRUE(AnyBright(250, 140, 550, 165)) << "the title";
            EXPECT_TRUE(AnyBright(200, 185, 600, 203)) << "the place";
            EXPECT_TRUE(AnyBright(200, 210, 600, 226)) << "the path";
            EXPECT_EQ(AnyBright(200, 246, 600, 262), is_long) << "the path's third line";
            EXPECT_TRUE(AnyBright(250, 277, 550, 295)) << "why";
            EXPECT_TRUE(AnyBright(200, 310, 600, 360)) << "the way on";
            EXPECT_EQ(CountLighterThan(128, 140, 142, 380, 500), 0) << "the lines keep off the left border";
            EXPECT_EQ(CountLighterThan(658, 140, 672, 380, 500), 0) << "the lines keep off the right border";
            Key(SDLK_ESCAPE);
            EXPECT_EQ(menu->GetActivePanel(), CGameMenu::PANEL_MAIN);
            menu->FinishLoop();
        }
    }
    GetLanguageKeeper()->SelectLanguage(0);
}

// The start's warning for a profile file that alone is read-only and for a
// save folder that could not be made, in both shipped languages: the folder
// that refused it (a short path and one of three lines), or the file or the
// link with what it holds that stands where a folder must be, in the path's
// place, the system's words in why, the way on (up to four lines) drawn
// below, clear of the panel's borders and of the OK button.
TEST_F(MenuPicture, TheStartsWarningForEachCauseKeepsItsWayOnInThePanel)
{
    menu->PrepareMenu({});
    menu->StartLoop();
    Frames(60);
    Key(SDLK_SPACE);
    menu->FinishLoop();
    struct Case {
        const char* name;
        SaveFailure warning;
        bool database;
        std::size_t path_lines;
    };
    std::string refusing = "/media/p\u00eflot \u65e5\u672c|100%s";
    while (refusing.size() < 300)
        refusing += "/a folder with a rather long name";
    using platform::LinkFault;
    std::string link_folder = "/home/pilot";
    while (link_folder.size() < 120)
        link_folder += "/a folder with a long name";
    const std::string long_link = link_folder + "/Kestrune";
    std::string long_target = "/media/pilot";
    while (long_target.size() < 76)
        long_target += "/saves of the pilot";
    long_target += "/Kestrune";
    const Case cases[] = {
        {"database", {profiles.GetPath(), "is read-only", SaveFault::ReadOnly}, true, 1},
        {"not_made", {save_dir.GetPath(), "Read-only file system", SaveFault::ReadOnly, true, refusing}, false, 3},
        {"denied", {save_dir.GetPath(), "Permission denied", SaveFault::ReadOnly, true, "/srv/games"}, false, 1},
        {"not_made_full", {save_dir.GetPath(), "No space left on device", SaveFault::DiskFull, true, refusing},
         false, 3},
        {"too_long", {save_dir.GetPath(), "File name too long", SaveFault::PathTooLong, true}, false, 1},
        {"file_in_the_way",
         {save_dir.GetPath(), "Not a directory", SaveFault::Other, true, "/home/pilot/.local/share",
          "/home/pilot/.local/share/Kestrune"},
         false, 1},
        {"link_to_nothing",
         {save_dir.GetPath(), "Not a directory", SaveFault::Other, true, "/home/pilot/.local/share",
          "/home/pilot/.local/share/Kestrune", "/media/pilot/games disk/saves/Kestrune", LinkFault::ToNothing},
         false, 2},
        {"link_in_a_loop",
         {save_dir.GetPath(), "Not a directory", SaveFault::Other, true, "/home/pilot/.local/share",
          "/home/pilot/.local/share/Kestrune", "Kestrune", LinkFault::Loop},
         false, 1},
        {"link_too_long",
         {save_dir.GetPath(), "Not a directory", SaveFault::Other, true, "/home/pilot/.local/share",
          "/home/pilot/.local/share/Kestrune", "../links/1", LinkFault::TooLong},
         false, 1},
        {"link_unsearchable",
         {save_dir.GetPath(), "Not a directory", SaveFault::Other, true, "/home/pilot/.local/share",
          "/home/pilot/.local/share/Kestrune", "/srv/shared/pilot saves/Kestrune", LinkFault::NoSearch,
          "/srv/shared/pilot saves of a rather long folder's name"},
         false, 1},
        // Each too long for the lines: both keep their ends, the arrow
        // between them.
        {"long_link_to_long_target",
         {save_dir.GetPath(), "Not a directory", SaveFault::Other, true, link_folder, long_link,
          long_target, LinkFault::ToNothing},
         false, 3},
    };
    for (const int language : {0, 1}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::to_string(language) + " " + c.name);
            GetLanguageKeeper()->SelectLanguage(unsigned(language));
            ReportAtStart(c.warning, c.database);

            menu->PrepareMenu({});
            menu->StartLoop();
            Frames(30);
            ASSERT_EQ(menu->GetActivePanel(), CGameMenu::PANEL_UNSAVED_START);
            Shoot(std::string("unsaved_start_") + c.name + (language == 0 ? "_en" : "_ru"));
            const std::vector<std::string>& lines = menu->GetUnsavedStartDialog().GetPathLines();
            EXPECT_EQ(lines.size(), c.path_lines);
            if (!c.warning.link_target.empty() && lines.size() > 1) {
                const std::size_t arrows = std::count_if(lines.begin(), lines.end(), [](const std::string& line) {
                    return line.size() >= 3 && line.compare(line.size() - 3, 3, " ->") == 0;
                });
                EXPECT_EQ(arrows, 1u) << "the link's last line ends with the arrow";
                EXPECT_TRUE(lines.back().ends_with("Kestrune")) << lines.back();
            }
            EXPECT_TRUE(AnyBright(200, 185, 600, 203)) << "the place";
            EXPECT_TRUE(AnyBright(200, 210, 600, 226)) << "the path";
            EXPECT_EQ(AnyBright(200, 246, 600, 262), c.path_lines == 3) << "the path's third line";
            // Why is in red letters, whose lightest pixels come close to 500.
            EXPECT_GT(CountLighterThan(250, 277, 550, 295, 450), 0) << "why";
            EXPECT_TRUE(AnyBright(200, 310, 600, 360)) << "the way on";
            EXPECT_EQ(CountLighterThan(142, 386, 658, 402, 500), 0) << "the way on ends above the button";
            EXPECT_EQ(CountLighterThan(128, 140, 142, 380, 500), 0) << "the lines keep off the left border";
            EXPECT_EQ(CountLighterThan(658, 140, 672, 380, 500), 0) << "the lines keep off the right border";
            CloseTheStartsWarning();
        }
    }
    GetLanguageKeeper()->SelectLanguage(0);
}

TEST_F(MenuPicture, EpisodeLoadingScreenShowsItsPageTheLoadedMissionBarAndPrompt)
{
    CVantrel3LoadProgress loading(1, 4, 0, profiles, &pump);
    for (int i = 0; i < 3; ++i)
        loading.Step();
    loading.GetDialog().ShowPrompt();
    for (int i = 0; i < 20; ++i)
        loading.Step();
    ASSERT_TRUE(core->BeginFrame());
    core->Clear(0);
    loading.Update();
    ASSERT_EQ(core->GetRenderDevice()->GetDevice()->CopyScreen(&screen), platform::RenderCode::Ok);
    core->EndFrame();
    Keep("loading");
    EXPECT_TRUE(AnyBright(250, 460, 550, 495)) << "the prompt";
    const auto bar = Pixel(360, 436);
    EXPECT_GT(bar[0] + bar[1], 150) << "the bar filled three quarters";
    // The pale rim of the mark runs along the top of the second mission's
    // picture (the one loading), and along no other one's.
    const auto rim = [this](int left) {
        int count = 0;
        for (int y = 294; y < 306; ++y)
            for (int x = left; x < left + 104; ++x) {
                const auto c = Pixel(x, y);
                count += c[2] > 200 && c[1] > 150 ? 1 : 0;
            }
        return count;
    };
    for (int mission = 0; mission < 4; ++mission)
        EXPECT_EQ(rim(168 + 120 * mission) > 80, mission == 1) << "mission " << mission;
}

} // namespace

// A pilot's name as long as the entry takes, in the widest letters of each
// shipped language: the Missions panel draws its head and nothing of it
// beyond the frame (no pixel as pale as its letters there: the backdrop has
// none so pale there), the hiscore's name stops short of the score and the
// pilots' rows stay inside the list; the name entry shows the end of a name
// typed at its limit inside the field. The pictures are kept for a person.
TEST_F(MenuPicture, ALongNameIsCutInsideItsPanelsInEveryLanguage)
{
    const std::pair<unsigned, std::string> cases[] = {
        {0, "Wwwwwwwwwwwwwwwww"},
        {1, "\u0416\u0428\u0429\u042e\u0416\u0428\u0429\u042e\u0416\u0428\u0429\u042e\u0416\u0428\u0429\u042e\u0416"},
    };
    for (const auto& [language, name] : cases) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(profiles.AddPlayer(name));
        const unsigned player = profiles.GetPlayerCount() - 1;
        ASSERT_TRUE(profiles.SetActivePlayer(player));
        ASSERT_TRUE(profiles.AddHiScore(player, 900000)) << "first in the table";
        GetLanguageKeeper()->SelectLanguage(language);
        const std::string suffix = language == 0 ? "_en" : "_ru";

        menu->PrepareMenu({});
        menu->StartLoop();
        Frames(60);
        Key(SDLK_SPACE);
        Frames(30);
        Shoot("long_name_main" + suffix);
        EXPECT_TRUE(AnyBright(200, 548, 480, 570)) << "the greeting";

        Click(menu->GetMainDialog(), "ID_START");
        Frames(30);
        Shoot("long_name_missions" + suffix);
        EXPECT_TRUE(AnyBright(500, 262, 700, 286)) << "the pilot";
        EXPECT_EQ(CountPalerThan(769, 256, 800, 292, 190), 0) << "nothing of the pilot beyond the frame";
        EXPECT_TRUE(AnyBright(200, 430, 400, 450)) << "the hiscore's name";
        EXPECT_EQ(CountPalerThan(411, 428, 419, 520, 190), 0) << "the hiscore's names keep off the scores";
        Key(SDLK_ESCAPE);

        Click(menu->GetMainDialog(), "ID_SELECT_PROFILE");
        Frames(30);
        Shoot("long_name_profiles" + suffix);
        EXPECT_TRUE(AnyBright(300, 176, 540, 356)) << "the rows";
        EXPECT_EQ(CountPalerThan(561, 176, 576, 356, 190), 0) << "the rows keep inside the list";
        Click(menu->GetProfileDialog(), "ID_ADD");
        // The widest letter up to the field's limit, each on a key of its own.
        for (const char key : std::string("abcdefghijklmnopq")) {
            Pass({DialogRig::Key(true, SDL_Keycode(key)), test_support::TextEvent("W")});
            Frame({DialogRig::Key(false, SDL_Keycode(key))});
        }
        Frames(5);
        Shoot("long_name_add_user" + suffix);
        EXPECT_TRUE(AnyBright(300, 252, 540, 282)) << "the name being typed";
        EXPECT_EQ(CountPalerThan(556, 250, 600, 286, 190), 0) << "the name being typed stays in its field";
        Key(SDLK_ESCAPE);
        Key(SDLK_ESCAPE);
        menu->FinishLoop();
    }
    GetLanguageKeeper()->SelectLanguage(0);
}
