// Dialogs driven frame by frame with injected input: the road of a click, the
// three press sources, cancelled and carried-over presses, keyboard focus
// that moves the pointer and wraps, disabled and hidden controls, strict
// edges, glyph-shaped buttons, the hover fade, the opening panel and its
// sound, glyphs, the dialog's lookups, and kinds files that lack what a
// button needs.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <string>
#include <vector>

#include "support/log_capture.h"
#include "gui/control_factory.h"
#include "gui/menu_button.h"
#include "gui/menu_glyph.h"
#include "gui/menu_panel.h"
#include "dialog_rig.h"
#include "sprites/textured_rects_list.h"

namespace {

using Strings = std::vector<std::string>;

// The sample dialog's controls: the panel, OK, Cancel, the diamond, a
// disabled and a hidden button, and the arrow glyph, in this order.
constexpr int kOkX = 312, kOkY = 208;         // centres
// Each constant pair is a control's centre in logical pixels. OK's centre x of 312 lies halfway
// between the edges 232 and 392 used in the edge test. Arrow-key focus is expected to warp the
// pointer to exactly these points.
constexpr int kCancelX = 488, kCancelY = 208;
// The diamond button's centre is also the centre of its diamond outline, which reaches 21 pixels
// out from it.
constexpr int kDiamondX = 264, kDiamondY = 288;
// The arrow glyph ID_NEXT is the last control that can take the focus, so wrapping left from OK
// lands here.
constexpr int kNextX = 552, kNextY = 404;

// Adds to the rig a loader for the test fixture dialogs and readers of what the recording device
// drew in the last frame.
class Dialogs : public DialogRig {
protected:
    // Works like the rig's LoadShipped but reads the test fixture dialogs file. A failed ASSERT
    // here returns only from this helper, so the calling test goes on with an empty dialog.
    void LoadFixture(CBaseDialog& dialog, const char* name)
    {
        CXMLFile file(test_support::Fixture("gui/dialogs.xml").string());
        ASSERT_TRUE(dialog.Load(file.SelectNode(std::string("//Dialogs/") + name)));
        dialog.OnShow();
    }

    // Reads the engine's logical pointer, which focus moves set even where the window system
    // refuses to warp the real one.
    std::pair<int, int> Pointer() { return {core->GetMouse()->GetX(), core->GetMouse()->GetY()}; }

    // Top and bottom of all quads of a batch.
    static std::pair<float, float> VerticalExtent(const CTexturedRectsList& constant)
    {
        // The list is only read here, never changed.
        auto& list = const_cast<CTexturedRectsList&>(constant);
        // The sentinels start inverted so the first quad sets both ends. An empty batch returns
        // (1e9, -1e9), which gives a negative height.
        float top = 1e9f, bottom = -1e9f;
        for (int i = 0; i < list.GetRectCount(); ++i) {
            const FLOAT_RECT r = list.GetRect(unsigned(i))->GetRect();
            top = std::min(top, r.top);
            bottom = std::max(bottom, r.bottom);
        }
        return {top, bottom};
    }

    // Whether some quad drawn in the last frame has this vertex colour.
    bool DrewColor(uint32_t argb)
    {
        // Device() exists only with the recording render system, so this works only in rigs that
        // keep DrawWithOpenGL false. The match is on the full ARGB value, alpha included.
        for (const auto& draw : Device().Draws()) {
            for (const auto& vertex : draw.vertices) {
                if (vertex.color == argb)
                    return true;
            }
        }
        return false;
    }
};

// Points the kinds file elsewhere and reads the button kinds again; puts the
// shipped file back when it goes.
class ScopedKindsFile {
public:
    // Changes the global kinds path and then reads the button kinds at once. Loaded() keeps what
    // LoadKinds returned.
    explicit ScopedKindsFile(const std::string& file)
    {
        GUI::g_ControlsFile = file;
        _loaded = CMenuButton::LoadKinds();
    }
    // Puts back the shipped path and reads both the button and the panel kinds again, so tests
    // that run later see the shipped kinds.
    ~ScopedKindsFile()
    {
        GUI::g_ControlsFile = "Settings\\controls.xml";
        CMenuButton::LoadKinds();
        CMenuPanel::LoadKinds();
    }
    bool Loaded() const { return _loaded; }

private:
    bool _loaded = false;
};

} // namespace

// Follows one click from end to end and checks the event order, the button state and the dialog
// result.
TEST_F(Dialogs, ClickGoesFromHoverToPressToReleaseAndClickAndSetsTheResult)
{
    JournalDialog dialog;
    LoadShipped(dialog, "ControlsSample");
    auto* ok = dialog.GetControlAs<CMenuButton>("ID_OK");
    ASSERT_NE(ok, nullptr);
    EXPECT_EQ(dialog.GetControlAs<CMenuButton>("ID_PANEL"), nullptr) << "a panel is not a button";
    // Empties the load notes from LoadShipped, so the next check sees only the enter sound.
    TakeSounds();

    // MoveTo pushes a window-enter event and a motion event and runs one Frame. Hover is therefore
    // seen inside that same frame.
    MoveTo(dialog, kOkX, kOkY);
    EXPECT_EQ(dialog.Take(), (Strings{"enter ID_OK"}));
    EXPECT_EQ(TakeSounds(), (Strings{"play btn_enter"}));
    EXPECT_EQ(ok->GetState(), CBaseMenuButton::STATE_HOVER);

    // The press is raised in the frame of the button-down event itself.
    Frame(dialog, {Mouse(true)});
    EXPECT_EQ(dialog.Take(), (Strings{"press ID_OK"}));
    EXPECT_EQ(ok->GetState(), CBaseMenuButton::STATE_PRESSED);
    // Three frames of holding raise no second press, and the result stays 0 until the button is
    // released.
    Frames(dialog, 3);
    EXPECT_TRUE(dialog.Take().empty()) << "holding does not press again";
    EXPECT_EQ(dialog.GetResult(), 0);

    // Release and click come in one frame, in that order. JournalDialog maps ID_OK to result 1.
    Frame(dialog, {Mouse(false)});
    EXPECT_EQ(dialog.Take(), (Strings{"release ID_OK", "click ID_OK"}));
    EXPECT_EQ(dialog.GetResult(), 1);
    EXPECT_EQ(ok->GetState(), CBaseMenuButton::STATE_HOVER);

    // Moving off raises a leave and plays no sound. OnShow then resets the result to 0.
    MoveTo(dialog, kOkX, 300);
    EXPECT_EQ(dialog.Take(), (Strings{"leave ID_OK"}));
    EXPECT_TRUE(TakeSounds().empty());
    dialog.OnShow();
    EXPECT_EQ(dialog.GetResult(), 0);
}

