// The drawn cursor attached to a real mouse controller (pointer moved through
// SDL's event queue) and drawing on the recording device: which cursor starts,
// names, offsets that keep the pointer in place, following the mouse,
// visibility, the off-window rule, and the shipped cursors.
#include "sprites/cursor.h"

#include <limits>
#include <set>
#include <stdexcept>
#include <utility>

#include <gtest/gtest.h>

#include "engine/input_devices.h"
#include "support/log_capture.h"
#include "platform/event_pump.h"
#include "platform/input_state.h"
#include "recording_rig.h"
#include "sprites/texture.h"
#include "support/sdl_test_events.h"

namespace {

using test_support::MotionEvent;

class CursorTest : public RecordingRig {
protected:
    void SetUp() override
    {
        // Events already queued are pumped before the input state starts listening, so they never
        // reach it.
        ASSERT_TRUE(_sdl.Ok());
        _pump.Pump();
        _pump.AddListener(&_state);
    }
    void TearDown() override
    {
        _mouse.AttachCursor(nullptr);
        _pump.RemoveListener(&_state);
    }

    std::unique_ptr<CCursor> Make(const std::string& file)
    {
        // The full-screen query reads `_fullscreen` on each call, so a test can flip it between
        // drawings; the cursor is attached to the mouse at once, and the test owns it.
        auto cursor = std::make_unique<CCursor>(_mouse, [this] { return _fullscreen; }, file);
        _mouse.AttachCursor(cursor.get());
        return cursor;
    }

    // One frame's input with the pointer moved to (x, y).
    void MovePointer(int x, int y)
    {
        // The motion event goes through SDL's queue; pumping passes it to `_state`, and Update
        // lets the mouse take the new position.
        test_support::Push(MotionEvent(0, x, y, 0, 0));
        _pump.Pump();
        _mouse.Update();
    }

    // Where the cursor's picture is drawn at the end of a frame (none: empty).
    std::vector<float> DrawnAt(CCursor& cursor)
    {
        const auto& draws = DrawnBy([&] { cursor.Render(); });
        if (draws.empty()) {
            return {};
        }
        // The first vertex's left and top give the picture's corner, which includes the cursor's
        // offset.
        return {QuadLefts(draws[0]).at(0), QuadTops(draws[0]).at(0)};
    }

    // The working directory is the shipped data, so paths named inside cursor files resolve.
    test_support::ScopedWorkingDir _data{test_support::ShippedData("")};
    test_support::ScopedSdl _sdl{SDL_INIT_VIDEO};
    platform::CEventPump _pump;
    platform::CInputState _state;
    CMouse _mouse{_state};
    bool _fullscreen = false;
    const std::string _unnamed = test_support::Fixture("sprites/mouse_unnamed.xml").string();
};

} // namespace

