// The hero's engine flames; see hero_back_fire.h.
#include "gameplay/hero_back_fire.h"

#include <cmath>

#include "engine/xml_file.h"

// Both flames start at (0, 0) from the same graphics; SetPosition places them afterwards.
void CHeroBackFire::Init(const CXMLNode& back_fire)
{
    const BaseGraphics graphics = ReadBaseGraphics(back_fire);
    _left = std::make_shared<C2DObject>();
    _left->Create(0.0f, 0.0f, graphics);
    _right = std::make_shared<C2DObject>();
    _right->Create(0.0f, 0.0f, graphics);
}

void CHeroBackFire::SetPosition(float center_x, float y)
{
    // Each flame is centred kOffset to its side of the centre. For example, with centre 100 and
    // width 10, the left flame sits at 100 − 6 − 5 = 89 and the right one at 100 + 6 − 5 = 101.
    if (_left)
        _left->SetPosition(center_x - kOffset - _left->GetWidth() / 2, y);
    if (_right)
        _right->SetPosition(center_x + kOffset - _right->GetWidth() / 2, y);
}

void CHeroBackFire::Grow()
{
    if (_paused)
        return;
    // Each call grows the height by 0.5 while it is under kMaxHeight, so it can end up to half a
    // unit past the limit. Nothing happens while paused.
    for (C2DObject* flame : {_left.get(), _right.get()})
        if (flame && flame->GetHeight() < kMaxHeight)
            flame->Grow(0.0f, 0.5f);
}

void CHeroBackFire::Shrink()
{
    if (_paused)
        return;
    for (C2DObject* flame : {_left.get(), _right.get()})
        if (flame && flame->GetHeight() > kMinHeight)
            flame->Grow(0.0f, -0.5f);
}

void CHeroBackFire::Update()
{
    if (!_left || !_right)
        return;
    if (!_paused) {
        ++_ticks;
        for (C2DObject* flame : {_left.get(), _right.get()}) {
            // A three-tick cycle: phase 0 shrinks by 2 and moves up 3, phase 1 grows by 2 and
            // moves down 3, and phase 2 does nothing. Size and position return to where they
            // started after each cycle.
            if (_ticks % 3 == 0) {
                flame->Grow(0.0f, -2.0f);
                flame->Move(0.0f, -3.0f);
            } else if (_ticks % 3 == 1) {
                flame->Grow(0.0f, 2.0f);
                flame->Move(0.0f, 3.0f);
            }
        }
        // On odd ticks this returns before rendering, so flames are drawn only on even ticks. On
        // those ticks the height also eases toward kNormalHeight by 0.05.
        if (_ticks % 2 != 0)
            return;
        for (C2DObject* flame : {_left.get(), _right.get()}) {
            const float gap = kNormalHeight - flame->GetHeight();
            if (std::fabs(gap) > 0.001f)
                flame->Grow(0.0f, gap >= 0.0f ? 0.05f : -0.05f);
        }
    }
    // While paused, the flames are drawn on every call without moving.
    _left->Render();
    _right->Render();
}
