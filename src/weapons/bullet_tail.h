// A sprite trail: small sprites dropped behind bullets that stand still,
// fade from their start alpha, shrink towards a target size and spin, all in
// one batch. The tail keeper decides when and where sprites are dropped.
#pragma once

#include "sprites/animation.h"
#include "sprites/particles_sys.h"
#include "weapons/shell_desc.h"

class CBulletTail : public CParticlesSys {
public:
    CBulletTail();

    // Takes the description, loads its texture and works out the per-tick
    // steps of alpha and size (whole-number divisions by the lifetime).
    bool Create(const TailDesc& desc);
    // A sprite centred on (x, y) at the given angle; false, with one logged
    // line per tail, once the tail holds kMaxSprites.
    bool AddTailParticle(float x, float y, float angle);
    // One tick of every sprite: spin, fade, shrink, age.
    void Update() override;

    int GetAlphaStep() const { return _alpha_step; }

    // Sprites one tail holds at once, whatever its gun's bullets, density,
    // frequency and sprite lifetime would make.
    static constexpr unsigned kMaxSprites = 4096;

private:
    TailDesc _desc;
    CAnimation _animation;
    int _alpha_step = 0;
    float _width_step = 0.0f;
    float _height_step = 0.0f;
    bool _full_logged = false;
};
