// Steering with the joystick: the joystick device's cursor position, which
// the device moves by each frame's axis step.
#pragma once

#include "gameplay/game_input_devices.h"
#include "gameplay/ship_controller.h"

class CJoystickShipController final : public IShipController {
public:
    explicit CJoystickShipController(IGameInputDevices& devices) : _devices(devices) {}
    int GetX() override;
    int GetY() override;
    void SetPosition(int x, int y) override;

private:
    IGameInputDevices& _devices;
};
