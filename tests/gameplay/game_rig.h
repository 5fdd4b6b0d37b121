// A game object on the recording render device with a driven clock, its
// parts replaced by fakes that write what they are asked into one journal.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/engine_core.h"
#include "support/log_capture.h"
#include "engine/startup_options.h"
#include "engine/journal_sound_keeper.h"
#include "gameplay/c3d_game.h"
#include "gameplay/level_descr.h"
#include "platform/clock.h"
#include "platform/event_pump.h"
#include "platform/input_state.h"
#include "platform/recording_device.h"
#include "support/sdl_test_events.h"
#include "support/test_support.h"

namespace game_test {

// A fake part notes each call as "<part> <call>".
class Noting {
public:
    // The journal is held by reference and must outlive the fake. The fixture declares it before
    // `game`, which owns the fakes, so it is destroyed after them.
    Noting(Journal& journal, std::string name) : _journal(journal), _name(std::move(name)) {}
    void Note(const std::string& call) { _journal.push_back(_name + " " + call); }
    // Throws from the named call once it is asked for.
    std::string throw_in;
    // Note runs before MaybeThrow in every armed call, so the failing call still shows in the
    // journal. throw_in stays armed until the test clears it, so the same call throws again on
    // every later frame.
    void MaybeThrow(const std::string& call)
    {
        if (throw_in == call)
            throw std::runtime_error(_name + " " + call + " failed");
    }

private:
    Journal& _journal;
    std::string _name;
};

class FakeHero final : public IGameHero, public Noting {
public:
    explicit FakeHero(Journal& j) : Noting(j, "hero") {}
    void Init() override { Note("init"); }
    void Reset() override { Note("reset"); }
    // on_update runs after the note, inside the frame, so a test can set an exit code or read the
    // clock from within a frame.
    void Update() override
    {
        Note("update");
        if (on_update)
            on_update();
    }
    void Pause() override { Note("pause"); }
    void Resume() override { Note("resume"); }
    void CenterController() override { Note("center"); }
    // Fixed answers read back by the state tests: primary 2/3, selected secondary 1, and ammo type
    // × 10 + 5, which gives 15 for type 1.
    PrimaryCannonType GetPrimaryCannonType() override { return {2, 3}; }
    void SetPrimaryCannonType(int type, int power) override
    {
        Note("primary " + std::to_string(type) + " " + std::to_string(power));
    }
    int GetSelectedSecondary() override { return 1; }
    void SelectSecondary(int type) override { Note("select " + std::to_string(type)); }
    int GetSecondaryAmmo(int type) override { return type * 10 + 5; }
    void SetSecondaryAmmo(int type, int count) override
    {
        Note("ammo " + std::to_string(type) + " " + std::to_string(count));
    }
    void ResetSecondary() override { Note("reset secondary"); }
    std::function<void()> on_update;
};

class FakeEnemies final : public IGameEnemies, public Noting {
public:
    explicit FakeEnemies(Journal& j) : Noting(j, "enemies") {}
    void LoadLevel(const CLevelDescr&) override { Note("load"); }
    void Clear() override { Note("clear"); }
    void Update() override { Note("update"); }
    void Render() override { Note("render"); }
    // troops_finished is the switch that tests flip to let a level end or to call it back.
    bool AreTroopsFinished() override { return troops_finished; }
    // The counters (12 appeared, 9 killed) and resume position 77 come back as TOTAL_UNITS,
    // KILLED_UNITS and level_timer in the state tests.
    int GetLevelLength() override { return 400; }
    int GetAppearedCount(unsigned) override { return 12; }
    int GetKilledCount() override { return 9; }
    int GetResumePosition() override { return 77; }
    void SetSlowMode(bool on) override { Note(on ? "slow on" : "slow off"); }
    void Pause() override { Note("pause"); }
    void Resume() override { Note("resume"); }
    bool troops_finished = false;
};

class FakeBonuses final : public IGameBonuses, public Noting {
public:
    // The rig builds this fake through make_bonuses and keeps no pointer to it. Its count is read
    // through a reference to the fixture's bonuses_on_screen, which tests change directly.
    FakeBonuses(Journal& j, int& on_screen) : Noting(j, "bonuses"), _on_screen(on_screen) {}
    void Init() override { Note("init"); }
    void Clear() override { Note("clear"); }
    void Update() override { Note("update"); }
    void RenderAll() override { Note("render"); }
    int GetCount() override { return _on_screen; }
    void PauseAll() override { Note("pause"); }
    void ResumeAll() override { Note("resume"); }
    void Activate(int type, bool picked) override
    {
        // A picked bonus appends " picked", giving for example "bonuses activate 30 picked", the
        // note the extra-life test counts.
        Note("activate " + std::to_string(type) + (picked ? " picked" : ""));
    }

private:
    int& _on_screen;
};

class FakeBackground final : public IGameBackground, public Noting {
public:
    explicit FakeBackground(Journal& j) : Noting(j, "background") {}
    void Create(const BackgroundDesc&, int tick) override { Note("create " + std::to_string(tick)); }
    void Destroy() override { Note("destroy"); }
    void RenderLowLayers(bool, int) override
    {
        Note("low");
        MaybeThrow("low");
    }
    void RenderHighLayers(bool, int) override { Note("high"); }
};

class FakeExplosions final : public IExplosionsKeeper, public Noting {
public:
    explicit FakeExplosions(Journal& j) : Noting(j, "explosions") {}
    explosion::IExplosionManager* Acquire() override
    {
        Note("acquire");
        // No explosion manager is handed out; only the acquire is noted.
        return nullptr;
    }
    void Release() override { Note("release"); }
    void Update() override { Note("update"); }
};

class FakeMusic final : public IGameMusic, public Noting {
public:
    explicit FakeMusic(Journal& j) : Noting(j, "music") {}
    void SetAnxietyRange(int min, int max) override
    {
        Note("anxiety " + std::to_string(min) + ".." + std::to_string(max));
    }
    void SetMusic(const MusicDesc& music, const std::vector<int>& channels) override
    {
        // The note gives the alias, the track and only the number of channels, not their values.
        Note("set normal " + music.alias + " " + std::to_string(music.track) + " channels " +
             std::to_string(channels.size()));
    }
    void SetAnxiousMusic(const MusicDesc& music) override
    {
        Note("set anxious " + music.alias + " " + std::to_string(music.track));
    }
    void PlayNormal() override { Note("play normal"); }
    void PlayAnxious() override { Note("play anxious"); }
    void StopNormal(int fade) override { Note("stop normal " + std::to_string(fade)); }
    void StopAnxious(int fade) override { Note("stop anxious " + std::to_string(fade)); }
    void Step() override { Note("step"); }
};

class FakeFader final : public IScreenFader, public Noting {
public:
    explicit FakeFader(Journal& j) : Noting(j, "fader") {}
    // The note writes `from` before `to`, the reverse of the argument order. Each fade arms five
    // frames for IsActive and Render.
    void FadeOut(int to, int from) override
    {
        Note("fade " + std::to_string(from) + " to " + std::to_string(to));
        frames_left = 5;
    }
    bool IsActive() override { return frames_left > 0; }
    void Render() override
    {
        Note("render");
        --frames_left;
    }
    int frames_left = 0;
};

class FakeDialog final : public IGameDialog, public Noting {
public:
    FakeDialog(Journal& j, std::string name) : Noting(j, std::move(name)) {}
    void OnShow() override
    {
        Note("show");
        // The base OnShow still runs after the note, so the dialog's own show handling is kept.
        IGameDialog::OnShow();
    }
    void Process() override
    {
        Note("process");
        // The queued result is handed over once and then cleared, so a later Process leaves the
        // result as the game last set it.
        if (next_result) {
            SetResult(next_result);
            next_result = 0;
        }
    }
    int next_result = 0;
};

class FakePanels final : public IGamePanels, public Noting {
public:
    explicit FakePanels(Journal& j) : Noting(j, "panels") {}
    void ClearControls() override { Note("clear"); }
    void Render() override
    {
        Note("render");
        MaybeThrow("render");
    }
    void RequestPage(int page, bool forced) override
    {
        Note("page " + std::to_string(page) + (forced ? " forced" : ""));
    }
};

class FakeScreen final : public ILoadingScreen, public Noting {
public:
    explicit FakeScreen(Journal& j) : Noting(j, "screen") {}
    // The destructor notes "gone", so the journal shows when the game drops a loading screen. It
    // writes to the journal, so the journal must still exist at that point.
    ~FakeScreen() override { Note("gone"); }
    void Step() override { Note("step"); }
    void WaitForKey() override { Note("wait"); }
};

class FakeScreens final : public ILoadingScreens, public Noting {
public:
    // The journal reference is kept again here because Noting's is private, and every screen this
    // factory makes needs it.
    explicit FakeScreens(Journal& j) : Noting(j, "screens"), _journal(j) {}
    std::unique_ptr<ILoadingScreen> MakeEpisodeScreen(int episode, int range, int position) override
    {
        Note("episode " + std::to_string(episode) + " range " + std::to_string(range) + " at " +
             std::to_string(position));
        return std::make_unique<FakeScreen>(_journal);
    }
    std::unique_ptr<ILoadingScreen> MakePlainScreen() override
    {
        Note("plain");
        return std::make_unique<FakeScreen>(_journal);
    }

private:
    Journal& _journal;
};

class FakeLabels final : public ILabelPrinter, public Noting {
public:
    explicit FakeLabels(Journal& j) : Noting(j, "label") {}
    // Every alias gets a 24-pixel style. SetStyleOverride keeps the last override so a test can
    // read the size the game chose.
    LabelStyle GetLabelStyle(const std::string&) override { return {24.0f, 0x80FF8000}; }
    void SetStyleOverride(const LabelStyle& style) override { last_style = style; }
    void PrintLabel(float, float, const std::string& alias, int value) override
    {
        // Integer labels note the alias and its value, as in "StartingLevel 1"; the double
        // overload notes only the alias.
        Note(alias + " " + std::to_string(value));
    }
    void PrintLabel(float, float, const std::string& alias, double) override { Note(alias); }
    LabelStyle last_style;
};

class FakeInput final : public IPlayerInput, public Noting {
public:
    explicit FakeInput(Journal& j) : Noting(j, "input") {}
    void ProcessInput() override
    {
        Note("process");
        MaybeThrow("process");
    }
    void OnKeyDown(int key) override { Note("key " + std::to_string(key)); }
    bool SetDemoMode(bool demo, bool record) override
    {
        Note(std::string("demo ") + (demo ? "on" : "off"));
        // Returns true only when demo is on and either flag asks for recording. For example,
        // (true, false) with record_demo false gives false, and stage 5 is then expected to be
        // skipped.
        return demo && (record || record_demo);
    }
    void RecordDemoTick() override
    {
        Note("record");
        MaybeThrow("record");
    }
    void SaveDemoInfo() override { Note("save demo"); }
    void SelectController(int index) override { Note("controller " + std::to_string(index)); }
    bool record_demo = false;
};

class FakeEpisodeEnd final : public IEpisodeEnd, public Noting {
public:
    explicit FakeEpisodeEnd(Journal& j) : Noting(j, "episode") {}
    void OnEpisodeFinished() override { Note("finished"); }
    void UpdatePlayerRank() override { Note("rank"); }
    void FinishEpisode() override { Note("finish"); }
};

class FakeSettings final : public IGameSettingsSource {
public:
    bool Load(GameSettingsView& out) override
    {
        // `values` is copied out even when `loads` is false, so only the return value tells a
        // failed load.
        out = values;
        return loads;
    }
    GameSettingsView values;
    bool loads = true;
};

class FakeDifficulties final : public IDifficultyTable {
public:
    int GetCount() override { return count; }
    // With a count of 3, difficulties above 2 are stored as 2. Only index 1 scales the score, by
    // 1.5.
    float GetScoreFactor(int index) override { return index == 1 ? 1.5f : 1.0f; }
    int count = 3;
};

class FakeRank final : public IPlayerRankSource {
public:
    bool GetActivePlayerRank(float& out) override
    {
        // `out` is written only when the rank is known; otherwise it keeps what the caller passed.
        if (known)
            out = rank;
        return known;
    }
    bool known = true;
    float rank = 2.5f;
};

// The engine core on the recording device, a driven clock and a game object
// whose parts are the fakes above.
class GameRig : public testing::Test {
protected:
    // Members are built in the order declared and destroyed in reverse: the data home and SDL come
    // before the core's services, and clock_in_force is built after the clock it refers to and
    // destroyed before it.
    test_support::ScopedDataHome home;
    test_support::ScopedSdl sdl{SDL_INIT_VIDEO};
    platform::CManualClock clock;
    platform::CScopedClock clock_in_force{clock};
    platform::CEventPump pump;
    platform::CInputState state;
    Journal journal;
    Journal engine_journal;
    // Set by the render-system factory while the core initialises. The core owns the system; this
    // pointer only observes it.
    platform::CRecordingRenderSystem* system = nullptr;
    std::unique_ptr<CEngineCore> core;
    // Read live by every FakeBonuses through its reference, so it holds the level when set above
    // 0.
    int bonuses_on_screen = 0;

