// Track bar: kinds, layout of back tiles and thumb, dragging and stepping.
#include "gui/menu_track_bar.h"

#include <algorithm>

#include "engine/base_graphics.h"
#include "engine/engine_helpers.h"
#include "engine/input_devices.h"
#include "engine/log_file.h"
#include "engine/xml_file.h"
#include "gui/base_menu_button.h"
#include "gui/control_kinds.h"
#include "gui/control_math.h"
#include "gui/language_keeper.h"
#include "sprites/textured_rects_list.h"

// Kind descriptions shared by every track bar; LoadKinds fills them, and index n is the n-th
// TrackBar node in document order.
std::vector<GUI::TrackBarDesc> CMenuTrackBar::_kinds_desc;
// Set at the start of LoadKinds, so a kinds file with no track bars is read once and not again by
// each new bar.
bool CMenuTrackBar::_kinds_loaded = false;

namespace GUI {

namespace {

// An absent width or height reads as 0, so a missing button node gives a zero-sized arrow.
TrackBarButtonDesc ReadButton(const CXMLNode& node)
{
    TrackBarButtonDesc button;
    button.width = ReadPixels(node, "width", 0);
    button.height = ReadPixels(node, "height", 0);
    button.tex_normal = ReadTexRect(node, "tex_normal", "");
    button.tex_hover = ReadTexRect(node, "tex_hover", "");
    return button;
}

} // namespace

// The arrows are always read; Thumb and Back are optional, and has_thumb and has_back record
// whether they exist, which UpdateThumb and ProcessInput check before using them.
TrackBarGraphicsDesc ReadTrackBarGraphics(const CXMLNode& kind)
{
    TrackBarGraphicsDesc graphics;
    kind.ReadContentName("texture", graphics.texture);
    graphics.left_button = ReadButton(kind.SelectNode("LeftButton"));
    graphics.right_button = ReadButton(kind.SelectNode("RightButton"));
    const CXMLNode thumb = kind.SelectNode("Thumb");
    graphics.has_thumb = thumb.IsValid();
    if (graphics.has_thumb) {
        // Assigns only the shared button fields of the thumb; its margins are read next.
        static_cast<TrackBarButtonDesc&>(graphics.thumb) = ReadButton(thumb);
        graphics.thumb.mg_left = ReadPixels(thumb, "mg_left", 0);
        graphics.thumb.mg_right = ReadPixels(thumb, "mg_right", 0);
    }
    const CXMLNode back = kind.SelectNode("Back");
    graphics.has_back = back.IsValid();
    if (graphics.has_back) {
        graphics.back.width = ReadPixels(back, "width", 0);
        graphics.back.height = ReadPixels(back, "height", 0);
        graphics.back.tex_rect = ReadTexRect(back, "tex_rect", "");
        graphics.back.mg_top = ReadPixels(back, "mg_top", 0);
        graphics.back.mg_left = ReadPixels(back, "mg_left", 0);
        graphics.back.mg_right = ReadPixels(back, "mg_right", 0);
    }
    return graphics;
}

} // namespace GUI

CMenuTrackBar::CMenuTrackBar(CEventHolder* holder) : CBaseControl(holder)
{
    if (!_kinds_loaded)
        LoadKinds();
}

CMenuTrackBar::~CMenuTrackBar() = default;

void CMenuTrackBar::LoadKinds()
{
    // Raised before reading, so a bar built while the file is being read does not start a second
    // load.
    _kinds_loaded = true;
    _kinds_desc.clear();
    CXMLFile file(GUI::g_ControlsFile);
    // At most kMaxKindItems kinds are kept.
    const CXMLNodeList kinds = file.SelectNodes("//Controls/TrackBars/TrackBar", GUI::kMaxKindItems);
    for (int i = 0; i < kinds.GetCount(); ++i) {
        GUI::TrackBarDesc desc;
        desc.graphics = GUI::ReadTrackBarGraphics(kinds[i]);
        // Only the graphics and orientation come from the file; min, max and step keep the
        // defaults 0, 100 and 1.
        desc.orientation = GUI::GetOrientation(kinds[i].GetAttribute("orientation", "HORIZONTAL"));
        _kinds_desc.push_back(desc);
    }
}

void CMenuTrackBar::SelectKind(unsigned kind)
{
    const size_t track_bar_kind = kind;
    // An out-of-range kind gets an empty description: no texture, no thumb, no back and zero-sized
    // arrows.
    if (LOG_ASSERT(track_bar_kind < _kinds_desc.size()))
        _desc = _kinds_desc[track_bar_kind];
    else
        _desc = GUI::TrackBarDesc{};
}

void CMenuTrackBar::Load(const CXMLNode& node)
{
    SelectKind(unsigned(node.GetAttributeInt("kind", 0)));
    CBaseControl::Load(node);
    // The element's captions replace the kind's.
    const CXMLNode captions = node.SelectNode("Captions");
    _desc.caption_offset =
        CVector(float(GUI::ReadPixels(captions, "dis_x", 0)), float(GUI::ReadPixels(captions, "dis_y", 0)));
    _desc.captions.clear();
    const CXMLNodeList list = captions.SelectNodes("Caption", GUI::kMaxKindItems);
    for (int i = 0; i < list.GetCount(); ++i)
        _desc.captions.push_back(list[i].GetAttribute("text", ""));
    // Init comes last: it resets the range, step and value from the kind, builds the arrows and
    // lays everything out.
    Init();
}

