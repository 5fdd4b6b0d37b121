// The game object's message loop and frame: events between frames, one frame
// every 16 ms of the platform clock, five guarded stages per frame, the
// per-state handlers and the level-end rules.
#include <stdexcept>

#include "engine/engine_core.h"
#include "engine/log_file.h"
#include "gameplay/c3d_game.h"
#include "platform/clock.h"
#include "platform/event_pump.h"
#include "platform/system_event_queue.h"

namespace {

// Runs one stage of a frame; an exception is logged with the stage's
// checkpoint and passed on.
template <typename Stage>
auto Guarded(int checkpoint, Stage&& stage)
{
    // Whatever the stage returns is passed straight back, so one wrapper serves both the void
    // stages and the two bool stages; the bare rethrow hands the caller the original exception.
    try {
        return stage();
    } catch (...) {
        GetLog().Print(LOG_ERROR, "Error: checkpoint %d", checkpoint);
        throw;
    }
}

} // namespace

// Runs until a Quit event or a non-zero result from UpdateFrame. While the game is inactive it
// blocks in WaitAndPump for up to one frame step instead of polling, and no frame is drawn.
int c3DGame::MessageLoop()
{
    platform::CEventPump& pump = _pump ? *_pump : platform::EventPump();
    platform::CSystemEventQueue queue(pump);
    uint32_t last = platform::Clock().TickMs();
    for (;;) {
        if (_active)
            pump.Pump();
        else
            pump.WaitAndPump(kFrameStepMs);

        platform::SystemEvent event;
        bool handled = false;
        while (queue.Take(event)) {
            handled = true;
            using Type = platform::SystemEvent::Type;
            if (event.type == Type::Quit)
                return GAME_EXIT_QUIT;
            if (event.type == Type::Activated || event.type == Type::Deactivated)
                Activate(event.type == Type::Activated);
            else if (event.type == Type::KeyDown)
                OnKeyDown(event.virtual_key & 0xFFFF);
        }
        // A pass that took any event draws no frame, so a burst of events is drained first; an
        // inactive game never reaches the frame step.
        if (handled || !_active)
            continue;

        // Unsigned subtraction keeps elapsed right when the millisecond counter wraps: last
        // 0xFFFFFFF0 and now 0x10 give 32.
        const uint32_t elapsed = platform::Clock().TickMs() - last;
        if (elapsed >= kFrameStepMs) {
            // last is set to the present tick, not to last plus one step, so a late frame moves
            // the schedule back rather than running extra frames to catch up.
            last = platform::Clock().TickMs();
            const int result = UpdateFrame();
            if (result != 0)
                return result;
            if (g_EngineCore && g_EngineCore->IsFullscreen())
                platform::SleepMs(1);
        } else if (elapsed + 3 < kFrameStepMs) {
            // More than 3 ms left, so sleep a millisecond and look again. With a 16 ms step,
            // elapsed 12 sleeps (15 < 16) while elapsed 13 yields.
            platform::SleepMs(1);
        } else {
            // The last few milliseconds are waited out without sleeping,
            // which could overshoot the frame's start.
            platform::Clock().Yield();
        }
    }
}

// The loop stops on any non-zero value, which can only come from _exit_code after a presented
// frame. A frame the engine cannot begin skips stages 3 to 5, though StageInput has already
// advanced its tick.
int c3DGame::UpdateFrame()
{
    Guarded(1, [this] { StageInput(); });
    if (!Guarded(2, [this] { return StageBegin(); })) {
        // The tick has advanced: it is recorded like any other.
        RecordDemoTick();
        return 0;
    }
    Guarded(3, [this] { StageWorld(); });
    Guarded(4, [this] { StageOverlays(); });
    if (!Guarded(5, [this] { return StageEnd(); }))
        return 0;
    return _exit_code;
}

// _timer counts only unpaused frames, and enemies, bonuses, score and music step only then; input,
// the frame counter and the shaker run even in pause.
void c3DGame::StageInput()
{
    // A demonstration ends at its length, troops left or not, whoever drives
    // the frames (this loop, the tools, the replays).
    if (_demo && _timer > _demo_duration)
        ChangeGameState(gsNextLevel);
    _fps.Update();
    _parts.input->ProcessInput();
    if (!IsPaused()) {
        ++_timer;
        _parts.enemies->Update();
        if (_bonuses)
            _bonuses->Update();
        _parts.score->Step();
        _parts.music->Step();
    }
    if (_parts.shaker->IsActive())
        _parts.shaker->Step();
    // The score blinks in 50-tick periods until _score_blink_end. It is shown while the ticks left
    // mod 50 exceed 25: 130 left gives 30, shown; 110 left gives 10, hidden.
    if (_timer < _score_blink_end && _timer != 0)
        _score_visible = ((_score_blink_end - _timer) % 50) > 25;
    else
        _score_visible = true;
}

bool c3DGame::StageBegin()
{
    if (!g_EngineCore || !g_EngineCore->BeginFrame())
        return false;
    g_EngineCore->Clear(0);
    g_EngineCore->ResetDrawCount();
    return true;
}

void c3DGame::StageWorld()
{
    const bool not_paused = !IsPaused();
    _parts.background->RenderLowLayers(not_paused, int(_timer));
    switch (_state) {
    case gsDefault:
    case gsNextLevel:
    case gsPause:
    case gsHint:
        RenderWorld();
        break;
    case gsGameOver:
        RenderWorld();
        ProcessGameOver();
        break;
    case gsDying:
        RenderWorld();
        ProcessDying();
        break;
    default:
        break;
    }
    _parts.background->RenderHighLayers(not_paused, int(_timer));
}

