// The base of every control: its holder, enabled and visible flags, id,
// rectangle on the 800x600 logical screen, and the pointer-over and pressed
// flags that buttons keep. The owner calls Render once a frame; a control that
// takes input reads this frame's device states first, inside Render (there is
// no queue of messages). Controls reach the devices through g_EngineCore.
#pragma once

#include <string>

#include "engine/game_math.h"

class CEventHolder;
class CXMLNode;
class IMouseController;
class IKeyboardController;
class IJoystickController;
class ISoundKeeper;

class CBaseControl {
public:
    // The holder is not owned and must outlive the control; null: no events.
    explicit CBaseControl(CEventHolder* holder) : _holder(holder) {}
    virtual ~CBaseControl() = default;
    CBaseControl(const CBaseControl&) = delete;
    CBaseControl& operator=(const CBaseControl&) = delete;

    // Reads this frame's input and raises events.
    virtual void ProcessInput() = 0;
    // Lays the control's parts out again after a change of position or size.
    virtual void OnMove() {}
    virtual void MouseEnter();
    virtual void MouseLeave();
    // Stores the position, then OnMove.
    virtual void SetPosition(float x, float y);
    // The previous flag.
    virtual bool SetEnabled(bool enabled);
    // Placement (id, left, top, width, height) and the `enabled` and
    // `visible` flags (integers, default 1). OnMove is not called.
    virtual void Load(const CXMLNode& node);
    virtual void Clear() {}
    virtual void SetFocus() {}
    virtual bool CanFocus() { return false; }
    // Draws the control; with no_input false it reads its input first.
    virtual void Render(bool no_input) = 0;

    void ShowAndEnable();
    // Shows and enables the control and takes the rectangle, without OnMove.
    void SetRect(const FLOAT_RECT& rect);
    // The previous flag.
    bool SetVisible(bool visible);
    void SetX(float x);
    void SetY(float y);
    void SetWidth(float width);
    void SetHeight(float height);
    float GetX() const { return _x; }
    float GetY() const { return _y; }
    float GetWidth() const { return _width; }
    float GetHeight() const { return _height; }
    bool IsEnabled() const { return _enabled; }
    bool IsVisible() const { return _visible; }
    std::string GetId() const { return _id; }
    CEventHolder* GetHolder() const { return _holder; }

protected:
    // The engine core's devices; null while there is no engine core.
    static IMouseController* Mouse();
    static IKeyboardController* Keyboard();
    static IJoystickController* Joystick();
    static ISoundKeeper* Sounds();

    CEventHolder* _holder = nullptr;
    bool _enabled = false;
    bool _visible = false;
    std::string _id;
    float _x = 0.0f;
    float _y = 0.0f;
    float _width = 0.0f;
    float _height = 0.0f;
    bool _mouse_over = false;
    bool _pressed = false;
};