    // Observing pointers filled by Keep in MakeParts. The game owns the objects, so the pointers
    // are valid only until `game` is reset.
    FakeHero* hero = nullptr;
    FakeEnemies* enemies = nullptr;
    FakeBackground* background = nullptr;
    FakeMusic* music = nullptr;
    FakeFader* fader = nullptr;
    FakeDialog* pause_dialog = nullptr;
    FakeDialog* statistics_dialog = nullptr;
    FakeDialog* hints_dialog = nullptr;
    FakeDialog* complete_dialog = nullptr;
    FakePanels* panels = nullptr;
    FakeLabels* labels = nullptr;
    FakeInput* input = nullptr;
    FakeSettings* settings = nullptr;
    FakeDifficulties* difficulties = nullptr;
    FakeRank* rank = nullptr;
    std::unique_ptr<c3DGame> game;
    CLevelDescr level;

    void SetUp() override
    {
        // ASSERT in SetUp stops the test if SDL or the core cannot start, so no test body runs
        // half set up.
        ASSERT_TRUE(sdl.Ok());
        pump.AddListener(&state);
        CEngineCore::Services services;
        services.make_render_system = [this] {
            auto made = std::make_unique<platform::CRecordingRenderSystem>();
            system = made.get();
            return std::unique_ptr<platform::IRenderSystem>(std::move(made));
        };
        services.sound_keeper = std::make_unique<JournalSoundKeeper>(engine_journal);
        services.input_state = &state;
        services.event_pump = &pump;
        services.screenshot_delay_ms = 0;
        core = std::make_unique<CEngineCore>(std::move(services));
        ASSERT_TRUE(core->Init(true));
        // The game reaches the core through these globals, so they are set before the game is
        // made.
        g_EngineCore = core.get();
        g_StartTick = 0;

        game = std::make_unique<c3DGame>();
        game->SetParts(MakeParts());
        // This must follow SetParts: the settings pointer is filled only inside MakeParts, and
        // Init reads the settings.
        settings->values.show_hints = false;
        game->SetEventPump(&pump);
        ASSERT_TRUE(game->Init());
        // Cleared so that the notes from Init are not in any test's journal.
        journal.clear();
    }
    void TearDown() override
    {
        // Torn down in the reverse of SetUp: the game and its fakes first, then the global, the
        // core, and finally the listener.
        game.reset();
        g_EngineCore = nullptr;
        core.reset();
        pump.RemoveListener(&state);
    }

