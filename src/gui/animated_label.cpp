// The pulsing label.
#include "gui/animated_label.h"

void CAnimatedLabel::Init(float x, float y, const std::string& alias, float start, float range, float step)
{
    _style = GetLanguageKeeper()->GetLabel(alias);
    // -1 means the label's own height.
    _min_height = start == -1.0f ? _style.height : start;
    _max_height = _min_height + range;
    _height_step = step;
    _height = _min_height;
    _x = x;
    _y = y;
    _alias = alias;
}

void CAnimatedLabel::Draw()
{
    CLanguageKeeper* keeper = GetLanguageKeeper();
    keeper->EnableStyleOverride(true);
    keeper->SetStyleOverride(_style);
    try {
        keeper->PrintLabel(_x, _y, _alias);
    } catch (...) {
        // The override must not stay on for every other label.
        keeper->EnableStyleOverride(false);
        throw;
    }
    keeper->EnableStyleOverride(false);
    Step();
}

bool CAnimatedLabel::Step()
{
    _height += _height_step;
    // The style takes the height before the bounds are checked, so an overshoot is printed. With
    // bounds 20 and 24 and step 3, the height runs 20, 23, 26, turns, then 23, 20, and turns
    // again.
    _style.height = _height;
    if (_height <= _min_height)
        _height_step = -_height_step;
    if (_height >= _max_height)
        _height_step = -_height_step;
    // This always reports true.
    return true;
}
