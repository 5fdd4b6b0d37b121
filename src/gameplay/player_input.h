// The player's input in a game: keys that act once per press (OnKeyDown),
// buttons and keys polled every frame (ProcessInput), the three ship
// controllers, and the demonstration recordings that replay a level's input.
//
// A recording holds, at index t, the ship target the hero used at tick t
// (index 0, never read, is the screen centre), and the ticks at which the
// guns fired as seen by ProcessInput (before the frame's tick advances). A
// replay answers GetControllerX/Y from the record of the current tick and
// fires on the recorded ticks, so the same ticks see the same input.
//
// Recordings are read from the shipped file (package or working folder)
// first, then from the save folder, where new recordings are written.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "gameplay/demo_info.h"
#include "gameplay/game_input_devices.h"
#include "gameplay/game_rule_parts.h"
#include "gameplay/hero_commands.h"
#include "gameplay/ship_controller.h"

class c3DGame;

class CPlayerInput final : public IPlayerInput {
public:
    enum ControllerIndex { kMouse = 0, kKeyboard = 1, kJoystick = 2 };

    // The devices default to the engine's, the keyboard speed to the
    // keyboard_sensitivity setting; the hero is bound with SetHero.
    CPlayerInput(c3DGame& game, std::shared_ptr<IGameInputDevices> devices = nullptr,
                 std::optional<float> keyboard_speed = std::nullopt);
    ~CPlayerInput() override;

    void SetHero(IHeroCommands* hero) { _hero = hero; }
    // The folder recordings are written to and read from after the shipped
    // file (default: the save folder); ends with '/'.
    void SetSaveFolder(std::string folder)
    {
        _save_folder = std::move(folder);
        _save_folder_set = true;
    }

    void ProcessInput() override;
    void OnKeyDown(int key) override;
    bool SetDemoMode(bool demo, bool record) override;
    void RecordDemoTick() override;
    void SaveDemoInfo() override;
    void SelectController(int index) override;
    float GetControllerX() override;
    float GetControllerY() override;

    bool LoadDemoInfo();
    void SetControllerPosition(int x, int y);
    IShipController* GetController(unsigned index);
    IGameInputDevices& Devices() { return *_devices; }
    const DemoInfo& GetDemoInfo() const { return _recording; }
    bool IsDemo() const { return _demo; }
    bool IsRecordingDemo() const { return _record_demo; }

private:
    bool IsReplaying() const { return _demo && !_record_demo; }
    bool IsLevelEnding() const;
    // The selected controller's value, cached per tick while recording.
    float ReadController(bool y);
    // The controller the ship follows: the selected one, or the mouse while
    // the joystick is selected and none is attached.
    IShipController* SteeringController();
    std::string SaveFolder() const;
    std::string DemoFileName() const;
    // Reads a content file, or (saved) a file of the save folder by its path
    // as it is.
    bool DecodeDemoFile(const std::string& path, bool saved, bool& found);
    // Where the recording of the content name is kept in the save folder.
    std::string SavedDemoPath(std::string name) const;
    void ProcessFire();
    void ProcessDebugKeys();

    // Whether a recorded list of fire ticks holds a tick. The ticks are in
    // order and the game asks about each tick in turn, so a cursor walks the
    // list once per replay rather than searching it every frame; a tick
    // earlier than the last one asked about finds its place again.
    class CTickCursor {
    public:
        bool Holds(const std::vector<uint32_t>& ticks, uint32_t tick);
        void Rewind() { *this = CTickCursor(); }

    private:
        size_t _next = 0;
        uint32_t _last = 0;
    };

    c3DGame& _game;
    std::shared_ptr<IGameInputDevices> _devices;
    IHeroCommands* _hero = nullptr;
    std::vector<std::shared_ptr<IShipController>> _controllers;
    unsigned _controller_index = kMouse;
    // The joystick is selected and none is attached (logged when it began).
    bool _joystick_missing = false;
    bool _demo = false;
    bool _record_demo = false;
    DemoInfo _recording;
    CTickCursor _primary_cursor;
    CTickCursor _secondary_cursor;
    std::string _save_folder;
    bool _save_folder_set = false;
    // The controller values read at _cached_tick (recording only).
    unsigned _cached_tick = 0;
    bool _have_x = false;
    bool _have_y = false;
    float _cached_x = 0.0f;
    float _cached_y = 0.0f;
};
