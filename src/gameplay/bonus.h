// One bonus on the screen: its sprite (and an optional turning back sprite
// behind it), moving along its own copy of the bonus path from the point
// where it was dropped, turning into another type after a delay, and picked
// up when it reaches the hero's ship.
#pragma once

#include <memory>

#include "engine/curve.h"
#include "gameplay/bonus_desc.h"

class C2DObject;
class CBonusDescTable;
class IBonusWorld;

class CBonus {
public:
    static constexpr float kPathStep = 0.5f;
    static constexpr float kDepth = 0.5f;

    CBonus(CBonusDescTable& table, IBonusWorld& world);
    ~CBonus();
    CBonus(const CBonus&) = delete;
    CBonus& operator=(const CBonus&) = delete;

    // Set up as `type` at (x, y); the path starts there.
    void Create(float x, float y, int type);
    // Takes the type's description and sprites. A sprite whose animation
    // file cannot be read throws (logged), like any missing content.
    void Init(int type);
    // Turns into its next type when due, then moves; true once it has left
    // the screen at the bottom or reached the end of its path.
    bool Update();
    // Its top has come down to the ship's top, the hero is active and the
    // two outlines meet.
    bool CheckPickUp();
    void Render();
    void Pause();
    void Resume();
    void Release();
    int GetType() const { return _type; }
    C2DObject* GetObject() { return _obj.get(); }

private:
    std::unique_ptr<C2DObject> _obj;
    std::unique_ptr<C2DObject> _back;
    float _back_angle = 0.0f;
    int _type = 0;
    CCurve _path;
    float _t = 0.0f;
    BonusDesc _desc;
    unsigned _created = 0;
    CBonusDescTable& _table;
    IBonusWorld& _world;
};

// Reads a bonus animation file into the bonuses' own animation cache.
void WarmBonusAnimation(const std::string& file);