void CMenuTrackBar::Create(const FLOAT_RECT& rect, unsigned track_bar_kind)
{
    // The rectangle is set before Init, because Init ends in OnMove, which places the arrows from
    // _x and _y.
    SetRect(rect);
    SelectKind(track_bar_kind);
    Init();
}

// Any earlier SetMin, SetMax, SetStep or SetValue is lost, and the arrows and batch are recreated.
void CMenuTrackBar::Init()
{
    _thumb_hover = false;
    _max = _desc.max;
    _min = _desc.min;
    _value = _min;
    _step = _desc.step;
    const GUI::TrackBarGraphicsDesc& g = _desc.graphics;
    // The left (top) button's size along the bar serves as the arrow length at both ends.
    _arrow_length = IsVertical() ? g.left_button.height : g.left_button.width;
    _batch = std::make_unique<CTexturedRectsList>();
    _batch->LoadTexture(g.texture.c_str());

    // Each arrow has this bar as its holder, so its presses reach OnPress; the normal picture also
    // stands for the two remaining button states.
    const auto make_arrow = [&](const GUI::TrackBarButtonDesc& d) {
        auto arrow = std::make_unique<CBaseMenuButton>(this);
        arrow->SetGraphics(FLOAT_RECT(0, 0, float(d.width), float(d.height)), g.texture, d.tex_normal, d.tex_hover,
                           d.tex_normal, d.tex_normal);
        return arrow;
    };
    _left = make_arrow(g.left_button);
    _right = make_arrow(g.right_button);
    OnMove();
}

void CMenuTrackBar::OnMove()
{
    // Before Init there is nothing to place.
    if (!_left || !_right)
        return;
    _left->SetPosition(_x, _y);
    if (IsVertical())
        _right->SetPosition(_x, _y + _height - _right->GetHeight());
    else
        _right->SetPosition(_x + _width - _right->GetWidth(), _y);
    UpdateThumb();
}

void CMenuTrackBar::UpdateThumb()
{
    if (!_batch)
        return;
    // The batch is rebuilt from scratch each time: back tiles first, then the thumb.
    _batch->Reset();
    const GUI::TrackBarGraphicsDesc& g = _desc.graphics;
    const bool vertical = IsVertical();
    const float extent = AxisExtent();
    // The check keeps a zero tile size from dividing below.
    if (g.has_back && LOG_ASSERT(g.back.width && g.back.height)) {
        const float tile = float(vertical ? g.back.height : g.back.width);
        // Example: width 200, margins 10 and 10, tile 20 gives 9 tiles; std::max keeps at least
        // one.
        const double wanted = (double(extent) - g.back.mg_left - g.back.mg_right) / tile;
        const int count = std::max(1, GUI::CapStripTiles(wanted, "track bar back"));
        for (int i = 0; i < count; ++i) {
            const float along = float(i) * tile + float(g.back.mg_left);
            // mg_top offsets across the bar in both orientations, and the margins along it.
            const float left = vertical ? _x + float(g.back.mg_top) : _x + along;
            const float top = vertical ? _y + along : _y + float(g.back.mg_top);
            _batch->AddRect(FLOAT_RECT(left, top, left + float(g.back.width), top + float(g.back.height)),
                            g.back.tex_rect);
        }
    }
    if (!g.has_thumb)
        return;
    const float thumb_length = float(vertical ? g.thumb.height : g.thumb.width);
    // The thumb's travel. Example: width 200, arrows 20, thumb 16 and no margins give 200 − 40 −
    // 16 = 144.
    const float length = extent - 2.0f * float(_arrow_length) - thumb_length + float(g.thumb.mg_left) -
                         float(g.thumb.mg_right);
    // An empty range would divide by zero, so the thumb goes near the middle instead. Otherwise,
    // with the example above, value 50 of 0..100 gives offset 72.
    const float offset = (_max == _min) ? length / 2.0f - float(g.thumb.width / 2)
                                        : float((double(_value) - _min) * length / (double(_max) - _min));
    // Following the example, the thumb's leading edge is at _x + 20 + 72.
    _thumb_position = AxisOrigin() + float(_arrow_length) + offset + float(g.thumb.mg_right);
    const float left = vertical ? _x : _thumb_position;
    const float top = vertical ? _thumb_position : _y;
    _batch->AddRect(FLOAT_RECT(left, top, left + float(g.thumb.width), top + float(g.thumb.height)),
                    _thumb_hover ? g.thumb.tex_hover : g.thumb.tex_normal);
}

