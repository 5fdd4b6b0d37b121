// The value controls of the sample dialogs driven through SDL's event queue:
// typing into the edit field, dragging and stepping track bars, list box
// selection, check boxes, progress bars chasing their targets, labels,
// images and pages; and the faults of odd kinds and sizes, logged and safe.
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "support/log_capture.h"
#include "gui/menu_button.h"
#include "gui/menu_check_box.h"
#include "gui/menu_edit.h"
#include "gui/menu_image.h"
#include "gui/menu_label.h"
#include "gui/menu_list_box.h"
#include "gui/menu_page_control.h"
#include "gui/menu_progress_bar.h"
#include "gui/menu_track_bar.h"
#include "platform/clock.h"
#include "sprites/2d_object.h"
#include "support/russian_layout.h"
#include "dialog_rig.h"

namespace {

using Strings = std::vector<std::string>;

std::array<float, 4> Edges(const FLOAT_RECT& r)
{
    return {r.left, r.top, r.right, r.bottom};
}

std::pair<float, float> Point(const CVector& v)
{
    return {v.x, v.y};
}

// The sample dialog's journal, with the events of the value controls.
class ValueJournal : public JournalDialog {
public:
    int change_key_to_enter = 0; // a key that OnEditKey turns into Enter
    void OnValueChanged(CBaseControl* c) override { events.push_back("value " + c->GetId()); }
    void OnSelChange(CBaseControl* c, int index) override { Note("select", c, index); }
    void OnDoubleClick(CBaseControl* c, int index) override { Note("double", c, index); }
    void OnEditKey(CBaseControl* c, int* key) override
    {
        Note("key", c, *key);
        if (*key == change_key_to_enter)
            *key = VK_RETURN;
    }
    void OnEditChar(CBaseControl* c, char ch) override { Note("char", c, ch); }
    void OnDrawText(CBaseControl* c, int index, int x, int y, const std::string& alias) override
    {
        events.push_back("draw " + c->GetId() + " " + std::to_string(index) + " " + std::to_string(x) + "," +
                         std::to_string(y) + " " + alias);
    }

private:
    void Note(const char* what, CBaseControl* c, int n)
    {
        events.push_back(std::string(what) + " " + c->GetId() + " " + std::to_string(n));
    }
};

class ValueControls : public DialogRig {
protected:
    platform::CManualClock clock;
    platform::CScopedClock scoped_clock{clock};
    ValueJournal dialog;

    void SetUp() override
    {
        clock.AdvanceMs(100000);
        DialogRig::SetUp();
        LoadShipped(dialog, "ValueControlsSample");
        dialog.Take();
        // The mouse device counts wheel steps once its position was set.
        core->GetMouse()->SetPosition(0, 0, 0);
    }
    // The controls go before the engine and the textures they draw with.
    void TearDown() override
    {
        dialog.ClearControls();
        DialogRig::TearDown();
    }

    // One frame, a little later than the last.
    void Step(std::initializer_list<SDL_Event> events = {})
    {
        clock.AdvanceMs(16);
        Frame(dialog, events);
    }
    // A key typed under the layout: down with its text in one frame, up in the next.
    void Type(SDL_Keycode key, SDL_Scancode place, const std::string& text)
    {
        if (text.empty())
            Step({test_support::KeyEvent(true, key, place)});
        else
            Step({test_support::KeyEvent(true, key, place), test_support::TextEvent(text)});
        Step({test_support::KeyEvent(false, key, place)});
    }
    void TypeKey(SDL_Keycode key, const std::string& text) { Type(key, SDL_GetScancodeFromKey(key), text); }
    void PointAt(int x, int y)
    {
        clock.AdvanceMs(16);
        MoveTo(dialog, x, y);
    }
    void Click(int x, int y)
    {
        PointAt(x, y);
        Step({Mouse(true)});
        Step({Mouse(false)});
    }
    static SDL_Event Wheel(int notches) { return test_support::WheelEvent(notches); }
    // Whether a vertex of the last frame had the colour.
    bool DrewColor(uint32_t argb)
    {
        for (const auto& draw : Device().Draws())
            for (const auto& vertex : draw.vertices)
                if (vertex.color == argb)
                    return true;
        return false;
    }
    template <typename T>
    T* Get(const char* id)
    {
        T* control = dialog.GetControlAs<T>(id);
        EXPECT_NE(control, nullptr) << id;
        return control;
    }
};

// Points the kinds file at a fixture and reads the progress bar kinds again;
// puts the shipped kinds back when it goes.
class ScopedProgressKinds {
public:
    explicit ScopedProgressKinds(const std::string& file)
    {
        GUI::g_ControlsFile = file;
        CMenuProgressBar::LoadKinds();
    }
    ~ScopedProgressKinds()
    {
        GUI::g_ControlsFile = "Settings\\controls.xml";
        CMenuProgressBar::LoadKinds();
    }
};

void LoadFixture(CBaseDialog& dialog, const char* name)
{
    CXMLFile file(test_support::Fixture("gui/value_controls.xml").string());
    ASSERT_TRUE(dialog.Load(file.SelectNode(std::string("//Dialogs/") + name)));
}

} // namespace

TEST_F(ValueControls, TypingFollowsTheLayoutShiftAndBackspaceByLetter)
{
    auto* name = Get<CMenuEdit>("ID_NAME");
    ASSERT_NE(name, nullptr);
    TypeKey(SDLK_a, "a");
    EXPECT_EQ(name->GetText(), "") << "not editing: keys are ignored";
    EXPECT_TRUE(dialog.Take().empty());

    name->SetEditing(true);
    TypeKey(SDLK_a, "a");
    EXPECT_EQ(dialog.Take(), (Strings{"key ID_NAME 65", "char ID_NAME 65"}));
    // Shift held from an earlier frame: the layout types a capital.
    Step({Key(true, SDLK_LSHIFT)});
    TypeKey(SDLK_a, "A");
    Step({Key(false, SDLK_LSHIFT)});
    // A Russian layout: the key in the place of Q types a Cyrillic letter.
    Type(SDLK_UNKNOWN + 0x439, SDL_SCANCODE_Q, "й");
    TypeKey(SDLK_1, "1");
    EXPECT_EQ(name->GetText(), "aAй1");
    EXPECT_EQ(name->GetLength(), 4u);

    // Keys the field does not take: space, punctuation.
    dialog.Take();
    TypeKey(SDLK_SPACE, " ");
    TypeKey(SDLK_PERIOD, ".");
    EXPECT_EQ(name->GetText(), "aAй1");
    EXPECT_EQ(dialog.Take(), (Strings{"key ID_NAME 32", "key ID_NAME 190"}));

    // Backspace takes whole letters: the two bytes of й, then the 1 before it.
    TypeKey(SDLK_BACKSPACE, "");
    EXPECT_EQ(name->GetText(), "aAй");
    TypeKey(SDLK_BACKSPACE, "");
    EXPECT_EQ(name->GetText(), "aA");
    TypeKey(SDLK_BACKSPACE, "");
    TypeKey(SDLK_BACKSPACE, "");
    TypeKey(SDLK_BACKSPACE, "");
    EXPECT_EQ(name->GetText(), "") << "Backspace on nothing";

    // Disabled while editing: the keyboard is ignored.
    name->SetEnabled(false);
    TypeKey(SDLK_b, "b");
    EXPECT_EQ(name->GetText(), "");
    EXPECT_TRUE(name->IsEditing());
}