// Each press source must give exactly one press over four held frames and a click only on its
// release.
TEST_F(Dialogs, MouseEnterAndJoystickButtonEachPressOnceAndClickOnRelease)
{
    JournalDialog dialog;
    LoadShipped(dialog, "ControlsSample");
    struct Source {
        const char* name;
        std::function<void(bool)> set;
    };
    // The third source sets virtual button 0 of the rig's joystick through JoystickButton.
    const Source sources[] = {
        {"left mouse button", [](bool down) { test_support::Push(Mouse(down)); }},
        {"Enter", [](bool down) { test_support::Push(Key(down, SDLK_RETURN)); }},
        {"joystick button 10", [this](bool down) { JoystickButton(down); }},
    };
    // The pointer rests over Cancel, so every source is expected to press Cancel and set result 2.
    MoveTo(dialog, kCancelX, kCancelY);
    dialog.Take();
    for (const Source& source : sources) {
        // Resetting the result means each source's click has to set 2 again by itself.
        dialog.SetResult(0);
        source.set(true);
        Frames(dialog, 4);
        EXPECT_EQ(dialog.Take(), (Strings{"press ID_CANCEL"})) << source.name;
        EXPECT_EQ(dialog.GetResult(), 0) << source.name;
        source.set(false);
        Frame(dialog);
        EXPECT_EQ(dialog.Take(), (Strings{"release ID_CANCEL", "click ID_CANCEL"})) << source.name;
        EXPECT_EQ(dialog.GetResult(), 2) << source.name;
    }
}

TEST_F(Dialogs, PressesAreCancelledByLeavingAndFollowTheLastInputDown)
{
    JournalDialog dialog;
    LoadShipped(dialog, "ControlsSample");
    auto* ok = dialog.GetControlAs<CMenuButton>("ID_OK");
    ASSERT_NE(ok, nullptr);

    // Pressed, moved off, released: no release and no click.
    MoveTo(dialog, kOkX, kOkY);
    // The press, then moving off and releasing elsewhere: the move cancels the press, so no
    // release or click is raised, and coming back gives only a new enter.
    Frame(dialog, {Mouse(true)});
    MoveTo(dialog, kOkX, 300);
    Frame(dialog, {Mouse(false)});
    MoveTo(dialog, kOkX, kOkY);
    EXPECT_EQ(dialog.Take(), (Strings{"enter ID_OK", "press ID_OK", "leave ID_OK", "enter ID_OK"}));
    EXPECT_FALSE(ok->IsPressed());
    EXPECT_EQ(dialog.GetResult(), 0);

    // Mouse down, then Enter down: Enter is the source now, so only its release clicks.
    Frame(dialog, {Mouse(true)});
    Frame(dialog, {Key(true, SDLK_RETURN)});
    Frame(dialog, {Mouse(false)});
    EXPECT_EQ(dialog.Take(), (Strings{"press ID_OK"}));
    Frame(dialog, {Key(false, SDLK_RETURN)});
    EXPECT_EQ(dialog.Take(), (Strings{"release ID_OK", "click ID_OK"}));

    // A button held elsewhere and carried over a button presses it.
    MoveTo(dialog, 700, 500);
    Frame(dialog, {Mouse(true)});
    MoveTo(dialog, kCancelX, kCancelY);
    Frame(dialog, {Mouse(false)});
    EXPECT_EQ(dialog.Take(), (Strings{"leave ID_OK", "enter ID_CANCEL", "press ID_CANCEL", "release ID_CANCEL",
                                      "click ID_CANCEL"}));
}

TEST_F(Dialogs, ArrowKeysMoveTheFocusAndThePointerOverEnabledVisibleButtonsAndWrap)
{
    JournalDialog dialog;
    LoadShipped(dialog, "ControlsSample");
    TakeSounds();

    // Right from no focus: the first button; the pointer jumps to its centre
    // (the logical pointer moves even where the window system refuses the
    // warp), the button is hovered in the next frame and Enter clicks it.
    Frame(dialog, {Key(true, SDLK_RIGHT)});
    EXPECT_EQ(dialog.GetFocus(), 1);
    EXPECT_EQ(Pointer(), std::make_pair(kOkX, kOkY));
    // The warp changes only the pointer, so the enter is raised in the next frame, when the input
    // update first sees the pointer over OK.
    Frame(dialog, {Key(false, SDLK_RIGHT)});
    EXPECT_EQ(dialog.Take(), (Strings{"enter ID_OK"}));
    EXPECT_EQ(TakeSounds(), (Strings{"play btn_enter"}));
    Frame(dialog, {Key(true, SDLK_RETURN)});
    Frame(dialog, {Key(false, SDLK_RETURN)});
    EXPECT_EQ(dialog.Take(), (Strings{"press ID_OK", "release ID_OK", "click ID_OK"}));
    EXPECT_EQ(dialog.GetResult(), 1);

    // Onwards: Cancel, the diamond, past the disabled and the hidden button
    // to the glyph, and round to OK again.
    struct Step {
        int key;
        int focus;
        std::pair<int, int> pointer;
    };
    // Down steps like Right and Up like Left. From 3, Right skips 4 (disabled) and 5 (hidden) to
    // reach 6. Right from 6 wraps to 1, and Left from 1 wraps back to 6.
    const Step steps[] = {
        {VK_DOWN, 2, {kCancelX, kCancelY}}, {VK_RIGHT, 3, {kDiamondX, kDiamondY}},
        {VK_RIGHT, 6, {kNextX, kNextY}},    {VK_RIGHT, 1, {kOkX, kOkY}},
        {VK_LEFT, 6, {kNextX, kNextY}},     {VK_UP, 3, {kDiamondX, kDiamondY}},
    };
    for (const Step& step : steps) {
        // OnKeyDown is called directly, without a frame, so only the focus and the pointer change
        // and no events are pumped.
        dialog.OnKeyDown(step.key);
        EXPECT_EQ(dialog.GetFocus(), step.focus) << "key " << step.key;
        EXPECT_EQ(Pointer(), step.pointer) << "key " << step.key;
    }

    // Showing the dialog again forgets the focus: Left starts at the last button.
    dialog.OnShow();
    dialog.OnKeyDown(VK_LEFT);
    EXPECT_EQ(dialog.GetFocus(), 6);
    dialog.OnKeyDown(VK_ESCAPE);
    EXPECT_EQ(dialog.GetFocus(), 6);
}

