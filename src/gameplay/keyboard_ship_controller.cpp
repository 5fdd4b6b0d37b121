// Steering with the arrow keys; see keyboard_ship_controller.h.
#include "gameplay/keyboard_ship_controller.h"

#include "platform/float_to_int.h"
#include "profiles/game_state_keeper.h"

namespace {

// Codes of the arrow keys as passed to IsKeyDownNow.
constexpr unsigned kLeft = 37;
constexpr unsigned kUp = 38;
constexpr unsigned kRight = 39;
constexpr unsigned kDown = 40;

} // namespace

CKeyboardShipController::CKeyboardShipController(IGameInputDevices& devices) : _devices(devices)
{
    GameSettings settings;
    if (g_GameStateKeeper.LoadGameSettings(settings))
        _speed = static_cast<float>(settings.keyboard_sensitivity);
}

void CKeyboardShipController::ReadKeys()
{
    IKeyboardController* keys = _devices.Keyboard();
    // With no keyboard, the position holds still.
    if (!keys)
        return;
    // Sums in floating point, truncated toward zero.
    if (keys->IsKeyDownNow(kLeft) && _x > 0)
        _x = platform::TruncateToInt(static_cast<float>(_x) - _speed);
    if (keys->IsKeyDownNow(kRight))
        _x = platform::TruncateToInt(static_cast<float>(_x) + _speed);
    if (keys->IsKeyDownNow(kUp) && _y > 0)
        _y = platform::TruncateToInt(static_cast<float>(_y) - _speed);
    if (keys->IsKeyDownNow(kDown))
        _y = platform::TruncateToInt(static_cast<float>(_y) + _speed);
}

int CKeyboardShipController::GetX()
{
    ReadKeys();
    return _x;
}

int CKeyboardShipController::GetY()
{
    ReadKeys();
    return _y;
}

void CKeyboardShipController::SetPosition(int x, int y)
{
    // The position is set with no bounds check; the next read moves from here.
    _x = x;
    _y = y;
}
