// The extra cannon: an optional add-on fitted by a bonus, with sprites of
// its own drawn beside the ship and shots fired together with the primary
// gun. Read from the ExtraWeapon elements of WeaponUser.xml:
//
//   <ExtraWeapon>
//     <Shots><Shot .../></Shots>
//     <GraphElts><Elt dis_x="-30" dis_y="4"><graphics .../></Elt></GraphElts>
//   </ExtraWeapon>
//
// Type -999 is no cannon: its guns and sprites stay but are neither run,
// drawn nor fired. A sprite shows the animation file its graphics name, or
// for "default" (and none) the frames cut from the texture as bullets do.
#pragma once

#include <memory>
#include <vector>

#include "engine/base_graphics.h"
#include "sprites/2d_object.h"
#include "weapons/weapon_slot.h"

inline constexpr int kNoExtraCannon = -999;

class CExtraCannon : public CWeaponSlot {
public:
    struct GraphElement {
        BaseGraphics graphics;
        float dis_x = 0.0f;  // sprite centre relative to the cannon's position
        float dis_y = 0.0f;
    };
    struct CannonDesc {
        std::vector<PGShotDesc> shots;
        std::vector<GraphElement> elements;
    };

    void Init(int type, const WeaponFiles& files = {});
    int LoadDesc();
    void SetType(int type) { CreateCannon(type); }
    // A type past the end (negative ones too, but -999) becomes the last type.
    void CreateCannon(int type);
    bool IsActive() const { return _type != kNoExtraCannon; }
    int GetType() const { return _type; }
    // Centres every sprite at (x + dis_x, y + dis_y).
    void SetPosition(float x, float y);
    void Update();
    bool Fire();
    void Reset();
    void Drop() { Reset(); }
    void ClearGraphics() { _sprites.clear(); }
    const std::vector<std::unique_ptr<C2DObject>>& GetSprites() const { return _sprites; }
    int GetTypeCount() const { return int(_cannon_desc.size()); }

private:
    std::vector<CannonDesc> _cannon_desc;
    std::vector<std::unique_ptr<C2DObject>> _sprites;
    int _type = kNoExtraCannon;
    float _x = 0.0f;
    float _y = 0.0f;
};
