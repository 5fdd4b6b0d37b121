// An enemy built of a tree of parts. To its troop and the container it is a
// unit like any other; inside, the troop's moves place its basis part (the
// tree's root), every other part follows its parent in tree order, damage
// goes to each part the polygon touches, every targetable part is a target
// of its own, and all part sprites are drawn through a sprite cache of the
// unit's own, one batch per texture, only while the unit is on screen. A bar
// at the top of the playfield may show the summed health. When the basis
// part dies, a unit with an Explosion element plays its dying sequence:
// small explosions every 10 ticks, the last explosion (with the unit's
// score) at last_explosion_at, gone after dies_at.
//
// The unit's own sprite (the simple unit's) is a stand-in of the basis
// part's size that the troop moves; the basis part's sprite is put where it
// is after every move.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "enemies/base_complex_unit_part.h"
#include "enemies/simple_unit.h"
#include "enemies/unit_desc.h"

class CComplexUnit final : public CSimpleUnit {
public:
    // Ticks between two small explosions of the dying sequence.
    static constexpr uint32_t kSmallExplosionGap = 9;

    CComplexUnit();
    ~CComplexUnit() override;

    void Init(const ComplexUnitDesc& desc);

    void SetShadowOffset(float dx, float dy) override;
    CTexturedRect* GetRect() override;
    C2DObject* GetObject() override;
    void OnHit() override {}
    void Release() override;
    void Render() override;
    float GetHealth() const override;
    void Die() override;
    void Shoot() override;
    void MoveTo(float x, float y) override;
    void StartCannons() override;
    void StopCannons() override;
    bool Damage(float damage, const CPolygon* polygon) override;
    // A part index out of range fails a check that throws.
    bool DamagePart(int part, float damage, const CPolygon* polygon) override;
    bool IsHittable() override;
    bool IsComplex() const override { return true; }
    bool EnableShadow() override;
    void Pause() override;
    void Resume() override;
    // The parts keep their own pictures and health whatever the troop's
    // state map says.
    bool SetState(const std::string& name, const UnitStateDesc& desc) override;
    bool CollectTargets(std::vector<CUnitCoords>& targets) override;
    bool IsTargetable(int part) override;
    bool GetCenter(int part, float& x, float& y) override;
    bool GetAngle(int part, float& degrees) override;
    const CAnimation* GetEventAnimation() const override;

    size_t GetPartCount() const { return _parts.size(); }
    CBaseComplexUnitPart* GetPart(size_t i) const { return i < _parts.size() ? _parts[i].get() : nullptr; }
    CBaseComplexUnitPart* GetBasis() const { return _basis; }
    int GetLowestPart() const { return _lowest_part; }
    bool IsInDyingSequence() const { return _dying_sequence; }
    const CMenuProgressBar* GetTopHealthBar() const { return _top_bar.get(); }
    // The parts below the basis part in the order they are updated.
    std::vector<CBaseComplexUnitPart*> GetUpdateOrder() const;

private:
    void LinkParts();
    void BuildUpdateOrder();
    // A random point of the unit's sprite for an explosion of the sequence.
    void ExplodeSomewhere(const std::string& alias);
    void StartDyingSequence();

    ComplexUnitDesc _cdesc;
    std::unique_ptr<CRendererKeeper> _ren_cache;
    std::vector<std::unique_ptr<CBaseComplexUnitPart>> _parts;
    CBaseComplexUnitPart* _basis = nullptr;
    int _lowest_part = -999;
    std::unique_ptr<CMenuProgressBar> _top_bar;
    std::multimap<int, CBaseComplexUnitPart*> _update_order;
    bool _dying_sequence = false;
    bool _last_explosion_done = false;
    bool _died = false;
    uint32_t _dying_start = 0;
    uint32_t _last_small = 0;
};
