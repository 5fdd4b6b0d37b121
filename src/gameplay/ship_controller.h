// A ship controller: the device the player steers with, seen as a position in
// screen pixels that the game can put back. The hero reads it once a frame as
// a displacement from the screen centre and re-centres it, so every device
// acts as a relative input.
#pragma once

class IShipController {
public:
    virtual int GetX() = 0;
    virtual int GetY() = 0;
    virtual void SetPosition(int x, int y) = 0;

protected:
    // Owners delete controllers as their own classes (make_shared keeps that).
    ~IShipController() = default;
};
