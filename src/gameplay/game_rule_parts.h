// What the game object asks of the player's input, of the end of an episode
// and of the settings, difficulty levels and profile store. Narrow interfaces
// (see game_world_parts.h); the settings, difficulty and rank sources have
// adapters over the real stores in game_parts.cpp.
#pragma once

#include <memory>

// Controllers, fire buttons, keys and demonstration input.
class IPlayerInput {
public:
    virtual ~IPlayerInput() = default;
    // Stage 1 of every frame: controllers, fire buttons, recorded or replayed fire, debug keys.
    virtual void ProcessInput() {}
    // A key went down (Windows virtual-key code).
    virtual void OnKeyDown(int /*key*/) {}
    // Demo mode is entered or left for the level (record: recording, not
    // replaying). True when the level records; a replay whose recording
    // cannot be read turns into a recording.
    virtual bool SetDemoMode(bool demo, bool record) { return demo && record; }
    // Appends this frame's ship target to the recording.
    virtual void RecordDemoTick() {}
    virtual void SaveDemoInfo() {}
    // The ship controller the settings chose: 0 mouse, 1 keyboard, 2 joystick.
    virtual void SelectController(int /*index*/) {}
    // The ship's target, from the selected controller or the recording.
    virtual float GetControllerX() { return 400.0f; }
    virtual float GetControllerY() { return 300.0f; }
};

// The end-of-mission sequence: statistics, bonuses, profile and rank.
class IEpisodeEnd {
public:
    virtual ~IEpisodeEnd() = default;
    // The episode is finished: statistics collected and stored, statistics dialog shown.
    virtual void OnEpisodeFinished() {}
    virtual void UpdatePlayerRank() {}
    // The statistics dialog was closed: the next episode or the game complete dialog.
    virtual void FinishEpisode() {}
};

// The settings the game object reads.
struct GameSettingsView {
    bool show_debug_info = false;
    bool show_hints = true;
    int controller = 0;
    int difficulty = 0;
};

class IGameSettingsSource {
public:
    virtual ~IGameSettingsSource() = default;
    // False when the settings cannot be loaded.
    virtual bool Load(GameSettingsView& /*out*/) { return false; }
};

// The difficulty levels.
class IDifficultyTable {
public:
    virtual ~IDifficultyTable() = default;
    // At least 1: a failed load leaves one default level.
    virtual int GetCount() { return 1; }
    virtual float GetScoreFactor(int /*index*/) { return 1.0f; }
};

// The active player's rank in the profile store.
class IPlayerRankSource {
public:
    virtual ~IPlayerRankSource() = default;
    virtual bool GetActivePlayerRank(float& /*rank*/) { return false; }
};
