// A test rig for the input controllers: SDL with offscreen video, our own
// event pump and input state, a hand-driven clock, the devices and the three
// controllers bound to them, and Frame() that runs one frame's input update in
// the engine's order. Events go in through SDL's queue.
#pragma once

#include "engine/direct_input.h"
#include "engine/input_devices.h"
#include "platform/clock.h"
#include "platform/event_pump.h"
#include "platform/input_state.h"
#include "support/sdl_test_events.h"

#include <gtest/gtest.h>

#include <initializer_list>

class InputRig : public testing::Test {
protected:
    test_support::ScopedSdl sdl{SDL_INIT_VIDEO};
    platform::CManualClock clock;
    platform::CScopedClock scoped_clock{clock};
    platform::CEventPump pump;
    platform::CInputState state;
    CDInputDevices devices{state, pump};
    CMouse mouse{state};
    CKeyboard keyboard{state};
    CJoystick joystick;

    void SetUp() override
    {
        ASSERT_TRUE(sdl.Ok());
        clock.AdvanceMs(100000);
        pump.Pump();
        pump.AddListener(&state);
    }
    void TearDown() override { pump.RemoveListener(&state); }

    // Starts the devices and binds the controllers, as the engine does.
    void StartDevices()
    {
        ASSERT_TRUE(devices.Init(800, 600));
        mouse.SetDevices(&devices);
        keyboard.SetDevices(&devices);
        joystick.SetDevices(&devices);
    }

    // One frame's input: take the waiting events, then devices, mouse,
    // joystick and keyboard.
    void Frame(std::initializer_list<SDL_Event> events = {})
    {
        for (const SDL_Event& event : events)
            test_support::Push(event);
        pump.Pump();
        devices.Update();
        mouse.Update();
        joystick.Update();
        keyboard.Update();
    }
};