void c3DGame::StageOverlays()
{
    // gsNextLevel waits until more than kNextLevelTicks have passed since _next_level_tick, once
    // the troops are finished or at once in a demo. It then opens the statistics after the last
    // level, or ends this one; unfinished troops outside a demo send it back to gsDefault.
    if (_state == gsNextLevel) {
        if (_demo || _parts.enemies->AreTroopsFinished()) {
            if (_timer - _next_level_tick > kNextLevelTicks) {
                if (_last_level)
                    ChangeGameState(gsNextEpisode);
                else
                    SetExitCode(GAME_EXIT_LEVEL_DONE);
            }
        } else {
            ChangeGameState(gsDefault);
        }
    }
    // Outside gsNextLevel an active fader is drawn in place of the level message; the message
    // never runs in a demo or while paused.
    if (_state != gsNextLevel && _parts.fader->IsActive())
        _parts.fader->Render();
    else if (!_demo && _level_message.IsVisible() && !IsPaused())
        _level_message.Process();
    _parts.explosions->Update();
    _parts.panels->Render();
    // The end-of-episode statistics are drawn with the other dialogs, above
    // the high background layers, so clouds never cover them.
    switch (_state) {
    case gsPause:
        ProcessPauseDialog();
        break;
    case gsHint:
        ProcessHintsDialog();
        break;
    case gsNextEpisode:
        ProcessStatisticsDialog();
        break;
    case gsGameWon:
        ProcessGameWonDialog();
        break;
    default:
        break;
    }
    if (_show_debug_info)
        ShowDebugInfo();
    _screenshot_notice.Process();
}

bool c3DGame::StageEnd()
{
    // The demo tick is recorded before the present result is looked at, so a frame that ran but
    // was not presented still counts.
    const bool presented = g_EngineCore->EndFrame();
    RecordDemoTick();
    if (!presented)
        return false;
    if (_state == gsDefault) {
        // The first frame with no troops and no bonuses left stamps _end_wait_tick. gsNextLevel
        // follows after more than kEndWaitTicks further ticks, and any frame with something left
        // resets the wait to -1.
        if (_parts.enemies->AreTroopsFinished() && (!_bonuses || _bonuses->GetCount() == 0)) {
            if (_end_wait_tick == -1)
                _end_wait_tick = int(_timer);
            else if (int(_timer) - _end_wait_tick > kEndWaitTicks)
                ChangeGameState(gsNextLevel);
        } else {
            _end_wait_tick = -1;
        }
    }
    return true;
}

void c3DGame::RecordDemoTick()
{
    // One point per frame that ran its first stage, drawn or not, so that a
    // replay stays in step with the game's time.
    if (_record_demo)
        _parts.input->RecordDemoTick();
}

void c3DGame::RenderWorld()
{
    _parts.enemies->Render();
    _parts.hero->Update();
    if (_bonuses)
        _bonuses->RenderAll();
}

void c3DGame::ShowDebugInfo()
{
    _parts.labels->PrintLabel(5.0f, 5.0f, "FPS", double(_fps.GetMeasuredFps()));
    _parts.labels->PrintLabel(640.0f, 5.0f, "PanelNumber", int(_timer));
    _parts.labels->PrintLabel(580.0f, 5.0f, "PanelNumber", _parts.enemies->GetVisibleHealth());
}

void c3DGame::ProcessGameOver()
{
    if (_game_message.Process())
        SetExitCode(GAME_EXIT_LEAVE);
}

void c3DGame::ProcessDying()
{
    // _dying_end is measured in _timer ticks, which stop in pause, so a pause lengthens the dying
    // phase.
    if (_timer >= _dying_end)
        OnHeroDied();
}

void c3DGame::ProcessStatisticsDialog()
{
    IGameDialog& dialog = *_parts.statistics_dialog;
    dialog.Process();
    // The result is reset to 0 before acting, so the dialog's choice is acted on once and not
    // again on every later frame.
    if (dialog.GetResult() == 1) {
        dialog.SetResult(0);
        _parts.episode_end->FinishEpisode();
    }
}

void c3DGame::ProcessPauseDialog()
{
    IGameDialog& dialog = *_parts.pause_dialog;
    dialog.Process();
    const int result = dialog.GetResult();
    // Results 1 and 4 suspend the game. Results 2 and 5 return to the state the pause left, and 5
    // then opens the hints. Any other result keeps the dialog up.
    if (result == 1 || result == 4) {
        SetExitCode(GAME_EXIT_SUSPEND);
        dialog.SetResult(0);
    } else if (result == 2 || result == 5) {
        ResumeWatches();
        ChangeGameState(_pause_return);
        if (result == 5)
            ChangeGameState(gsHint);
        dialog.SetResult(0);
    }
}

void c3DGame::ProcessHintsDialog()
{
    IGameDialog& dialog = *_parts.hints_dialog;
    dialog.Process();
    if (dialog.GetResult() == 3) {
        ChangeGameState(gsDefault);
        dialog.SetResult(0);
    }
}

void c3DGame::ProcessGameWonDialog()
{
    IGameDialog& dialog = *_parts.game_complete_dialog;
    dialog.Process();
    const int result = dialog.GetResult();
    if (result == 2) {
        SetExitCode(GAME_EXIT_WON);
        dialog.SetResult(0);
    } else if (result == 1) {
        SetExitCode(GAME_EXIT_LEVEL_DONE);
        dialog.SetResult(0);
    }
}
