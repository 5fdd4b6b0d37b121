// Progress bar: kinds, frame, the three kinds of filling and the colour map.
#include "gui/menu_progress_bar.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "engine/engine_helpers.h"
#include "engine/log_file.h"
#include "engine/whole_numbers.h"
#include "engine/xml_file.h"
#include "gui/control_kinds.h"
#include "gui/control_math.h"
#include "platform/escaped_text.h"
#include "sprites/2d_object.h"
#include "sprites/textured_rects_list.h"

// Kinds in file order; an element's kind attribute indexes this list.
std::vector<GUI::ProgressBarDesc> CMenuProgressBar::_kinds_desc;
bool CMenuProgressBar::_kinds_loaded = false;

namespace {

// A filling of more pictures than this is a broken kind or size, not a bar.
constexpr double kMaxPictures = 1000.0;

} // namespace

namespace GUI {

int GetIndicatorType(const std::string& keyword)
{
    if (keyword == "LINEAR")
        return INDICATOR_LINEAR;
    if (keyword == "DISCRETE_SINGLE")
        return INDICATOR_DISCRETE_SINGLE;
    if (keyword == "DISCRETE_MULTIPLE")
        return INDICATOR_DISCRETE_MULTIPLE;
    // An unknown or missing type keyword falls back to the linear filling after the warning.
    GetLog().Print(LOG_WARNING, "Warning: Unknown progressbar indicator type %s!",
                   platform::QuotedName(keyword).c_str());
    return INDICATOR_LINEAR;
}

ProgressBarDesc ReadProgressBarDesc(const CXMLNode& kind)
{
    ProgressBarDesc desc;
    desc.frame = ReadFrameDesc(kind);
    desc.orientation = GetOrientation(kind.GetAttribute("orientation", "HORIZONTAL"));
    const CXMLNode indicator = kind.SelectNode("Indicator");
    desc.indicator.type = GetIndicatorType(indicator.GetAttribute("type", ""));
    const CXMLNodeList discretes = indicator.SelectNodes("Discrete", kMaxKindItems);
    for (int i = 0; i < discretes.GetCount(); ++i) {
        ProgressBarDesc::IndicatorDiscrete discrete;
        discrete.dis_x = discretes[i].GetAttributeFloat("dis_x", 0.0f, -float(kMaxPixels), float(kMaxPixels));
        discrete.dis_y = discretes[i].GetAttributeFloat("dis_y", 0.0f, -float(kMaxPixels), float(kMaxPixels));
        discrete.graphics = ReadBaseGraphics(discretes[i]);
        desc.indicator.discretes.push_back(discrete);
    }
    const CXMLNodeList stages = indicator.SelectNodes("ColorMap/Stage", kMaxKindItems);
    for (int i = 0; i < stages.GetCount(); ++i) {
        // The map is keyed by percentage, so the stages end up sorted whatever order the file
        // lists them in.
        const uint32_t color = uint32_t(HexToInt(stages[i].GetAttribute("color", "")));
        // The filling's share of the range, in percent.
        desc.indicator.color_map.emplace(stages[i].GetAttributeInt("percentage", 0, 0, 100), color);
    }
    return desc;
}

} // namespace GUI

CMenuProgressBar::CMenuProgressBar(CEventHolder* holder) : CBaseControl(holder)
{
    if (!_kinds_loaded)
        LoadKinds();
}

CMenuProgressBar::~CMenuProgressBar() = default;

void CMenuProgressBar::LoadKinds()
{
    _kinds_loaded = true;
    _kinds_desc.clear();
    CXMLFile file(GUI::g_ControlsFile);
    const CXMLNodeList kinds = file.SelectNodes("//Controls/ProgressBars/ProgressBar", GUI::kMaxKindItems);
    for (int i = 0; i < kinds.GetCount(); ++i)
        _kinds_desc.push_back(GUI::ReadProgressBarDesc(kinds[i]));
}

void CMenuProgressBar::SelectKind(unsigned kind)
{
    // A kind outside the list falls back to an empty description: no frame texture and no
    // pictures, so UpdateIndicator draws no filling.
    if (LOG_ASSERT((size_t)kind < _kinds_desc.size() && "Invalid progressbar kind!"))
        _desc = _kinds_desc[kind];
    else
        _desc = GUI::ProgressBarDesc{};
}

void CMenuProgressBar::BuildFrame()
{
    _frame = std::make_unique<CTexturedRectsList>();
    if (!_desc.frame.texture.empty())
        _frame->LoadTexture(_desc.frame.texture.c_str());
    GUI::DrawFrame(_frame.get(), FLOAT_RECT(_x, _y, _x + _width, _y + _height), _desc.frame);
    // Records where the frame was built; OnMove shifts the frame and the pictures by the distance
    // from this point.
    _placed = CVector(_x, _y);
}

