// The keyboard and mouse state kept from SDL events: keys by virtual-key code,
// presses between reads, the pointer on the logical screen of a scaled window,
// warps honoured and refused, and the raw mouse items.
#include "platform/input_state.h"

#include "support/sdl_test_events.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using platform::MouseItem;
using test_support::Push;

class InputStateTest : public testing::Test {
protected:
    test_support::ScopedSdl sdl{SDL_INIT_VIDEO};
    platform::CEventPump pump;
    platform::CInputState state;

    void SetUp() override
    {
        ASSERT_TRUE(sdl.Ok());
        ASSERT_EQ(platform::CInputState::Open(), platform::kInputOk);
        pump.Pump();
        pump.AddListener(&state);
    }
    void TearDown() override { pump.RemoveListener(&state); }

    // A window of the given size; its own start-up events are already pumped.
    SDL_Window* MakeWindow(int width, int height)
    {
        SDL_Window* window = SDL_CreateWindow("input test", 0, 0, width, height, 0);
        EXPECT_NE(window, nullptr) << SDL_GetError();
        pump.Pump();
        return window;
    }

    std::vector<MouseItem> Items()
    {
        std::vector<MouseItem> items;
        state.TakeMouseItems(items);
        return items;
    }
};

} // namespace

TEST_F(InputStateTest, KeysFollowDownAndUpAndSideNeutralModifiers)
{
    Push(test_support::KeyEvent(true, SDLK_LSHIFT, SDL_SCANCODE_LSHIFT));
    Push(test_support::KeyEvent(true, SDLK_RSHIFT, SDL_SCANCODE_RSHIFT));
    Push(test_support::KeyEvent(false, SDLK_LSHIFT, SDL_SCANCODE_LSHIFT));
    Push(test_support::KeyEvent(true, SDLK_RALT, SDL_SCANCODE_RALT));
    pump.Pump();
    EXPECT_FALSE(state.IsKeyDown(VK_LSHIFT));
    EXPECT_TRUE(state.IsKeyDown(VK_RSHIFT));
    EXPECT_TRUE(state.IsKeyDown(VK_SHIFT)); // the right one still holds it
    EXPECT_TRUE(state.IsKeyDown(VK_RMENU));
    EXPECT_TRUE(state.IsKeyDown(VK_MENU));
    EXPECT_EQ(state.KeyPresses(VK_SHIFT), 1u);

    Push(test_support::KeyEvent(false, SDLK_RSHIFT, SDL_SCANCODE_RSHIFT));
    pump.Pump();
    EXPECT_FALSE(state.IsKeyDown(VK_SHIFT));

    // Codes outside the table read as up.
    EXPECT_FALSE(state.IsKeyDown(-1));
    EXPECT_FALSE(state.IsKeyDown(256));
    uint32_t seen = 0;
    EXPECT_FALSE(state.WasKeyDownSince(300, seen));
    EXPECT_FALSE(state.TakeKeyToggled(-5));
}

TEST_F(InputStateTest, PressBetweenReadsIsSeenOnceByEachReader)
{
    uint32_t reader_a = state.KeyPresses('A');
    uint32_t reader_b = reader_a;
    Push(test_support::KeyEvent(true, SDLK_a, SDL_SCANCODE_A));
    Push(test_support::KeyEvent(true, SDLK_a, SDL_SCANCODE_A, true)); // auto-repeat: no new press
    Push(test_support::KeyEvent(false, SDLK_a, SDL_SCANCODE_A));
    pump.Pump();

    EXPECT_FALSE(state.IsKeyDown('A'));
    EXPECT_TRUE(state.WasKeyDownSince('A', reader_a));
    EXPECT_FALSE(state.WasKeyDownSince('A', reader_a)); // seen already
    EXPECT_TRUE(state.WasKeyDownSince('A', reader_b));  // the other reader still sees it
    EXPECT_EQ(state.KeyPresses('A'), 1u);

    // The toggled flag is one per key, taken by the first query.
    EXPECT_TRUE(state.TakeKeyToggled('A'));
    EXPECT_FALSE(state.TakeKeyToggled('A'));
}

TEST_F(InputStateTest, MouseButtonsAreKeysAndItems)
{
    Push(test_support::ButtonEvent(true, SDL_BUTTON_LEFT));
    Push(test_support::ButtonEvent(true, SDL_BUTTON_RIGHT));
    Push(test_support::ButtonEvent(true, SDL_BUTTON_MIDDLE));
    Push(test_support::ButtonEvent(true, SDL_BUTTON_X2));
    Push(test_support::ButtonEvent(true, 8));  // the eighth button: an item, no key
    Push(test_support::ButtonEvent(true, 9));  // beyond the eight: ignored
    Push(test_support::ButtonEvent(false, SDL_BUTTON_RIGHT));
    pump.Pump();
    EXPECT_TRUE(state.IsKeyDown(VK_LBUTTON));
    EXPECT_FALSE(state.IsKeyDown(VK_RBUTTON));
    EXPECT_TRUE(state.IsKeyDown(VK_MBUTTON));
    EXPECT_TRUE(state.IsKeyDown(VK_XBUTTON2));

    const auto items = Items();
    const std::vector<std::pair<int, bool>> expected = {{0, true}, {1, true}, {2, true}, {4, true}, {7, true}, {1, false}};
    ASSERT_EQ(items.size(), expected.size());
    for (size_t i = 0; i < items.size(); ++i) {
        EXPECT_EQ(items[i].kind, MouseItem::Kind::Button) << i;
        EXPECT_EQ(items[i].value, expected[i].first) << i;
        EXPECT_EQ(items[i].down, expected[i].second) << i;
    }
    EXPECT_TRUE(Items().empty()); // taken
}

