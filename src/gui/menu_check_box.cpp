// Check box: box and mark pictures, caption, click to toggle.
#include "gui/menu_check_box.h"

#include "engine/input_devices.h"
#include "engine/xml_file.h"
#include "gui/control_kinds.h"
#include "gui/control_math.h"
#include "gui/event_holder.h"
#include "gui/language_keeper.h"
#include "platform/virtual_keys.h"
#include "sprites/2d_object.h"

// A check box shares one kind, read from the controls file by the first check box built, and makes
// its box and mark sprites from it at Load. Each frame Render first reads input, then draws the
// box, the mark only while checked, and the caption. Input goes through GUI::TrackPointer, which
// keeps _mouse_over and _pressed. The holder hears OnPress when a press starts, and OnRelease then
// OnClick when it ends over the control.
GUI::CheckBoxDesc CMenuCheckBox::_kind;
bool CMenuCheckBox::_kinds_loaded = false;

CMenuCheckBox::CMenuCheckBox(CEventHolder* holder) : CBaseControl(holder)
{
    if (!_kinds_loaded)
        LoadKinds();
}

CMenuCheckBox::~CMenuCheckBox() = default;

void CMenuCheckBox::LoadKinds()
{
    // The flag is set before reading, so a failed read is not tried again by later check boxes.
    _kinds_loaded = true;
    CXMLFile file(GUI::g_ControlsFile);
    _kind.box = ReadBaseGraphics(file.SelectNode("//Controls/CheckBoxes/CheckBox/Box"));
    _kind.check = ReadBaseGraphics(file.SelectNode("//Controls/CheckBoxes/CheckBox/Check"));
}

std::shared_ptr<C2DObject> CMenuCheckBox::MakeSprite(const BaseGraphics& graphics) const
{
    auto sprite = std::make_shared<C2DObject>();
    sprite->SetRectTex(_x, _y, float(graphics.width), float(graphics.height), graphics.tex_rect);
    sprite->LoadRenderer(graphics.texture.c_str());
    return sprite;
}

void CMenuCheckBox::Load(const CXMLNode& node)
{
    CBaseControl::Load(node);
    _caption = node.GetAttribute("caption", "");
    _checked = false;
    // Both sprites start at the control's top-left corner; the mark lies over the box.
    _box = MakeSprite(_kind.box);
    _check = MakeSprite(_kind.check);
    const float label_height = GetLanguageKeeper()->GetLabel(_caption).height;
    // The caption sits kCaptionGap right of the box and is centred vertically: at _y 100, height
    // 30 and label height 10, it is at y 100 + 15 − 5 = 110.
    _caption_pos = CVector(_x + float(_kind.box.width) + kCaptionGap, _y + _height / 2.0f - label_height / 2.0f);
}

void CMenuCheckBox::OnMove()
{
    // Before Load there are no sprites to move.
    if (!_box)
        return;
    // The shift is the new position minus where the box stands now: box left 40 and _x 60 move the
    // box, mark and caption 20 to the right.
    const FLOAT_RECT placed = _box->GetRect();
    const float dx = _x - placed.left;
    const float dy = _y - placed.top;
    _box->Move(dx, dy);
    _check->Move(dx, dy);
    _caption_pos.x += dx;
    _caption_pos.y += dy;
}

void CMenuCheckBox::ProcessInput()
{
    IMouseController* mouse = Mouse();
    if (!_enabled || !_visible || !mouse)
        return;
    GUI::TrackPointer(*this, GUI::PointerInside(*this, float(mouse->GetX()), float(mouse->GetY())), _mouse_over,
                      _pressed);
    if (!_mouse_over)
        return;
    IKeyboardController* keyboard = Keyboard();
    IJoystickController* joystick = Joystick();
    const bool m = mouse->IsButtonDown(0);
    const bool k = keyboard && keyboard->IsKeyDownNow(VK_RETURN);
    const bool j = joystick && joystick->IsDown(kJoystickButton);
    // While any of the three is held, Press fires only on the first frame; the source is recorded
    // with Enter first, then mouse, then joystick.
    if (m || k || j) {
        if (!_pressed) {
            Press();
            _source = k ? SOURCE_ENTER : (m ? SOURCE_MOUSE : SOURCE_JOYSTICK);
        }
        _pressed = true;
        return;
    }
    // Reached only when none of the three is held.
    if (!_pressed)
        return;
    const bool source_up = (_source == SOURCE_MOUSE && !m) ||
                           (_source == SOURCE_ENTER && !k) || (_source == SOURCE_JOYSTICK && !j);
    if (source_up) {
        Release();
        Click();
        _pressed = false;
    }
}

void CMenuCheckBox::Press()
{
    if (_holder)
        _holder->OnPress(this);
}

void CMenuCheckBox::Release()
{
    if (_holder)
        _holder->OnRelease(this);
}

void CMenuCheckBox::Click()
{
    // The state is flipped before the holder is told, so its OnClick reads the new value.
    _checked = !_checked;
    if (_holder)
        _holder->OnClick(this);
}

void CMenuCheckBox::Render(bool no_input)
{
    // Input runs before drawing, so a toggle shows in the same frame.
    if (!no_input)
        ProcessInput();
    if (!_visible)
        return;
    if (_box)
        _box->Render();
    if (_checked && _check)
        _check->Render();
    GetLanguageKeeper()->PrintLabel(_caption_pos.x, _caption_pos.y, _caption);
}
