// PrintScreen in the menu: a picture that is not saved is told at the foot
// of the screen from the frame after the press, in the words for why, over
// the logo and over every panel, crossing none of their frames; a picture
// saved is not.
#include <gtest/gtest.h>

#include <errno.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "gameplay/game_message.h"
#include "gameplay/screenshot_notice.h"
#include "gui/language_keeper.h"
#include "gui/menu_panel.h"
#include "menu_rig.h"
#include "support/screenshot_files.h"
#include "support/write_fault.h"

namespace {

namespace fs = std::filesystem;

// Notes the aliases printed since the last look, and where the last one was.
class NotingLabels final : public ILabelPrinter {
public:
    void PrintLabel(float x, float y, const std::string& alias, int) override { Note(x, y, alias); }
    void PrintLabel(float x, float y, const std::string& alias, double) override { Note(x, y, alias); }
    std::vector<std::string> Take() { return std::exchange(printed, {}); }
    std::vector<std::string> printed;
    float last_x = 0.0f;
    float last_y = 0.0f;

private:
    void Note(float x, float y, const std::string& alias)
    {
        printed.push_back(alias);
        last_x = x;
        last_y = y;
    }
};

// The four strips of a panel's frame, as its kind lays them inside its
// rectangle.
std::vector<FLOAT_RECT> FrameStrips(const CBaseControl& panel)
{
    const GUI::FrameDesc& kind = CMenuPanel::GetKind();
    const float left = panel.GetX();
    const float top = panel.GetY();
    const float right = left + panel.GetWidth();
    const float bottom = top + panel.GetHeight();
    return {{left, top, right, top + float(kind.top.height)},
            {left, bottom - float(kind.bottom.height), right, bottom},
            {left, top, left + float(kind.left.width), bottom},
            {right - float(kind.right.width), top, right, bottom}};
}

class MenuScreenshot : public menu_test::MenuRig {
protected:
    std::shared_ptr<NotingLabels> labels = std::make_shared<NotingLabels>();
    std::shared_ptr<ILabelPrinter> MakeLabels() override { return labels; }

