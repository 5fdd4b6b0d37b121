// Anything that fires: the hero, a simple unit, a part of a complex unit.
// Guns that follow their shooter (beams held on a ship, a bolt kept under
// it) keep a pointer to it and ask where its shots start.
#pragma once

class IShooter {
public:
    // The origin of its shots, in pixels of the logical screen.
    virtual float GetX() = 0;
    virtual float GetY() = 0;

protected:
    ~IShooter() = default;
};
