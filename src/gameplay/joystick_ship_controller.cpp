// Steering with the joystick; see joystick_ship_controller.h.
#include "gameplay/joystick_ship_controller.h"

int CJoystickShipController::GetX()
{
    // With no joystick, the position reads as 0,0 and SetPosition does nothing; the position
    // itself lives in the device.
    IJoystickController* joystick = _devices.Joystick();
    return joystick ? joystick->GetX() : 0;
}

int CJoystickShipController::GetY()
{
    IJoystickController* joystick = _devices.Joystick();
    return joystick ? joystick->GetY() : 0;
}

void CJoystickShipController::SetPosition(int x, int y)
{
    if (IJoystickController* joystick = _devices.Joystick())
        joystick->SetPosition(x, y);
}
