// One bullet of a gun: a particle with a health and the damage it deals now.
#pragma once

#include "sprites/particle.h"

class CCannonBullet : public CParticle {
public:
    // +1 or -1: whether the bullet is growing or shrinking. Guns that do not
    // grow their bullets keep a count of their own in it (a fragment's health).
    int _growth_dir = 1;
    float _health = 0.0f;
    float _damage = 0.0f;
};
