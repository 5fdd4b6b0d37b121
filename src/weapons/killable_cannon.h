// The gun of a sliver burst: its bullets are fragments that fly straight,
// die with their shell's death explosion when their lifetime ends, vanish
// silently above or below the screen and, when killable, can be shot down.
// A fragment keeps its whole-number health in the bullet's growth word,
// which this gun does not use for growth.
#pragma once

#include "weapons/cannon.h"

class CKillableCannon : public CCannon {
public:
    void SetBulletHealth(int health) { _bullet_health = health; }
    void SetKillable(bool killable) { _killable = killable; }

    bool Shoot(float x, float y, float vx, float vy, float ax, float ay, float spin, int lifetime) override;
    // Harms the first fragment the polygon meets by the damage (cut to a
    // whole number of health); at most one fragment per call.
    bool HitTest(float damage, const CPolygon* polygon) override;

protected:
    void UpdateBullets() override;

private:
    int _bullet_health = 0;
    bool _killable = false;
};