// Does nothing unless the bar is enabled, has a thumb and a mouse exists.
void CMenuTrackBar::ProcessInput()
{
    const GUI::TrackBarGraphicsDesc& g = _desc.graphics;
    IMouseController* mouse = Mouse();
    if (!_enabled || !g.has_thumb || !mouse)
        return;
    bool changed = false;
    const float mx = float(mouse->GetX());
    const float my = float(mouse->GetY());
    const bool vertical = IsVertical();

    // The hover box uses whole-pixel positions with inclusive edges.
    const float across = float(GUI::Whole(vertical ? _x : _y));
    const float along = float(GUI::Whole(_thumb_position));
    const FLOAT_RECT thumb = vertical ? FLOAT_RECT(across, along, across + float(g.thumb.width), along + float(g.thumb.height))
                                      : FLOAT_RECT(along, across, along + float(g.thumb.width), across + float(g.thumb.height));
    const bool hover = thumb.left <= mx && mx <= thumb.right && thumb.top <= my && my <= thumb.bottom;
    if (hover != _thumb_hover) {
        _thumb_hover = hover;
        changed = true;
    }

    const float a = float(_arrow_length);
    // The strict bounds leave out the arrow zones, so a press on an arrow does not start a drag.
    _mouse_over = vertical ? (_x < mx && mx < _x + _width && _y + a < my && my < _y + _height - a)
                           : (_x + a < mx && mx < _x + _width - a && _y < my && my < _y + _height);
    IJoystickController* joystick = Joystick();
    const bool held = mouse->IsButtonDown(0) || (joystick && joystick->IsDown(kJoystickButton));
    // A drag that began on the track goes on while the button is held and the
    // pointer stays beside the bar, past its ends or over its arrows: a quick
    // stroke past an end, which leaves the track between two frames, reaches
    // that end. A pointer that leaves the bar sideways ends the drag.
    const bool beside_bar = vertical ? (_x < mx && mx < _x + _width) : (_y < my && my < _y + _height);
    _dragging = held && (_mouse_over || (_dragging && beside_bar));
    // The range check keeps the division in the value formula from being by zero.
    if (_dragging && _min < _max) {
        const int thumb_length = vertical ? g.thumb.height : g.thumb.width;
        const int drag_length = GUI::Whole(AxisExtent() - 2.0f * a - float(thumb_length));
        // A track no longer than the thumb and arrows has nowhere to drag to.
        if (LOG_ASSERT(drag_length > 0)) {
            const float p = vertical ? my : mx;
            // The pointer is taken at the thumb's centre. Example: _x 0, width 200, arrows 20,
            // thumb 16 give drag_length 144; pointer at 100 gives d = 100 − 20 − 8 = 72 and v = 72
            // / 1.44 = 50.
            const int d = GUI::Whole(p - AxisOrigin() - a - float(thumb_length / 2));
            const double v = double(_min) + double(d) / (double(drag_length) / (double(_max) - double(_min)));
            // A pointer past either end clamps to min or max.
            const int value = GUI::Whole(std::clamp(v, double(_min), double(_max)));
            if (value != _value) {
                _value = value;
                // The holder hears only of a real change while dragging.
                if (_holder)
                    _holder->OnValueChanged(this);
            }
            // Set even when the value is unchanged, so the thumb is redrawn during every drag
            // frame.
            changed = true;
        }
    }
    if (changed)
        UpdateThumb();
}

void CMenuTrackBar::OnPress(CBaseControl* control)
{
    if (!_enabled)
        return;
    // Widened so that a step near the ends of the int range cannot overflow.
    if (control == _left.get() && (long long)_value - _step >= _min)
        _value -= _step;
    if (control == _right.get() && (long long)_value + _step <= _max)
        _value += _step;
    // Runs even when no step was taken, so the holder hears of every press.
    Changed();
}

void CMenuTrackBar::Changed()
{
    // The holder is told before the thumb is rebuilt.
    if (_holder)
        _holder->OnValueChanged(this);
    UpdateThumb();
}

void CMenuTrackBar::SetValue(int value)
{
    Clamp(value, _min, _max);
    _value = value;
    Changed();
}

void CMenuTrackBar::SetMax(int value)
{
    // The value is not clamped here and may lie outside the new range.
    _max = value;
    Changed();
}

void CMenuTrackBar::SetMin(int value)
{
    _min = value;
    Changed();
}

void CMenuTrackBar::SetStep(int value)
{
    _step = value;
    Changed();
}

void CMenuTrackBar::AddCaption(const std::string& alias)
{
    // Caption i names the value min + i; the change shows at the next Render.
    _desc.captions.push_back(alias);
}

void CMenuTrackBar::ClearCaptions()
{
    _desc.captions.clear();
}

void CMenuTrackBar::Render(bool no_input)
{
    if (!_visible)
        return;
    // Input is handled before drawing, so a drag shows in the same frame.
    if (!no_input)
        ProcessInput();
    if (_batch)
        _batch->Render();
    if (_left)
        _left->Render(false);
    if (_right)
        _right->Render(false);
    // Widened so that the subtraction cannot overflow int; a value below min gives a negative
    // index, and no caption is printed.
    const long long index = (long long)_value - _min;
    if (index >= 0 && index < (long long)_desc.captions.size())
        GetLanguageKeeper()->PrintLabel(_x + _desc.caption_offset.x, _y + _desc.caption_offset.y,
                                        _desc.captions[size_t(index)]);
}
