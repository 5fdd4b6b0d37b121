// Keyboard and mouse state kept from SDL events; see input_state.h.
#include "platform/input_state.h"

#include "platform/float_to_int.h"
#include "platform/letterbox.h"
#include "platform/sdl_main_window.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace platform {
namespace {

bool ValidKey(int vk)
{
    return vk >= 0 && vk < kVirtualKeyCount;
}

// SDL's button numbers -> the key code and the device's button index.
struct ButtonMap {
    int vk;
    int index;
};

ButtonMap MapButton(int sdl_button)
{
    switch (sdl_button) {
    case SDL_BUTTON_LEFT: return {VK_LBUTTON, 0};
    case SDL_BUTTON_RIGHT: return {VK_RBUTTON, 1};
    case SDL_BUTTON_MIDDLE: return {VK_MBUTTON, 2};
    case SDL_BUTTON_X1: return {VK_XBUTTON1, 3};
    case SDL_BUTTON_X2: return {VK_XBUTTON2, 4};
    default:
        if (sdl_button > SDL_BUTTON_X2 && sdl_button <= kMouseButtonCount)
            return {0, sdl_button - 1};
        return {0, -1};
    }
}

SDL_Window* WindowOf(uint32_t id)
{
    if (id == 0 || SDL_WasInit(SDL_INIT_VIDEO) == 0)
        return nullptr;
    return SDL_GetWindowFromID(id);
}

// The size of a window in the pixels the pointer comes in; 0 x 0 without one.
// The main window knows its real size where SDL's own can be wrong.
void PixelSizeOf(uint32_t id, int* width, int* height)
{
    *width = 0;
    *height = 0;
    SDL_Window* window = WindowOf(id);
    if (window && !MainWindowPointerSize(id, width, height))
        SDL_GetWindowSize(window, width, height);
}

// The letterbox of a window; the identity mapping when there is no window.
Letterbox LetterboxOf(uint32_t id)
{
    int width = 0;
    int height = 0;
    PixelSizeOf(id, &width, &height);
    return ComputeLetterbox(width, height);
}

int FloorToInt(double value)
{
    return TruncateToInt(std::floor(value));
}

} // namespace

int32_t CInputState::Open()
{
    if (SDL_WasInit(SDL_INIT_EVENTS) != 0)
        return kInputOk;
    return SDL_InitSubSystem(SDL_INIT_EVENTS) == 0 ? kInputOk : kInputErrEvents;
}

void CInputState::OnEvent(const SDL_Event& event)
{
    switch (event.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        OnKey(event);
        break;
    case SDL_TEXTINPUT:
        if (_text.size() < kTextCapacity)
            _text.append(event.text.text, strnlen(event.text.text, sizeof(event.text.text)));
        break;
    case SDL_MOUSEMOTION:
        OnMotion(event);
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        OnButton(event);
        break;
    case SDL_MOUSEWHEEL:
        OnWheel(event);
        break;
    case SDL_WINDOWEVENT:
        OnWindow(event);
        break;
    default:
        break;
    }
}

void CInputState::OnPumpFinished()
{
    // A warp that the window system carried out shows up in the first pump
    // after it; one that did not arrive by then was refused.
    _warp_pending = false;
}

void CInputState::OnKey(const SDL_Event& event)
{
    const int vk = VirtualKeyFromSdl(event.key.keysym.sym, event.key.keysym.scancode);
    if (vk == 0)
        return;
    SetKey(vk, event.type == SDL_KEYDOWN);
}

