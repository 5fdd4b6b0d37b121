// The full-screen fade; see screen_fader.h.
#include "gameplay/screen_fader.h"

#include <cstdlib>

#include "engine/engine_core.h"
#include "sprites/2d_object.h"

// When there is no engine core, the square is sized for an 800×600 screen.
CScreenFader::CScreenFader() = default;

CScreenFader::~CScreenFader()
{
    Release();
}

void CScreenFader::Init(int step)
{
    _step = step;
    const float width = g_EngineCore ? float(g_EngineCore->GetScreenWidth()) : 800.0f;
    const float height = g_EngineCore ? float(g_EngineCore->GetScreenHeight()) : 600.0f;
    _sprite = std::make_unique<C2DObject>();
    _sprite->SetRectTex(0.0f, 0.0f, width, height, FLOAT_RECT(0.0f, 0.0f, 1.0f, 1.0f));
    _sprite->LoadRenderer(kTexture);
    // Each channel 1: as good as black over the white square.
    _sprite->SetColor(0x010101, 4);
    _sprite->SetZ(0.9f);
    // Init leaves the fade idle; only FadeIn or FadeOut starts it.
    _active = false;
}

void CScreenFader::Begin(int low, int high, int alpha, int step)
{
    // Before Init or after Release there is no square, so no fade starts and IsActive stays false.
    if (!_sprite)
        return;
    _low = low;
    _high = high;
    SetAlpha(alpha);
    _step = step;
    _active = true;
}

void CScreenFader::FadeIn(int low, int high)
{
    // FadeIn and FadeOut keep the size of the current step and set only its sign, so after
    // Init(10) a FadeOut steps by -10 and a later FadeIn by 10 again.
    Begin(low, high, low, std::abs(_step));
}

void CScreenFader::FadeOut(int low, int high)
{
    Begin(low, high, high, -std::abs(_step));
}

void CScreenFader::Render()
{
    if (_sprite)
        _sprite->Render();
    // The frame shows the alpha from before this step.
    Step();
}

bool CScreenFader::Step()
{
    if (!_sprite)
        return true;
    // The next alpha is read back from the square. For example, at alpha 5 with step -10 and low
    // 0, next is -5, so the fade ends at 5.
    const int next = GetAlpha() + _step;
    if (next >= _low && next <= _high) {
        SetAlpha(next);
        return false;
    }
    _active = false;
    return true;
}

int CScreenFader::GetAlpha() const
{
    return _sprite ? int(_sprite->GetAlpha(0)) : 0;
}

void CScreenFader::SetAlpha(int alpha)
{
    if (_sprite)
        _sprite->SetAlpha(unsigned(alpha), 4);
}

void CScreenFader::Release()
{
    if (!_sprite)
        return;
    _sprite->ReleaseRenderer();
    _sprite.reset();
    // Releasing also ends a running fade.
    _active = false;
}
