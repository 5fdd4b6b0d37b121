// The lightning gun. One shot starts a discharge of `ttl` ticks: a head
// sprite leaves the muzzle with the shot's speed (or climbs kept under its
// shooter), and a tree of emitters spreads from it to units above it, each
// branch jumping at most `emit_distance` from the unit of its parent to a
// unit higher up. Every tick the tree is re-aimed, a bar is drawn along every
// branch and a spark on every unit struck, and each of those units takes the
// shell's damage. The gun fires again only when the discharge is over.
//
// The tree has `levels` levels of `child_count` children per node (level 0
// is the root alone); it is built once and kept from one discharge to the
// next, with its targets. Its size is capped (kMaxEmitters).
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "sprites/animation.h"
#include "sprites/particle.h"
#include "sprites/textured_rects_list.h"
#include "weapons/base_cannon.h"
#include "weapons/lightning_emitter.h"
#include "weapons/ship_shells.h"

class IShooter;

class CLightningCannon : public IBaseCannon {
public:
    // More nodes than this are not grown (logged once when the tree is built).
    static constexpr size_t kMaxEmitters = 256;

    CLightningCannon();
    ~CLightningCannon() override;

    void Init(const LightningDesc& desc, int owner);
    // Starts a discharge from (x, y); false while one runs.
    bool Shoot(float x, float y, float vx, float vy);
    bool IsTargeted(const CUnitCoords& target) const;

    // IBaseCannon.
    int GetFrequency() override { return 0; }
    void SetFrequency(int /*ticks*/) override {}
    int GetBulletCount() override { return _active ? 1 : 0; }
    void Update() override;
    void Clear() override;
    void ClearBullets() override {}
    void SetShooter(IShooter* shooter) override { _shooter = shooter; }
    void Pause() override { _flicker = false; }
    void Resume() override { _flicker = true; }
    bool HitTest(float /*damage*/, const CPolygon* /*polygon*/) override { return false; }

    bool IsActive() const { return _active; }
    size_t GetEmitterCount() const { return _emitters.size(); }
    const CLightningEmitter* GetRoot() const;
    // The emitters of one level, in tree order.
    std::vector<const CLightningEmitter*> GetLevel(int level) const;
    const CParticle& GetHead() const { return *_base_emitter; }
    CTexturedRectsList& GetEdgeBatch() { return *_edges; }
    CTexturedRectsList& GetEmitterBatch() { return *_sparks; }

private:
    CLightningEmitter* NewEmitter(int level, CLightningEmitter* parent);
    void Grow(CLightningEmitter* emitter, int level);
    void AssignTargets();
    void RemoveBelow(std::vector<CUnitCoords>& candidates, float y) const;
    void RemoveTargeted(std::vector<CUnitCoords>& candidates) const;
    // The target's position, brought up to date when the unit gives one.
    CVector TargetPosition(const CLightningEmitter& emitter) const;
    void PaintEdges();
    void PaintEmitters();
    void Flicker(CTexturedRect* rect);

    LightningDesc _desc;
    IShooter* _shooter = nullptr;
    std::unique_ptr<CTexturedRectsList> _edges;
    std::unique_ptr<CTexturedRectsList> _sparks;
    std::unique_ptr<CParticle> _base_emitter;
    CAnimation _edge_ani;
    CAnimation _spark_ani;
    bool _active = false;
    uint32_t _started_at = 0;
    bool _flicker = true;
    bool _capped = false;
    std::multimap<int, std::unique_ptr<CLightningEmitter>> _emitters;
};
