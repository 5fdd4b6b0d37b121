// The drawn cursor: its list from Mouse.xml, the choice of picture, and the
// frame's follow and draw.
#include "sprites/cursor.h"

#include <cstdint>

#include "engine/engine_core.h"
#include "engine/engine_helpers.h"
#include "engine/input_devices.h"
#include "engine/log_file.h"
#include "engine/xml_file.h"
#include "platform/escaped_text.h"
#include "platform/float_to_int.h"

namespace {

const char* const kMouseFile = "Settings\\Mouse.xml";
// How far, in pixels, the pointer may go past the window's top or left edge
// in a window (the thickness of a dialog frame) before the cursor is no
// longer drawn.
constexpr int kFrameThickness = 3;
// A hot spot lies on or near its picture, and no cursor is larger than the
// screen: offsets beyond this many pixels are no cursor anyone draws.
constexpr int kMaxOffset = 4096;
// Cursor kinds: each holds a picture for the whole run (shipped: 3).
constexpr int kMaxCursors = 64;

// Where the picture's corner goes for a pointer at p: summed in 64 bits, as
// the pointer may be anywhere a caller puts it.
float PictureCorner(int p, int offset)
{
    return float(int64_t(p) + int64_t(offset));
}

} // namespace

CCursor::CCursor()
    : CCursor(*g_EngineCore->GetMouse(), [] { return g_EngineCore->IsFullscreen(); }, kMouseFile)
{
}

CCursor::CCursor(IMouseController& mouse, std::function<bool()> is_fullscreen, const std::string& file)
    : _mouse(mouse)
    , _is_fullscreen(std::move(is_fullscreen))
{
    const CXMLFile xml(file);
    const CXMLNodeList nodes = xml.SelectNodes("//Mouse/Cursor", kMaxCursors);
    for (int i = 0; i < nodes.GetCount(); ++i) {
        const CXMLNode node = nodes[i];
        std::string default_name;
        FormatString(default_name, "cursor_%d", i);
        BaseCursor cursor;
        cursor.offset_x = node.GetAttributeInt("offset_x", 0, -kMaxOffset, kMaxOffset);
        cursor.offset_y = node.GetAttributeInt("offset_y", 0, -kMaxOffset, kMaxOffset);
        cursor.graphics = ReadBaseGraphics(node);
        _cursor_list[node.GetAttribute("name", default_name)] = cursor;
    }
    LOG_ASSERT_THROW(!_cursor_list.empty());
    if (_cursor_list.count("default") != 0) {
        SetCursor("default");
    } else {
        SetCursor(_cursor_list.begin()->first);
    }
}

int CCursor::GetX()
{
    return platform::TruncateToInt(double(_sprite.GetX()) - double(_offset_x));
}

int CCursor::GetY()
{
    return platform::TruncateToInt(double(_sprite.GetY()) - double(_offset_y));
}

void CCursor::SetPosition(int x, int y)
{
    _sprite.SetPosition(PictureCorner(x, _offset_x), PictureCorner(y, _offset_y));
}

bool CCursor::SetCursor(const std::string& name)
{
    const auto found = _cursor_list.find(name);
    if (found == _cursor_list.end()) {
        GetLog().Print(LOG_WARNING, "Warning: cursor %s not found!", platform::QuotedName(name).c_str());
        return false;
    }
    const int x = _mouse.GetX();
    const int y = _mouse.GetY();
    const BaseCursor& cursor = found->second;
    _offset_x = cursor.offset_x;
    _offset_y = cursor.offset_y;
    _sprite.Create(PictureCorner(x, _offset_x), PictureCorner(y, _offset_y), cursor.graphics);
    _name = name;
    return true;
}

void CCursor::SyncMouse()
{
    _mouse.SetPosition(GetX(), GetY(), 0);
}

void CCursor::FollowMouse()
{
    if (!_mouse.IsMoved()) {
        return;
    }
    _sprite.Move(float(_mouse.GetDX()), float(_mouse.GetDY()));
    SyncMouse();
}

// In a window, a pointer that has left over the top or left edge hides the
// cursor. The pointer is tested rather than the picture's corner, so that a
// cursor centred on its pointer does not vanish near those edges.
void CCursor::Render()
{
    FollowMouse();
    if (!_visible) {
        return;
    }
    if (_is_fullscreen() || (GetY() >= -kFrameThickness && GetX() >= -kFrameThickness)) {
        _sprite.Render();
    }
}