TEST_F(ValueControls, TypingStopsAtTheLimitsAndEnterEndsEditing)
{
    auto* name = Get<CMenuEdit>("ID_NAME");
    ASSERT_NE(name, nullptr);
    name->SetEditing(true);
    for (int i = 0; i < 13; ++i)
        TypeKey(SDLK_z, "ж");
    EXPECT_EQ(name->GetLength(), 12u) << "the thirteenth letter is refused";
    TypeKey(SDLK_BACKSPACE, "");
    TypeKey(SDLK_x, "x");
    EXPECT_EQ(name->GetLength(), 12u);
    EXPECT_EQ(name->GetText().substr(name->GetText().size() - 3), "жx");
    // A layout that types two letters for one key stops at the limit too.
    TypeKey(SDLK_BACKSPACE, "");
    TypeKey(SDLK_q, "ab");
    EXPECT_EQ(name->GetLength(), 12u);

    dialog.Take();
    TypeKey(SDLK_RETURN, "");
    EXPECT_FALSE(name->IsEditing());
    EXPECT_EQ(dialog.Take(), (Strings{"key ID_NAME 13"}));
    EXPECT_EQ(name->GetShownText(), name->GetText()) << "no caret after editing";
    const std::string kept = name->GetText();
    TypeKey(SDLK_a, "a");
    EXPECT_EQ(name->GetText(), kept);

    // A holder that turns a key into Enter ends editing on it.
    name->SetEditing(true);
    dialog.change_key_to_enter = 'Q';
    TypeKey(SDLK_q, "q");
    EXPECT_FALSE(name->IsEditing());
    EXPECT_EQ(name->GetText(), kept);

    // The caret blinks after the text in the later half of each 500 ms.
    name->SetEditing(true);
    name->ClearText();
    uint32_t now = platform::Clock().TickMs();
    clock.AdvanceMs(500 - now % 500 + 100); // 100 into a period
    EXPECT_EQ(name->GetShownText(), "");
    clock.AdvanceMs(200);
    EXPECT_EQ(name->GetShownText(), "_");

    // A limit of 200 still stops at 100 letters.
    ValueJournal long_dialog;
    LoadFixture(long_dialog, "LongEdit");
    auto* long_edit = long_dialog.GetControlAs<CMenuEdit>("ID_LONG");
    ASSERT_NE(long_edit, nullptr);
    long_edit->SetEditing(true);
    for (int i = 0; i < 105; ++i) {
        clock.AdvanceMs(16);
        Frame(long_dialog, {test_support::KeyEvent(true, SDLK_m, SDL_SCANCODE_M), test_support::TextEvent("m")});
        Frame(long_dialog, {test_support::KeyEvent(false, SDLK_m, SDL_SCANCODE_M)});
    }
    EXPECT_EQ(long_edit->GetLength(), 100u);
}

// A Russian layout types each of its 33 letters, small and capital, into the
// field, the seven on punctuation keys too. The holder hears each key and
// then of the letter, with the Latin letter key that typed it, or 0 for
// another key.
TEST_F(ValueControls, ARussianLayoutTypesEveryLetterSmallAndCapital)
{
    auto* name = Get<CMenuEdit>("ID_NAME");
    ASSERT_NE(name, nullptr);
    name->SetEditing(true);
    for (const test_support::RussianKey& key : test_support::kRussianLetters) {
        SCOPED_TRACE(key.lower);
        name->ClearText();
        dialog.Take();
        Type(SDL_Keycode(key.code), key.place, key.lower);
        Step({Key(true, SDLK_LSHIFT)});
        Type(SDL_Keycode(key.code), key.place, key.upper);
        Step({Key(false, SDLK_LSHIFT)});
        EXPECT_EQ(name->GetText(), std::string(key.lower) + key.upper);
        const int vk = platform::VirtualKeyFromSdl(SDL_Keycode(key.code), key.place);
        const std::string typing_key = std::to_string(vk >= 'A' && vk <= 'Z' ? vk : 0);
        const std::string pressed = "key ID_NAME " + std::to_string(vk);
        EXPECT_EQ(dialog.Take(), (Strings{pressed, "char ID_NAME " + typing_key, "key ID_NAME 160", pressed,
                                          "char ID_NAME " + typing_key}));
    }
}

