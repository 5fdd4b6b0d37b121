// The in-game dialogs drawn by the OpenGL device headless over a shipped
// level's background, as a frame draws them: after the high layers, so the
// clouds never cover a dialog. The pause dialog and the statistics (with two
// stars, counters finished) and the hints with their tabs, in every
// language, are checked by their pixels; with VANTREL_PICTURE_DIR set they
// are written there as pause_dialog.tga, statistics_dialog.tga and
// hints_dialog_<language>.tga for a person to look at.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/save_dir.h"
#include "gameplay/background.h"
#include "gameplay/level_loader.h"
#include "gameplay/hints_dialog.h"
#include "gameplay/pause_dialog.h"
#include "gameplay/statistics_dialog.h"
#include "gui/language_keeper.h"
#include "profiles/game_state_keeper.h"
#include "profiles/user_profiles.h"
#include "support/picture_rig.h"
#include "support/test_support.h"

namespace {

class InGameDialogsPicture : public PictureRig {
protected:
    test_support::ScopedDataHome home;
    test_support::ScopedWorkingDir data{test_support::ShippedData("")};
    CSaveDir save_dir;
    unsigned language = 0; // of the labels the dialogs print

    // Draws `frames` frames of the level background with the dialog on top
    // and keeps the last one.
    void Draw(const std::function<void()>& dialog, int frames)
    {
        CEpisodeDescr episode;
        ASSERT_TRUE(CLevelLoader().LoadEpisode(0, episode));
        CEngineCore* const started = StartDrawing(language);
        ASSERT_NE(started, nullptr);
        CEngineCore& core = *started;
        {
            CBackground background([] { return nullptr; });
            background.Create(episode.levels[1].background, 500);
            for (int frame = 0; frame < frames; ++frame) {
                pump.Pump();
                ASSERT_TRUE(core.BeginFrame());
                core.Clear(0xFF000000);
                background.RenderLowLayers(false, 500);
                background.RenderHighLayers(false, 500);
                dialog();
                if (frame == frames - 1) {
                    ASSERT_EQ(core.GetRenderDevice()->GetDevice()->CopyScreen(&screen), platform::RenderCode::Ok);
                }
                core.EndFrame();
            }
        }
        EndDrawing();
        if (language != 0)
            GetLanguageKeeper()->SelectLanguage(0);
    }

    // Draws the shipped dialog of that name, loaded and shown in the first
    // frame; `update` draws it in every frame.
    void DrawShipped(CBaseDialog& dialog, const std::string& name, const std::function<void()>& update, int frames)
    {
        Draw(
            [&] {
                if (dialog.GetControlCount() == 0) {
                    CXMLFile file("Settings\\Dialogs.xml");
                    dialog.Load(file.SelectNode("//Dialogs/" + name));
                    dialog.OnShow();
                }
                update();
            },
            frames);
    }
};

} // namespace

TEST_F(InGameDialogsPicture, PauseDialogStandsOverTheWholeBackground)
{
    CGameStateKeeper settings(&save_dir);
    CPauseDialog pause(&settings);
    DrawShipped(pause, "PauseDialog", [&] { pause.Update(); }, 40);
    KeepPicture("pause_dialog.tga");
    // A cloud passes under the lower part of the dialog in this frame of the
    // level: it shows beside the panel, but nothing of its white shows
    // through the glass.
    const auto cloud = [](Rgb c) { return c.r > 170 && c.g > 170 && c.b > 170; };
    EXPECT_GT(Count(200, 490, 450, 560, cloud), 300);
    EXPECT_EQ(Count(214, 380, 258, 480, cloud), 0);
    EXPECT_EQ(Count(542, 380, 586, 480, cloud), 0);
    // The buttons and the volume tracks are drawn on it.
    EXPECT_GT(Count(260, 176, 540, 360, [](Rgb c) { return c.g > 100 && c.b > 100; }), 5000);
}