// A focus of -1 means no control has the focus. It stays there when no loaded control can take it.
TEST_F(Dialogs, FocusStaysOffControlsThatCannotTakeItAndComesBackToALoneButton)
{
    JournalDialog panels;
    LoadFixture(panels, "PanelsOnly");
    panels.OnKeyDown(VK_RIGHT);
    panels.OnKeyDown(VK_LEFT);
    EXPECT_EQ(panels.GetFocus(), -1);

    // The Empty fixture has no controls. Both a focus key and a whole frame must run without
    // finding one.
    JournalDialog empty;
    LoadFixture(empty, "Empty");
    EXPECT_EQ(empty.GetControlCount(), 0u);
    empty.OnKeyDown(VK_DOWN);
    EXPECT_EQ(empty.GetFocus(), -1);
    Frame(empty);

    // With one button, FocusNext tries the others first and the focused one last, so it keeps the
    // focus. Moving the pointer away to (0, 0) first shows that the call warps it back to the
    // centre (144, 122).
    JournalDialog lone;
    LoadFixture(lone, "OneButton");
    EXPECT_TRUE(lone.FocusNext());
    EXPECT_EQ(lone.GetFocus(), 1);
    core->GetMouse()->SetPosition(0, 0, 0);
    EXPECT_TRUE(lone.FocusNext()) << "the focused button is tried last, and takes the focus again";
    EXPECT_EQ(lone.GetFocus(), 1);
    EXPECT_EQ(Pointer(), std::make_pair(144, 122));
    // Once the only button is disabled, nothing can take the focus and FocusPrev reports false.
    lone.GetControl("ID_ONLY")->SetEnabled(false);
    EXPECT_FALSE(lone.FocusPrev());
}

// The disabled button sits at (488, 288) and the hidden one at (312, 368). Neither may raise
// events or play sounds.
TEST_F(Dialogs, DisabledAndHiddenButtonsTakeNoInput)
{
    JournalDialog dialog;
    LoadShipped(dialog, "ControlsSample");
    auto* disabled = dialog.GetControlAs<CMenuButton>("ID_DISABLED");
    auto* hidden = dialog.GetControlAs<CMenuButton>("ID_HIDDEN");
    ASSERT_TRUE(disabled && hidden);
    EXPECT_FALSE(disabled->IsEnabled());
    EXPECT_FALSE(hidden->IsVisible());
    TakeSounds();

    // Every point gets both a mouse click and an Enter press, so both input paths are checked
    // against each control.
    for (const auto& [x, y] : {std::pair{488, 288}, std::pair{312, 368}}) {
        MoveTo(dialog, x, y);
        Frame(dialog, {Mouse(true)});
        Frame(dialog, {Mouse(false)});
        Frame(dialog, {Key(true, SDLK_RETURN)});
        Frame(dialog, {Key(false, SDLK_RETURN)});
    }
    EXPECT_TRUE(dialog.Take().empty());
    EXPECT_TRUE(TakeSounds().empty());
    EXPECT_EQ(disabled->GetState(), CBaseMenuButton::STATE_DISABLED);
    EXPECT_EQ(disabled->GetCaptionColor(), CMenuButton::kDisabledCaptionColor);
    // The expected vertex colour is the label's alpha byte ORed with the grey caption constant.
    const uint32_t label_alpha = GetLanguageKeeper()->GetLabel("ButtonNo").color & 0xFF000000u;
    EXPECT_TRUE(DrewColor(label_alpha | CMenuButton::kDisabledCaptionColor)) << "the disabled caption is drawn grey";

    // Enabled again, the same button answers.
    EXPECT_FALSE(disabled->SetEnabled(true));
    MoveTo(dialog, 488, 288);
    Frame(dialog, {Mouse(true)});
    Frame(dialog, {Mouse(false)});
    EXPECT_EQ(dialog.Take(), (Strings{"enter ID_DISABLED", "press ID_DISABLED", "release ID_DISABLED",
                                      "click ID_DISABLED"}));
}

// OK spans (232, 188) to (392, 228). Edge pixels count as outside, so 233 and 391 hover while 232
// and 392 do not, and the same holds for 189 and 227 against 188 and 228.
TEST_F(Dialogs, ThePointerMustBeStrictlyInsideAButton)
{
    JournalDialog dialog;
    LoadShipped(dialog, "ControlsSample");
    auto* ok = dialog.GetControlAs<CMenuButton>("ID_OK"); // (232, 188) to (392, 228)
    ASSERT_NE(ok, nullptr);
    const struct {
        int x, y;
        bool over;
    } points[] = {
        {232, 208, false}, {233, 208, true}, {392, 208, false}, {391, 208, true},
        {312, 188, false}, {312, 189, true}, {312, 228, false}, {312, 227, true},
    };
    for (const auto& p : points) {
        MoveTo(dialog, p.x, p.y);
        EXPECT_EQ(ok->IsHover(), p.over) << p.x << ", " << p.y;
    }
}