// The text the layout typed decides, whatever keys typed it: the letters and
// digits that the field's font draws are taken; blanks, punctuation and
// symbols are not, nor letters the font lacks (they would show as its "?").
// A text that comes a frame after its key, or without a key (an input
// method's), or with a dead key's, is taken once.
TEST_F(ValueControls, TheTypedTextDecidesWhatTheFieldTakes)
{
    using test_support::KeyEvent;
    using test_support::TextEvent;
    using Frames = std::vector<std::vector<SDL_Event>>;
    // Down with its text in one frame, up in the next; with Shift held from
    // the frame before.
    const auto typed = [](SDL_Keycode key, SDL_Scancode place, const char* text) {
        return Frames{{KeyEvent(true, key, place), TextEvent(text)}, {KeyEvent(false, key, place)}};
    };
    const auto shifted = [](SDL_Keycode key, SDL_Scancode place, const char* text) {
        return Frames{{Key(true, SDLK_LSHIFT)},
                      {KeyEvent(true, key, place), TextEvent(text)},
                      {KeyEvent(false, key, place), Key(false, SDLK_LSHIFT)}};
    };
    const SDL_Keycode zhe = SDL_Keycode(U'ж');
    const SDL_Keycode dead = SDLK_SCANCODE_MASK; // as SDL gives a dead key on X11
    struct Case {
        const char* what;
        Frames frames;
        std::string taken;
        Strings events;
    };
    const Case cases[] = {
        {"a digit", typed(SDLK_7, SDL_SCANCODE_7, "7"), "7", {"key ID_NAME 55", "char ID_NAME 55"}},
        {"a digit of the keypad", typed(SDLK_KP_5, SDL_SCANCODE_KP_5, "5"), "5", {"key ID_NAME 101", "char ID_NAME 0"}},
        {"a sign on a digit key (Shift+1)", shifted(SDLK_1, SDL_SCANCODE_1, "!"), "",
         {"key ID_NAME 160", "key ID_NAME 49"}},
        {"the Russian layout's number sign", shifted(SDLK_3, SDL_SCANCODE_3, "\u2116"), "",
         {"key ID_NAME 160", "key ID_NAME 51"}},
        {"the Russian layout's full stop", typed(SDLK_PERIOD, SDL_SCANCODE_SLASH, "."), "", {"key ID_NAME 190"}},
        {"a French letter (\u00e9 on the 2 key)", typed(SDL_Keycode(U'\u00e9'), SDL_SCANCODE_2, "\u00e9"), "\u00e9",
         {"key ID_NAME 50", "char ID_NAME 50"}},
        {"a German letter on a punctuation key (\u00fc)",
         typed(SDL_Keycode(U'\u00fc'), SDL_SCANCODE_LEFTBRACKET, "\u00fc"), "\u00fc",
         {"key ID_NAME 219", "char ID_NAME 0"}},
        {"a Ukrainian letter on a letter key (\u0456)", typed(SDL_Keycode(U'\u0456'), SDL_SCANCODE_S, "\u0456"),
         "\u0456", {"key ID_NAME 83", "char ID_NAME 83"}},
        // A dead key comes as a key of no code at its place, and the system
        // types the composed letter with the next key, or alone.
        {"a dead key, then the letter it composes",
         {{KeyEvent(true, dead, SDL_SCANCODE_APOSTROPHE)},
          {KeyEvent(false, dead, SDL_SCANCODE_APOSTROPHE)},
          {KeyEvent(true, SDLK_e, SDL_SCANCODE_E), TextEvent("\u00c9")},
          {KeyEvent(false, SDLK_e, SDL_SCANCODE_E)}},
         "\u00c9", {"key ID_NAME 222", "key ID_NAME 69", "char ID_NAME 69"}},
        {"a composed letter with the dead key's code", typed(dead, SDL_SCANCODE_APOSTROPHE, "\u00e7"), "\u00e7",
         {"key ID_NAME 222", "char ID_NAME 0"}},
        {"a dead key pressed twice types its accent, a sign",
         {{KeyEvent(true, dead, SDL_SCANCODE_APOSTROPHE)},
          {KeyEvent(false, dead, SDL_SCANCODE_APOSTROPHE)},
          {KeyEvent(true, dead, SDL_SCANCODE_APOSTROPHE), TextEvent("\u00b4")},
          {KeyEvent(false, dead, SDL_SCANCODE_APOSTROPHE)}},
         "", {"key ID_NAME 222", "key ID_NAME 222"}},
        {"a composed letter without a key", {{TextEvent("\u00df\u0491")}, {}}, "\u00df\u0491", {"char ID_NAME 0"}},
        {"an ordinal sign of Latin-1 (\u00ba)", typed(SDL_Keycode(U'\u00ba'), SDL_SCANCODE_GRAVE, "\u00ba"), "",
         {"key ID_NAME 192"}},
        {"a Greek letter the font lacks", typed(SDL_Keycode(U'\u03bb'), SDL_SCANCODE_L, "\u03bb"), "",
         {"key ID_NAME 76"}},
        {"letters, a sign and a blank in one text", typed(SDLK_q, SDL_SCANCODE_Q, "a-b c"), "abc",
         {"key ID_NAME 81", "char ID_NAME 81"}},
        {"a text a frame after its key",
         {{KeyEvent(true, zhe, SDL_SCANCODE_SEMICOLON)},
          {TextEvent("ж")},
          {KeyEvent(false, zhe, SDL_SCANCODE_SEMICOLON)}},
         "ж", {"key ID_NAME 186", "char ID_NAME 0"}},
        {"an input method's text without a key", {{TextEvent("жук")}, {}}, "жук", {"char ID_NAME 0"}},
    };
    auto* name = Get<CMenuEdit>("ID_NAME");
    ASSERT_NE(name, nullptr);
    name->SetEditing(true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        name->ClearText();
        dialog.Take();
        for (const auto& frame : c.frames) {
            for (const SDL_Event& event : frame)
                test_support::Push(event);
            Step();
        }
        EXPECT_EQ(name->GetText(), c.taken);
        EXPECT_EQ(dialog.Take(), c.events);
    }
}

TEST_F(ValueControls, TrackBarThumbFollowsTheValueAndTheDrag)
{
    // Kind 0: 200 wide at (20, 60), arrows 20, thumb 16: 144 pixels of travel.
    auto* level = Get<CMenuTrackBar>("ID_LEVEL");
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->GetRenderer()->GetRectCount(), 10 + 1) << "ten back tiles and the thumb";
    const struct {
        int value;
        float thumb;
    } places[] = {{0, 40.0f}, {50, 112.0f}, {100, 184.0f}, {150, 184.0f}, {-5, 40.0f}};
    for (const auto& place : places) {
        level->SetValue(place.value);
        EXPECT_FLOAT_EQ(level->GetThumbPosition(), place.thumb) << place.value;
    }
    EXPECT_EQ(dialog.Take().size(), 5u) << "every SetValue is reported";

    // Pressing on the track puts the thumb's centre under the pointer, and
    // dragging follows; the drag acts only between the arrows.
    level->SetValue(0);
    dialog.Take();
    PointAt(120, 70);
    Step({Mouse(true)});
    EXPECT_EQ(level->GetValue(), 50);
    EXPECT_EQ(dialog.Take(), (Strings{"value ID_LEVEL"}));
    // Off the track (below it) the value stays.
    const struct {
        int x, y;
        int value;
    } drags[] = {{48, 70, 0}, {41, 70, 0}, {192, 70, 100}, {150, 70, 70}, {100, 100, 70}, {190, 79, 98}};
    for (const auto& drag : drags) {
        PointAt(drag.x, drag.y);
        EXPECT_EQ(level->GetValue(), drag.value) << drag.x << "," << drag.y;
    }
    Step({Mouse(false)});
    PointAt(100, 200);
    Step({Mouse(true)});
    Step({Mouse(false)});
    EXPECT_EQ(level->GetValue(), 98) << "a press off the bar changes nothing";
}

// A quick stroke leaves the track between two frames: a drag that began on
// the track and goes past an end, beside the bar or over its arrow, reaches
// that end; one that leaves the bar sideways stops where it was.
TEST_F(ValueControls, TrackBarDragPastAnEndReachesTheEnd)
{
    // Kind 0: 200 wide at (20, 60), 20 high, arrows 20, thumb 16.
    auto* level = Get<CMenuTrackBar>("ID_LEVEL");
    ASSERT_NE(level, nullptr);
    const struct {
        const char* stroke;
        int last_x, last_y;  // the last point on the track
        int x, y;            // where the pointer is one frame later
        int value;
    } strokes[] = {
        {"right, far past the end", 190, 70, 400, 70, 100},
        {"right, onto the arrow", 190, 70, 212, 75, 100},
        {"left, far past the end", 60, 70, 0, 70, 0},
        {"left, onto the arrow", 60, 70, 25, 65, 0},
        {"up and off the bar", 150, 70, 400, 40, 70},
        {"down and off the bar", 60, 70, 0, 100, 8},
    };
    for (const auto& s : strokes) {
        SCOPED_TRACE(s.stroke);
        level->SetValue(50);
        PointAt(120, 70);
        Step({Mouse(true)});
        PointAt(s.last_x, s.last_y);
        PointAt(s.x, s.y);
        EXPECT_EQ(level->GetValue(), s.value);
        PointAt(s.x, s.y);
        EXPECT_EQ(level->GetValue(), s.value) << "the held button keeps it there";
        Step({Mouse(false)});
        // Released, the pointer beside the bar moves nothing.
        PointAt(120, s.y);
        EXPECT_EQ(level->GetValue(), s.value);
    }

    // The list's scroll bar stands upright: past its bottom end, the last row.
    auto* list = Get<CMenuListBox>("ID_PILOTS");
    ASSERT_NE(list, nullptr);
    for (int i = 0; i < 10; ++i)
        list->AddItem("mission_0");
    list->SelectItem(0);
    PointAt(28, 530);
    Step({Mouse(true)});
    PointAt(28, 560);
    EXPECT_EQ(list->GetSelection(), 8u);
    PointAt(28, 599);
    Step({Mouse(false)});
    EXPECT_EQ(list->GetSelection(), 9u);
}

