// The chaingun's gun: a basic gun whose bullets weave from side to side as
// they climb and live as long as they need to cross the height they were
// fired from. The weave depends on the height travelled: the bullet's
// growth word holds its start height, and every tick its left edge is
// shifted by swing * sin(((top - start) * rate + 10) * pi / 720).
// Chaingun bullets neither grow nor weaken, and leaving the playfield does
// not remove them; they end by their lifetime or a hit.
#pragma once

#include "weapons/cannon.h"
#include "weapons/ship_shells.h"

class CKosilkaCannon : public CCannon {
public:
    void Init(const KosilkaDesc& desc, int owner);
    // The lifetime becomes trunc(y / |vy|) unless vy is 0.
    bool Shoot(float x, float y, float vx, float vy, float ax, float ay, float spin, int lifetime) override;
    const BaseShellDesc& GetDesc() const override { return _kosilka_desc; }

protected:
    void UpdateBullets() override;

private:
    KosilkaDesc _kosilka_desc;
    float _phase_base = 10.0f;
    float _swing = 10.0f;
    float _phase_scale = 0.5f;
    float _phase_rate = 20.0f;
};
