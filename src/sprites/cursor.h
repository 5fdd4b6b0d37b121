// The mouse cursor that the engine draws in place of the system's: named
// pictures read from Settings\Mouse.xml, the current one with its hot-spot
// offset, moved with the mouse and drawn at the end of every frame. It plugs
// into the engine core as its drawn cursor (CEngineCore::AttachCursor), which
// makes the mouse and the joystick report its pointer position.
//
// Mouse.xml: root `Mouse` with any number of `Cursor` elements:
//   <Cursor name="busy" offset_x="-16" offset_y="-16">
//       <graphics texture="..." width="32" height="32" color="FFFFFFFF" tex_rect="32 0 64 32">
//           <animation file="..."/>
//       </graphics>
//   </Cursor>
// offset_x and offset_y place the picture's top-left corner relative to the
// pointer (default 0). A cursor without a name is called "cursor_<index>",
// counting elements from 0; a later cursor of the same name replaces an
// earlier one.
#pragma once

#include <functional>
#include <map>
#include <string>

#include "engine/base_graphics.h"
#include "engine/drawn_cursor.h"
#include "engine/singleton.h"
#include "sprites/2d_object.h"

class IMouseController;

class CCursor final : public IDrawnCursor, public UTILS::Singleton<CCursor> {
public:
    struct BaseCursor {
        int offset_x = 0;
        int offset_y = 0;
        BaseGraphics graphics;
    };

    // The program's cursor (Instance()): the engine core's mouse and screen
    // mode, the cursors of Settings\Mouse.xml.
    CCursor();
    // Reads the cursors of the file (a missing file ends the program, as every
    // description file does; a file without cursors throws "Assertion
    // failed") and selects "default", or else the name that sorts first.
    CCursor(IMouseController& mouse, std::function<bool()> is_fullscreen, const std::string& file);
    ~CCursor() = default;

    int GetX() override;
    int GetY() override;
    void SetPosition(int x, int y) override;
    void SetVisible(bool visible) override { _visible = visible; }
    bool IsVisible() override { return _visible; }
    // The pointer stays where it is; only the picture around it changes.
    bool SetCursor(const std::string& name) override;
    std::string GetName() override { return _name; }
    // Follows the mouse, then draws unless hidden or off the window.
    void Render() override;

    // Puts the mouse where the cursor points.
    void SyncMouse();
    // Moves the cursor by the mouse's movement of this frame.
    void FollowMouse();

private:
    IMouseController& _mouse;
    std::function<bool()> _is_fullscreen;
    C2DObject _sprite;
    bool _visible = true;
    std::map<std::string, BaseCursor> _cursor_list;
    std::string _name;
    int _offset_x = 0;
    int _offset_y = 0;
};