TEST_F(InputStateTest, WheelNotchesAndTypedText)
{
    Push(test_support::WheelEvent(1));
    Push(test_support::WheelEvent(-2));
    Push(test_support::WheelEvent(1, true)); // "natural" scrolling reports the other way round
    Push(test_support::WheelEvent(0));
    Push(test_support::TextEvent("a"));
    Push(test_support::TextEvent("\xD0\xB9"));
    pump.Pump();
    const auto items = Items();
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0].value, 120);
    EXPECT_EQ(items[1].value, -240);
    EXPECT_EQ(items[2].value, -120);
    for (const auto& item : items)
        EXPECT_EQ(item.kind, MouseItem::Kind::Wheel);
    EXPECT_EQ(state.TakeText(), "a\xD0\xB9");
    EXPECT_EQ(state.TakeText(), "");
}

TEST_F(InputStateTest, PointerMapsThroughTheLetterboxOfItsWindow)
{
    struct Case {
        int window_w, window_h;
        int x, y;
        int logical_x, logical_y;
    };
    const Case cases[] = {
        {800, 600, 123, 456, 123, 456},
        {1600, 1200, 801, 601, 400, 300},  // twice the size
        {1600, 1200, 1599, 1199, 799, 599},
        {1920, 1080, 240, 0, 0, 0},        // bars left and right
        {1920, 1080, 1000, 540, 422, 300},
        {1920, 1080, 100, 0, -78, 0},      // on the left bar: left of the screen
    };
    for (const Case& c : cases) {
        SDL_Window* window = MakeWindow(c.window_w, c.window_h);
        Push(test_support::MotionEvent(SDL_GetWindowID(window), c.x, c.y, 0, 0));
        pump.Pump();
        EXPECT_EQ(state.PointerX(), c.logical_x) << c.window_w << "x" << c.window_h << " at " << c.x;
        EXPECT_EQ(state.PointerY(), c.logical_y) << c.window_w << "x" << c.window_h << " at " << c.y;
        SDL_DestroyWindow(window);
        pump.Pump();
    }
}

TEST_F(InputStateTest, MovementItemsAreLogicalPixelsWithFractionsCarried)
{
    SDL_Window* window = MakeWindow(1600, 1200);
    const Uint32 id = SDL_GetWindowID(window);
    Push(test_support::MotionEvent(id, 100, 100, 0, 0));
    Push(test_support::MotionEvent(id, 101, 110, 1, 10)); // half a pixel right, five down
    Push(test_support::MotionEvent(id, 102, 110, 1, 0));  // the second half completes one
    Push(test_support::MotionEvent(id, 96, 110, -6, 0));
    pump.Pump();
    const auto items = Items();
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0].kind, MouseItem::Kind::MoveY);
    EXPECT_EQ(items[0].value, 5);
    EXPECT_EQ(items[1].kind, MouseItem::Kind::MoveX);
    EXPECT_EQ(items[1].value, 1);
    EXPECT_EQ(items[2].kind, MouseItem::Kind::MoveX);
    EXPECT_EQ(items[2].value, -3);
    SDL_DestroyWindow(window);
}

TEST_F(InputStateTest, HonouredWarpMovesThePointerThroughTheInverseMapping)
{
    SDL_Window* window = MakeWindow(1920, 1080);
    const Uint32 id = SDL_GetWindowID(window);
    Push(test_support::MotionEvent(id, 300, 200, 0, 0));
    pump.Pump();
    Items();

    state.WarpPointer(400, 300);
    EXPECT_EQ(state.PointerX(), 400);
    EXPECT_EQ(state.PointerY(), 300);
    int x = 0;
    int y = 0;
    SDL_GetMouseState(&x, &y);
    EXPECT_EQ(x, 960); // 240 + 400 * 1.8
    EXPECT_EQ(y, 540);

    pump.Pump(); // the window system's report of the move
    EXPECT_EQ(state.PointerX(), 400);
    EXPECT_EQ(state.PointerY(), 300);
    EXPECT_TRUE(Items().empty()); // a warp is not movement of the mouse

    // From there on the pointer is where the window system says.
    Push(test_support::MotionEvent(id, 969, 549, 9, 9));
    pump.Pump();
    EXPECT_EQ(state.PointerX(), 405);
    EXPECT_EQ(state.PointerY(), 305);
    SDL_DestroyWindow(window);
}

TEST_F(InputStateTest, RefusedWarpStillMovesTheLogicalPointer)
{
    // No window to warp in: the window system cannot move the pointer.
    Push(test_support::MotionEvent(0, 100, 100, 0, 0));
    pump.Pump();
    state.WarpPointer(400, 300);
    EXPECT_EQ(state.PointerX(), 400);
    EXPECT_EQ(state.PointerY(), 300);
    pump.Pump();

    // Later movement counts from the requested point...
    Push(test_support::MotionEvent(0, 110, 95, 10, -5));
    pump.Pump();
    EXPECT_EQ(state.PointerX(), 410);
    EXPECT_EQ(state.PointerY(), 295);

    // ...until the pointer comes back into the window, where it is seen again.
    Push(test_support::WindowEvent(0, SDL_WINDOWEVENT_ENTER));
    Push(test_support::MotionEvent(0, 50, 60, 0, 0));
    pump.Pump();
    EXPECT_EQ(state.PointerX(), 50);
    EXPECT_EQ(state.PointerY(), 60);
}
