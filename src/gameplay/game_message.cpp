// On-screen messages; see game_message.h.
#include "gameplay/game_message.h"

#include "engine/engine_core.h"
#include "engine/startup_options.h"

namespace {

float MessageY()
{
    return g_EngineCore ? g_EngineCore->GetScreenHeight() / 2.0f : 300.0f;
}

} // namespace

void CGameMessage::Show(const std::string& label)
{
    _label = label;
    _alpha.assign(_duration > 0 ? size_t(_duration) : 0, 255);
    for (int alpha = 255; alpha > 0; alpha -= 10)
        _alpha.push_back(alpha);
    _index = 0;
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
    if (_index >= static_cast<int>(_alpha.size())) {
        _visible = false;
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
    _duration = 80;
}

bool CGameMessage::Process()
{
    _labels->EnableStyleOverride(true);
    _labels->SetStyleOverride(_style);
    Render();
    _labels->EnableStyleOverride(false);
    return Update();
}

void CGameMessage::SetStyleAlpha(int alpha)
{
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