TEST_F(ValueControls, TrackBarOverTheWholeIntRangeOrVeryWideStaysOnItsTrack)
{
    // Kind 0: 200 wide at (20, 60), arrows 20, thumb 16: 144 pixels of travel.
    auto* level = Get<CMenuTrackBar>("ID_LEVEL");
    ASSERT_NE(level, nullptr);
    constexpr int kLow = std::numeric_limits<int>::min();
    constexpr int kHigh = std::numeric_limits<int>::max();
    const struct {
        int min, max, value;
        float thumb;
    } places[] = {
        {kLow, kHigh, kLow, 40.0f}, {kLow, kHigh, kHigh, 184.0f}, {kLow, kHigh, 0, 112.0f},
        {-2000000000, 2000000000, 1000000000, 148.0f}, {kHigh - 1, kHigh, kHigh, 184.0f},
    };
    for (const auto& place : places) {
        level->SetMin(place.min);
        level->SetMax(place.max);
        level->SetValue(place.value);
        EXPECT_NEAR(level->GetThumbPosition(), place.thumb, 0.01f) << place.min << ".." << place.max << ": " << place.value;
    }

    // The back of a bar a million pixels wide stops at one draw call of tiles.
    CScopedLogCapture log;
    level->SetWidth(1e6f);
    EXPECT_EQ(level->GetRenderer()->GetRectCount(), GUI::kMaxStripTiles + 1) << "the tiles and the thumb";
    EXPECT_EQ(log.CountAt(LOG_WARNING), 1u);
    EXPECT_TRUE(log.Contains("track bar back needs"));
}

TEST_F(ValueControls, TrackBarArrowsStepOncePerPressAndReportEveryPress)
{
    auto* level = Get<CMenuTrackBar>("ID_LEVEL");
    ASSERT_NE(level, nullptr);
    level->SetValue(3);
    dialog.Take();
    Click(210, 70); // right arrow
    EXPECT_EQ(level->GetValue(), 4);
    Step({Mouse(true)});
    Step();
    Step();
    Step({Mouse(false)});
    EXPECT_EQ(level->GetValue(), 5) << "holding does not repeat";
    EXPECT_EQ(dialog.Take(), (Strings{"value ID_LEVEL", "value ID_LEVEL"}));

    // A step that would leave the range does nothing, but is reported.
    level->SetStep(6);
    dialog.Take();
    Click(30, 70); // left arrow
    EXPECT_EQ(level->GetValue(), 5);
    EXPECT_EQ(dialog.Take(), (Strings{"value ID_LEVEL"}));

    // SetMax does not clamp the value.
    level->SetValue(50);
    level->SetMax(10);
    EXPECT_EQ(level->GetValue(), 50);
    level->SetEnabled(false);
    dialog.Take();
    Click(210, 70);
    EXPECT_EQ(level->GetValue(), 50);
    EXPECT_TRUE(dialog.Take().empty()) << "a disabled bar neither steps nor reports";
}

TEST_F(ValueControls, TrackBarCaptionNamesValuesFromTheMinimum)
{
    // Three captions: values 0 to 2 print one, 3 and -1 none.
    auto* level = Get<CMenuTrackBar>("ID_LEVEL");
    ASSERT_NE(level, nullptr);
    const auto draws_at = [&](int min, int value) {
        level->SetMin(min);
        level->SetValue(value);
        FrameOf([&] { level->Render(true); });
        return Device().Draws().size();
    };
    const size_t without = draws_at(0, 3);
    EXPECT_EQ(draws_at(0, 0), without + 1);
    EXPECT_EQ(draws_at(0, 2), without + 1);
    EXPECT_EQ(draws_at(5, 7), without + 1) << "caption 2 names min + 2";
    EXPECT_EQ(draws_at(5, 5), without + 1);
    EXPECT_EQ(draws_at(5, 8), without);
}

TEST_F(ValueControls, TrackBarsWithoutKindOrDragLengthAreLoggedAndInert)
{
    CScopedLogCapture log;
    CMenuTrackBar bad(&dialog);
    bad.Create(FLOAT_RECT(0, 0, 200, 20), 7);
    EXPECT_TRUE(log.Contains("track_bar_kind < _kinds_desc.size()"));
    bad.SetValue(30);
    EXPECT_EQ(bad.GetValue(), 30);
    clock.AdvanceMs(16);
    MoveTo(dialog, 100, 10);
    Step({Mouse(true)});
    bad.Render(false);
    EXPECT_EQ(bad.GetValue(), 30);
    // Let go: a press held on into another dialog stays with the one it began on.
    Step({Mouse(false)});

    ValueJournal short_dialog;
    LoadFixture(short_dialog, "ShortTrack");
    auto* cramped = short_dialog.GetControlAs<CMenuTrackBar>("ID_SHORT");
    ASSERT_NE(cramped, nullptr);
    cramped->SetMax(10);
    cramped->SetValue(4);
    log.Clear();
    // The track between the arrows is 0 pixels: no point lies over it, so try
    // a bar where the thumb fills the track instead.
    cramped->SetWidth(50);
    clock.AdvanceMs(16);
    MoveTo(short_dialog, 35, 20);
    Frame(short_dialog, {Mouse(true)});
    EXPECT_EQ(cramped->GetValue(), 4);
    EXPECT_TRUE(log.Contains("drag_length > 0"));
}

