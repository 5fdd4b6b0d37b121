// PrintScreen in the menu: a picture that is not saved is told at the top
// of the screen from the frame after the press, in the words for why, over
// the logo and over every panel; a picture saved is not.
#include <gtest/gtest.h>

#include <errno.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "gameplay/screenshot_notice.h"
#include "menu_rig.h"
#include "support/screenshot_files.h"
#include "support/write_fault.h"

namespace {

namespace fs = std::filesystem;

// Notes the aliases printed since the last look.
class NotingLabels final : public ILabelPrinter {
public:
    void PrintLabel(float, float, const std::string& alias, int) override { printed.push_back(alias); }
    void PrintLabel(float, float, const std::string& alias, double) override { printed.push_back(alias); }
    std::vector<std::string> Take() { return std::exchange(printed, {}); }
    std::vector<std::string> printed;
};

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

} // namespace
