// One moving sprite of a particle system: a 2D object with a speed, a change
// of speed per frame, a spin and a lifetime. Time is counted in frames (one
// system update per game frame): speeds are pixels per frame, spins degrees
// per frame. The system that owns the particle moves it and ends its life.
#pragma once

#include "sprites/2d_object.h"

class CParticle : public C2DObject {
public:
    CParticle() = default;

    // Pixels per frame added to x and to y (screen y grows downwards).
    float speed_x = 0.0f;
    float speed_y = 0.0f;
    // Change of each speed per frame, signed in the direction of the speed:
    // negative slows the particle down, positive speeds it up.
    float decay_x = 0.0f;
    float decay_y = 0.0f;
    // Degrees, not wrapped, and degrees added to it per frame.
    float angle = 0.0f;
    float spin = 0.0f;
    // Frames left; the update that brings it to 0 or below removes the particle.
    int lifetime = 0;
};