TEST_F(ValueControls, ListBoxSelectsByClickWheelAndScrollBarAndScrolls)
{
    // 220 x 120 at (20, 470), rows of 30: four rows; the scroll bar is 16 wide.
    auto* list = Get<CMenuListBox>("ID_PILOTS");
    ASSERT_NE(list, nullptr);
    for (int i = 0; i < 10; ++i)
        list->AddItem("mission_" + std::to_string(i % 4));
    EXPECT_EQ(list->GetVisibleCount(), 4);
    ASSERT_NE(list->GetScrollBar(), nullptr);
    EXPECT_EQ(list->GetScrollBar()->GetMax(), 9);
    dialog.Take();

    const struct {
        unsigned select;
        unsigned first;
    } scrolls[] = {{4, 4}, {9, 6}, {7, 6}, {2, 2}};
    for (const auto& s : scrolls) {
        list->SelectItem(s.select);
        EXPECT_EQ(list->GetFirstVisible(), s.first) << s.select;
    }
    // SelectItem reports itself and again through the scroll bar.
    EXPECT_EQ(dialog.Take().size(), 8u);

    // With item 2 at the top, a press 65 pixels below the top selects item 4.
    PointAt(150, 535);
    Step({Mouse(true)});
    EXPECT_EQ(list->GetSelection(), 4u);
    Step({Mouse(false)});
    EXPECT_EQ(list->GetScrollBar()->GetValue(), 4);

    // The wheel: back (negative) moves down the list, forward up; not past the ends.
    Step({Wheel(-1)});
    EXPECT_EQ(list->GetSelection(), 5u);
    Step({Wheel(1)});
    Step({Wheel(1)});
    EXPECT_EQ(list->GetSelection(), 3u);
    list->SelectItem(9);
    Step({Wheel(-1)});
    EXPECT_EQ(list->GetSelection(), 9u);
    list->SelectItem(0);
    Step({Wheel(1)});
    EXPECT_EQ(list->GetSelection(), 0u);

    // The scroll bar's arrow moves the selection (the bar's top arrow at (20, 470)).
    dialog.Take();
    Click(28, 586); // bottom arrow
    EXPECT_EQ(list->GetSelection(), 1u);
    EXPECT_EQ(dialog.Take(), (Strings{"select ID_PILOTS 1"}));
    // Dragging its thumb: 120 high, arrows and thumb 16, so 72 pixels for 0..9;
    // the thumb's centre at 36 pixels down the travel is item 4.
    PointAt(28, 530);
    Step({Mouse(true)});
    Step({Mouse(false)});
    EXPECT_EQ(list->GetSelection(), 4u);
    EXPECT_EQ(list->GetFirstVisible(), 4u);

    // Out of range.
    CScopedLogCapture log;
    list->SetSelection(12);
    EXPECT_TRUE(log.Contains("Error: ListBox index 12 out of bounds! Total items - 10"));
    EXPECT_EQ(list->GetSelection(), 4u);
    EXPECT_THROW(list->GetItemText(10), std::out_of_range);
    EXPECT_THROW(list->SetItemValue(10, 1), std::out_of_range);
}

// An owner refills its list (clear, add each row, select one): a selection
// left from the longer list before is no index of the shorter one, and the
// rows being added neither log it as an error nor report it; the owner's
// own selection after the refill is the one that counts.
TEST_F(ValueControls, ListBoxRefilledShorterThanItsOldSelectionLogsNothing)
{
    auto* list = Get<CMenuListBox>("ID_PILOTS");
    ASSERT_NE(list, nullptr);
    ASSERT_NE(list->GetScrollBar(), nullptr);
    const struct {
        unsigned before;    // rows before the refill
        unsigned selected;  // the row selected then
        unsigned after;     // rows after it
        unsigned chosen;    // the row the owner selects
        Strings reported;   // what the refill and the choice report
    } cases[] = {
        {2, 1, 1, 0, {"select ID_PILOTS 0", "select ID_PILOTS 0"}},
        {2, 1, 2, 1, {"select ID_PILOTS 1", "select ID_PILOTS 1", "select ID_PILOTS 1"}},
        {6, 5, 3, 2, {"select ID_PILOTS 2", "select ID_PILOTS 2"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.before) + " rows, " + std::to_string(c.selected) + " selected, then " +
                     std::to_string(c.after));
        list->ClearItems();
        for (unsigned i = 0; i < c.before; ++i)
            list->AddItem("mission_0");
        list->SelectItem(c.selected);
        dialog.Take();

        CScopedLogCapture log;
        list->ClearItems();
        for (unsigned i = 0; i < c.after; ++i)
            list->AddItem("mission_1");
        list->SelectItem(c.chosen);
        EXPECT_EQ(log.CountAt(LOG_ERROR), 0u);
        EXPECT_EQ(list->GetSelection(), c.chosen);
        EXPECT_EQ(dialog.Take(), c.reported);
    }
}

TEST_F(ValueControls, ListBoxDoubleClickGreyRowsAndOwnerDraw)
{
    auto* list = Get<CMenuListBox>("ID_PILOTS");
    ASSERT_NE(list, nullptr);
    for (const char* alias : {"RANK_CADET_HISCORES", "RANK_ENSIGN_HISCORES", "RANK_WINGMAN_HISCORES"})
        list->AddItem(alias);
    EXPECT_EQ(list->GetVisibleCount(), 3) << "no more rows than items";
    list->SelectItem(0);

    // A second press within 200 ms of the release selects and is a double click.
    PointAt(150, 505); // row 1
    dialog.Take();
    Step({Mouse(true)});
    Step({Mouse(false)});
    clock.AdvanceMs(100);
    Step({Mouse(true)});
    Strings events = dialog.Take();
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.back(), "double ID_PILOTS 1");
    Step({Mouse(false)});
    clock.AdvanceMs(250);
    PointAt(150, 535); // row 2
    Step({Mouse(true)});
    Step({Mouse(false)});
    for (const std::string& e : dialog.Take())
        EXPECT_EQ(e.find("double"), std::string::npos) << "250 ms after the release only selects";
    EXPECT_EQ(list->GetSelection(), 2u);

    // A non-zero value draws the row grey; value 0 in the label's own colour.
    list->SetItemValue(1, 1);
    Step();
    EXPECT_TRUE(DrewColor(0xFF808080));
    list->SetItemValue(1, 0);
    Step();
    EXPECT_FALSE(DrewColor(0xFF808080));

    // Owner draw: one event per shown row with the item index; after a
    // refill the rows past the end are not drawn.
    list->SetOwnerDraw(1);
    list->SelectItem(2);
    dialog.Take();
    Step();
    EXPECT_EQ(dialog.Take(), (Strings{"draw ID_PILOTS 0 50,474 RANK_CADET_HISCORES",
                                      "draw ID_PILOTS 1 50,504 RANK_ENSIGN_HISCORES",
                                      "draw ID_PILOTS 2 50,534 RANK_WINGMAN_HISCORES"}));
    list->ClearItems();
    Step();
    EXPECT_TRUE(dialog.Take().empty()) << "an empty list draws nothing and sends nothing";
    for (int i = 0; i < 5; ++i)
        list->AddItem("mission_0");
    list->SelectItem(4);
    list->ClearItems();
    list->AddItem("mission_1");
    dialog.Take();
    Step();
    EXPECT_TRUE(dialog.Take().empty()) << "rows past the end are left empty";
}

