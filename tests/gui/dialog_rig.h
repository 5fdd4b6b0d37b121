// A test rig for dialogs: the engine core on the recording render system with
// a sound keeper that writes down what it is asked to load and play, SDL's
// event queue for the keyboard and mouse, SDL's virtual joystick, the shipped
// data folder as the working folder (kinds, dialogs, languages, textures) and
// the first language selected. Frame() runs one frame of a dialog's owner:
// events in, BeginFrame (input update), Render(false), key-downs forwarded,
// EndFrame.
#pragma once

#include <gtest/gtest.h>

#include <SDL.h>

#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/engine_core.h"
#include "engine/sound_keeper.h"
#include "engine/xml_file.h"
#include "gui/base_dialog.h"
#include "gui/control_kinds.h"
#include "gui/language_keeper.h"
#include "platform/event_pump.h"
#include "platform/input_state.h"
#include "platform/recording_device.h"
#include "platform/virtual_keys.h"
#include "sprites/sprite_device.h"
#include "sprites/texture_keeper.h"
#include "sprites/textured_rects_list.h"
#include "support/sdl_test_events.h"
#include "support/silent_sound_keeper.h"
#include "support/test_support.h"

// Plays nothing; notes "load <alias>" and "play <alias>".
class NotingSoundKeeper final : public SilentSoundKeeper {
public:
    explicit NotingSoundKeeper(std::vector<std::string>& notes) : _notes(notes) {}

    bool LoadSample(const std::string& alias) override { return Note("load " + alias); }
    bool FreeSample(const std::string&) override { return true; }
    SoundChannel PlaySample(const std::string& alias) override { return Note("play " + alias) ? 1 : 0; }
    bool StopChannel(SoundChannel) override { return true; }
    bool SetChannelVolume(SoundChannel, int) override { return true; }

private:
    bool Note(const std::string& note)
    {
        _notes.push_back(note);
        return true;
    }
    std::vector<std::string>& _notes;
};

// A dialog that writes down the events of its controls and answers a click
// with a result code per id, as the game's dialogs do.
class JournalDialog : public CBaseDialog {
public:
    std::vector<std::string> events;

    void OnMouseEnter(CBaseControl* c) override { Note("enter", c); }
    void OnMouseLeave(CBaseControl* c) override { Note("leave", c); }
    void OnPress(CBaseControl* c) override { Note("press", c); }
    void OnRelease(CBaseControl* c) override { Note("release", c); }
    void OnButtonEnter(CBaseControl* c) override { Note("button enter", c); }
    void OnClick(CBaseControl* c) override
    {
        Note("click", c);
        const std::string id = c->GetId();
        SetResult(id == "ID_OK" ? 1 : id == "ID_CANCEL" ? 2 : id == "ID_DIAMOND" ? 3 : id == "ID_NEXT" ? 4 : 9);
    }
    // The events since the last call.
    std::vector<std::string> Take() { return std::exchange(events, {}); }

private:
    void Note(const char* what, CBaseControl* c) { events.push_back(std::string(what) + " " + c->GetId()); }
};

class DialogRig : public testing::Test {
protected:
    test_support::ScopedWorkingDir data{test_support::ShippedData("")};
    test_support::ScopedSdl sdl{SDL_INIT_VIDEO};
    platform::CEventPump pump;
    platform::CInputState state;
    std::vector<std::string> sounds;
    platform::CRecordingRenderSystem* system = nullptr;
    std::unique_ptr<CEngineCore> core;
    SpriteDeviceSource previous_source;
    int joystick_index = -1;
    SDL_Joystick* joystick = nullptr; // the test's own handle, to press buttons

