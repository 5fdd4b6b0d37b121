// One indicator of the display; see game_state_indicator.h.
#include "gameplay/game_state_indicator.h"

#include "engine/log_file.h"
#include "engine/xml_file.h"
#include "gameplay/game_values.h"
#include "gui/language_keeper.h"
#include "gui/menu_progress_bar.h"
#include "platform/escaped_text.h"
#include "weapons/content_limits.h"
#include "sprites/2d_object.h"

using CIndicatorState = CGameStateIndicator::CIndicatorState;

namespace {

// A position or offset on the display, in whole pixels; two of them added
// stay an int.
float ReadPixels(const CXMLNode& node, const char* name)
{
    // The attribute is read as an int limited to -kMaxCoordinate..kMaxCoordinate, with 0 as its
    // default.
    const int limit = int(content_limits::kMaxCoordinate);
    return float(node.GetAttributeInt(name, 0, -limit, limit));
}

} // namespace

CIndicatorState::CIndicatorState(IHudGame& game, std::string src_id) : _src_id(std::move(src_id)), _game(game) {}

CIndicatorState::~CIndicatorState()
{
    // Releasing here frees a state's renderers even when its owner never calls Clear.
    Release();
}

void CIndicatorState::Create(const CXMLNode& node)
{
    // An invalid node leaves the default description: no text, bar or icon, at 0,0.
    if (!LOG_ASSERT(node.IsValid()))
        return;
    _desc.pos_x = ReadPixels(node, "pos_x");
    _desc.pos_y = ReadPixels(node, "pos_y");
    // A missing attribute or any nonzero number keeps the state drawn while its value is 0.
    _desc.render_when_zero = node.GetAttributeInt("render_when_zero", 1) != 0;
    if (const CXMLNode text = node.SelectNode("Text"); text.IsValid()) {
        _desc.text.use_me = true;
        _desc.text.dis_x = ReadPixels(text, "dis_x");
        _desc.text.dis_y = ReadPixels(text, "dis_y");
        _desc.text.label = text.GetAttribute("label", "");
        // No room is wider than the display can be.
        _desc.text.width = text.GetAttributeInt("width", 0, 0, int(content_limits::kMaxCoordinate));
    }
    if (const CXMLNode bar = node.SelectNode("ProgressBar"); bar.IsValid()) {
        auto& d = _desc.progress_bar;
        d.use_me = true;
        d.dis_x = ReadPixels(bar, "dis_x");
        d.dis_y = ReadPixels(bar, "dis_y");
        // The kind is checked by the progress bar against its kinds.
        d.kind = bar.GetAttributeInt("kind", 0);
        d.width = bar.GetAttributeInt("width", 0, 0, content_limits::kMaxSize);
        d.height = bar.GetAttributeInt("height", 0, 0, content_limits::kMaxSize);
        // The bar's rectangle is fixed here from position plus offset. With pos_x 660, dis_x 0 and
        // width 80, it spans x 660..740.
        const float x = float(int(_desc.pos_x + d.dis_x));
        const float y = float(int(_desc.pos_y + d.dis_y));
        // The bar exists only when the node has a ProgressBar, and Render draws a bar only when
        // _bar is set.
        _bar = std::make_unique<CMenuProgressBar>(nullptr);
        _bar->SetKind(unsigned(d.kind), FLOAT_RECT(x, y, x + float(d.width), y + float(d.height)));
    }
    if (const CXMLNode icon = node.SelectNode("MainIcon"); icon.IsValid()) {
        auto& d = _desc.main_icon;
        d.use_me = true;
        d.dis_x = ReadPixels(icon, "dis_x");
        d.dis_y = ReadPixels(icon, "dis_y");
        d.graphics = ReadBaseGraphics(icon);
        _icon = std::make_unique<C2DObject>();
        // The icon is placed once, at load; later renders reuse this position.
        _icon->Create(float(int(_desc.pos_x + d.dis_x)), float(int(_desc.pos_y + d.dis_y)), d.graphics);
    }
}

void CIndicatorState::UpdateValue()
{
    _value = hud::GetGameValue(_game, _src_id);
}

bool CIndicatorState::IsZero() const
{
    // A text value falls through to false, so render_when_zero="0" never hides a name or a label
    // text.
    if (const int* i = std::get_if<int>(&_value))
        return *i == 0;
    if (const float* f = std::get_if<float>(&_value))
        return *f == 0.0f;
    return false;
}

