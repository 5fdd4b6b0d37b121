// PrintScreen in the game: a picture that is not saved is told on screen,
// near the top of the playfield, from the frame after the press, in the
// words for why; a picture saved is not.
#include <gtest/gtest.h>

#include <errno.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/save_dir.h"
#include "game_rig.h"
#include "support/screenshot_files.h"
#include "support/write_fault.h"

using namespace game_test;

namespace {

namespace fs = std::filesystem;

class ScreenshotNotice : public GameRig {
protected:
    void TearDown() override
    {
        CSaveDir::Instance().SetKeepsNothing(false);
        GameRig::TearDown();
    }
    // PrintScreen tapped, then a frame (which takes the picture at its end).
    void PrintScreen()
    {
        test_support::Push(test_support::KeyEvent(true, SDLK_PRINTSCREEN, SDL_SCANCODE_PRINTSCREEN));
        test_support::Push(test_support::KeyEvent(false, SDLK_PRINTSCREEN, SDL_SCANCODE_PRINTSCREEN));
        pump.Pump();
        game->UpdateFrame();
    }
};

TEST_F(ScreenshotNotice, APictureNotSavedIsToldOnTheFollowingFramesWithWhy)
{
    const fs::path saves = test_support::ScreenshotFolder();
    ASSERT_TRUE(fs::is_directory(saves)) << saves;
    struct Case {
        const char* what;
        bool keeps_nothing;
        int fault;
        const char* told; // null: nothing told, and the picture is there
    };
    const Case cases[] = {
        {"a run that keeps nothing", true, 0, "label ScreenshotNotKept 0"},
        {"a folder that refuses the write", false, ENOSPC, "label ScreenshotFailed 0"},
        {"a picture saved", false, 0, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CSaveDir::Instance().SetKeepsNothing(c.keeps_nothing);
        const auto fault = c.fault ? std::make_unique<test_support::ScopedWriteFault>(saves.string(), c.fault) : nullptr;
        StartLevel();
        RunFrames(3);
        const int pictures = test_support::ScreenshotsIn(saves);
        PrintScreen();
        journal.clear();
        RunFrames(2);
        for (const char* notice : {"label ScreenshotNotKept 0", "label ScreenshotFailed 0"})
            EXPECT_EQ(Noted(notice), c.told && std::string(notice) == c.told) << notice;
        EXPECT_EQ(test_support::ScreenshotsIn(saves), pictures + (c.told ? 0 : 1));
        // It goes again once its time is over.
        RunFrames(CScreenshotNotice::kFrames + 30);
        journal.clear();
        RunFrames(1);
        EXPECT_TRUE(Only({"label"}).empty()) << Only({"label"}).size();
        game->DestroyLevel();
        test_support::RemoveScreenshots(saves);
    }
}

// PrintScreen held saves nothing at every frame: the sign grows in once and
// stays up, whole, for as long as the key is held.
TEST_F(ScreenshotNotice, AKeyHeldKeepsTheSignUpWithoutGrowingItAgain)
{
    CSaveDir::Instance().SetKeepsNothing(true);
    StartLevel();
    test_support::Push(test_support::KeyEvent(true, SDLK_PRINTSCREEN, SDL_SCANCODE_PRINTSCREEN));
    pump.Pump();
    for (int frame = 0; frame < CScreenshotNotice::kFrames + 60; ++frame)
        game->UpdateFrame();
    journal.clear();
    RunFrames(1);
    EXPECT_TRUE(Noted("label ScreenshotNotKept 0"));
    // Grown in steps of 3 from 1 past the label's own 24 pixels, opaque.
    EXPECT_EQ(labels->last_style.height, 25.0f);
    EXPECT_EQ(labels->last_style.color >> 24, 0xFFu);
    test_support::Push(test_support::KeyEvent(false, SDLK_PRINTSCREEN, SDL_SCANCODE_PRINTSCREEN));
    pump.Pump();
    RunFrames(CScreenshotNotice::kFrames + 30);
    journal.clear();
    RunFrames(1);
    EXPECT_FALSE(Noted("label ScreenshotNotKept 0")) << "gone once the key is let go";
}

} // namespace
