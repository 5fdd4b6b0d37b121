// The event pump: every waiting event reaches every listener, the translated
// form carries virtual keys, and listeners may leave while events go out.
#include "platform/event_pump.h"

#include "support/sdl_test_events.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using test_support::Push;

// Records the type of each raw event it is handed, in order, and counts finish calls; when
// remove_on_event is set, it removes that listener during every event, so pump must be set as
// well.
struct RawRecorder : platform::IEventListener {
    std::vector<Uint32> types;
    int pumps_finished = 0;
    platform::CEventPump* pump = nullptr;
    platform::IEventListener* remove_on_event = nullptr;
    void OnEvent(const SDL_Event& event) override
    {
        types.push_back(event.type);
        if (remove_on_event)
            pump->RemoveListener(remove_on_event);
    }
    void OnPumpFinished() override { ++pumps_finished; }
};

// Keeps each translated event, in the order the pump hands them over.
struct SystemRecorder : platform::ISystemEventListener {
    std::vector<platform::SystemEvent> events;
    void OnSystemEvent(const platform::SystemEvent& event) override { events.push_back(event); }
};

class EventPumpTest : public testing::Test {
protected:
    // Declared before pump, so SDL's events are set up before the pump is built, and members are
    // destroyed in reverse order, so the pump goes first.
    test_support::ScopedSdl sdl{SDL_INIT_EVENTS};
    platform::CEventPump pump;
    void SetUp() override
    {
        ASSERT_TRUE(sdl.Ok());
        // Drains what SDL queued on start, so each test's counts hold only the events it pushes.
        pump.Pump(); // whatever SDL queued on start
    }
};

} // namespace

TEST_F(EventPumpTest, TranslatesKeysTextFocusAndQuit)
{
    SystemRecorder recorder;
    pump.AddListener(&recorder);
    Push(test_support::KeyEvent(true, SDLK_RETURN, SDL_SCANCODE_RETURN));
    Push(test_support::KeyEvent(true, SDLK_RETURN, SDL_SCANCODE_RETURN, true));
    Push(test_support::KeyEvent(false, SDLK_RETURN, SDL_SCANCODE_RETURN));
    Push(test_support::TextEvent("\xC3\xA9"));
    Push(test_support::WindowEvent(1, SDL_WINDOWEVENT_FOCUS_LOST));
    Push(test_support::WindowEvent(1, SDL_WINDOWEVENT_FOCUS_GAINED));
    Push(test_support::WindowEvent(1, SDL_WINDOWEVENT_MOVED)); // not passed on
    EXPECT_FALSE(pump.QuitRequested());
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    Push(quit);

    // Eight events are pumped: the seven pushed plus the quit. The move event is counted but not
    // passed on, leaving seven translated events.
    EXPECT_EQ(pump.Pump(), 8);
    using Type = platform::SystemEvent::Type;
    ASSERT_EQ(recorder.events.size(), 7u);
    EXPECT_EQ(recorder.events[0].type, Type::KeyDown);
    // 13 is the virtual key the Return key translates to here.
    EXPECT_EQ(recorder.events[0].virtual_key, 13);
    EXPECT_FALSE(recorder.events[0].repeat);
    EXPECT_EQ(recorder.events[1].type, Type::KeyDown);
    EXPECT_TRUE(recorder.events[1].repeat);
    EXPECT_EQ(recorder.events[2].type, Type::KeyUp);
    EXPECT_EQ(recorder.events[3].type, Type::Text);
    EXPECT_EQ(recorder.events[3].text, "\xC3\xA9");
    EXPECT_EQ(recorder.events[4].type, Type::Deactivated);
    EXPECT_EQ(recorder.events[5].type, Type::Activated);
    EXPECT_EQ(recorder.events[6].type, Type::Quit);
    EXPECT_TRUE(pump.QuitRequested());
    pump.RemoveListener(&recorder);
}

