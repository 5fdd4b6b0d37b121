// The shield drawn over the hero's ship while the shield bonus runs: it shows
// the ship's banking frame, turns slowly, pulses its alpha between 128 and
// 255, and blinks shortly before it ends.
#pragma once

#include <memory>

#include "sprites/2d_object.h"

class IHeroWorld;
class CXMLNode;

class CHeroShield {
public:
    explicit CHeroShield(IHeroWorld& world) : _world(world) {}

    // Reads //Hero/Sprites/Shield of the hero's description; follows the ship.
    void Init(const CXMLNode& shield, C2DObject* ship);
    void SetPosition(float x, float y);
    void Render();
    // Switches the shield on or off; either way it stops blinking.
    void Enable(bool on);
    void StartBlinking() { _blinking = true; }
    bool IsActive() const { return _active; }
    bool IsBlinking() const { return _blinking; }
    C2DObject* GetObject() { return _shield.get(); }

private:
    IHeroWorld& _world;
    C2DObject* _hero = nullptr;
    std::shared_ptr<C2DObject> _shield;
    float _angle = 0.0f;
    bool _blinking = false;
    bool _active = false;
    float _rotate_speed = 0.0f;
};