void CInputState::SetKey(int vk, bool down)
{
    KeySlot& slot = _keys[size_t(vk)];
    // Enter pressed under Alt switches the window mode and nothing else: it is
    // counted for the switch but never seen down, so no control answers it.
    const bool alt = _keys[size_t(VK_MENU)].down;
    if (vk == VK_RETURN && (slot.switching || (down && alt && !slot.down))) {
        if (down && !slot.switching)
            ++slot.alt_presses;
        slot.switching = down;
        return;
    }
    if (slot.Set(down)) {
        slot.toggled = true;
        if (alt)
            ++slot.alt_presses;
    }

    // The side-neutral Shift, Ctrl and Alt are down while either side is.
    const auto either = [this](int left, int right) { return _keys[size_t(left)].down || _keys[size_t(right)].down; };
    if (vk == VK_LSHIFT || vk == VK_RSHIFT)
        SetKey(VK_SHIFT, either(VK_LSHIFT, VK_RSHIFT));
    else if (vk == VK_LCONTROL || vk == VK_RCONTROL)
        SetKey(VK_CONTROL, either(VK_LCONTROL, VK_RCONTROL));
    else if (vk == VK_LMENU || vk == VK_RMENU)
        SetKey(VK_MENU, either(VK_LMENU, VK_RMENU));
}

void CInputState::OnMotion(const SDL_Event& event)
{
    const SDL_MouseMotionEvent& motion = event.motion;
    // A report without a window (a warp while no window has the pointer) is
    // still about the window we know.
    if (motion.windowID != 0)
        _window_id = motion.windowID;
    const Letterbox box = LetterboxOf(_window_id);

    const bool warp_arrived = _warp_pending && motion.x == _warp_window_x && motion.y == _warp_window_y;
    _window_x = motion.x;
    _window_y = motion.y;
    if (warp_arrived) {
        _warp_pending = false;
        _offset_x = _warp_logical_x - box.ToLogicalX(float(motion.x));
        _offset_y = _warp_logical_y - box.ToLogicalY(float(motion.y));
    } else if (!_has_pointer) {
        _offset_x = 0.0;
        _offset_y = 0.0;
    }
    _has_pointer = true;
    UpdateLogical();
    if (warp_arrived)
        return; // the window system's move, not the player's

    // Movement items in logical pixels; the fractions carry over.
    const double scale_x = double(kLogicalWidth) / double(box.width);
    const double scale_y = double(kLogicalHeight) / double(box.height);
    _move_rest_x += motion.xrel * scale_x;
    _move_rest_y += motion.yrel * scale_y;
    const int move_x = TruncateToInt(_move_rest_x);
    const int move_y = TruncateToInt(_move_rest_y);
    _move_rest_x -= move_x;
    _move_rest_y -= move_y;
    if (move_x != 0)
        PushItem({MouseItem::Kind::MoveX, move_x, false});
    if (move_y != 0)
        PushItem({MouseItem::Kind::MoveY, move_y, false});
}

void CInputState::OnButton(const SDL_Event& event)
{
    const bool down = event.type == SDL_MOUSEBUTTONDOWN;
    if (event.button.windowID != 0)
        _window_id = event.button.windowID;
    const ButtonMap map = MapButton(event.button.button);
    if (map.vk != 0)
        SetKey(map.vk, down);
    if (map.index >= 0)
        PushItem({MouseItem::Kind::Button, map.index, down});
}

void CInputState::OnWheel(const SDL_Event& event)
{
    int notches = event.wheel.y;
    if (event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED)
        notches = -notches;
    if (notches != 0)
        PushItem({MouseItem::Kind::Wheel, notches * kWheelStep, false});
}

void CInputState::OnWindow(const SDL_Event& event)
{
    switch (event.window.event) {
    case SDL_WINDOWEVENT_ENTER:
        // Back in the window the pointer is where the window system says.
        _window_id = event.window.windowID;
        _offset_x = 0.0;
        _offset_y = 0.0;
        UpdateLogical();
        break;
    case SDL_WINDOWEVENT_SIZE_CHANGED:
    case SDL_WINDOWEVENT_RESIZED:
        _window_id = event.window.windowID;
        UpdateLogical();
        break;
    case SDL_WINDOWEVENT_SHOWN:
    case SDL_WINDOWEVENT_FOCUS_GAINED:
        _window_id = event.window.windowID;
        break;
    default:
        break;
    }
}