TEST_F(Dialogs, AGlyphWithAnOutlineMakesTheButtonAnswerOnlyOverItsShape)
{
    JournalDialog dialog;
    LoadShipped(dialog, "ControlsSample");
    // The diamond is the set where |dx| + |dy| is at most 21 about (264, 288). (245, 288) gives 19
    // and is inside, (241, 288) gives 23 and is outside. (274, 298) gives 20 and is inside, (276,
    // 300) gives 24 and is outside. The corner (236, 260) is inside the rectangle but gives 56, so
    // it misses.
    auto* diamond = dialog.GetControlAs<CMenuButton>("ID_DIAMOND"); // (232, 256) 64 x 64, diamond 21 from (264, 288)
    ASSERT_NE(diamond, nullptr);
    const struct {
        int x, y;
        bool over;
    } points[] = {
        {236, 260, false}, {kDiamondX, kDiamondY, true}, {245, 288, true}, {241, 288, false},
        {264, 307, true},  {264, 311, false},            {274, 298, true}, {276, 300, false},
    };
    for (const auto& p : points) {
        MoveTo(dialog, p.x, p.y);
        EXPECT_EQ(diamond->IsHover(), p.over) << p.x << ", " << p.y;
    }

    // A glyph whose shown frame has no outline among frames that have: the
    // rectangle decides, and the missing outline is reported. Its animation
    // lies in a content folder of its own beside the shipped one's folders.
    test_support::TempDir content;
    // A temporary content folder holds a symlink to every entry of the shipped data folder plus
    // the fixture animation. Working in it, the fixture dialog finds both the shipped files and
    // its own animation.
    for (const auto& entry : std::filesystem::directory_iterator(test_support::ShippedData("")))
        std::filesystem::create_symlink(entry.path(), content.Path() / entry.path().filename());
    std::filesystem::copy_file(test_support::Fixture("gui/half_outline.xml"), content.Path() / "half_outline.xml");
    test_support::ScopedWorkingDir in_content(content.Path());
    JournalDialog outline;
    LoadFixture(outline, "HalfOutline");
    auto* button = outline.GetControlAs<CMenuButton>("ID_OUTLINE"); // (100, 100) 64 x 64
    ASSERT_NE(button, nullptr);
    // The capture starts before the move, so the report raised by the outline check during hover
    // is caught.
    CScopedLogCapture log;
    MoveTo(outline, 104, 104);
    EXPECT_TRUE(button->IsHover());
    EXPECT_TRUE(log.Contains("poly != NULL"));
}

// The fade ramp is built with the same BuildHoverRamp the button uses, so colours can be compared
// exactly. With 20 steps it has 21 entries, with ramp[0] as the label colour and ramp[20] as the
// kind's end colour.
TEST_F(Dialogs, HoverFadesCaptionAndGlyphOneStepAFrameAndBack)
{
    JournalDialog dialog;
    LoadShipped(dialog, "ControlsSample");
    auto* ok = dialog.GetControlAs<CMenuButton>("ID_OK");
    auto* diamond = dialog.GetControlAs<CMenuButton>("ID_DIAMOND");
    ASSERT_TRUE(ok && diamond);
    const GUI::ButtonDesc& kind = CMenuButton::GetKinds().at(0);
    ASSERT_EQ(kind.hover_ani_steps, 20);
    const uint32_t start = GetLanguageKeeper()->GetLabel("ButtonOk").color;
    const uint32_t end = kind.hover_end_color;
    ASSERT_NE(start, end);
    std::vector<uint32_t> ramp;
    CMenuButton::BuildHoverRamp(start, end, 20, ramp);

    Frame(dialog);
    EXPECT_EQ(ok->GetCaptionColor(), start);
    // The MoveTo frame is hover step 1, giving ramp[1]. 19 more frames reach ramp[20], which is
    // the end colour.
    MoveTo(dialog, kOkX, kOkY); // hover frame 1
    EXPECT_EQ(ok->GetCaptionColor(), ramp[1]);
    Frames(dialog, 19);
    EXPECT_EQ(ok->GetCaptionColor(), end);
    // The drawn colour takes its RGB from the hover end colour and its alpha byte from the label.
    const uint32_t drawn = (end & 0xFFFFFFu) | (start & 0xFF000000u);
    EXPECT_TRUE(DrewColor(drawn)) << "the caption is drawn in the hover colour with its label's alpha";
    Frames(dialog, 5);
    EXPECT_EQ(ok->GetCaptionColor(), end) << "the fade stops at its end";

    // Leaving after 5 frames of hover fades back in 5 frames.
    MoveTo(dialog, 700, 500);
    // MoveTo plus 19 frames make 20 steps back, from the end of the ramp to its start.
    Frames(dialog, 19);
    EXPECT_EQ(ok->GetCaptionColor(), start);
    // MoveTo plus 4 frames give 5 steps, reaching ramp[5]. Leaving, MoveTo plus 3 frames walk 4
    // steps back to ramp[1], and one more frame reaches the start.
    MoveTo(dialog, kOkX, kOkY);
    Frames(dialog, 4);
    EXPECT_EQ(ok->GetCaptionColor(), ramp[5]);
    MoveTo(dialog, 700, 500);
    Frames(dialog, 3);
    ASSERT_NE(ramp[1], start);
    EXPECT_EQ(ok->GetCaptionColor(), ramp[1]);
    Frame(dialog);
    EXPECT_EQ(ok->GetCaptionColor(), start);

    // The glyph fades from its picture's colour to white.
    EXPECT_EQ(diamond->GetGlyphColor(), 0xFFB8B8B8u);
    MoveTo(dialog, kDiamondX, kDiamondY);
    Frames(dialog, 19);
    EXPECT_EQ(diamond->GetGlyphColor(), 0xFFFFFFFFu);
}

