// The SDL main window; see sdl_main_window.h.
#include "platform/sdl_main_window.h"

#include <SDL.h>

#include <algorithm>
#include <map>

#include "platform/x11_display.h"

namespace platform {
namespace {

// Sizes of the live main windows in the pointer's units by SDL window id, for
// the pointer's mapping, which knows only the id of the window an event came from.
std::map<uint32_t, std::pair<int, int>>& PointerSizes()
{
    static std::map<uint32_t, std::pair<int, int>> sizes;
    return sizes;
}

} // namespace

bool MainWindowPointerSize(uint32_t id, int* width, int* height)
{
    const auto found = PointerSizes().find(id);
    if (found == PointerSizes().end())
        return false;
    *width = found->second.first;
    *height = found->second.second;
    return true;
}

CSdlMainWindow::CSdlMainWindow(SDL_Window* window)
    : _window(window), _id(SDL_GetWindowID(window)), _focus_found(X11NoteFocus(window))
{
    EventPump().AddListener(static_cast<IEventListener*>(this));
    WatchMainWindow(window);
    // The window manager's changes of the window's states reach the program
    // only as the window system's own events.
    _system_events_before = SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
    ReadDrawableSize();
}

CSdlMainWindow::~CSdlMainWindow()
{
    EventPump().RemoveListener(static_cast<IEventListener*>(this));
    SDL_EventState(SDL_SYSWMEVENT, uint8_t(_system_events_before));
    PointerSizes().erase(_id);
    // SDL leaves full screen and hides a shown window before it destroys it,
    // asking the server about the window; one gone from the server gets a
    // stand-in that answers.
    X11StandInForLostWindow(_window);
    SDL_DestroyWindow(_window);
    WatchMainWindow(nullptr);
    X11GiveFocusBack(_focus_found);
}

std::unique_ptr<CSdlMainWindow> CSdlMainWindow::Create(const WindowDesc& desc, std::string* error)
{
    // Above others only once it has the focus: see ApplyKeepAbove.
    const Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN;
    const int width = desc.rect.Width() > 0 ? desc.rect.Width() : 800;
    const int height = desc.rect.Height() > 0 ? desc.rect.Height() : 600;
    SDL_Window* window = SDL_CreateWindow(desc.title.c_str(), desc.rect.left, desc.rect.top, width, height, flags);
    if (!window) {
        if (error)
            *error = SDL_GetError();
        return nullptr;
    }
    std::unique_ptr<CSdlMainWindow> made(new CSdlMainWindow(window));
    made->_topmost = desc.topmost;
    made->_rules.SetTopmostWanted(desc.topmost);
    return made;
}

bool CSdlMainWindow::IsGone() const
{
    return X11WindowGone(_window);
}

void CSdlMainWindow::Show()
{
    if (IsGone())
        return;
    SDL_ShowWindow(_window);
    ReadDrawableSize();
}

void CSdlMainWindow::Hide()
{
    if (IsGone())
        return;
    SDL_HideWindow(_window);
}

bool CSdlMainWindow::IsVisible() const
{
    return (SDL_GetWindowFlags(_window) & SDL_WINDOW_SHOWN) != 0;
}

std::string CSdlMainWindow::GetTitle() const
{
    return SDL_GetWindowTitle(_window);
}

void CSdlMainWindow::SetPlacement(const WindowRect& rect, bool topmost)
{
    _topmost = topmost;
    _rules.SetTopmostWanted(topmost);
    if (IsGone())
        return;
    ApplyKeepAbove();
    if (IsFullscreen())
        return; // the full-screen window covers its display; the rectangle applies when windowed
    SDL_SetWindowSize(_window, rect.Width(), rect.Height());
    SDL_SetWindowPosition(_window, rect.left, rect.top);
    ReadDrawableSize();
}

WindowRect CSdlMainWindow::GetPlacement() const
{
    int x = 0, y = 0, width = 0, height = 0;
    SDL_GetWindowPosition(_window, &x, &y);
    SDL_GetWindowSize(_window, &width, &height);
    return {x, y, x + width, y + height};
}

bool CSdlMainWindow::IsFullscreen() const
{
    return (SDL_GetWindowFlags(_window) & SDL_WINDOW_FULLSCREEN) != 0;
}

void CSdlMainWindow::SetCursorVisible(bool visible)
{
    _cursor_visible = visible;
    if (IsGone())
        return;
    // SDL hides the pointer only while it is over one of the program's windows.
    SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE);
}

void CSdlMainWindow::GetDrawableSize(int* width, int* height) const
{
    *width = _drawable_width;
    *height = _drawable_height;
}

void CSdlMainWindow::ReadDrawableSize()
{
    // On X11 the server's size of the window is the truth; SDL's can differ.
    // The pointer comes in window units, which are pixels there; elsewhere
    // they are SDL's window size (points where the display is scaled).
    if (IsGone())
        return;
    X11Geometry real;
    _sized_by_notes = X11WindowGeometry(_window, &real);
    if (_sized_by_notes)
        TakeNoticedSize(real.width, real.height);
    else
        FollowSize();
}

void CSdlMainWindow::FollowSize()
{
    if (_sized_by_notes)
        return;
    SDL_GL_GetDrawableSize(_window, &_drawable_width, &_drawable_height);
    int width = 0, height = 0;
    SDL_GetWindowSize(_window, &width, &height);
    PointerSizes()[_id] = {width, height};
}

