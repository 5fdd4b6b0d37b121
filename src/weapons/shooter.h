// Anything that fires shots: the hero, a simple unit, a part of a complex
// unit. A gun asks its shooter where the shots start and is told when the
// shooter dies, so that shots bound to it (beams held on a ship, a bolt kept
// under it) can die with it.
#pragma once

class IShooter {
public:
    // The origin of its shots, in pixels of the logical screen.
    virtual float GetX() const = 0;
    virtual float GetY() const = 0;

protected:
    ~IShooter() = default;
};
