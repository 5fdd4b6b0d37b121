// Button base: pointer tracking, press and click, focus by pointer, state pictures.
#include "gui/base_menu_button.h"

#include "engine/input_devices.h"
#include "gui/event_holder.h"
#include "platform/virtual_keys.h"
#include "sprites/textured_rects_list.h"

namespace {

// Conversion toward zero, 0 for values an int cannot hold.
int WholePixel(float value)
{
    // Examples: 412.7 gives 412, -3.9 gives -3, and 3e9 gives 0 instead of being converted out of
    // range.
    return (value > -2147483648.0f && value < 2147483520.0f) ? static_cast<int>(value) : 0;
}

} // namespace

CBaseMenuButton::CBaseMenuButton(CEventHolder* holder) : CBaseControl(holder) {}

CBaseMenuButton::~CBaseMenuButton()
{
    // The pictures are registered in the batch, which goes first.
    if (_batch)
        _batch->RemoveAllObjects();
}

void CBaseMenuButton::ProcessInput()
{
    // A disabled or hidden button freezes: its pointer-over and pressed flags keep whatever they
    // held.
    if (!_enabled || !_visible)
        return;
    if (HitTest()) {
        if (!_mouse_over)
            MouseEnter();
        _mouse_over = true;
    } else {
        if (_mouse_over)
            MouseLeave();
        _mouse_over = false;
        // Leaving cancels any press, so a later release off the button gives no click.
        _pressed = false;
    }

    IMouseController* mouse = Mouse();
    IKeyboardController* keyboard = Keyboard();
    IJoystickController* joystick = Joystick();
    const bool m = mouse && mouse->IsButtonDown(0);
    const bool k = keyboard && keyboard->IsKeyDownNow(VK_RETURN);
    const bool j = joystick && joystick->IsDown(kJoystickButton);

    if (_mouse_over && (m || k || j)) {
        if (!_pressed)
            Press();
        _pressed = true;
        // The source is chosen again every frame any input is down: Enter first, then mouse, then
        // joystick. With the mouse held and Enter pressed too, releasing the mouse gives no click
        // and releasing Enter does.
        _source = k ? SOURCE_ENTER : (m ? SOURCE_MOUSE : SOURCE_JOYSTICK);
    }
    if (_mouse_over && _pressed) {
        const bool source_up = (_source == SOURCE_ENTER && !k) || (_source == SOURCE_MOUSE && !m) ||
                               (_source == SOURCE_JOYSTICK && !j);
        if (source_up) {
            // Release comes before Click, and _pressed is cleared only after both handlers ran, so
            // they still see the button pressed.
            Release();
            Click();
            _pressed = false;
        }
    }
}

void CBaseMenuButton::OnMove()
{
    // All four pictures move, not just the shown one, so a later state change shows its picture at
    // the new place.
    for (C2DObject* picture : {&_normal, &_hover, &_pressed_picture, &_disabled})
        picture->SetPosition(_x, _y);
    if (_batch)
        _batch->Invalidate();
}

void CBaseMenuButton::SetFocus()
{
    if (IMouseController* mouse = Mouse())
        mouse->SetPosition(WholePixel(_x + _width / 2), WholePixel(_y + _height / 2), 0);
}

int CBaseMenuButton::StateFromFlags() const
{
    // Disabled outranks pressed: a button disabled mid-press shows its disabled picture.
    if (!_enabled)
        return STATE_DISABLED;
    if (_pressed)
        return STATE_PRESSED;
    return _mouse_over ? STATE_HOVER : STATE_NORMAL;
}

void CBaseMenuButton::ShowPicture(int state)
{
    C2DObject* const pictures[] = {&_normal, &_hover, &_pressed_picture, &_disabled};
    // The array follows the State values 0 to 3, so state must be one of them.
    C2DObject* picture = pictures[state];
    // Skipping the picture already shown keeps it from being registered in the batch twice.
    if (!_batch || picture == _shown)
        return;
    if (_shown)
        _batch->RemoveObject(_shown);
    _batch->AddObject(picture);
    _shown = picture;
}

void CBaseMenuButton::Render(bool no_input)
{
    if (!no_input)
        ProcessInput();
    if (!_visible)
        return;
    const int state = StateFromFlags();
    // Only a change of state touches the batch's pictures; an unchanged state just redraws.
    if (state != _state) {
        ShowPicture(state);
        _state = state;
    }
    if (_batch)
        _batch->Render();
}

void CBaseMenuButton::ButtonEnter()
{
    if (_holder)
        _holder->OnButtonEnter(this);
}

void CBaseMenuButton::ButtonLeave()
{
    if (_holder)
        _holder->OnButtonLeave(this);
}

void CBaseMenuButton::Press()
{
    if (_holder)
        _holder->OnPress(this);
}

void CBaseMenuButton::Release()
{
    if (_holder)
        _holder->OnRelease(this);
}

void CBaseMenuButton::Click()
{
    if (_holder)
        _holder->OnClick(this);
}

bool CBaseMenuButton::HitTest()
{
    IMouseController* mouse = Mouse();
    if (!mouse)
        return false;
    const float mx = float(mouse->GetX());
    const float my = float(mouse->GetY());
    // Edges are outside: with x 100 and width 50, pointer x 100 and 150 miss, while 101 hits.
    return _x < mx && mx < _x + _width && _y < my && my < _y + _height;
}

void CBaseMenuButton::SetGraphics(const FLOAT_RECT& rect, const std::string& texture, const FLOAT_RECT& normal,
                                  const FLOAT_RECT& hover, const FLOAT_RECT& pressed, const FLOAT_RECT& disabled)
{
    SetRect(rect);
    if (_batch)
        _batch->RemoveAllObjects();
    _shown = nullptr;
    const FLOAT_RECT* const tex_rects[] = {&normal, &hover, &pressed, &disabled};
    C2DObject* const pictures[] = {&_normal, &_hover, &_pressed_picture, &_disabled};
    for (size_t i = 0; i < 4; ++i)
        pictures[i]->SetRectTex(rect.left, rect.top, rect.Width(), rect.Height(), *tex_rects[i]);
    // _state matches the picture shown below, so the next Render changes pictures only when the
    // flags ask for another state.
    _state = STATE_NORMAL;
    _batch = std::make_shared<CTexturedRectsList>();
    _batch->LoadTexture(texture.c_str());
    ShowPicture(STATE_NORMAL);
}
