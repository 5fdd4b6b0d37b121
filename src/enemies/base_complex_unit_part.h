// A node of a complex unit's part tree and the interface the unit drives its
// parts through. The unit owns every part; a node only points to its parent
// and children. The defaults here are those of a part that does nothing;
// CComplexUnitPart is the part that does.
#pragma once

#include <vector>

#include "engine/game_math.h"

class C2DObject;
class CPolygon;
class CTexturedRect;
class CTexturedRectsList;
struct ComplexPartDesc;

class CBaseComplexUnitPart {
public:
    CBaseComplexUnitPart() = default;
    virtual ~CBaseComplexUnitPart() = default;
    CBaseComplexUnitPart(const CBaseComplexUnitPart&) = delete;
    CBaseComplexUnitPart& operator=(const CBaseComplexUnitPart&) = delete;

    virtual void Init(const ComplexPartDesc& /*desc*/) {}
    // Once per move of the unit, after the parent's own Update.
    virtual void Update() {}
    virtual void SetActive(bool /*on*/) {}
    virtual bool IsActive() const { return false; }
    virtual bool IsDead() const { return false; }
    virtual bool IsIndestructible() const { return false; }
    // Whether damage can reach the part: not while a child that can be
    // destroyed still lives.
    virtual bool IsKillable() const;
    virtual void RenderHealthPointer() {}
    // The parent of a part that died: shows its pointer once no destructible
    // child is left.
    virtual void ShowHealthPointer() {}
    // Hidden with no health, by its dying parent.
    virtual void Kill() {}
    virtual void OnHit() {}
    virtual void SetRenderer(CTexturedRectsList* batch) = 0;
    virtual CTexturedRect* GetRect() = 0;
    virtual C2DObject* GetObject() = 0;
    // The part's own angle (its swing or its aim), without its parent's.
    virtual CAngle& GetAngle(CAngle& out) = 0;
    virtual CAngle& GetSpriteAngle(CAngle& out) = 0;
    virtual void ReleaseHealthPointer() = 0;
    virtual float GetHealth() const = 0;
    virtual bool Damage(float damage, const CPolygon* polygon) = 0;
    virtual void StartCannons() = 0;
    virtual void StopCannons() = 0;
    virtual void Shoot() = 0;
    virtual void Pause() = 0;
    virtual void Resume() = 0;

    // A second parent and a null one are logged; the value is stored either way.
    void SetParent(CBaseComplexUnitPart* parent);
    // A null child is logged and kept (the tree walks skip it).
    void AddChild(CBaseComplexUnitPart* child);
    CBaseComplexUnitPart* GetParent() const { return _parent; }
    // Null for an index that is not below the count.
    CBaseComplexUnitPart* GetChild(int i) const;
    int GetChildCount() const { return int(_children.size()); }
    // Whether the part is this one or one of its ancestors.
    bool IsSelfOrAncestor(const CBaseComplexUnitPart* part) const;

protected:
    // Some child that is neither dead nor indestructible.
    bool HasLivingDestructibleChild() const;

    CBaseComplexUnitPart* _parent = nullptr;
    std::vector<CBaseComplexUnitPart*> _children;
};