void CInputState::UpdateLogical()
{
    if (!_has_pointer)
        return;
    const Letterbox box = LetterboxOf(_window_id);
    _logical_x = box.ToLogicalX(float(_window_x)) + _offset_x;
    _logical_y = box.ToLogicalY(float(_window_y)) + _offset_y;
}

void CInputState::PushItem(const MouseItem& item)
{
    if (_mouse_items.size() >= kMouseItemCapacity)
        _mouse_items.pop_front();
    _mouse_items.push_back(item);
}

bool CInputState::IsKeyDown(int vk) const
{
    return ValidKey(vk) && _keys[size_t(vk)].down;
}

bool CInputState::WasKeyDownSince(int vk, uint32_t& seen_presses) const
{
    return ValidKey(vk) && _keys[size_t(vk)].DownSince(seen_presses);
}

uint32_t CInputState::KeyPresses(int vk) const
{
    return ValidKey(vk) ? _keys[size_t(vk)].presses : 0;
}

uint32_t CInputState::KeyPressesWithAlt(int vk) const
{
    return ValidKey(vk) ? _keys[size_t(vk)].alt_presses : 0;
}

bool CInputState::TakeKeyToggled(int vk)
{
    if (!ValidKey(vk))
        return false;
    const bool toggled = _keys[size_t(vk)].toggled;
    _keys[size_t(vk)].toggled = false;
    return toggled;
}

std::string CInputState::TakeText()
{
    std::string text;
    text.swap(_text);
    return text;
}

int CInputState::PointerX() const
{
    return FloorToInt(_logical_x);
}

int CInputState::PointerY() const
{
    return FloorToInt(_logical_y);
}

void CInputState::WarpPointer(int x, int y)
{
    if (_has_pointer && PointerX() == x && PointerY() == y)
        return; // already there; keep the pointer's fraction of a pixel

    _logical_x = x;
    _logical_y = y;
    if (_has_pointer) {
        // Should the window system refuse, movement counts from here.
        const Letterbox box = LetterboxOf(_window_id);
        _offset_x = x - box.ToLogicalX(float(_window_x));
        _offset_y = y - box.ToLogicalY(float(_window_y));
    }

    SDL_Window* window = WindowOf(_window_id);
    if (!window)
        return;
    int width = 0;
    int height = 0;
    PixelSizeOf(_window_id, &width, &height);
    const Letterbox box = ComputeLetterbox(width, height);
    // The first window pixel that lies inside the logical pixel.
    const int target_x =
        SDL_clamp(TruncateToInt(std::ceil(box.ToWindowX(float(x)) - 1e-3f)), 0, std::max(0, width - 1));
    const int target_y =
        SDL_clamp(TruncateToInt(std::ceil(box.ToWindowY(float(y)) - 1e-3f)), 0, std::max(0, height - 1));
    _warp_pending = true;
    _warp_window_x = target_x;
    _warp_window_y = target_y;
    _warp_logical_x = x;
    _warp_logical_y = y;
    SDL_WarpMouseInWindow(window, target_x, target_y);
}

void CInputState::TakeMouseItems(std::vector<MouseItem>& out)
{
    out.insert(out.end(), _mouse_items.begin(), _mouse_items.end());
    _mouse_items.clear();
}

void CInputState::DiscardMouseItems()
{
    _mouse_items.clear();
    _move_rest_x = 0.0;
    _move_rest_y = 0.0;
}

CInputState& InputState()
{
    struct Registered {
        CInputState state;
        Registered() { EventPump().AddListener(&state); }
        ~Registered() { EventPump().RemoveListener(&state); }
    };
    static Registered registered;
    return registered.state;
}

bool QueryMouseSpeed(int& speed)
{
    speed = 10;
    return true;
}

} // namespace platform
