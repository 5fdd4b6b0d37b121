// Input devices of a run steered by code (the demo recorder, benchmarks):
// only the keyboard, whose held keys the code sets; no mouse button can end
// the run, no joystick drifts.
#pragma once

#include "gameplay/game_input_devices.h"
#include "gameplay/scripted_keyboard.h"

class CScriptedDevices final : public IGameInputDevices {
public:
    IMouseController* Mouse() override { return nullptr; }
    IKeyboardController* Keyboard() override { return &keyboard; }
    IJoystickController* Joystick() override { return nullptr; }

    CScriptedKeyboard keyboard;
};
