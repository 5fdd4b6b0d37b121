// Steering with the mouse; see mouse_ship_controller.h.
#include "gameplay/mouse_ship_controller.h"

int CMouseShipController::GetX()
{
    // Without a mouse device, the position reads 0,0 and moves are ignored.
    IMouseController* mouse = _devices.Mouse();
    return mouse ? mouse->GetX() : 0;
}

int CMouseShipController::GetY()
{
    IMouseController* mouse = _devices.Mouse();
    return mouse ? mouse->GetY() : 0;
}

void CMouseShipController::SetPosition(int x, int y)
{
    if (IMouseController* mouse = _devices.Mouse())
        mouse->SetPosition(x, y, 0);
}