void CMenuProgressBar::Load(const CXMLNode& node)
{
    CBaseControl::Load(node);
    SelectKind(unsigned(node.GetAttributeInt("kind", 0)));
    BuildFrame();
    // Any int is a value a bar may show (scores, counts): the filling is
    // computed in double, so the whole int range is safe.
    constexpr int kLowest = std::numeric_limits<int>::min();
    constexpr int kHighest = std::numeric_limits<int>::max();
    _min_val = node.GetAttributeInt("min", _min_val, kLowest, kHighest);
    _max_val = node.GetAttributeInt("max", _max_val, kLowest, kHighest);
    // The value is kept in range, and shown at once.
    int pos = node.GetAttributeInt("pos", _min_val, kLowest, kHighest);
    // Min and max are read first, so the starting value is clamped to the range this element
    // gives.
    Clamp(pos, _min_val, _max_val);
    _shown = _target = pos;
    _color = uint32_t(HexToInt(node.GetAttribute("color", "FFFFFFFF")));
    UpdateIndicator();
}

void CMenuProgressBar::SetKind(unsigned kind, const FLOAT_RECT& rect)
{
    SelectKind(kind);
    SetRect(rect);
    BuildFrame();
}

void CMenuProgressBar::Clear()
{
    if (_frame)
        _frame->Clear();
    _sprites.clear();
}

void CMenuProgressBar::setPos(int value)
{
    // Values are clamped before the comparison, so any value past the end counts as the end.
    Clamp(value, _min_val, _max_val);
    // A new target always counts, also while the shown value is still moving
    // (from it or towards another one).
    if (value == _target && (value == _shown || _step > 0))
        return;
    _target = value;
    // With no step the shown value jumps to the target; otherwise Render walks it there one step
    // per frame.
    if (_step <= 0)
        _shown = value;
    UpdateIndicator();
}

void CMenuProgressBar::setMin(int value)
{
    if (value == _min_val)
        return;
    _min_val = value;
    UpdateIndicator();
}

void CMenuProgressBar::setMax(int value)
{
    if (value == _max_val)
        return;
    _max_val = value;
    // Changing the maximum also resets the target to the minimum, through setPos.
    setPos(_min_val);
}

void CMenuProgressBar::SetColor(uint32_t argb)
{
    _color = argb;
    UpdateIndicator();
}

double CMenuProgressBar::ShareOf(double length) const
{
    // Returns the part of a length that matches the shown value's place in the range. Min 0, max
    // 200, shown 50 and length 100 give 25.
    return (double(_shown) - _min_val) * length / (double(_max_val) - _min_val);
}

void CMenuProgressBar::UpdateColor()
{
    const auto& map = _desc.indicator.color_map;
    if (map.empty() || !LOG_ASSERT(getMax() != getMin()))
        return;
    // In whole numbers: 29 of 50 is stage 58, not the 57 that a quotient in
    // floating point gives.
    const int64_t percent = WholeShare(int64_t(_shown) - _min_val, int64_t(_max_val) - _min_val, 100);
    // The colour comes from the first stage at or above the filling's percentage. With stages at
    // 30 and 70, a filling of 58 percent takes the colour of the 70 stage. Above the last stage
    // nothing matches and the colour stays as it was.
    const auto stage = map.lower_bound(ClampToInt(percent));
    if (stage != map.end())
        _color = stage->second;
}

void CMenuProgressBar::UpdateIndicator()
{
    UpdateColor();
    _sprites.clear();
    // Without pictures or without a range there is nothing to fill.
    if (!LOG_ASSERT(!_desc.indicator.discretes.empty()) || !LOG_ASSERT(_max_val != _min_val))
        return;
    switch (_desc.indicator.type) {
    case GUI::INDICATOR_DISCRETE_SINGLE:
        BuildSingle();
        break;
    case GUI::INDICATOR_DISCRETE_MULTIPLE:
        BuildMultiple();
        break;
    default:
        BuildLinear();
        break;
    }
}

// The low 24 bits of the colour tint all four corners and the top 8 bits become their alpha.
void CMenuProgressBar::Keep(const std::shared_ptr<C2DObject>& sprite)
{
    for (unsigned vertex = 0; vertex < 4; ++vertex) {
        sprite->SetColor(_color & 0xFFFFFFu, vertex);
        sprite->SetAlpha(_color >> 24, vertex);
    }
    _sprites.push_back(sprite);
}

void CMenuProgressBar::AddSprite(float x, float y, const BaseGraphics& graphics)
{
    auto sprite = std::make_shared<C2DObject>();
    sprite->Create(float(GUI::Whole(x)), float(GUI::Whole(y)), graphics);
    Keep(sprite);
}

void CMenuProgressBar::BuildLinear()
{
    const auto& d = _desc.indicator.discretes[0];
    const FLOAT_RECT& t = d.graphics.tex_rect;
    // Only the texture rectangle shrinks: horizontally the right edge moves in from the left,
    // vertically the top moves down, so the bar fills from the bottom. A texture 100 wide at half
    // range keeps 50.
    FLOAT_RECT c = t;
    // The product before the quotient: a whole length comes out whole.
    if (IsVertical())
        c.top = t.bottom - float(GUI::Whole(ShareOf(double(t.bottom - t.top))));
    else
        c.right = t.left + float(GUI::Whole(ShareOf(double(t.right - t.left))));
    // An empty filling at the minimum makes no sprite at all.
    if (c.Width() <= 0.0f || c.Height() <= 0.0f)
        return;
    const float x = float(GUI::Whole(_x + d.dis_x));
    // In a vertical bar the sprite is lowered by the height it lost, so its bottom stays fixed
    // where the full picture's bottom would be.
    const float y = float(GUI::Whole(IsVertical() ? _y + t.Height() - c.Height() + d.dis_y : _y + d.dis_y));
    auto sprite = std::make_shared<C2DObject>();
    sprite->SetRectTex(x, y, c.Width(), c.Height(), c);
    sprite->LoadRenderer(d.graphics.texture.c_str());
    Keep(sprite);
}