TEST_F(InGameDialogsPicture, StatisticsShowTheirStarsAndNumbers)
{
    PROFILES::CUserProfiles profiles(&save_dir);
    profiles.Init();
    // The best accuracy's champion has a name as long as the entry takes.
    ASSERT_TRUE(profiles.AddPlayer("Wwwwwwwwwwwwwwwww"));
    ASSERT_TRUE(profiles.UpdateEpisodeAccuracy(profiles.GetPlayerCount() - 1, 0, 95));
    CStatisticsDialog statistics(&profiles);
    EndMissionStats stats;
    stats.total_units = 40;
    stats.killed_units = 30;
    stats.bullets_shot = 200;
    stats.bullets_hit = 160;
    stats.seconds = 250;
    stats.score = 12000;
    stats.standing_reached = 1;
    stats.accuracy_reached = 1;
    stats.standing_bonus = 5000;
    stats.accuracy_bonus = 5000;
    stats.total = 22000;
    stats.standing_goal = 300;
    stats.casualty_goal = 90;
    stats.accuracy_goal = 70;
    Draw(
        [&] {
            if (statistics.GetControlCount() == 0) {
                CXMLFile file("Settings\\Dialogs.xml");
                statistics.Load(file.SelectNode("//Dialogs/StatisticsDialog"));
                statistics.SetStatistics(stats, 0);
                statistics.ShowAll();
            }
            statistics.Update();
        },
        20);
    KeepPicture("statistics_dialog.tga");
    const auto gold = [](Rgb c) { return c.r > 200 && c.g > 150 && c.b < 120; };
    EXPECT_GT(Count(156, 174, 180, 198, gold), 40) << "accuracy star";
    EXPECT_EQ(Count(156, 250, 180, 274, gold), 0) << "no casualty star";
    EXPECT_GT(Count(156, 326, 180, 350, gold), 40) << "standing star";
    // The numbers: pale text right of the titles in every row.
    const auto text = [](Rgb c) { return c.r > 180 && c.g > 180; };
    EXPECT_GT(Count(400, 120, 630, 150, text), 30) << "score";
    EXPECT_GT(Count(400, 410, 630, 450, text), 30) << "total";
    const auto pale = [](Rgb c) { return std::min({c.r, c.g, c.b}) > 130; };
    EXPECT_GT(Count(484, 200, 600, 222, pale), 30) << "the champion";
    EXPECT_EQ(Count(641, 196, 660, 226, [](Rgb c) { return std::min({c.r, c.g, c.b}) > 150; }), 0)
        << "nothing of the champion on the frame";
}

// In every language: the tab of the open page is amber, the others sea
// green, each with its caption; the arrows sit side by side under the page
// and the amber button that goes back to play stands alone in the corner.
TEST_F(InGameDialogsPicture, HintsShowTheOpenTabAndKeepTheCloseButtonInItsCorner)
{
    const auto amber = [](Rgb c) { return c.r > 180 && c.g > 120 && c.b < 120; };
    const auto sea = [](Rgb c) { return c.b > 150 && c.g > 150 && c.r < 150; };
    const auto letter = [](Rgb c) { return c.r > 225 && c.g > 225 && c.b > 225; };
    const char* const names[] = {"en", "ru"};
    for (unsigned lang : {0u, 1u}) {
        SCOPED_TRACE(names[lang]);
        language = lang;
        CGameStateKeeper settings(&save_dir);
        CHintsDialog hints(&settings);
        bool leafed = false;
        DrawShipped(
            hints, "HintsDialog",
            [&] {
                if (!leafed) {
                    // The third page, as two clicks of the arrow open it.
                    hints.OnClick(hints.GetControl("ID_FORWARD"));
                    hints.OnClick(hints.GetControl("ID_FORWARD"));
                    leafed = true;
                }
                hints.Render(false);
            },
            40);
        KeepPicture(std::string("hints_dialog_") + names[lang] + ".tga");
        // The four tabs lie in a row at the top of the pages, 96 wide and 20
        // apart; each caption's white letters fill the middle of its tab.
        for (int tab = 0; tab < 4; ++tab) {
            SCOPED_TRACE(tab);
            const int left = 180 + 116 * tab;
            EXPECT_GT(Count(left + 14, 160, left + 82, 184, letter), 25);
            if (tab == 2) {
                EXPECT_GT(Count(left, 156, left + 96, 188, amber), 150);
                EXPECT_EQ(Count(left, 156, left + 96, 188, sea), 0);
            } else {
                EXPECT_EQ(Count(left, 156, left + 96, 188, amber), 0);
                EXPECT_GT(Count(left, 156, left + 96, 188, sea), 150);
            }
        }
        // Previous and next: sea green frames side by side, nothing amber
        // between or beside them on their row; the closing button amber in
        // the bottom right corner, with its caption.
        EXPECT_GT(Count(265, 336, 395, 376, sea), 200);
        EXPECT_GT(Count(405, 336, 535, 376, sea), 200);
        EXPECT_EQ(Count(180, 336, 620, 376, amber), 0);
        EXPECT_GT(Count(400, 456, 620, 496, amber), 300);
        EXPECT_GT(Count(410, 462, 610, 490, letter), 100);
    }
}