TEST_F(CursorTest, StartsWithDefaultOrFirstNameAndSelectsByName)
{
    auto shipped = Make(test_support::ShippedData("Settings/Mouse.xml").string());
    EXPECT_EQ(shipped->GetName(), "default");

    auto cursor = Make(_unnamed);
    EXPECT_EQ(cursor->GetName(), "arrow");
    EXPECT_EQ(_mouse.GetCursorName(), "arrow");

    struct Case {
        const char* name;
        bool known;
    };
    // Names are matched exactly: "Arrow" with a capital and the empty name are both unknown.
    const Case cases[] = {{"cursor_0", true}, {"cursor_1", true}, {"hand", true},
                          {"cursor_2", false}, {"Arrow", false}, {"", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from "arrow", so a failed selection must leave "arrow" in place and log
        // a warning.
        cursor->SetCursor("arrow");
        CScopedLogCapture log;
        EXPECT_EQ(_mouse.SetCursor(c.name), c.known);
        EXPECT_EQ(cursor->GetName(), c.known ? c.name : "arrow");
        EXPECT_EQ(log.Contains(std::string("Warning: cursor '") + c.name + "' not found!"), !c.known);
    }

    CScopedLogCapture log;
    // A file without any cursor throws, and the log carries the failed check's text.
    EXPECT_THROW(CCursor(_mouse, [] { return false; }, test_support::Fixture("sprites/mouse_empty.xml").string()),
                 std::runtime_error);
    EXPECT_TRUE(log.Contains("!_cursor_list.empty()"));
}

TEST_F(CursorTest, OffsetsMoveThePictureNotThePointer)
{
    _mouse.SetPosition(100, 100, 0);
    auto cursor = Make(_unnamed);
    EXPECT_EQ(DrawnAt(*cursor), (std::vector<float>{100, 100}));

    // The later "hand" of the file, offset (-16, -16), is the one kept.
    ASSERT_TRUE(cursor->SetCursor("hand"));
    // Pointer (100, 100) with offset (-16, -16) puts the picture at (84, 84), while the reported
    // positions stay at 100.
    EXPECT_EQ(DrawnAt(*cursor), (std::vector<float>{84, 84}));
    EXPECT_EQ(cursor->GetX(), 100);
    EXPECT_EQ(_mouse.GetY(), 100);

    MovePointer(110, 95);
    // Pointer (110, 95) with the hand's offset places the picture at (94, 79).
    EXPECT_EQ(DrawnAt(*cursor), (std::vector<float>{94, 79})) << "follows at the frame's end";
    EXPECT_EQ(_mouse.GetX(), 110);
    EXPECT_EQ(_mouse.GetY(), 95);

    cursor->SetCursor("arrow");
    EXPECT_EQ(DrawnAt(*cursor), (std::vector<float>{110, 95}));

    // The mouse placing the pointer places the cursor.
    _mouse.SetPosition(300, 200, 0);
    cursor->SetCursor("hand");
    EXPECT_EQ(DrawnAt(*cursor), (std::vector<float>{284, 184}));
}

TEST_F(CursorTest, OffsetsAreCutToTheirRangeAndSumsDoNotOverflow)
{
    CScopedLogCapture log;
    _mouse.SetPosition(100, 100, 0);
    auto cursor = Make(test_support::Fixture("sprites/mouse_extreme.xml").string());
    struct Case {
        const char* name;
        std::vector<float> corner;
    } const cases[] = {
        {"default", {90, 90}},
        {"far", {100 + 4096, 100 - 4096}},
        {"near", {100 - 4096, 100 + 4096}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(cursor->SetCursor(c.name));
        EXPECT_EQ(DrawnAt(*cursor), c.corner);
        EXPECT_EQ(cursor->GetX(), 100);
        EXPECT_EQ(cursor->GetY(), 100);
    }
    // The far offsets were written at the ends of the int range and the near ones as -5000 and
    // 4097; each is cut to ±4096 and logged with its cut value.
    for (const char* line : {"<Cursor> offset_x = 2147483647 is outside -4096..4096, cut to 4096",
                             "<Cursor> offset_y = -2147483648 is outside -4096..4096, cut to -4096",
                             "<Cursor> offset_x = -5000 is outside -4096..4096, cut to -4096",
                             "<Cursor> offset_y = 4097 is outside -4096..4096, cut to 4096"}) {
        EXPECT_TRUE(log.Contains(line)) << line;
    }

    // A pointer placed at the ends of the int range, under the widest
    // offsets, reads back as the nearest int.
    constexpr int kLow = std::numeric_limits<int>::min();
    constexpr int kHigh = std::numeric_limits<int>::max();
    struct Place {
        const char* name;
        int x, y;
    } const places[] = {{"far", kHigh, kLow}, {"far", kLow, kHigh}, {"near", kHigh, kLow}, {"near", kLow, kHigh}};
    for (const Place& p : places) {
        SCOPED_TRACE(testing::Message() << p.name << " at " << p.x << ", " << p.y);
        cursor->SetCursor(p.name);
        // Pointer positions at the ends of the int range, under offsets of ±4096, must read back
        // unchanged.
        cursor->SetPosition(p.x, p.y);
        EXPECT_EQ(cursor->GetX(), p.x);
        EXPECT_EQ(cursor->GetY(), p.y);
    }
}

TEST_F(CursorTest, HiddenOrOffTheWindowItFollowsWithoutDrawing)
{
    _mouse.SetPosition(50, 50, 0);
    auto cursor = Make(_unnamed);
    // While hidden the cursor keeps following the pointer to (60, 70) but draws nothing; shown
    // again, it draws at once at the new place.
    _mouse.ShowCursor(false);
    EXPECT_FALSE(cursor->IsVisible());
    MovePointer(60, 70);
    EXPECT_TRUE(DrawnAt(*cursor).empty());
    EXPECT_EQ(cursor->GetX(), 60);
    _mouse.ShowCursor(true);
    EXPECT_EQ(DrawnAt(*cursor), (std::vector<float>{60, 70}));

    // In a window, a pointer more than 3 pixels past the top or left edge
    // hides the cursor; full screen it is always drawn.
    struct Case {
        const char* cursor;
        int x, y;
        bool fullscreen;
        bool drawn;
    };
    const Case cases[] = {
        {"arrow", -3, -3, false, true},  {"arrow", -4, 10, false, false}, {"arrow", 10, -4, false, false},
        {"arrow", -4, -4, true, true},   {"arrow", 790, 590, false, true}, {"hand", 5, 5, false, true},
        {"hand", -4, 5, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.cursor << " at " << c.x << ", " << c.y);
        cursor->SetCursor(c.cursor);
        _fullscreen = c.fullscreen;
        cursor->SetPosition(c.x, c.y);
        EXPECT_EQ(!DrawnAt(*cursor).empty(), c.drawn);
    }
}

TEST_F(CursorTest, ShippedCursorsAllDrawTheirPictures)
{
    auto cursor = Make(test_support::ShippedData("Settings/Mouse.xml").string());
    for (const char* name : {"default", "busy", "aim"}) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(cursor->SetCursor(name));
        const auto& draws = DrawnBy([&] { cursor->Render(); });
        ASSERT_EQ(draws.size(), 1u) << "its texture loaded";
        EXPECT_NE(draws[0].texture, nullptr);
    }
    // The busy cursor turns through eight frames, one every four drawings.
    cursor->SetCursor("busy");
    std::set<std::pair<float, float>> corners;
    std::vector<int> runs;
    std::pair<float, float> last{-1, -1};
    // Sixty-four drawings cover eight frames of four drawings twice; a new run starts each time
    // the first vertex's texture corner changes.
    for (int frame = 0; frame < 8 * 4 * 2; ++frame) {
        const auto& draws = DrawnBy([&] { cursor->Render(); });
        const std::pair<float, float> corner{draws.at(0).vertices[0].u, draws.at(0).vertices[0].v};
        corners.insert(corner);
        if (corner != last) {
            runs.push_back(0);
        }
        ++runs.back();
        last = corner;
    }
    // Eight distinct corners means all eight frames were shown.
    EXPECT_EQ(corners.size(), 8u);
    // The first and last runs can be cut short by where counting starts and stops, so only the
    // runs between them must last exactly four drawings.
    for (size_t run = 1; run + 1 < runs.size(); ++run) {
        EXPECT_EQ(runs[run], 4) << "run " << run;
    }
}
