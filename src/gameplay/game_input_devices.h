// Where the game's input code finds the mouse, the keyboard and the joystick.
// The default answers with the engine's devices (null while there is no
// engine); tests hand in their own.
#pragma once

#include "engine/engine_core.h"
#include "engine/input_devices.h"

class IGameInputDevices {
public:
    virtual ~IGameInputDevices() = default;
    virtual IMouseController* Mouse() { return g_EngineCore ? g_EngineCore->GetMouse() : nullptr; }
    virtual IKeyboardController* Keyboard() { return g_EngineCore ? g_EngineCore->GetKeyboard() : nullptr; }
    virtual IJoystickController* Joystick() { return g_EngineCore ? g_EngineCore->GetJoystick() : nullptr; }
    virtual int ScreenWidth() { return g_EngineCore ? g_EngineCore->GetScreenWidth() : 800; }
    virtual int ScreenHeight() { return g_EngineCore ? g_EngineCore->GetScreenHeight() : 600; }
};
