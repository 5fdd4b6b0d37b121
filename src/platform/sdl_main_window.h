// The main window over SDL: an OpenGL-capable window whose SDL window events
// are turned into the layer's window events. Full screen is the desktop-sized
// borderless kind: the display mode is never changed, the logical screen is
// letterboxed into whatever size the window has, whoever gave it that size.
// The full-screen window stays above others only while it has the focus, and
// a window manager that makes the window full screen or takes it out of full
// screen by itself is told to the handler (WindowEventKind::ModeChangedOutside).
// The window hears its events from the process's event pump for as long as
// it lives.
#pragma once

#include <cstdint>
#include <utility>

#include "platform/event_pump.h"
#include "platform/render_system.h"
#include "platform/window_state_rules.h"
#include "platform/x11_display.h"

union SDL_Event;
struct SDL_Window;

namespace platform {

class CSdlMainWindow : public IMainWindow, private IEventListener {
public:
    ~CSdlMainWindow() override;

    // Null when SDL cannot make the window (`error` says why).
    static std::unique_ptr<CSdlMainWindow> Create(const WindowDesc& desc, std::string* error);

    void Show() override;
    void Hide() override;
    bool IsVisible() const override;
    std::string GetTitle() const override;
    void SetPlacement(const WindowRect& rect, bool topmost) override;
    WindowRect GetPlacement() const override;
    bool IsTopmost() const override { return _topmost; }
    bool IsFullscreen() const override;
    void SetCursorVisible(bool visible) override;
    bool IsCursorVisible() const override { return _cursor_visible; }
    // The size the window has as the window system last told it (see
    // FollowSize).
    void GetDrawableSize(int* width, int* height) const override;
    // Brings the size up to date before a picture is fitted into the window,
    // without asking the window system: on X11 its notes of every change of
    // the window's geometry keep the size (a window manager may resize the
    // window without SDL telling, as SDL drops a size equal to the one it
    // believes the window has: i3 floating a window that was tiled while SDL
    // kept its floating size); elsewhere SDL's own sizes are taken.
    void FollowSize();

    // True once, after the window was exposed or resized while it has not the
    // focus: the program's loops then draw nothing, and the last picture is
    // to be shown again, fitted to the window's size.
    bool TakeOwedPicture() { return std::exchange(_picture_owed, false); }

    // Enters or leaves desktop-sized full screen; false when SDL refuses.
    bool SetFullscreen(bool fullscreen, std::string* error);

    // Turns an SDL event about this window (or the application's quit request)
    // into a window event for the handler; true when the event was one of those.
    bool HandleSdlEvent(const SDL_Event& event);

    // True once the window system lost the window (another program destroyed
    // it); asks the server (one round trip) until then. From then on nothing
    // may draw to the window or make SDL ask about it.
    bool IsGone() const;

    SDL_Window* Handle() const { return _window; }
    uint32_t WindowId() const { return _id; }

private:
    explicit CSdlMainWindow(SDL_Window* window);
    void OnEvent(const SDL_Event& event) override { HandleSdlEvent(event); }
    // Asks for the layer the rules want, when it is not the one asked for last.
    void ApplyKeepAbove();
    // Reads the size the window has from the window system (on X11 the
    // server, one round trip: SDL's own can be wrong), after the program's
    // own changes of the window.
    void ReadDrawableSize();
    // Takes the size the window system told of.
    void TakeNoticedSize(int width, int height);
    // The last picture is to be shown again when the window has not the focus.
    void OwePictureWithoutFocus();
    void ReadWindowManagerState();
    // Full screen as the manager shows it covers the display of that size.
    void CoverDisplay(int width, int height);

    SDL_Window* _window = nullptr;
    uint32_t _id = 0;
    bool _topmost = false;
    CWindowStateRules _rules;
    // The layer last asked for: above others or not.
    bool _kept_above = false;
    // Whether SDL queued the window system's own events before this window.
    int _system_events_before = 0;
    bool _cursor_visible = true;
    int _drawable_width = 0;
    int _drawable_height = 0;
    // On X11, where the window system's notes keep the size.
    bool _sized_by_notes = false;
    bool _picture_owed = false;
    // Where the window was before it went full screen, on X11.
    X11Geometry _windowed_geometry{0, 0, 800, 600};
    // Where the keyboard's focus was before the window was shown, given back
    // when it goes.
    X11FocusFound _focus_found;
};

// The size of a live main window in the units the pointer comes in (pixels
// on X11, read from the server), by its SDL id; false for another id.
bool MainWindowPointerSize(uint32_t id, int* width, int* height);

} // namespace platform
