// Dialog base: builds its controls through the control factory, draws them,
// moves the focus and keeps the result code.
#include "gui/base_dialog.h"

#include <cstdlib>

#include "engine/engine_core.h"
#include "engine/input_devices.h"
#include "engine/log_file.h"
#include "engine/xml_file.h"
#include "gui/base_menu_button.h"
#include "gui/control_factory.h"
#include "gui/control_kinds.h"
#include "platform/escaped_text.h"
#include "platform/virtual_keys.h"

CBaseDialog::~CBaseDialog()
{
    // In a destructor this call reaches CBaseDialog::ClearControls, never a derived override.
    // Clearing the shared pointers frees each control unless another owner still holds it.
    ClearControls();
}

bool CBaseDialog::Create(const CXMLNode& node, CEventHolder* children_holder)
{
    _children_holder = children_holder;
    _page = true;
    // The qualified call skips a derived Load. Setting _page here makes TakeInputFrame return at
    // once, so the page never holds presses back.
    return CBaseDialog::Load(node);
}

bool CBaseDialog::Load(const CXMLNode& node)
{
    _focus = -1;
    return CreateControls(node);
}

bool CBaseDialog::CreateControls(const CXMLNode& node)
{
    if (!node.IsValid())
        return false;
    const CXMLNodeList elements = node.SelectNodes("Control", GUI::kMaxControls);
    CEventHolder* holder = _children_holder ? _children_holder : this;
    for (int i = 0; i < elements.GetCount(); ++i) {
        std::unique_ptr<CBaseControl> control = CreateControl(holder, elements[i]);
        // The factory may return null for an element it cannot build. That element is skipped and
        // the load still succeeds, so true can mean zero controls.
        if (control)
            _controls.push_back(std::move(control));
    }
    return true;
}

void CBaseDialog::ClearControls()
{
    _controls.clear();
}

void CBaseDialog::OnShow()
{
    _result = 0;
    _focus = -1;
    // With no frame recorded, the first TakeInputFrame after showing treats the dialog as newly on
    // top and holds the presses in progress.
    _input_frame.reset();
}

void CBaseDialog::OnKeyDown(int virtual_key)
{
    switch (virtual_key) {
    case VK_LEFT:
    case VK_UP:
        FocusPrev();
        break;
    case VK_RIGHT:
    case VK_DOWN:
        FocusNext();
        break;
    default:
        break;
    }
}

void CBaseDialog::TakeInputFrame()
{
    if (!g_EngineCore || _page)
        return;
    const int frame = g_EngineCore->GetFrameCount();
    // The count may wrap: the distance is taken without a sign.
    const bool took_input_before =
        _input_frame && static_cast<unsigned>(frame) - static_cast<unsigned>(*_input_frame) <= 1u;
    _input_frame = frame;
    if (!took_input_before)
        HoldPressesInProgress();
}

void CBaseDialog::HoldPressesInProgress()
{
    if (!g_EngineCore)
        return;
    // What presses a control (the pointer's button, Enter, the joystick's
    // button) and what the dialogs answer (Enter, Escape).
    if (IMouseController* mouse = g_EngineCore->GetMouse())
        mouse->HoldPress(0);
    if (IKeyboardController* keyboard = g_EngineCore->GetKeyboard()) {
        keyboard->HoldPress(VK_RETURN);
        keyboard->HoldPress(VK_ESCAPE);
    }
    if (IJoystickController* joystick = g_EngineCore->GetJoystick())
        joystick->HoldPress(CBaseMenuButton::kJoystickButton);
}

void CBaseDialog::Render(bool no_input)
{
    if (!no_input)
        TakeInputFrame();
    // A handler may remove controls while the list is drawn: index, not iterator.
    for (size_t i = 0; i < _controls.size(); ++i) {
        // The copy shares ownership, so a control whose own handler removes it from _controls
        // stays alive until its Render returns. The size is read again on each pass.
        const std::shared_ptr<CBaseControl> control = _controls[i];
        control->Render(no_input);
    }
}

bool CBaseDialog::MoveFocus(int dir)
{
    LOG_ASSERT(std::abs(dir) == 1);
    const int count = int(_controls.size());
    if (count == 0)
        return false;
    int i = _focus;
    for (int tries = 0; tries < count; ++tries) {
        i += dir;
        // From no focus (-1), dir -1 lands on the last control and dir +1 on the first. Example:
        // with three controls, focus 1 and dir +1, it tries 2, then 0, then 1.
        if (i < 0)
            i = count - 1;
        else if (i >= count)
            i = 0;
        CBaseControl& control = *_controls[size_t(i)];
        if (control.IsEnabled() && control.IsVisible() && control.CanFocus()) {
            control.SetFocus();
            _focus = i;
            return true;
        }
        // Coming back round to the focused control without it qualifying ends the search. With no
        // focus, the loop stops after count tries.
        if (i == _focus)
            return false;
    }
    return false;
}

void CBaseDialog::Move(float dx, float dy)
{
    for (const std::shared_ptr<CBaseControl>& control : _controls)
        control->SetPosition(control->GetX() + dx, control->GetY() + dy);
}

CBaseControl* CBaseDialog::GetControl(const std::string& id)
{
    for (const std::shared_ptr<CBaseControl>& control : _controls) {
        if (control->GetId() == id)
            return control.get();
    }
    GetLog().Print(LOG_ERROR, "Error: control %s not found in dialog!", platform::QuotedName(id).c_str());
    return nullptr;
}

bool CBaseDialog::HasControl(const std::string& id) const
{
    for (const std::shared_ptr<CBaseControl>& control : _controls) {
        if (control->GetId() == id)
            return true;
    }
    return false;
}

bool CBaseDialog::RemoveControl(const std::string& id)
{
    for (auto it = _controls.begin(); it != _controls.end(); ++it) {
        if ((*it)->GetId() == id) {
            // erase invalidates it, so the function returns at once instead of advancing. Later
            // controls with the same id stay.
            _controls.erase(it);
            return true;
        }
    }
    return false;
}
