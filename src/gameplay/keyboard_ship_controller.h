// Steering with the arrow keys: a position that every read moves by the held
// keys, `speed` pixels per key (the keyboard_sensitivity setting, read once
// at construction). Left and Up only move while the coordinate is above 0;
// there is no upper bound, the hero's rectangle limits the ship.
//
// Both GetX and GetY read the keys, and the hero reads x, then y, each frame:
// a held key thus moves x by one step and y by two. Players know the vertical
// speed as it is; it is kept on purpose.
#pragma once

#include "gameplay/game_input_devices.h"
#include "gameplay/ship_controller.h"

class CKeyboardShipController final : public IShipController {
public:
    static constexpr float kDefaultSpeed = 6.0f;

    CKeyboardShipController(IGameInputDevices& devices, float speed) : _devices(devices), _speed(speed) {}
    // The speed from the settings (the default when they cannot be read).
    explicit CKeyboardShipController(IGameInputDevices& devices);

    int GetX() override;
    int GetY() override;
    void SetPosition(int x, int y) override;

private:
    void ReadKeys();

    IGameInputDevices& _devices;
    int _x = 0;
    int _y = 0;
    float _speed = kDefaultSpeed;
};