// A ramp has steps + 1 entries and ends exactly on both colours. Zero or negative steps are logged
// and give the two-entry ramp {from, to}.
TEST(HoverRamp, HasOneColourMoreThanStepsAndEndsExactly)
{
    const struct {
        uint32_t from, to;
        int steps;
        size_t size;
        bool logged;
    } cases[] = {
        {0xFF000000, 0xFFFFFFFF, 4, 5, false},
        {0x80FF0000, 0xFF0000FF, 20, 21, false},
        {0xFF123456, 0xFF654321, 1, 2, false},
        {0xFFB8B8B8, 0xFFFFFFFF, 20, 21, false}, // float steps alone end at 0xFFFEFEFE
        {0xFF000000, 0xFFFFFFFF, 0, 2, true},
        {0xFF000000, 0xFFFFFFFF, -3, 2, true},
    };
    for (const auto& c : cases) {
        CScopedLogCapture log;
        // Starting with three entries shows that the ramp is replaced, not appended to.
        std::vector<uint32_t> ramp{1, 2, 3};
        CMenuButton::BuildHoverRamp(c.from, c.to, c.steps, ramp);
        ASSERT_EQ(ramp.size(), c.size) << c.steps;
        EXPECT_EQ(ramp.front(), c.from);
        EXPECT_EQ(ramp.back(), c.to);
        EXPECT_EQ(log.Contains("Invalid Zero Value (CMenuButton::BuildHoverRamp)"), c.logged) << c.steps;
    }
}

// The panel starts 32 pixels tall and grows 48 a render: 80, 128, 176, 224, 272, then the full 320
// on the sixth. Its centre stays at y = 300 the whole time.
TEST_F(Dialogs, PanelOpensFromItsCornersToFullHeightInSixRendersAndAgainWithItsSound)
{
    JournalDialog dialog;
    LoadShipped(dialog, "ControlsSample");
    EXPECT_EQ(CMenuPanel::GetActivateSample(), "panel_open");
    auto* panel = dynamic_cast<CMenuPanel*>(dialog.GetControl("ID_PANEL")); // 320 high about y = 300
    ASSERT_NE(panel, nullptr);
    EXPECT_NE(std::find(sounds.begin(), sounds.end(), "load panel_open"), sounds.end());
    const auto height = [&] {
        const auto [top, bottom] = VerticalExtent(*panel->GetRenderer());
        EXPECT_FLOAT_EQ((top + bottom) / 2, 300.0f);
        return bottom - top;
    };
    // The seventh expected value repeats 320, showing the growth stops at full height.
    EXPECT_FLOAT_EQ(height(), 32.0f) << "loaded collapsed, as tall as its two corners";
    for (float expected : {80.0f, 128.0f, 176.0f, 224.0f, 272.0f, 320.0f, 320.0f}) {
        Frame(dialog);
        EXPECT_NEAR(height(), expected, 1.0f);
    }

    // Hidden, it does not go on; shown again, it does.
    TakeSounds();
    // Activate plays the open sound and starts the opening again. While hidden the panel does not
    // advance, so the first frame after showing it gives 80.
    panel->Activate();
    EXPECT_EQ(TakeSounds(), (Strings{"play panel_open"}));
    panel->SetVisible(false);
    Frames(dialog, 3);
    panel->SetVisible(true);
    Frame(dialog);
    EXPECT_NEAR(height(), 80.0f, 1.0f);

    // Moved, it opens where it is now.
    Frames(dialog, 6);
    dialog.Move(10.0f, -20.0f);
    auto [top, bottom] = VerticalExtent(*panel->GetRenderer());
    EXPECT_FLOAT_EQ(top, 120.0f);
    // Activated again after the move, one frame gives 80 pixels centred on the moved centre, 300 -
    // 20 = 280.
    panel->Activate();
    Frame(dialog);
    std::tie(top, bottom) = VerticalExtent(*panel->GetRenderer());
    EXPECT_NEAR(bottom - top, 80.0f, 1.0f);
    EXPECT_FLOAT_EQ((top + bottom) / 2, 280.0f);

    // Without expand_by_y the frame is full from the start; a panel shorter
    // than its corners opens to one frame as tall as the corners.
    JournalDialog panels;
    LoadFixture(panels, "PanelsOnly");
    Frame(panels);
    auto* full = dynamic_cast<CMenuPanel*>(panels.GetControl("ID_FULL"));
    auto* shorter = dynamic_cast<CMenuPanel*>(panels.GetControl("ID_SHORT"));
    ASSERT_TRUE(full && shorter);
    EXPECT_EQ(full->GetFrames().size(), 1u);
    std::tie(top, bottom) = VerticalExtent(*full->GetRenderer());
    EXPECT_FLOAT_EQ(bottom - top, 64.0f);
    ASSERT_EQ(shorter->GetFrames().size(), 1u);
    EXPECT_FLOAT_EQ(shorter->GetFrames()[0].Height(), 32.0f);
}

// The left texture coordinate of the glyph's quad shows which image is drawn: below 0.125 is the
// image at rest, above it is the lit image.
TEST_F(Dialogs, GlyphShowsItsLitImageUnderThePointerAndClicksLikeAButton)
{
    JournalDialog dialog;
    LoadShipped(dialog, "ControlsSample");
    auto* glyph = dynamic_cast<CMenuGlyph*>(dialog.GetControl("ID_NEXT"));
    ASSERT_NE(glyph, nullptr);
    ASSERT_TRUE(glyph->HasImages());
    // The glyph is the last control drawn: the last draw of a frame is its image.
    const auto drawn_u = [&] { return Device().Draws().back().vertices.at(0).u; };

    Frame(dialog);
    EXPECT_LT(drawn_u(), 0.125f) << "the image at rest";
    MoveTo(dialog, kNextX, kNextY);
    EXPECT_GT(drawn_u(), 0.125f) << "the lit image";
    Frame(dialog, {Mouse(true)});
    EXPECT_GT(drawn_u(), 0.125f) << "the lit image while pressed";
    Frame(dialog, {Mouse(false)});
    EXPECT_EQ(dialog.Take(), (Strings{"enter ID_NEXT", "press ID_NEXT", "release ID_NEXT", "click ID_NEXT"}));
    EXPECT_EQ(dialog.GetResult(), 4);

    // Disabled under the pointer: the image at rest, and no events.
    glyph->SetEnabled(false);
    Frame(dialog, {Mouse(true)});
    EXPECT_LT(drawn_u(), 0.125f);
    Frame(dialog, {Mouse(false)});
    EXPECT_TRUE(dialog.Take().empty());

    // Only owners raise ButtonEnter; a glyph answers it with the sound.
    TakeSounds();
    // ButtonEnter is called directly here. The glyph passes it to the dialog and plays the enter
    // sound.
    glyph->ButtonEnter();
    EXPECT_EQ(dialog.Take(), (Strings{"button enter ID_NEXT"}));
    EXPECT_EQ(TakeSounds(), (Strings{"play btn_enter"}));

    // A glyph without its lit image is neither drawn nor answers.
    JournalDialog half;
    LoadFixture(half, "NoHoverImage");
    auto* inert = dynamic_cast<CMenuGlyph*>(half.GetControl("ID_HALF"));
    ASSERT_NE(inert, nullptr);
    EXPECT_FALSE(inert->HasImages());
    MoveTo(half, 116, 116);
    Frame(half, {Mouse(true)});
    Frame(half, {Mouse(false)});
    EXPECT_TRUE(Device().Draws().empty());
    EXPECT_TRUE(half.Take().empty());
    inert->ButtonEnter();
    EXPECT_TRUE(half.Take().empty());
}