void CMenuProgressBar::BuildSingle()
{
    const auto& d = _desc.indicator.discretes[0];
    const GUI::FrameDesc& f = _desc.frame;
    const bool vertical = IsVertical();
    // The room for the pictures is the control's extent less the frame's two corners and the
    // picture offset. A width of 200, corners of 10 and an offset of 5 leave 175.
    const double space = vertical ? double(_height) - f.top_left.height - d.dis_y - f.bottom_left.height
                                  : double(_width) - f.top_left.width - d.dis_x - f.top_right.width;
    const int unit = vertical ? d.graphics.height : d.graphics.width;
    // A picture of no size would repeat without end.
    if (!LOG_ASSERT(unit > 0))
        return;
    double count = ShareOf(space) / unit;
    if (!LOG_ASSERT(count <= kMaxPictures))
        count = kMaxPictures;
    // A partly covered unit still gets its picture. 175 at half range is 87.5; with pictures 20
    // wide that is 4.375, so the loop draws pictures 0 to 4.
    for (int i = 0; i < count; ++i) {
        if (vertical)
            AddSprite(_x + d.dis_x, _y + _height - float(f.bottom_left.height) - float((i + 1) * unit) + d.dis_y,
                      d.graphics);
        else
            AddSprite(_x + float(f.top_left.width) + d.dis_x + float(i * unit), _y + d.dis_y, d.graphics);
    }
}

void CMenuProgressBar::BuildMultiple()
{
    const auto& discretes = _desc.indicator.discretes;
    const long long range = (long long)_max_val - _min_val;
    // Each picture stands for an equal, whole share of the range. A range of 100 over 4 pictures
    // gives 25; a range of 2 over 4 pictures gives 0 in whole numbers, so the fractional 0.5 is
    // used instead.
    double per = double(range / (long long)discretes.size());
    // More pictures than units of range: each picture stands for a fraction.
    if (!LOG_ASSERT(per != 0.0))
        per = double(range) / double(discretes.size());
    // Near the maximum of a range that the pictures do not divide, the count
    // may pass the last picture.
    const double count = std::min((double(_shown) - _min_val) / per, double(discretes.size()));
    // Pictures are drawn in list order, each at its own offset, and a started share shows its
    // picture. 60 of 100 over 4 pictures is 2.4, so pictures 0 to 2 are drawn.
    for (int i = 0; i < count; ++i)
        AddSprite(_x + discretes[size_t(i)].dis_x, _y + discretes[size_t(i)].dis_y, discretes[size_t(i)].graphics);
}

CVector CMenuProgressBar::GetIndicatorTip() const
{
    FLOAT_RECT r;
    if (!_sprites.empty()) {
        r = _sprites.back()->GetRect();
    } else if (LOG_ASSERT(!_desc.indicator.discretes.empty())) {
        const auto& d = _desc.indicator.discretes[0];
        r = FLOAT_RECT(_x + d.dis_x, _y + d.dis_y, _x + d.dis_x + float(d.graphics.width),
                       _y + d.dis_y + float(d.graphics.height));
    } else {
        return CVector(_x, _y);
    }
    // The tip is where the filling ends: the top centre of the last picture in a vertical bar, the
    // right middle in a horizontal one. With no picture drawn, the first picture's rectangle at
    // its offset stands in.
    return IsVertical() ? CVector(r.left + r.Width() / 2.0f, r.top) : CVector(r.right, r.top + r.Height() / 2.0f);
}

void CMenuProgressBar::OnMove()
{
    const float dx = _x - _placed.x;
    const float dy = _y - _placed.y;
    if (_frame)
        _frame->Move(dx, dy);
    for (const auto& sprite : _sprites)
        sprite->Move(dx, dy);
    // Moving the bar does not rebuild anything; the built quads shift, and the new corner becomes
    // the reference point.
    _placed = CVector(_x, _y);
}

void CMenuProgressBar::Render(bool /*no_input*/)
{
    if (!_visible)
        return;
    if (_frame)
        _frame->Render();
    for (const auto& sprite : _sprites)
        sprite->Render();
    // After drawing, the shown value moves towards the target; the rebuilt pictures appear on the
    // next frame. With a step of 5 from 0 to 12 it goes 5, then 10, then the remaining 2 is less
    // than 5, so it snaps to 12.
    if (_shown == _target)
        return;
    const long long distance = std::llabs((long long)_shown - _target);
    if (_step <= 0 || distance < _step)
        _shown = _target;
    else
        _shown += _target > _shown ? _step : -_step;
    UpdateIndicator();
}
