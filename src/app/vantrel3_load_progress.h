// The episode loading screen: the loading dialog instead of the plain
// screen's picture, its bar one step further at every Step, and at the end a
// prompt that waits for the player.
//
// WaitForKey takes the window system's events on every pass, so the input
// devices see the key or button that ends it; closing the window ends the
// wait too and is handed on (queued again) so the game ends as well.
#pragma once

#include "app/load_progress.h"
#include "app/loading_dialog.h"

namespace platform {
class CEventPump;
}

class CVantrel3LoadProgress : public CLoadProgress {
public:
    // The pump defaults to the process's.
    CVantrel3LoadProgress(int episode, int max, int pos, PROFILES::CUserProfiles& profiles,
                          platform::CEventPump* pump = nullptr);
    ~CVantrel3LoadProgress() override;

    void Init(int episode, int max, int pos);
    void Update() override;
    // Until a key goes down or a mouse button is down; true when the window
    // was closed meanwhile.
    void WaitForKey() override;
    bool WasClosed() const { return _closed; }

    CLoadingDialog& GetDialog() { return _dialog; }

private:
    CLoadingDialog _dialog;
    platform::CEventPump& _pump;
    bool _closed = false;
};