    void TearDown() override
    {
        CSaveDir::Instance().SetKeepsNothing(false);
        MenuRig::TearDown();
    }
    // PrintScreen tapped in one pass, then the frame that takes the picture.
    void PrintScreen()
    {
        Pass({DialogRig::Key(true, SDLK_PRINTSCREEN), DialogRig::Key(false, SDLK_PRINTSCREEN)});
        Frame();
    }
};

TEST_F(MenuScreenshot, APictureNotSavedIsToldOverTheLogoAndThePanelsWithWhy)
{
    const fs::path saves = test_support::ScreenshotFolder();
    ASSERT_TRUE(fs::is_directory(saves)) << saves;
    struct Case {
        const char* what;
        bool keeps_nothing;
        int fault;
        bool logo;
        const char* told; // null: nothing told, and the picture is there
    };
    // The logo shows at the first visit only.
    const Case cases[] = {
        {"a run that keeps nothing, over the logo", true, 0, true, CScreenshotNotice::kNotKept},
        {"a run that keeps nothing, on a panel", true, 0, false, CScreenshotNotice::kNotKept},
        {"a folder that refuses the write", false, EROFS, false, CScreenshotNotice::kFailed},
        {"a picture saved", false, 0, false, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CSaveDir::Instance().SetKeepsNothing(c.keeps_nothing);
        const auto fault = c.fault ? std::make_unique<test_support::ScopedWriteFault>(saves.string(), c.fault) : nullptr;
        Open({}, !c.logo);
        Frames(2);
        ASSERT_EQ(menu->IsLogoShowing(), c.logo);
        const int pictures = test_support::ScreenshotsIn(saves);
        PrintScreen();
        labels->Take();
        Frames(2);
        const std::vector<std::string> expected(2, c.told ? c.told : "");
        EXPECT_EQ(labels->Take(), c.told ? expected : std::vector<std::string>{});
        EXPECT_EQ(test_support::ScreenshotsIn(saves), pictures + (c.told ? 0 : 1));
        // It goes again once its time is over.
        Frames(CScreenshotNotice::kFrames + 30);
        labels->Take();
        Frame();
        EXPECT_TRUE(labels->Take().empty());
        menu->FinishLoop();
        test_support::RemoveScreenshots(saves);
    }
}

// The line lies clear of every panel's frame and of every button, picture
// and bar of each panel, in each shipped language's words and letters: its
// rectangle is the label's as drawn, centred where the menu printed it, its
// shadow and the dark band behind it included.
TEST_F(MenuScreenshot, TheNoticeCrossesNoPanelsFrameInEitherLanguage)
{
    CSaveDir::Instance().SetKeepsNothing(true);
    Open();
    Frames(2);
    PrintScreen();
    Frame();
    ASSERT_EQ(labels->Take(), std::vector<std::string>{CScreenshotNotice::kNotKept});
    const float x = labels->last_x;
    const float y = labels->last_y;
    const std::pair<const char*, CBaseDialog*> panels[] = {
        {"main", &menu->GetMainDialog()},
        {"options", &menu->GetOptionsDialog()},
        {"missions", &menu->GetMissionDialog()},
        {"pilots", &menu->GetProfileDialog()},
        {"name entry", &menu->GetProfileDialog().GetNameEntry()},
        {"resume", &menu->GetLoadSuspendedDialog()},
        {"publish", &menu->GetPublishDialog()},
        {"save notice", &menu->GetSaveNoticeDialog()},
        {"start's warning", &menu->GetUnsavedStartDialog()},
    };
    for (const unsigned language : {0u, 1u}) {
        CLanguageKeeper& words = *GetLanguageKeeper();
        words.SelectLanguage(language);
        const CLanguageKeeper::TextDescEx look = words.GetLabel(CScreenshotNotice::kNotKept);
        const float width = float(words.MeasureText(CScreenshotNotice::kNotKept, look.text));
        const float shadow_x = look.shadow ? std::max(look.shadow_offset.x, 0.0f) : 0.0f;
        const float shadow_y = look.shadow ? std::max(look.shadow_offset.y, 0.0f) : 0.0f;
        const float band_x = CGameMessage::kBandMarginX;
        const float band_y = CGameMessage::kBandMarginY;
        const FLOAT_RECT notice(x - width / 2.0f - band_x, y - look.height / 2.0f - band_y,
                                x + width / 2.0f + std::max(shadow_x, band_x),
                                y + look.height / 2.0f + std::max(shadow_y, band_y));
        ASSERT_GT(width, 0.0f);
        EXPECT_LE(notice.bottom, 600.0f) << "on the screen";
        for (const auto& [what, panel] : panels) {
            SCOPED_TRACE(std::string(what) + (language == 0 ? " en" : " ru"));
            ASSERT_GT(panel->GetControlCount(), 0u);
            for (const std::shared_ptr<CBaseControl>& control : panel->GetControls()) {
                std::vector<FLOAT_RECT> parts;
                if (dynamic_cast<const CMenuPanel*>(control.get()) != nullptr)
                    parts = FrameStrips(*control);
                else if (control->GetWidth() > 0.0f && control->GetHeight() > 0.0f)
                    parts = {{control->GetX(), control->GetY(), control->GetX() + control->GetWidth(),
                              control->GetY() + control->GetHeight()}};
                for (const FLOAT_RECT& part : parts)
                    EXPECT_FALSE(notice.Intersects(part))
                        << control->GetId() << " [" << part.left << ", " << part.top << ", " << part.right << ", "
                        << part.bottom << "] crosses the notice at " << notice.top << ".." << notice.bottom;
            }
        }
    }
    GetLanguageKeeper()->SelectLanguage(0);
    menu->FinishLoop();
}

} // namespace
