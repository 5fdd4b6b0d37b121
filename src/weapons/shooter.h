// Anything that fires shots: a gun asks its shooter where the shots start
// (the left and top edge of the shooter's sprite) and is told when the
// shooter dies, so that shots bound to it can die with it.
#pragma once

class IShooter {
public:
    virtual float GetX() const = 0;
    virtual float GetY() const = 0;

protected:
    ~IShooter() = default;
};