TEST_F(ValueControls, ListBoxRowsOfNoHeightAreLoggedAndShowNothing)
{
    auto* list = Get<CMenuListBox>("ID_PILOTS");
    ASSERT_NE(list, nullptr);
    CScopedLogCapture log;
    list->SetItemHeight(0);
    list->AddItem("mission_0");
    list->AddItem("mission_1");
    EXPECT_EQ(list->GetVisibleCount(), 0);
    EXPECT_TRUE(log.Contains("_item_height > 0"));
    list->SetOwnerDraw(1);
    dialog.Take();
    PointAt(150, 505);
    Step({Mouse(true)});
    Step({Mouse(false)});
    EXPECT_TRUE(log.Contains("_item_height != 0"));
    for (const std::string& e : dialog.Take())
        EXPECT_EQ(e.find("draw"), std::string::npos);
}

TEST_F(ValueControls, CheckBoxTogglesOnClickOrEnterAndNotWhenLeftOrDisabled)
{
    // 240 x 32 at (520, 56), a box 24 wide; the caption label is 20 high.
    auto* box = Get<CMenuCheckBox>("ID_WINDOWED");
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->GetCaptionPosition().x, 549.0f);
    EXPECT_EQ(box->GetCaptionPosition().y, 62.0f);
    EXPECT_FALSE(box->IsChecked());

    PointAt(600, 70);
    Step({Mouse(true)});
    EXPECT_FALSE(box->IsChecked());
    Step({Mouse(false)});
    EXPECT_TRUE(box->IsChecked());
    EXPECT_EQ(dialog.Take(), (Strings{"enter ID_WINDOWED", "press ID_WINDOWED", "release ID_WINDOWED",
                                      "click ID_WINDOWED"}));

    Step({Key(true, SDLK_RETURN)});
    Step({Key(false, SDLK_RETURN)});
    EXPECT_FALSE(box->IsChecked()) << "Enter over the box toggles it";

    // Leaving while pressed cancels.
    Step({Mouse(true)});
    PointAt(600, 200);
    Step({Mouse(false)});
    EXPECT_FALSE(box->IsChecked());
    EXPECT_EQ(dialog.Take(), (Strings{"press ID_WINDOWED", "release ID_WINDOWED", "click ID_WINDOWED",
                                      "press ID_WINDOWED", "leave ID_WINDOWED"}));

    box->SetChecked(true);
    box->SetEnabled(false);
    Click(600, 70);
    EXPECT_TRUE(box->IsChecked());
    EXPECT_TRUE(dialog.Take().empty()) << "SetChecked and a disabled box send nothing";
}

TEST_F(ValueControls, ProgressBarsFillByTheirIndicatorAndColourMap)
{
    // Kind 0: a strip 160 wide at (268, 482) inside the frame; stages 30, 60, 100.
    auto* health = Get<CMenuProgressBar>("ID_HEALTH");
    ASSERT_NE(health, nullptr);
    const struct {
        int pos;
        float width; // 0: no sprite
        uint32_t color;
    } strips[] = {{37, 59, 0xFFF0C040}, {0, 0, 0xFFE8503C}, {30, 48, 0xFFE8503C}, {31, 49, 0xFFF0C040},
                  {61, 97, 0xFF60E070}, {150, 160, 0xFF60E070}};
    for (const auto& s : strips) {
        health->setPos(s.pos);
        const auto& sprites = health->GetIndicatorSprites();
        ASSERT_EQ(sprites.size(), s.width > 0 ? 1u : 0u) << s.pos;
        EXPECT_EQ(health->GetColor(), s.color) << s.pos;
        if (sprites.empty())
            continue;
        EXPECT_EQ(Edges(sprites[0]->GetRect()), Edges(FLOAT_RECT(268, 482, 268 + s.width, 494))) << s.pos;
    }
    EXPECT_EQ(health->getPos(), 100) << "clamped";
    health->setMax(200);
    EXPECT_EQ(health->getPos(), 0);

    // Kind 1, cells 10 wide in 160 pixels: 3 of 0..10 is 4.8 cells, shown as five.
    auto* cells = Get<CMenuProgressBar>("ID_CELLS");
    ASSERT_NE(cells, nullptr);
    cells->setPos(3);
    ASSERT_EQ(cells->GetIndicatorSprites().size(), 5u);
    EXPECT_EQ(cells->GetIndicatorSprites()[2]->GetRect().left, 288.0f);

    // Kind 2, four pips on 0..100: 50 shows two, 51 three.
    auto* pips = Get<CMenuProgressBar>("ID_PIPS");
    ASSERT_NE(pips, nullptr);
    pips->setPos(50);
    EXPECT_EQ(pips->GetIndicatorSprites().size(), 2u);
    pips->setPos(51);
    EXPECT_EQ(pips->GetIndicatorSprites().size(), 3u);

    // Moving the bar moves its filling without rebuilding it.
    const C2DObject* first = cells->GetIndicatorSprites()[0].get();
    cells->SetPosition(300, 100);
    EXPECT_EQ(cells->GetIndicatorSprites()[0].get(), first);
    EXPECT_EQ(first->GetRect().left, 308.0f);
    EXPECT_EQ(first->GetRect().top, 106.0f);
}

TEST_F(ValueControls, ProgressBarsFillByShareOverRangesNearTheEndsOfTheInts)
{
    ValueJournal huge;
    LoadFixture(huge, "HugeBars");
    // 75 % of -2e9..2e9 on the strip (160 wide) and the cells (10 wide in
    // 160); the whole int range full on four pips.
    const struct {
        const char* id;
        size_t sprites;
        float right; // of the last sprite
    } bars[] = {{"ID_STRIP", 1, 268 + 120}, {"ID_CELLS", 12, 268 + 120}, {"ID_PIPS", 4, 0}};
    for (const auto& bar : bars) {
        auto* control = huge.GetControlAs<CMenuProgressBar>(bar.id);
        ASSERT_NE(control, nullptr) << bar.id;
        const auto& sprites = control->GetIndicatorSprites();
        ASSERT_EQ(sprites.size(), bar.sprites) << bar.id;
        if (bar.right > 0) {
            EXPECT_EQ(sprites.back()->GetRect().right, bar.right) << bar.id;
        }
    }
    auto* strip = huge.GetControlAs<CMenuProgressBar>("ID_STRIP");
    EXPECT_EQ(strip->GetColor(), 0xFF60E070u) << "75 % lies in the stage of 100";
    strip->setMin(std::numeric_limits<int>::min());
    strip->setMax(std::numeric_limits<int>::max());
    strip->setPos(std::numeric_limits<int>::max());
    ASSERT_EQ(strip->GetIndicatorSprites().size(), 1u);
    EXPECT_EQ(strip->GetIndicatorSprites()[0]->GetRect().right, 268.0f + 160.0f);
}

