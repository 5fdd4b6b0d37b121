// The episode loading screen and its wait for the player.
#include "app/vantrel3_load_progress.h"

#include "engine/engine_core.h"
#include "engine/xml_file.h"
#include "platform/clock.h"
#include "platform/event_pump.h"

namespace {

// Notes a request to end the program while the wait runs.
class CQuitWatch final : public platform::ISystemEventListener {
public:
    explicit CQuitWatch(platform::CEventPump& pump) : _pump(pump) { _pump.AddListener(this); }
    ~CQuitWatch() { _pump.RemoveListener(this); }
    CQuitWatch(const CQuitWatch&) = delete;
    CQuitWatch& operator=(const CQuitWatch&) = delete;

    void OnSystemEvent(const platform::SystemEvent& event) override
    {
        if (event.type == platform::SystemEvent::Type::Quit)
            quit = true;
    }
    bool quit = false;

private:
    platform::CEventPump& _pump;
};

} // namespace

CVantrel3LoadProgress::CVantrel3LoadProgress(int episode, int max, int pos, PROFILES::CUserProfiles& profiles,
                                             platform::CEventPump* pump)
    : _dialog(profiles), _pump(pump ? *pump : platform::EventPump())
{
    Init(episode, max, pos);
}

CVantrel3LoadProgress::~CVantrel3LoadProgress()
{
    _dialog.ClearControls();
}

void CVantrel3LoadProgress::Init(int episode, int max, int pos)
{
    CXMLFile file("Settings\\Dialogs.xml");
    _dialog.Load(file.SelectNode("//Dialogs/LoadingDialog"));
    _dialog.Setup(episode, max, pos);
    SetPosition(100.0f, 100.0f);
}

void CVantrel3LoadProgress::Update()
{
    _dialog.Step();
}

void CVantrel3LoadProgress::WaitForKey()
{
    _dialog.ShowPrompt();
    if (!g_EngineCore)
        return;
    CQuitWatch watch(_pump);
    for (;;) {
        _pump.Pump();
        if (watch.quit) {
            // The game's own loop hears of it next.
            _closed = true;
            platform::CEventPump::RequestQuit();
            break;
        }
        if (!g_EngineCore->BeginFrame()) {
            platform::SleepMs(10);
            continue;
        }
        // The devices' states are this frame's once it has begun.
        int key = 0;
        const bool done =
            g_EngineCore->GetMouse()->IsAnyButtonDown() || g_EngineCore->GetKeyboard()->GetPressedKey(&key);
        g_EngineCore->Clear(0);
        Update();
        g_EngineCore->EndFrame();
        _pump.DiscardKeyEvents();
        if (done)
            break;
    }
    // The click that ended the wait must not reach the next scene.
    g_EngineCore->GetMouse()->Reset();
}
