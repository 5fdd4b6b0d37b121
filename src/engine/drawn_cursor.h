// The cursor that the engine draws in place of the system's, as the mouse and
// joystick controllers reach it. The cursor module implements this interface
// and is attached to both controllers (CMouse::AttachCursor,
// CJoystick::AttachCursor); until then the controllers answer from their own
// state: the mouse reports its pointer position, and the cursor is "shown"
// but nothing is drawn.
#pragma once

#include <string>

class IDrawnCursor {
public:
    // The pointer position (the hot spot, not the image's corner) in logical pixels.
    virtual int GetX() = 0;
    virtual int GetY() = 0;
    virtual void SetPosition(int x, int y) = 0;
    virtual void SetVisible(bool visible) = 0;
    virtual bool IsVisible() = 0;
    // Selects a cursor by name; false (and the cursor unchanged) for an unknown name.
    virtual bool SetCursor(const std::string& name) = 0;
    virtual std::string GetName() = 0;
    // Once per frame at its end: follow the mouse, then draw.
    virtual void Render() = 0;

protected:
    ~IDrawnCursor() = default;
};
