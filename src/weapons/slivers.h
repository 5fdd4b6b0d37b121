// One burst of fragments thrown out of a point in all directions at once:
// the debris of sprite explosions, grenades and bombs. The burst fires all
// its fragments through a gun of its own, evenly spread over the circle with
// fragment 0 towards -x, and the gun then draws, tests and moves them.
//
// Every start reseeds the game's generator from game time (tick x 16), so
// two bursts started in the same tick with the same description are alike,
// and a level replayed from recorded input replays its bursts too.
#pragma once

#include <memory>

#include "weapons/killable_cannon.h"
#include "weapons/slivers_desc.h"

class CPolygon;

class CSlivers {
public:
    CSlivers();
    ~CSlivers();
    CSlivers(const CSlivers&) = delete;
    CSlivers& operator=(const CSlivers&) = delete;

    // A description without fragments (count maximum 0) makes the burst
    // inactive for good.
    void Init(const SliversDesc& desc);
    // Fires one burst centred on (x, y); each start adds to the same gun.
    void Start(float x, float y);
    void Update();
    int GetSliverCount();
    bool HitTest(float damage, const CPolygon* polygon);

    bool IsActive() const { return _active; }
    CKillableCannon& GetGun() { return *_gun; }

private:
    bool _active = true;
    SliversDesc _desc;
    std::unique_ptr<CKillableCannon> _gun;
};
