// The vulnerability marker; see health_pointer.h.
#include "enemies/health_pointer.h"

#include "sprites/2d_object.h"
#include "weapons/game_links.h"

CHealthPointer::CHealthPointer() = default;

CHealthPointer::~CHealthPointer()
{
    Release();
}

void CHealthPointer::Init(C2DObject* owner)
{
    // Releasing first frees a previous sprite's renderer, so Init may be called again.
    Release();
    _owner = owner;
    _shown = false;
    _obj = std::make_unique<C2DObject>();
    _obj->SetRectTex(0.0f, 0.0f, 64.0f, 64.0f, FLOAT_RECT(1.0f, 1.0f, 24.0f, 24.0f));
    _obj->LoadRenderer("Textures\\Common\\boss_health.tga");
    // With no owner the sprite keeps its own pivot, and Render never draws it.
    if (owner != nullptr) {
        const CVector pivot = owner->GetPivot();
        _obj->SetPivot(pivot.x, pivot.y);
    }
}

void CHealthPointer::Show()
{
    _shown = true;
    _shown_tick = GameTick();
}

bool CHealthPointer::Render()
{
    if (!_shown || !_obj || _owner == nullptr)
        return false;
    // Unsigned subtraction keeps the age right across a tick wrap; shown at tick 1000, the marker
    // ends after tick 1200.
    const uint32_t now = GameTick();
    // The last frame of the showing is still drawn.
    if (now - _shown_tick > kShowTicks)
        _shown = false;
    // The sprite follows its owner even in hidden blink phases, so it reappears in place.
    _obj->DockTo(_owner, 0.0f, 0.0f);
    _obj->SetAngle(_owner->GetAngle());
    // Ticks 0 to 15 of each 30 are hidden, 16 to 29 drawn: at tick 1040, 1040 % 30 = 20, so it is
    // drawn.
    if (now % kBlinkPeriod < kBlinkHidden)
        return false;
    _obj->Render();
    return true;
}

void CHealthPointer::Release()
{
    if (!_obj)
        return;
    _obj->ReleaseRenderer();
    _obj.reset();
}