void CSdlMainWindow::TakeNoticedSize(int width, int height)
{
    if (width == _drawable_width && height == _drawable_height)
        return;
    _drawable_width = width;
    _drawable_height = height;
    PointerSizes()[_id] = {width, height};
    OwePictureWithoutFocus();
}

void CSdlMainWindow::OwePictureWithoutFocus()
{
    _picture_owed = _picture_owed || !_rules.Focused();
}

void CSdlMainWindow::ApplyKeepAbove()
{
    _rules.SetManagerStacksFullscreen(X11ManagerStacksFullscreen(_window));
    const bool above = _rules.KeepAbove();
    if (above == _kept_above)
        return;
    _kept_above = above;
    // SDL changes no layer of a full-screen window: on X11 the manager is
    // asked directly.
    if (!X11SetKeepAbove(_window, above))
        SDL_SetWindowAlwaysOnTop(_window, above ? SDL_TRUE : SDL_FALSE);
}

void CSdlMainWindow::ReadWindowManagerState()
{
    bool fullscreen = false;
    if (IsGone() || !X11ReadFullscreenState(_window, &fullscreen))
        return;
    const bool minimized = (SDL_GetWindowFlags(_window) & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN)) != 0;
    if (const auto imposed = _rules.Seen(fullscreen, minimized, SDL_GetTicks64())) {
        WindowEvent event{WindowEventKind::ModeChangedOutside};
        event.fullscreen = *imposed;
        DeliverEvent(event);
    }
}

bool CSdlMainWindow::SetFullscreen(bool fullscreen, std::string* error)
{
    // Without a window manager nobody carries out the request on X11: the
    // window is placed here, over its display and back to where it was.
    if (IsGone()) {
        if (error)
            *error = "the window is gone";
        return false;
    }
    const bool place_myself = X11HasWindowManager(_window) == false;
    X11Geometry before;
    const bool on_x11 = X11WindowGeometry(_window, &before);
    if (fullscreen && on_x11 && !IsFullscreen())
        _windowed_geometry = before;
    _rules.Requested(fullscreen, SDL_GetTicks64());
    if (SDL_SetWindowFullscreen(_window, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        if (error)
            *error = SDL_GetError();
        ReadDrawableSize();
        return false;
    }
    SDL_Rect display{};
    const bool bounded = SDL_GetDisplayBounds(std::max(0, SDL_GetWindowDisplayIndex(_window)), &display) == 0;
    if (on_x11 && place_myself) {
        if (!fullscreen)
            X11PlaceWindow(_window, _windowed_geometry);
        else if (bounded)
            X11PlaceWindow(_window, {display.x, display.y, display.w, display.h});
    } else if (on_x11 && fullscreen && bounded) {
        CoverDisplay(display.w, display.h);
    }
    ReadDrawableSize();
    return true;
}

void CSdlMainWindow::CoverDisplay(int width, int height)
{
    // A manager that made the window full screen by itself while its size
    // was fixed may have kept that size; SDL's request, for the state the
    // manager shows already, changes nothing there.
    bool shown = false;
    X11Geometry now;
    if (!X11ReadFullscreenState(_window, &shown) || !shown || !X11WindowGeometry(_window, &now) ||
        (now.width == width && now.height == height))
        return;
    // The manager's way out and back in are the program's own requests.
    const uint64_t at = SDL_GetTicks64();
    _rules.Requested(false, at);
    _rules.Requested(true, at);
    X11AskFullscreenAgain(_window);
}

bool CSdlMainWindow::HandleSdlEvent(const SDL_Event& event)
{
    if (event.type == SDL_QUIT) {
        DeliverEvent({WindowEventKind::CloseRequested});
        return true;
    }
    int noticed_width = 0, noticed_height = 0;
    if (X11NoticedSize(event, _window, &noticed_width, &noticed_height)) {
        TakeNoticedSize(noticed_width, noticed_height);
        return true;
    }
    if (X11IsWindowStateChange(event, _window)) {
        ReadWindowManagerState();
        return true;
    }
    if (event.type != SDL_WINDOWEVENT || event.window.windowID != _id)
        return false;
    switch (event.window.event) {
    case SDL_WINDOWEVENT_FOCUS_GAINED:
    case SDL_WINDOWEVENT_FOCUS_LOST: {
        const bool focused = event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED;
        _rules.SetFocused(focused);
        // The window may have changed with the focus (a tiling manager gives a
        // new window the focus and shrinks this one's tile): the loops draw no
        // frame from now on, so the picture is fitted to the last size once.
        OwePictureWithoutFocus();
        if (!IsGone())
            ApplyKeepAbove();
        DeliverEvent({focused ? WindowEventKind::Activated : WindowEventKind::Deactivated});
        return true;
    }
    case SDL_WINDOWEVENT_CLOSE: DeliverEvent({WindowEventKind::CloseRequested}); return true;
    case SDL_WINDOWEVENT_ENTER: DeliverEvent({WindowEventKind::MouseEntered}); return true;
    case SDL_WINDOWEVENT_LEAVE: DeliverEvent({WindowEventKind::MouseLeft}); return true;
    case SDL_WINDOWEVENT_SIZE_CHANGED:
        // On X11 the window system's note came first and holds the size.
        FollowSize();
        OwePictureWithoutFocus();
        DeliverEvent({WindowEventKind::Resized, _drawable_width, _drawable_height});
        return true;
    case SDL_WINDOWEVENT_EXPOSED:
        OwePictureWithoutFocus();
        return true;
    default: return false;
    }
}

} // namespace platform
