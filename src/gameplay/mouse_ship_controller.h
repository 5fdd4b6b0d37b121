// Steering with the mouse: the mouse device's cursor position.
#pragma once

#include "gameplay/game_input_devices.h"
#include "gameplay/ship_controller.h"

class CMouseShipController final : public IShipController {
public:
    explicit CMouseShipController(IGameInputDevices& devices) : _devices(devices) {}
    int GetX() override;
    int GetY() override;
    // Moves the system cursor, the device position and the cursor sprite.
    void SetPosition(int x, int y) override;

private:
    IGameInputDevices& _devices;
};