TEST_F(EventPumpTest, ListenersRemovedDuringAnEventAreNotCalledAgain)
{
    RawRecorder first;
    RawRecorder second;
    first.pump = &pump;
    first.remove_on_event = &second; // the first listener drops the second
    pump.AddListener(&first);
    pump.AddListener(&second);
    // The second add is ignored, so first sees each of the two key events once: two types, not
    // four.
    pump.AddListener(&first); // added once only

    Push(test_support::KeyEvent(true, SDLK_a, SDL_SCANCODE_A));
    Push(test_support::KeyEvent(false, SDLK_a, SDL_SCANCODE_A));
    pump.Pump();
    EXPECT_EQ(first.types.size(), 2u);
    // first was added before second, so it runs first on the key down and removes second before
    // second is called; second never sees the key up either.
    EXPECT_TRUE(second.types.empty());
    EXPECT_EQ(first.pumps_finished, 1);
    // A listener removed during a pass also misses that pass's finish call.
    EXPECT_EQ(second.pumps_finished, 0);

    // With nothing waiting, a pump still ends with the finish call.
    EXPECT_EQ(pump.Pump(), 0);
    EXPECT_EQ(first.pumps_finished, 2);
    pump.RemoveListener(&first);
}

TEST_F(EventPumpTest, DiscardedKeyEventsStillReachTheRawListeners)
{
    RawRecorder raw;
    SystemRecorder loop;
    pump.AddListener(&raw);
    pump.AddListener(&loop);
    Push(test_support::KeyEvent(true, SDLK_a, SDL_SCANCODE_A));
    Push(test_support::WheelEvent(1));
    Push(test_support::KeyEvent(false, SDLK_a, SDL_SCANCODE_A));
    Push(test_support::TextEvent("a"));
    // Only the two key events are taken: raw listeners see them, translated listeners see nothing.
    // The wheel and text events stay queued for the next pump.
    pump.DiscardKeyEvents();
    EXPECT_EQ(raw.types, (std::vector<Uint32>{SDL_KEYDOWN, SDL_KEYUP}));
    EXPECT_TRUE(loop.events.empty());

    pump.Pump(); // the rest, in order
    EXPECT_EQ(raw.types, (std::vector<Uint32>{SDL_KEYDOWN, SDL_KEYUP, SDL_MOUSEWHEEL, SDL_TEXTINPUT}));
    ASSERT_EQ(loop.events.size(), 1u);
    EXPECT_EQ(loop.events[0].type, platform::SystemEvent::Type::Text);
    pump.RemoveListener(&raw);
    pump.RemoveListener(&loop);
}

TEST_F(EventPumpTest, WaitReturnsWhenNothingArrives)
{
    // With nothing queued, a 1 ms wait returns 0 events.
    EXPECT_EQ(pump.WaitAndPump(1), 0);
    Push(test_support::WheelEvent(1));
    EXPECT_EQ(pump.WaitAndPump(1000), 1);
}

TEST_F(EventPumpTest, WaitingEventsAndThoseListenersQueueGoOutInOrder)
{
    // A listener that asks to quit on the first key: the request is heard in
    // the same pass, after what was already waiting.
    struct QuitOnKey : platform::IEventListener {
        std::vector<Uint32> types;
        void OnEvent(const SDL_Event& event) override
        {
            types.push_back(event.type);
            if (event.type == SDL_KEYDOWN)
                platform::CEventPump::RequestQuit();
        }
    } listener;
    // QuitOnKey never calls OnPumpFinished, so it relies on the base version.
    pump.AddListener(&listener);
    Push(test_support::WheelEvent(1));
    Push(test_support::KeyEvent(true, SDLK_a, SDL_SCANCODE_A));
    Push(test_support::TextEvent("a"));

    // Four events: the three pushed, then the SDL_QUIT that RequestQuit queued during the key
    // down, taken in the same pass after the text.
    EXPECT_EQ(pump.WaitAndPump(1000), 4);
    EXPECT_EQ(listener.types, (std::vector<Uint32>{SDL_MOUSEWHEEL, SDL_KEYDOWN, SDL_TEXTINPUT, SDL_QUIT}));
    EXPECT_TRUE(pump.QuitRequested());
    pump.RemoveListener(&listener);
}