// The stage and the filled length are whole numbers of exact shares: 29 of
// 50 is 58 % and 29 of 50 pixels (a floating-point share gave 57 % and 28).
TEST_F(ValueControls, ProgressBarStageAndLengthAreExactShares)
{
    ScopedProgressKinds kinds(test_support::Fixture("gui/odd_value_kinds.xml").string());
    ValueJournal odd;
    LoadFixture(odd, "OddBars");
    auto* bar = odd.GetControlAs<CMenuProgressBar>("ID_EXACT");
    ASSERT_NE(bar, nullptr);
    // The strip is 50 wide, red up to 57 %, green above.
    const struct {
        int min, max, pos;
        float width;
        uint32_t color;
    } cases[] = {{0, 50, 29, 29, 0xFF00FF00u},    {0, 100, 57, 28, 0xFFFF0000u}, {0, 100, 58, 29, 0xFF00FF00u},
                 {0, 150, 87, 29, 0xFF00FF00u},   {-50, 0, -21, 29, 0xFF00FF00u}, {0, 200, 114, 28, 0xFFFF0000u},
                 {0, 200, 116, 29, 0xFF00FF00u}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.pos << " of " << c.min << ".." << c.max);
        bar->setMin(c.min);
        bar->setMax(c.max);
        bar->setPos(c.pos);
        ASSERT_EQ(bar->GetIndicatorSprites().size(), 1u);
        EXPECT_EQ(bar->GetIndicatorSprites()[0]->GetRect().Width(), c.width);
        EXPECT_EQ(bar->GetColor(), c.color);
    }
}

TEST_F(ValueControls, ProgressBarChasesItsTargetAndKeepsANewOne)
{
    auto* health = Get<CMenuProgressBar>("ID_HEALTH");
    ASSERT_NE(health, nullptr);
    EXPECT_EQ(health->getPos(), 70);
    health->setSpeed(10);
    health->setPos(100);
    EXPECT_EQ(health->getPos(), 70);
    Step();
    EXPECT_EQ(health->getPos(), 80);
    // A new target while moving is kept, also the value now shown.
    health->setPos(80);
    Step();
    Step();
    EXPECT_EQ(health->getPos(), 80);
    EXPECT_EQ(health->getTarget(), 80);
    health->setPos(55);
    const int expected[] = {70, 60, 55, 55};
    for (int value : expected) {
        Step();
        EXPECT_EQ(health->getPos(), value);
    }
    EXPECT_EQ(health->GetIndicatorSprites()[0]->GetRect().Width(), 88.0f);
}

TEST_F(ValueControls, OddProgressBarKindsAreLoggedAndShowNoEndlessFilling)
{
    CScopedLogCapture log;
    ScopedProgressKinds kinds(test_support::Fixture("gui/odd_value_kinds.xml").string());
    ValueJournal odd;
    LoadFixture(odd, "OddBars");
    EXPECT_TRUE(log.Contains("Unknown progressbar indicator type 'BOTTOM_UP'"));
    const struct {
        const char* id;
        const char* report;
        size_t sprites;
    } bars[] = {
        {"ID_NO_PICTURE", "!_desc.indicator.discretes.empty()", 0},
        {"ID_EMPTY_RANGE", "_max_val != _min_val", 0},
        {"ID_ZERO_CELL", "unit > 0", 0},
        {"ID_MANY_PIPS", "per != 0.0", 5},
        {"ID_NO_KIND", "Invalid progressbar kind!", 0},
    };
    for (const auto& bar : bars) {
        auto* control = odd.GetControlAs<CMenuProgressBar>(bar.id);
        ASSERT_NE(control, nullptr) << bar.id;
        EXPECT_TRUE(log.Contains(bar.report)) << bar.id;
        EXPECT_EQ(control->GetIndicatorSprites().size(), bar.sprites) << bar.id;
    }
    auto* pips = odd.GetControlAs<CMenuProgressBar>("ID_MANY_PIPS");
    pips->setPos(1);
    EXPECT_EQ(pips->GetIndicatorSprites().size(), 2u) << "1 of 3 with five pictures: 1.67";
    EXPECT_EQ(Point(odd.GetControlAs<CMenuProgressBar>("ID_NO_KIND")->GetIndicatorTip()), Point(CVector(10, 130)));

    // The vertical strip fills from the bottom: 50 of 0..100 shows the lower 40 of 80.
    auto* vertical = odd.GetControlAs<CMenuProgressBar>("ID_VERTICAL");
    ASSERT_EQ(vertical->GetIndicatorSprites().size(), 1u);
    EXPECT_EQ(Edges(vertical->GetIndicatorSprites()[0]->GetRect()), Edges(FLOAT_RECT(10, 200, 18, 240)));
    EXPECT_EQ(Point(vertical->GetIndicatorTip()), Point(CVector(14, 200)));
    Frames(odd, 2);
}

TEST_F(ValueControls, PagesSwitchByTheirButtonsAndOnlyTheShownPageReacts)
{
    auto* pages = Get<CMenuPageControl>("ID_PAGES");
    ASSERT_NE(pages, nullptr);
    ASSERT_EQ(pages->GetPageCount(), 3u);
    const float lefts[] = {460, 576, 692};
    for (unsigned i = 0; i < 3; ++i)
        EXPECT_EQ(pages->GetPageButton(i)->GetX(), lefts[i]);
    EXPECT_EQ(pages->GetActivePage(), 0);
    // The open page's button wears the kind's open look, the others kind 0.
    const int open = CMenuPageControl::GetKind().open_button_kind;
    ASSERT_NE(open, 0);
    const auto kinds = [&] {
        std::vector<int> shown;
        for (unsigned i = 0; i < pages->GetPageCount(); ++i)
            shown.push_back(pages->GetPageButton(i)->GetKind());
        return shown;
    };
    EXPECT_EQ(kinds(), (std::vector<int>{open, 0, 0}));

    // The bar of page 2 lies under the pointer, but page 0 is shown.
    auto* bar = pages->GetPage(2)->GetControlAs<CMenuTrackBar>("ID_PAGE_BAR");
    ASSERT_NE(bar, nullptr);
    Click(620, 540);
    EXPECT_EQ(bar->GetValue(), 0);

    Click(740, 486);
    EXPECT_EQ(pages->GetActivePage(), 2);
    EXPECT_EQ(kinds(), (std::vector<int>{0, 0, open}));
    dialog.Take();
    Click(620, 540);
    EXPECT_GT(bar->GetValue(), 0);
    // The page's controls report to the dialog that holds the page control.
    EXPECT_EQ(dialog.Take(), (Strings{"value ID_PAGE_BAR"}));

    CScopedLogCapture log;
    pages->SetActivePage(3);
    EXPECT_TRUE(log.Contains("Error: invalid page index: 3! PageCount: 3"));
    EXPECT_EQ(pages->GetActivePage(), 2);
    EXPECT_EQ(kinds(), (std::vector<int>{0, 0, open}));
    pages->SetActivePage(1);
    EXPECT_EQ(pages->GetActivePage(), 1);
    EXPECT_EQ(kinds(), (std::vector<int>{0, open, 0})) << "the owner's choice shows as well";
}