    GameParts MakeParts()
    {
        GameParts parts;
        parts.hero = Keep(hero, journal);
        parts.enemies = Keep(enemies, journal);
        parts.background = Keep(background, journal);
        // A factory instead of one instance, so the game can make a fresh bonus keeper, each bound
        // to the same counter.
        parts.make_bonuses = [this] { return std::make_unique<FakeBonuses>(journal, bonuses_on_screen); };
        parts.explosions = std::make_unique<FakeExplosions>(journal);
        parts.music = Keep(music, journal);
        parts.fader = Keep(fader, journal);
        parts.pause_dialog = Keep(pause_dialog, journal, "pause");
        parts.statistics_dialog = Keep(statistics_dialog, journal, "statistics");
        parts.hints_dialog = Keep(hints_dialog, journal, "hints");
        parts.game_complete_dialog = Keep(complete_dialog, journal, "complete");
        parts.panels = Keep(panels, journal);
        parts.labels = Keep(labels, journal);
        parts.loading_screens = std::make_unique<FakeScreens>(journal);
        parts.input = Keep(input, journal);
        parts.episode_end = std::make_unique<FakeEpisodeEnd>(journal);
        parts.settings = Keep(settings);
        parts.difficulties = Keep(difficulties);
        parts.player_rank = Keep(rank);
        return parts;
    }

