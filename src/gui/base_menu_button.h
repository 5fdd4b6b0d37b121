// The clickable base of the toolkit's buttons. It tracks the pointer over its
// rectangle (edges excluded), turns the left mouse button, Enter or joystick
// button 10 into press, release and click events for its holder, takes the
// keyboard focus by moving the pointer to its centre, and can show itself as
// four state pictures (normal, hover, pressed, disabled) cut from one texture.
//
// A click is a press that ends with the pointer still over the button: the
// input that started the press (the last one seen down) must come up. Leaving
// the button cancels the press. A held input that comes over the button
// presses it.
#pragma once

#include <memory>
#include <string>

#include "gui/base_control.h"
#include "sprites/2d_object.h"

class CTexturedRectsList;

class CBaseMenuButton : public CBaseControl {
public:
    enum State : int { STATE_NORMAL = 0, STATE_HOVER = 1, STATE_PRESSED = 2, STATE_DISABLED = 3 };
    enum PressSource : int { SOURCE_MOUSE = 0, SOURCE_ENTER = 1, SOURCE_JOYSTICK = 2 };
    // Joystick button that presses a button (the joystick's IsDown type).
    static constexpr int kJoystickButton = 10;

    explicit CBaseMenuButton(CEventHolder* holder);
    ~CBaseMenuButton() override;

    void ProcessInput() override;
    // The state pictures follow the position.
    void OnMove() override;
    // Moves the pointer to the button's centre.
    void SetFocus() override;
    bool CanFocus() override { return true; }
    void Render(bool no_input) override;

    // Raise the holder's event of the same name when there is a holder. No
    // input path calls ButtonEnter or ButtonLeave.
    virtual void ButtonEnter();
    virtual void ButtonLeave();
    virtual void Press();
    virtual void Release();
    virtual void Click();
    // The pointer lies strictly inside the rectangle.
    virtual bool HitTest();
    // Takes the rectangle (showing and enabling the button) and cuts the four
    // pictures from the texture; the normal one is shown.
    virtual void SetGraphics(const FLOAT_RECT& rect, const std::string& texture, const FLOAT_RECT& normal,
                             const FLOAT_RECT& hover, const FLOAT_RECT& pressed, const FLOAT_RECT& disabled);

    int GetState() const { return _state; }
    bool IsHover() const { return _mouse_over; }
    bool IsPressed() const { return _pressed; }

protected:
    // The state the flags ask for: disabled, else pressed, else hover, else normal.
    int StateFromFlags() const;
    // Registers the picture of the state in the batch in place of the shown one.
    void ShowPicture(int state);

    int _state = STATE_NORMAL;
    C2DObject _normal;
    C2DObject _hover;
    C2DObject _pressed_picture;
    C2DObject _disabled;
    C2DObject* _shown = nullptr;
    std::shared_ptr<CTexturedRectsList> _batch;
    int _source = SOURCE_MOUSE;
};