// The Doubles fixture logs an unknown CHECKBOX control and an invalid kind 7 and loads 3 controls,
// two of them with the id ID_TWIN.
TEST_F(Dialogs, LookupsFindTheFirstControlOfAnIdAndLoadingTwiceDoubles)
{
    JournalDialog dialog;
    CScopedLogCapture log;
    LoadFixture(dialog, "Doubles");
    EXPECT_TRUE(log.Contains("Error: Unknown control 'CHECKBOX'!"));
    EXPECT_TRUE(log.Contains("Error: Invalid button kind: 7!"));
    ASSERT_EQ(dialog.GetControlCount(), 3u);

    // Lookups return the first control with an id. That one sits at x 10 and is disabled because
    // its enabled attribute, the word true, reads as 0.
    CBaseControl* first = dialog.GetControl("ID_TWIN");
    ASSERT_NE(first, nullptr);
    EXPECT_FLOAT_EQ(first->GetX(), 10.0f);
    EXPECT_FALSE(first->IsEnabled()) << "the word true reads as 0";
    // RemoveControl removes only the first twin, so the lookup then finds the second, at x 100 and
    // enabled.
    EXPECT_TRUE(dialog.RemoveControl("ID_TWIN"));
    ASSERT_NE(dialog.GetControl("ID_TWIN"), nullptr);
    EXPECT_FLOAT_EQ(dialog.GetControl("ID_TWIN")->GetX(), 100.0f);
    EXPECT_TRUE(dialog.GetControl("ID_TWIN")->IsEnabled());
    EXPECT_FALSE(dialog.RemoveControl("ID_NONE"));
    EXPECT_FALSE(dialog.HasControl("ID_NONE"));
    log.Clear();
    // A missing id gives null and logs the not-found error. HasControl and RemoveControl report
    // false without that error being checked.
    EXPECT_EQ(dialog.GetControl("ID_NONE"), nullptr);
    EXPECT_TRUE(log.Contains("Error: control 'ID_NONE' not found in dialog!"));

    CXMLFile file(test_support::Fixture("gui/dialogs.xml").string());
    // Load appends to the controls already there: 3 - 1 + 3 = 5.
    EXPECT_TRUE(dialog.Load(file.SelectNode("//Dialogs/Doubles")));
    EXPECT_EQ(dialog.GetControlCount(), 5u);
    dialog.ClearControls();
    EXPECT_EQ(dialog.GetControlCount(), 0u);
    // A node that does not exist makes Load return false.
    EXPECT_FALSE(dialog.Load(file.SelectNode("//Dialogs/Missing")));

    // Moving a dialog moves every control.
    EXPECT_TRUE(dialog.Load(file.SelectNode("//Dialogs/OneButton")));
    dialog.Move(5.0f, 7.0f);
    EXPECT_FLOAT_EQ(dialog.GetControl("ID_ONLY")->GetX(), 125.0f);
    EXPECT_FLOAT_EQ(dialog.GetControl("ID_ONLY")->GetY(), 117.0f);
}

TEST_F(Dialogs, AButtonWithoutHolderChangesItsLookButRaisesNothing)
{
    CXMLFile file("Settings\\Dialogs.xml");
    const CXMLNode node = file.SelectNode("//Dialogs/ControlsSample/Control[@id='ID_OK']");
    // Made with a null holder, the button still changes state through hover, press and release,
    // but has nowhere to raise events.
    std::unique_ptr<CBaseControl> control = CreateControl(nullptr, node);
    auto* ok = dynamic_cast<CMenuButton*>(control.get());
    ASSERT_NE(ok, nullptr);
    const auto draw = [&] { ok->Render(false); };
    const std::vector<SDL_Event> over = PointerAt(kOkX, kOkY);
    // Both PointerAt events are pushed, the window enter first, so the motion is not dropped.
    FrameOf(draw, {over[0], over[1]});
    EXPECT_EQ(ok->GetState(), CBaseMenuButton::STATE_HOVER);
    FrameOf(draw, {Mouse(true)});
    EXPECT_EQ(ok->GetState(), CBaseMenuButton::STATE_PRESSED);
    FrameOf(draw, {Mouse(false)});
    EXPECT_EQ(ok->GetState(), CBaseMenuButton::STATE_HOVER);
}

