// On-screen messages; see game_message.h.
#include "gameplay/game_message.h"

#include "engine/engine_core.h"
#include "engine/startup_options.h"
#include "gameplay/screen_fader.h"
#include "sprites/2d_object.h"

namespace {

float MessageY()
{
    return g_EngineCore ? g_EngineCore->GetScreenHeight() / 2.0f : 300.0f;
}

} // namespace

CGameMessage::CGameMessage(ILabelPrinter& labels) : _labels(&labels) {}

CGameMessage::~CGameMessage() = default;

void CGameMessage::Show(const std::string& label)
{
    _label = label;
    // Alpha schedule: _duration entries at 255, then 255, 245, … 5 (26 entries). The default 80
    // gives 106 frames; a negative duration counts as 0.
    _alpha.assign(_duration > 0 ? size_t(_duration) : 0, 255);
    for (int alpha = 255; alpha > 0; alpha -= 10)
        _alpha.push_back(alpha);
    _index = 0;
    // Drawn at 1 pixel high, then grown by 3 per Update. Example: full height 20 gives 1, 4, … 19,
    // 22, and growth stops once height is no longer below full.
    _height = 1;
    _visible = true;
    _style = _labels->GetLabelStyle(label);
    _style.height = 1.0f;
    SetStyleAlpha(_alpha.front());
}

bool CGameMessage::Update()
{
    if (!_visible)
        return true;
    ++_index;
    // Past the schedule's end, the message ends and the band's texture is released.
    if (_index >= static_cast<int>(_alpha.size())) {
        _visible = false;
        _band.reset();
        return true;
    }
    if (_labels->GetLabelStyle(_label).height > static_cast<float>(_height))
        _height += 3;
    _style.height = static_cast<float>(_height);
    SetStyleAlpha(_alpha[size_t(_index)]);
    return false;
}

float CGameMessage::X() const
{
    // Uses the playfield centre unless SetPosition gave an x; Y falls back to MessageY the same
    // way.
    return _x ? *_x : static_cast<float>(g_PlayfieldCenter);
}

float CGameMessage::Y() const
{
    return _y ? *_y : MessageY();
}

void CGameMessage::Render()
{
    _labels->PrintLabel(X(), Y(), _label, 0);
}

void CGameMessage::Reset()
{
    _visible = false;
    _band.reset();
    _duration = 80;
}

void CGameMessage::RenderBand()
{
    // The letters grow in with the height: so does their width.
    const float full_height = _labels->GetLabelStyle(_label).height;
    const float full_width = _labels->GetLabelWidth(_label);
    // Skips the band for a label without height or width, which would otherwise divide by zero.
    if (full_height <= 0.0f || full_width <= 0.0f)
        return;
    // Band width follows the growing height. Example: full height 20, width 100, current height 10
    // gives 50.
    const float width = full_width * _style.height / full_height;
    if (!_band) {
        _band = std::make_unique<C2DObject>();
        // The fader's square: white, so the tint is the band's colour.
        _band->LoadRenderer(CScreenFader::kTexture);
        _band->SetColor(kBandColor, 4);
    }
    _band->SetRectTex(X() - width / 2.0f - kBandMarginX, Y() - _style.height / 2.0f - kBandMarginY,
                      width + 2.0f * kBandMarginX, _style.height + 2.0f * kBandMarginY,
                      FLOAT_RECT(0.0f, 0.0f, 1.0f, 1.0f));
    // Band opacity tracks the letters' alpha: at alpha 128 it is 208*128/255 = 104.
    _band->SetAlpha(kBandAlpha * (_style.color >> 24) / 255u, 4);
    _band->Render();
}

// The band is drawn first so the letters sit over it. The style override is on only around Render,
// so other labels keep their own style.
bool CGameMessage::Process()
{
    if (_band_on)
        RenderBand();
    _labels->EnableStyleOverride(true);
    _labels->SetStyleOverride(_style);
    Render();
    _labels->EnableStyleOverride(false);
    return Update();
}

void CGameMessage::SetStyleAlpha(int alpha)
{
    // Replaces only the top byte (alpha) and keeps the RGB colour.
    _style.color = (_style.color & 0x00FFFFFFu) | (uint32_t(alpha) << 24);
}

void CLevelStartMessage::Render()
{
    _labels->PrintLabel(X(), Y(), _label, _level_number);
}

void CLevelStartMessage::Show(const std::string& label, int level_number)
{
    CGameMessage::Show(label);
    _level_number = level_number;
}
