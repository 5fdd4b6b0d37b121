// A keyboard whose held keys are set by code: the scripted flights of the
// demo recorder and the tests steer and fire with it.
#pragma once

#include <set>
#include <string>

#include "engine/input_devices.h"

class CScriptedKeyboard final : public IKeyboardController {
public:
    bool IsKeyDownNow(unsigned key) override { return held.count(int(key)) > 0; }
    bool IsKeyToggled(unsigned) override { return false; }
    bool GetPressedKey(int*) override { return false; }
    bool GetPressedChar(int*, int*) override { return false; }
    bool IsKeyPressed(unsigned) override { return false; }
    bool IsKeyReleased(unsigned) override { return false; }
    std::string GetTypedText() override { return {}; }
    // The script's keys are never held back.
    void HoldPress(unsigned) override {}
    bool IsHeldBack(unsigned) override { return false; }

    // Virtual-key codes held down now.
    std::set<int> held;
};
