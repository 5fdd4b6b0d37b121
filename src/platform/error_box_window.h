// The error box's window as the desktop sees it. SDL draws the box from a
// helper process of its own (a fork of the box's process) over a display
// connection of its own; it gives the window no class (a taskbar shows no
// name) and no word on its decorations (a window manager offers to maximise
// it), and when another program destroys the window, the helper's next
// drawing fails, Xlib's default handler prints the error and ends the
// helper, and SDL goes on to another way of showing the box, whose failure
// is all that would be told.
#pragma once

#include <memory>
#include <string>

namespace platform {

// For its lifetime, in the box's own process and from before the box is
// shown:
// - the box's process ends with `closed_status` when SDL's helper meets an
//   X error on a window or drawable (its window was destroyed by another
//   program), and with `cut_status` when the helper's display connection
//   or the watch's own is lost (another program killed the client, or the
//   display went away), whichever of the two connections learns it first;
//   the helper ends too, and nothing is printed. The helper's word comes
//   as a signal (SIGUSR1, SIGUSR2) that only the thread that made the
//   watch takes: made on the thread that shows the box, the word is heard
//   before that thread's wait for the helper can see the helper's end;
// - a thread with a display connection of its own finds the box's window by
//   its title, whatever the order of the window's creation, naming, mapping
//   and taking by a window manager against the thread's own requests, and
//   gives it the class of the program's own windows and Motif hints that
//   offer no maximise and no resize; a window manager that took the window
//   is made to take it anew, so it reads them. Withdrawn for that once the
//   manager has mapped it, the box is shown again as soon as the manager
//   lets it go (a manager with frames gives it back to the root, one without
//   deletes its WM_STATE or sets it to Withdrawn while the box is unmapped),
//   150 ms after the withdraw at the latest: out of sight for a blink under
//   any manager. Until it is in sight it is mapped again, a few times at
//   most: at once when no manager is left (the map went to one that ended),
//   after a second when a live one (one that replaced it) let it wait;
// - where no window manager runs, the box has the keyboard's focus whenever
//   it is in sight (also once a manager that came while it showed ended),
//   and gives it back, as the box goes, to the window that held it before.
// Without a display server, or without X11, it does nothing.
class CErrorBoxWindowWatch {
public:
    CErrorBoxWindowWatch(const std::string& title, const std::string& window_class, int closed_status,
                         int cut_status);
    ~CErrorBoxWindowWatch();
    CErrorBoxWindowWatch(const CErrorBoxWindowWatch&) = delete;
    CErrorBoxWindowWatch& operator=(const CErrorBoxWindowWatch&) = delete;

    struct State;

private:
    std::unique_ptr<State> _state;
};

} // namespace platform
