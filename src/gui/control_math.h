// Helpers shared by the controls: whole-pixel conversion for positions and
// values computed in floating point, and the pointer-over tracking of the
// clickable controls that are not buttons.
#pragma once

#include "gui/base_control.h"

namespace GUI {

// Conversion toward zero; values an int cannot hold (and NaN) give 0.
inline int Whole(double value)
{
    return (value > -2147483648.0 && value < 2147483648.0) ? static_cast<int>(value) : 0;
}

// Whether the pointer lies strictly inside the control's rectangle.
inline bool PointerInside(const CBaseControl& control, float mx, float my)
{
    return control.GetX() < mx && mx < control.GetX() + control.GetWidth() && control.GetY() < my &&
           my < control.GetY() + control.GetHeight();
}

// Keeps the pointer-over flag: entering raises MouseEnter; leaving clears the
// pressed flag too (a press cancelled) and raises MouseLeave.
inline void TrackPointer(CBaseControl& control, bool over, bool& mouse_over, bool& pressed)
{
    if (over && !mouse_over) {
        mouse_over = true;
        control.MouseEnter();
    } else if (!over && mouse_over) {
        mouse_over = false;
        pressed = false;
        control.MouseLeave();
    }
}

} // namespace GUI
