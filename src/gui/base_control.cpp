// Control base: flags, placement and the two pointer events every holder may get.
#include "gui/base_control.h"

#include "engine/engine_core.h"
#include "engine/xml_file.h"
#include "gui/control_kinds.h"
#include "gui/event_holder.h"

void CBaseControl::MouseEnter()
{
    // Without a holder the event is only dropped. The caller keeps its own pointer-over flag; a
    // button's input step sets it after calling this.
    if (_holder)
        _holder->OnMouseEnter(this);
}

void CBaseControl::MouseLeave()
{
    if (_holder)
        _holder->OnMouseLeave(this);
}

void CBaseControl::SetPosition(float x, float y)
{
    _x = x;
    _y = y;
    // Both coordinates are stored before OnMove, so a derived layout runs once with the final
    // position. SetX followed by SetY would lay the parts out twice.
    OnMove();
}

bool CBaseControl::SetEnabled(bool enabled)
{
    const bool previous = _enabled;
    _enabled = enabled;
    return previous;
}

void CBaseControl::Load(const CXMLNode& node)
{
    const GUI::ControlPlacement placement = GUI::ReadControlPlacement(node);
    _id = placement.id;
    _x = placement.left;
    _y = placement.top;
    _width = placement.width;
    _height = placement.height;
    ShowAndEnable();
    // ShowAndEnable runs first and the attributes then override it, so enabled="0" ends disabled
    // yet visible. SetEnabled is virtual, so a derived control sees the loaded flag, while
    // _visible is written directly.
    SetEnabled(node.GetAttributeBool("enabled", true));
    _visible = node.GetAttributeBool("visible", true);
}

void CBaseControl::ShowAndEnable()
{
    SetEnabled(true);
    SetVisible(true);
}

void CBaseControl::SetRect(const FLOAT_RECT& rect)
{
    // The flags are set before the rectangle. A layout that OnMove would redo keeps its old place
    // until a setter that calls OnMove runs.
    ShowAndEnable();
    _x = rect.left;
    _y = rect.top;
    _width = rect.Width();
    _height = rect.Height();
}

bool CBaseControl::SetVisible(bool visible)
{
    const bool previous = _visible;
    _visible = visible;
    return previous;
}

void CBaseControl::SetX(float x)
{
    _x = x;
    OnMove();
}

void CBaseControl::SetY(float y)
{
    _y = y;
    OnMove();
}

void CBaseControl::SetWidth(float width)
{
    _width = width;
    OnMove();
}

void CBaseControl::SetHeight(float height)
{
    _height = height;
    OnMove();
}

IMouseController* CBaseControl::Mouse()
{
    return g_EngineCore ? g_EngineCore->GetMouse() : nullptr;
}

IKeyboardController* CBaseControl::Keyboard()
{
    return g_EngineCore ? g_EngineCore->GetKeyboard() : nullptr;
}

IJoystickController* CBaseControl::Joystick()
{
    return g_EngineCore ? g_EngineCore->GetJoystick() : nullptr;
}

ISoundKeeper* CBaseControl::Sounds()
{
    return g_EngineCore ? g_EngineCore->GetSoundKeeper() : nullptr;
}