// The four cells are 32-pixel quarters side by side in the texture. u * 4, rounded, gives the cell
// index: 0 at rest, 1 hovered, 2 pressed, 3 disabled.
TEST_F(Dialogs, ButtonBaseShowsOneOfFourStatePicturesAndMovesThem)
{
    JournalDialog holder;
    CBaseMenuButton button(&holder);
    const auto cell = [](float column) { return FLOAT_RECT(column * 32, 48, column * 32 + 32, 80); };
    button.SetGraphics(FLOAT_RECT(100, 100, 132, 132), "Textures\\Interface\\glyphs.png", cell(0), cell(1), cell(2),
                       cell(3));
    EXPECT_TRUE(button.IsEnabled() && button.IsVisible());
    const auto draw = [&] { button.Render(false); };
    // The picture drawn: its left texture coordinate tells which quarter of the texture.
    const auto picture = [&] { return int(Device().Draws().back().vertices.at(0).u * 4 + 0.5f); };

    FrameOf(draw);
    EXPECT_EQ(picture(), 0);
    const std::vector<SDL_Event> over = PointerAt(116, 116);
    FrameOf(draw, {over[0], over[1]});
    EXPECT_EQ(picture(), 1);
    FrameOf(draw, {Mouse(true)});
    EXPECT_EQ(picture(), 2);
    FrameOf(draw, {Mouse(false)});
    EXPECT_EQ(picture(), 1);
    // The base button has no id, so each noted event is the verb followed by an empty id.
    EXPECT_EQ(holder.Take(), (Strings{"enter ", "press ", "release ", "click "}));
    button.SetEnabled(false);
    FrameOf(draw);
    EXPECT_EQ(picture(), 3);

    // Vertices are drawn half a pixel up and left of the position, so x + 0.5 gives back 200 and y
    // + 0.5 gives back 50.
    button.SetPosition(200, 50);
    FrameOf(draw);
    EXPECT_FLOAT_EQ(Device().Draws().back().vertices.at(0).x + 0.5f, 200.0f);
    EXPECT_FLOAT_EQ(Device().Draws().back().vertices.at(0).y + 0.5f, 50.0f);
}

// Create with no kind uses kind 0 and the label's colour as the caption's starting colour.
TEST_F(Dialogs, ButtonMadeInCodeTakesKindZeroAndItsCaption)
{
    JournalDialog holder;
    CMenuButton button(&holder);
    button.Create(300, 400, 160, 40, "ButtonYes");
    EXPECT_EQ(button.GetCaption(), "ButtonYes");
    EXPECT_EQ(button.GetCaptionColor(), GetLanguageKeeper()->GetLabel("ButtonYes").color);
    const auto draw = [&] { button.Render(false); };
    const std::vector<SDL_Event> over = PointerAt(380, 420);
    FrameOf(draw, {over[0], over[1]});
    FrameOf(draw, {Mouse(true)});
    FrameOf(draw, {Mouse(false)});
    EXPECT_EQ(holder.Take(), (Strings{"enter ", "press ", "release ", "click "}));
    EXPECT_GE(Device().Draws().size(), 2u) << "the frame and the caption";
    // The caption lies inside the button, across its middle, as a described
    // button's does by default (page buttons are made this way).
    float left = 1e9f, right = -1e9f, top = 1e9f, bottom = -1e9f;
    // The last draw is the caption. Its bounds must fall inside the button's rectangle, 300..460
    // by 400..440, centred near x 380.
    for (const auto& vertex : Device().Draws().back().vertices) {
        left = std::min(left, vertex.x), right = std::max(right, vertex.x);
        top = std::min(top, vertex.y), bottom = std::max(bottom, vertex.y);
    }
    EXPECT_NEAR((left + right) / 2, 380.0f, 2.0f);
    EXPECT_GE(left, 300.0f);
    EXPECT_LE(right, 460.0f);
    EXPECT_GE(top, 400.0f);
    EXPECT_LE(bottom, 440.0f);

    // A new caption starts again from the beginning of the fade.
    EXPECT_NE(button.GetCaptionColor(), GetLanguageKeeper()->GetLabel("ButtonYes").color);
    button.SetCaption("ButtonNo");
    EXPECT_EQ(button.GetCaption(), "ButtonNo");
    EXPECT_EQ(button.GetCaptionColor(), GetLanguageKeeper()->GetLabel("ButtonYes").color);
}

// A page control's tab changes kind while it is shown, perhaps in the middle
// of its hover fade, and back.
TEST_F(Dialogs, AButtonTakesAnotherKindMidFadeAndGoesBack)
{
    // The button is hovered long enough to finish kind 0's fade, then switched to kind 1, whose
    // fade is shorter.
    JournalDialog holder;
    CMenuButton button(&holder); // the first button reads the kinds
    button.Create(300, 400, 160, 40, "ButtonYes");
    const std::vector<GUI::ButtonDesc>& kinds = CMenuButton::GetKinds();
    ASSERT_GE(kinds.size(), 2u);
    ASSERT_LT(kinds[1].hover_ani_steps, kinds[0].hover_ani_steps) << "the second kind's fade is the shorter";
    const uint32_t rest = button.GetCaptionColor();
    // The frame's quads (the first draw): where they lie and what they show.
    std::vector<std::array<float, 4>> frame;
    const auto draw = [&] {
        button.Render(false);
        frame.clear();
        for (const auto& vertex : Device().Draws().at(0).vertices)
            frame.push_back({vertex.x, vertex.y, vertex.u, vertex.v});
    };
    const std::vector<SDL_Event> over = PointerAt(380, 420);
    FrameOf(draw, {over[0], over[1]});
    // The MoveTo frame plus hover_ani_steps more frames go past the end of kind 0's fade, which
    // stops at its end colour.
    for (int i = 0; i < kinds[0].hover_ani_steps; ++i)
        FrameOf(draw);
    ASSERT_EQ(button.GetCaptionColor(), kinds[0].hover_end_color);
    const auto first_kind = frame;

    // Changing kind mid-hover maps the caption to the end of the new kind's ramp, not the old
    // one's.
    button.SetKind(1);
    EXPECT_EQ(button.GetKind(), 1);
    EXPECT_EQ(button.GetCaptionColor(), kinds[1].hover_end_color) << "the shorter fade, at its end";
    FrameOf(draw);
    EXPECT_NE(frame, first_kind);
    const auto bounds = [](const std::vector<std::array<float, 4>>& quads) {
        std::array<float, 4> b{1e9f, 1e9f, -1e9f, -1e9f};
        for (const auto& q : quads)
            b = {std::min(b[0], q[0]), std::min(b[1], q[1]), std::max(b[2], q[0]), std::max(b[3], q[1])};
        return b;
    };
    // The frame's quads change in texture or layout but keep the same outer rectangle.
    EXPECT_EQ(bounds(frame), bounds(first_kind)) << "the same rectangle";
    // Leaving fades back along the new kind's ramp.
    for (const SDL_Event& event : PointerAt(700, 100))
        test_support::Push(event);
    for (int i = 0; i < kinds[1].hover_ani_steps; ++i)
        FrameOf(draw);
    EXPECT_EQ(button.GetCaptionColor(), rest);

    // Going back to kind 0 draws the same quads as before. An out-of-range kind is logged and
    // falls back to kind 0.
    button.SetKind(0);
    FrameOf(draw);
    EXPECT_EQ(frame, first_kind);
    CScopedLogCapture log;
    button.SetKind(int(kinds.size()));
    EXPECT_TRUE(log.Contains("Error: Invalid button kind: " + std::to_string(kinds.size()) + "!"));
    EXPECT_EQ(button.GetKind(), 0);
}