    template <typename T, typename... Args>
    static std::unique_ptr<T> Keep(T*& pointer, Args&&... args)
    {
        // Keep builds the object, points the caller's pointer at it and hands over ownership; the
        // pointer becomes invalid when the new owner destroys the object.
        auto made = std::make_unique<T>(std::forward<Args>(args)...);
        pointer = made.get();
        return made;
    }

    // Dereferences the last device the recording system made, so it needs a successful core Init.
    platform::CRecordingDevice& Device() { return *system->LastDevice(); }

    // Starts `level` as a game level (hints off unless asked for).
    void StartLevel(bool last_level = false, bool demo = false)
    {
        // A failed ASSERT here returns only from this helper, not from the test, so the test body
        // goes on after a failed start. The level number 1 is what appears in "StartingLevel 1".
        ASSERT_TRUE(game->InitLevel(&level, last_level, 1, demo));
        journal.clear();
    }

    // Runs frames until the exit code is set or `frames` have run; the frames run.
    int RunFrames(int frames)
    {
        int run = 0;
        while (run < frames && game->GetExitCode() == 0) {
            game->UpdateFrame();
            ++run;
        }
        return run;
    }

    bool Noted(const std::string& entry) const
    {
        return std::find(journal.begin(), journal.end(), entry) != journal.end();
    }
    // The journal entries of the given parts, in order.
    Journal Only(std::initializer_list<std::string> prefixes) const
    {
        // The prefix match includes the space, so "episode" matches "episode rank" but not an
        // entry whose name merely begins with those letters. The order of the journal is kept.
        Journal out;
        for (const std::string& entry : journal)
            for (const std::string& prefix : prefixes)
                if (entry.rfind(prefix + " ", 0) == 0)
                    out.push_back(entry);
        return out;
    }
    bool CursorShown() { return core->GetMouse()->IsCursorShown(); }
};

} // namespace game_test