void CIndicatorState::Render()
{
    UpdateValue();
    // The value is refreshed before the zero check, so hiding follows this frame's value.
    if (!_desc.render_when_zero && IsZero())
        return;
    if (_bar)
        RenderBar();
    if (_desc.text.use_me)
        RenderText();
    if (_icon)
        _icon->Render();
}

void CIndicatorState::RenderBar()
{
    if (!LOG_ASSERT(_desc.progress_bar.use_me) || !_bar)
        return;
    // Only an int can position the bar. For a float or text value, an error is logged on every
    // frame and the bar is drawn with its previous range and position.
    if (const int* value = std::get_if<int>(&_value)) {
        _bar->setMax(hud::GetGameValueMax(_game, _src_id));
        _bar->setMin(hud::GetGameValueMin(_game, _src_id));
        _bar->setPos(*value);
    } else {
        GetLog().Print(LOG_ERROR, "Error: Can't get current value for progressbar! src_id=%s!",
                       platform::QuotedName(_src_id).c_str());
    }
    _bar->Render(true);
}

void CIndicatorState::RenderText()
{
    if (!LOG_ASSERT(_desc.text.use_me))
        return;
    const std::string* text = std::get_if<std::string>(&_value);
    // Only a text value with a width above 0 is cut, fitted by the language keeper as the label's
    // argument within that width. Numbers, and texts with width 0, are passed on as they are.
    const GameValue shown = text && _desc.text.width > 0
                                ? GameValue(GetLanguageKeeper()->FitArgument(_desc.text.label, *text, _desc.text.width))
                                : _value;
    _game.PrintLabel(float(int(_desc.pos_x + _desc.text.dis_x)), float(int(_desc.pos_y + _desc.text.dis_y)),
                     _desc.text.label, shown);
}

void CIndicatorState::Release()
{
    // Each part is reset after release, so a second Release, from the destructor after Clear,
    // finds nothing left.
    if (_icon) {
        _icon->ReleaseRenderer();
        _icon.reset();
    }
    if (_bar) {
        _bar->Clear();
        _bar.reset();
    }
}

CGameStateIndicator::CGameStateIndicator(IHudGame& game) : _game(game) {}

CGameStateIndicator::~CGameStateIndicator()
{
    Clear();
}

void CGameStateIndicator::Load(const CXMLNode& node)
{
    if (!LOG_ASSERT(node.IsValid()))
        return;
    LOG_ASSERT(_states.empty());
    _src_id = node.GetAttribute("src_id", "");
    const CXMLNodeList states = node.SelectNodes("State", content_limits::kMaxPanelItems);
    for (int i = 0; i < states.GetCount(); ++i) {
        const CXMLNode child = states[i];
        // A state's name: only compared with the game value it shows.
        const uint32_t id = uint32_t(child.GetAttributeInt("id", 0));
        auto state = std::make_unique<CIndicatorState>(_game, _src_id);
        state->Create(child);
        // The state is created before this check, so the first state with an id wins and a later
        // duplicate is logged and dropped.
        if (_states.count(id) != 0) {
            GetLog().Print(LOG_ERROR, "Error: Creating indicator - state with id=%d already present!", int(id));
            continue;
        }
        _states.emplace(id, std::move(state));
    }
    // The lowest id, which is the map's first key, is shown until the game asks for another state
    // that exists.
    if (LOG_ASSERT(!_states.empty()))
        _current = int(_states.begin()->first);
}

void CGameStateIndicator::SelectState()
{
    const int id = hud::GetIndicatorStateId(_game, _src_id);
    // An id without a matching state keeps the previous one, so a game value outside the
    // configured looks never blanks the indicator.
    if (id != _current && _states.count(uint32_t(id)) != 0)
        _current = id;
}

void CGameStateIndicator::Render()
{
    SelectState();
    const auto found = _states.find(uint32_t(_current));
    // With no loaded states, nothing is drawn.
    if (found != _states.end())
        found->second->Render();
}

void CGameStateIndicator::Clear()
{
    // Each state's renderers are released before the map destroys the states.
    for (auto& [id, state] : _states)
        state->Release();
    _states.clear();
}