// Kinds files that are broken or extreme must be reported without stopping buttons from working.
TEST_F(Dialogs, KindsFileWithoutButtonKindsOrWithAFadeOfNoStepsIsReportedAndButtonsStillWork)
{
    {
        CScopedLogCapture log;
        // A kinds file with no button kinds fails to load and logs the empty-kinds check. A button
        // asking for kind 0 logs an invalid kind but still raises the full click sequence.
        ScopedKindsFile kinds(test_support::Fixture("gui/no_buttons.xml").string());
        EXPECT_FALSE(kinds.Loaded());
        EXPECT_TRUE(log.Contains("!_kinds_desc.empty()"));
        JournalDialog dialog;
        LoadFixture(dialog, "OneButton");
        EXPECT_TRUE(log.Contains("Error: Invalid button kind: 0!"));
        MoveTo(dialog, 144, 122);
        Frame(dialog, {Mouse(true)});
        Frame(dialog, {Mouse(false)});
        EXPECT_EQ(dialog.Take(), (Strings{"enter ID_ONLY", "press ID_ONLY", "release ID_ONLY", "click ID_ONLY"}));
    }
    {
        CScopedLogCapture log;
        // With a zero-step fade the ramp builder logs its zero-value error. Hovering gives the
        // hover colour 0xFF102030 at once, and leaving gives back the label colour at once.
        ScopedKindsFile kinds(test_support::Fixture("gui/zero_steps.xml").string());
        ASSERT_TRUE(kinds.Loaded());
        JournalDialog dialog;
        LoadShipped(dialog, "ControlsSample");
        EXPECT_TRUE(log.Contains("Invalid Zero Value (CMenuButton::BuildHoverRamp)"));
        auto* ok = dialog.GetControlAs<CMenuButton>("ID_OK");
        ASSERT_NE(ok, nullptr);
        MoveTo(dialog, kOkX, kOkY);
        EXPECT_EQ(ok->GetCaptionColor(), 0xFF102030u) << "no fade: the hover colour at once";
        MoveTo(dialog, 700, 500);
        EXPECT_EQ(ok->GetCaptionColor(), GetLanguageKeeper()->GetLabel("ButtonOk").color);
    }
}

// Step counts outside 0..1000 are cut to that range while the kinds are read, and each cut is
// logged with the original value.
TEST_F(Dialogs, HoverFadeStepsAreCutToTheirRangeWhereTheKindsAreRead)
{
    CScopedLogCapture log;
    ScopedKindsFile kinds(test_support::Fixture("gui/extreme_steps.xml").string());
    ASSERT_TRUE(kinds.Loaded());
    const int expected[] = {CMenuButton::kMaxHoverSteps, 0, 1000, CMenuButton::kMaxHoverSteps, 20};
    ASSERT_EQ(CMenuButton::GetKinds().size(), std::size(expected));
    for (size_t i = 0; i < std::size(expected); ++i) {
        EXPECT_EQ(CMenuButton::GetKinds()[i].hover_ani_steps, expected[i]) << "kind " << i;
    }
    for (const char* line : {"hover_ani_steps = 2147483647 is outside 0..1000, cut to 1000",
                             "hover_ani_steps = -5 is outside 0..1000, cut to 0",
                             "hover_ani_steps = 1001 is outside 0..1000, cut to 1000"}) {
        EXPECT_TRUE(log.Contains(line)) << line;
    }

    // Buttons of the longest fade load, are half way after half of it and
    // reach the hover colour at its end.
    JournalDialog dialog;
    LoadShipped(dialog, "ControlsSample");
    auto* ok = dialog.GetControlAs<CMenuButton>("ID_OK");
    ASSERT_NE(ok, nullptr);
    const uint32_t start = ok->GetCaptionColor();
    std::vector<uint32_t> ramp;
    // Kind 0 here has the longest fade and the hover colour 0xFF102030. The MoveTo frame plus N/2
    // - 1 frames make N/2 steps, which is ramp[N/2]. N/2 more frames reach the end colour.
    CMenuButton::BuildHoverRamp(start, 0xFF102030u, CMenuButton::kMaxHoverSteps, ramp);
    ASSERT_EQ(ramp.size(), size_t(CMenuButton::kMaxHoverSteps) + 1);
    MoveTo(dialog, kOkX, kOkY);
    Frames(dialog, CMenuButton::kMaxHoverSteps / 2 - 1);
    EXPECT_EQ(ok->GetCaptionColor(), ramp[CMenuButton::kMaxHoverSteps / 2]);
    EXPECT_NE(ok->GetCaptionColor(), start);
    EXPECT_NE(ok->GetCaptionColor(), 0xFF102030u);
    Frames(dialog, CMenuButton::kMaxHoverSteps / 2);
    EXPECT_EQ(ok->GetCaptionColor(), 0xFF102030u);
}