TEST_F(ValueControls, OddPageButtonKindsAreCutAndTheRowStaysInOrder)
{
    CScopedLogCapture log;
    GUI::g_ControlsFile = test_support::Fixture("gui/wide_pages.xml").string();
    CMenuPageControl::LoadKinds();
    GUI::g_ControlsFile = "Settings\\controls.xml";
    const GUI::PageControlDesc kind = CMenuPageControl::GetKind();
    ValueJournal wide;
    LoadFixture(wide, "WidePages");
    CMenuPageControl::LoadKinds();

    EXPECT_EQ(kind.button_width, GUI::kMaxPixels);
    EXPECT_EQ(kind.button_height, 0);
    EXPECT_TRUE(log.Contains("<PageButton> width = 2147483647 is outside 0..100000, cut to 100000"));
    EXPECT_TRUE(log.Contains("<PageButton> height = -5 is outside 0..100000, cut to 0"));
    // An open kind past the kinds list's cap is cut to it, and the button
    // kind the file lacks is reported by the button and drawn as kind 0.
    EXPECT_EQ(kind.open_button_kind, GUI::kMaxKindItems - 1);
    EXPECT_TRUE(log.Contains("<PageButton> open_kind = 1000 is outside 0..63, cut to 63"));
    EXPECT_TRUE(log.Contains("Error: Invalid button kind: 63!"));
    auto* pages = wide.GetControlAs<CMenuPageControl>("ID_WIDE");
    ASSERT_NE(pages, nullptr);
    ASSERT_EQ(pages->GetPageCount(), 3u);
    const float lefts[] = {100, 100 + 100020, 100 + 2 * 100020};
    for (unsigned i = 0; i < 3; ++i) {
        EXPECT_EQ(pages->GetPageButton(i)->GetX(), lefts[i]) << i;
        EXPECT_EQ(pages->GetPageButton(i)->GetKind(), 0) << i;
    }
    wide.ClearControls();
}

TEST_F(ValueControls, LabelsPrintOnChangeAndOwnerDrawnOnesAskTheHolder)
{
    auto* title = Get<CMenuLabel>("ID_TITLE");
    ASSERT_NE(title, nullptr);
    Step();
    EXPECT_GT(title->GetStaticText().GetRectCount(), 0);
    const int before = title->GetStaticText().GetRectCount();
    // A text the dialog printed stays frame after frame.
    GetLanguageKeeper()->PrintLabelTo(title->GetStaticText(), 400, 12, "PanelNumber", 7);
    const int printed = title->GetStaticText().GetRectCount();
    EXPECT_LT(printed, before) << "one digit";
    Step();
    Step();
    EXPECT_EQ(title->GetStaticText().GetRectCount(), printed);
    title->SetCaption("MissionHiScores");
    Step();
    EXPECT_EQ(title->GetStaticText().GetRectCount(), before) << "a set caption prints again";

    title->SetOwnerDraw(true);
    title->SetPosition(100.7f, 20.2f);
    dialog.Take();
    Step();
    EXPECT_EQ(dialog.Take(), (Strings{"draw ID_TITLE 0 100,20 MissionHiScores"}));
}

TEST_F(ValueControls, ImagesClickInsideTheirAreaTurnGreyAndNeedNoHolder)
{
    // 48 x 48 at (370, 540), edges excluded.
    auto* emblem = Get<CMenuImage>("ID_EMBLEM");
    ASSERT_NE(emblem, nullptr);
    const struct {
        int x;
        bool over;
    } points[] = {{370, false}, {371, true}, {417, true}, {418, false}};
    for (const auto& p : points) {
        PointAt(p.x, 560);
        EXPECT_EQ(emblem->IsHover(), p.over) << p.x;
    }
    dialog.Take();
    Click(390, 560);
    EXPECT_EQ(dialog.Take(), (Strings{"enter ID_EMBLEM", "press ID_EMBLEM", "release ID_EMBLEM", "click ID_EMBLEM"}));

    const C2DObject* coloured = emblem->GetShownImage();
    emblem->SetEnabled(false);
    EXPECT_NE(emblem->GetShownImage(), coloured);
    Click(392, 560);
    EXPECT_TRUE(dialog.Take().empty()) << "a disabled image sends nothing";
    emblem->SetEnabled(true);
    EXPECT_EQ(emblem->GetShownImage(), coloured);

    // An image nobody listens to: the press is logged and nothing breaks.
    CScopedLogCapture log;
    CMenuImage lone(nullptr);
    lone.SetRect(FLOAT_RECT(0, 0, 50, 50));
    PointAt(20, 20);
    Step({Mouse(true)});
    lone.Render(false);
    Step({Mouse(false)});
    lone.Render(false);
    EXPECT_TRUE(log.Contains("_holder != nullptr"));
}

// The owning dialog empties or reloads the page control from the click of a
// button on the page being drawn: the page stays whole until it has drawn.
TEST_F(ValueControls, APageEmptiedOrReloadedByItsOwnButtonFinishesDrawingFirst)
{
    class Rebuilding final : public JournalDialog {
    public:
        std::function<void(CMenuPageControl&)> rebuild;
        void OnClick(CBaseControl* c) override
        {
            JournalDialog::OnClick(c);
            if (c->GetId() == "ID_REBUILD")
                rebuild(*GetControlAs<CMenuPageControl>("ID_PAGES"));
        }
    };
    CXMLFile file(test_support::Fixture("gui/value_controls.xml").string());
    const CXMLNode replacement = file.SelectNode("//Dialogs/TwoPlainPages/Control");
    const struct {
        const char* name;
        std::function<void(CMenuPageControl&)> rebuild;
        unsigned pages_after;
    } cases[] = {
        {"clear", [](CMenuPageControl& pages) { pages.Clear(); }, 0},
        {"load", [&](CMenuPageControl& pages) { pages.Load(replacement); }, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A click of its own, not the second of a double click with the last case's.
        clock.AdvanceMs(1000);
        Rebuilding owner;
        owner.rebuild = c.rebuild;
        ASSERT_TRUE(owner.Load(file.SelectNode("//Dialogs/PagesRebuiltFromAPage")));
        auto* pages = owner.GetControlAs<CMenuPageControl>("ID_PAGES");
        ASSERT_NE(pages, nullptr);
        ASSERT_EQ(pages->GetPageCount(), 1u);

        clock.AdvanceMs(16);
        MoveTo(owner, 200, 170);
        clock.AdvanceMs(16);
        Frame(owner, {Mouse(true)});
        clock.AdvanceMs(16);
        Frame(owner, {Mouse(false)});
        EXPECT_EQ(owner.GetResult(), 9) << "the click reached the owner";
        EXPECT_EQ(pages->GetPageCount(), c.pages_after);
        EXPECT_EQ(pages->GetActivePage(), 0);
        // The next frames draw what the control holds now.
        clock.AdvanceMs(16);
        Frame(owner);
        EXPECT_EQ(owner.GetControlAs<CMenuPageControl>("ID_PAGES"), pages);
        owner.ClearControls();
    }
}
