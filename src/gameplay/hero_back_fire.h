// The two engine flames under the hero's ship: they flicker by growing and
// shrinking on a three-tick cycle, settle toward their normal height, and are
// drawn on every other tick of their own timer.
#pragma once

#include <memory>

#include "sprites/2d_object.h"

class CXMLNode;

class CHeroBackFire {
public:
    static constexpr int kOffset = 6;
    static constexpr float kMinHeight = 20.0f;
    static constexpr float kNormalHeight = 35.0f;
    static constexpr float kMaxHeight = 38.0f;

    // Reads //Hero/Sprites/BackFire of the hero's description.
    void Init(const CXMLNode& back_fire);
    // Flames left and right of the centre x, tops at y.
    void SetPosition(float center_x, float y);
    // Moves and draws.
    void Update();
    void Grow();
    void Shrink();
    void Pause() { _paused = true; }
    void Resume() { _paused = false; }
    C2DObject* GetLeft() { return _left.get(); }
    C2DObject* GetRight() { return _right.get(); }

private:
    unsigned _ticks = 0;
    std::shared_ptr<C2DObject> _left;
    std::shared_ptr<C2DObject> _right;
    bool _paused = false;
};