    void SetUp() override
    {
        ASSERT_TRUE(sdl.Ok());
        SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_JOYSTICK), 0);
        joystick_index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 2, 8, 1);
        ASSERT_GE(joystick_index, 0) << SDL_GetError();
        joystick = SDL_JoystickOpen(joystick_index);
        ASSERT_NE(joystick, nullptr);

        pump.Pump();
        pump.AddListener(&state);
        CEngineCore::Services services;
        if (!DrawWithOpenGL()) {
            services.make_render_system = [this] {
                auto made = std::make_unique<platform::CRecordingRenderSystem>();
                system = made.get();
                return std::unique_ptr<platform::IRenderSystem>(std::move(made));
            };
        }
        services.sound_keeper = MakeSoundKeeper();
        services.input_state = &state;
        services.event_pump = &pump;
        core = std::make_unique<CEngineCore>(std::move(services));
        ASSERT_TRUE(core->Init(true));
        g_EngineCore = core.get();
        previous_source = SetSpriteDeviceSource([this] { return core->GetRenderDevice()->GetDevice(); });
        GetLanguageKeeper()->SelectLanguage(0);
    }

    void TearDown() override
    {
        if (CTextureKeeper* textures = CTextureKeeper::Instance())
            textures->ReleaseAll();
        SetSpriteDeviceSource(previous_source);
        g_EngineCore = nullptr;
        core.reset();
        pump.RemoveListener(&state);
        if (joystick)
            SDL_JoystickClose(joystick);
        if (joystick_index >= 0)
            SDL_JoystickDetachVirtual(joystick_index);
        SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
    }

    // Pictures: the program's own OpenGL device instead of the recording one
    // (Device() is then not available).
    virtual bool DrawWithOpenGL() const { return false; }
    // The engine's sound keeper; a rig may note more than samples.
    virtual std::unique_ptr<ISoundKeeper> MakeSoundKeeper() { return std::make_unique<NotingSoundKeeper>(sounds); }

    platform::CRecordingDevice& Device() { return *system->LastDevice(); }

    // Loads a dialog element of the shipped Dialogs.xml.
    void LoadShipped(CBaseDialog& dialog, const char* name)
    {
        CXMLFile file("Settings\\Dialogs.xml");
        ASSERT_TRUE(dialog.Load(file.SelectNode(std::string("//Dialogs/") + name)));
        dialog.OnShow();
    }

    // One frame of the dialog's owner.
    void Frame(CBaseDialog& dialog, std::initializer_list<SDL_Event> events = {})
    {
        FrameOf([&] { dialog.Render(false); }, events);
        for (int key : {VK_LEFT, VK_UP, VK_RIGHT, VK_DOWN, VK_RETURN}) {
            if (core->GetKeyboard()->IsKeyPressed(unsigned(key)))
                dialog.OnKeyDown(key);
        }
    }
    // One frame that draws what `draw` draws.
    void FrameOf(const std::function<void()>& draw, std::initializer_list<SDL_Event> events = {})
    {
        for (const SDL_Event& event : events)
            test_support::Push(event);
        pump.Pump();
        Device().ClearRecord();
        ASSERT_TRUE(core->BeginFrame());
        core->Clear(0xFF000000);
        draw();
        core->EndFrame();
    }
    void Frames(CBaseDialog& dialog, int count)
    {
        for (int i = 0; i < count; ++i)
            Frame(dialog);
    }

public:
    // The input events that scripts outside the rig push as well.
    // The pointer at a logical pixel (the window reports it entering first,
    // which forgets any earlier refused warp).
    static std::vector<SDL_Event> PointerAt(int x, int y)
    {
        SDL_Event enter{};
        enter.type = SDL_WINDOWEVENT;
        enter.window.event = SDL_WINDOWEVENT_ENTER;
        return {enter, test_support::MotionEvent(0, x, y, 0, 0)};
    }
    void MoveTo(CBaseDialog& dialog, int x, int y)
    {
        for (const SDL_Event& event : PointerAt(x, y))
            test_support::Push(event);
        Frame(dialog);
    }
    static SDL_Event Mouse(bool down) { return test_support::ButtonEvent(down, SDL_BUTTON_LEFT); }
    static SDL_Event Key(bool down, SDL_Keycode key)
    {
        return test_support::KeyEvent(down, key, SDL_GetScancodeFromKey(key));
    }

protected:
    void JoystickButton(bool down) { SDL_JoystickSetVirtualButton(joystick, 0, down ? SDL_PRESSED : SDL_RELEASED); }

    std::vector<std::string> TakeSounds() { return std::exchange(sounds, {}); }
};
