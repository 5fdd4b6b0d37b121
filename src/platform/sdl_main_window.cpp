// The SDL main window; see sdl_main_window.h.
#include "platform/sdl_main_window.h"

#include <SDL.h>

namespace platform {

CSdlMainWindow::CSdlMainWindow(SDL_Window* window) : _window(window), _id(SDL_GetWindowID(window))
{
    EventPump().AddListener(static_cast<IEventListener*>(this));
}

CSdlMainWindow::~CSdlMainWindow()
{
    EventPump().RemoveListener(static_cast<IEventListener*>(this));
    SDL_DestroyWindow(_window);
}

std::unique_ptr<CSdlMainWindow> CSdlMainWindow::Create(const WindowDesc& desc, std::string* error)
{
    const Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN | (desc.topmost ? SDL_WINDOW_ALWAYS_ON_TOP : 0);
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
    return made;
}

void CSdlMainWindow::Show()
{
    SDL_ShowWindow(_window);
}

void CSdlMainWindow::Hide()
{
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
    SDL_SetWindowAlwaysOnTop(_window, topmost ? SDL_TRUE : SDL_FALSE);
    if (IsFullscreen())
        return; // the full-screen window covers its display; the rectangle applies when windowed
    SDL_SetWindowSize(_window, rect.Width(), rect.Height());
    SDL_SetWindowPosition(_window, rect.left, rect.top);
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
    // SDL hides the pointer only while it is over one of the program's windows.
    SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE);
}

void CSdlMainWindow::GetDrawableSize(int* width, int* height) const
{
    SDL_GL_GetDrawableSize(_window, width, height);
}

bool CSdlMainWindow::SetFullscreen(bool fullscreen, std::string* error)
{
    if (SDL_SetWindowFullscreen(_window, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0)
        return true;
    if (error)
        *error = SDL_GetError();
    return false;
}

bool CSdlMainWindow::HandleSdlEvent(const SDL_Event& event)
{
    if (event.type == SDL_QUIT) {
        DeliverEvent({WindowEventKind::CloseRequested});
        return true;
    }
    if (event.type != SDL_WINDOWEVENT || event.window.windowID != _id)
        return false;
    switch (event.window.event) {
    case SDL_WINDOWEVENT_FOCUS_GAINED: DeliverEvent({WindowEventKind::Activated}); return true;
    case SDL_WINDOWEVENT_FOCUS_LOST: DeliverEvent({WindowEventKind::Deactivated}); return true;
    case SDL_WINDOWEVENT_CLOSE: DeliverEvent({WindowEventKind::CloseRequested}); return true;
    case SDL_WINDOWEVENT_ENTER: DeliverEvent({WindowEventKind::MouseEntered}); return true;
    case SDL_WINDOWEVENT_LEAVE: DeliverEvent({WindowEventKind::MouseLeft}); return true;
    case SDL_WINDOWEVENT_SIZE_CHANGED:
        DeliverEvent({WindowEventKind::Resized, event.window.data1, event.window.data2});
        return true;
    default: return false;
    }
}

} // namespace platform
