// The menu scene headless: the dialog rig's engine on the recording device
// with the shipped content, a driven clock, a temporary save folder holding
// the settings and a profile database (one pilot, "Tamsin", unless a test
// removes it), a sound keeper that notes music and volumes, and the scene
// run pass by pass with injected input.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/game_menu.h"
#include "engine/save_dir.h"
#include "gameplay/background_desc.h"
#include "gameplay/game_world_parts.h"
#include "gui/dialog_rig.h"
#include "gui/menu_button.h"
#include "gui/menu_label.h"
#include "gui/static_text.h"
#include "platform/clock.h"
#include "profiles/difficulty_list.h"
#include "profiles/game_state_keeper.h"
#include "profiles/save_failures.h"
#include "profiles/user_profiles.h"

namespace menu_test {

// Notes music and volume requests; the menu music reports fixed levels.
class MusicNotes final : public SilentSoundKeeper {
public:
    explicit MusicNotes(std::vector<std::string>& notes) : _notes(notes) {}
    bool PlayMusic(const std::string& name, unsigned track) override
    {
        return Note("play " + name + " " + std::to_string(int(track)));
    }
    bool StopMusic(const std::string& name, unsigned fade) override
    {
        return Note("stop " + name + " " + std::to_string(fade));
    }
    bool SetVolumes(int music, int sound) override
    {
        return Note("volumes " + std::to_string(music) + " " + std::to_string(sound));
    }
    bool GetMusicLevel(const std::string& name, int* left, int* right) override
    {
        if (name != "menu")
            return false;
        *left = 16384;
        *right = 32768;
        return true;
    }

private:
    bool Note(const std::string& note)
    {
        _notes.push_back(note);
        return true;
    }
    std::vector<std::string>& _notes;
};

// A background that writes down what the scene asks of it.
class NotingBackground final : public IGameBackground {
public:
    explicit NotingBackground(std::vector<std::string>& notes) : _notes(notes) {}
    void Create(const BackgroundDesc& desc, int tick) override
    {
        _notes.push_back("create " + std::to_string(desc.layers.size()) + " layers at " + std::to_string(tick));
    }
    void Destroy() override { _notes.push_back("destroy"); }
    void RenderLowLayers(bool, int) override { ++low_frames; }
    void RenderHighLayers(bool, int) override {}
    int low_frames = 0;

private:
    std::vector<std::string>& _notes;
};

// Whether two printed texts hold the same letters at the same places.
inline bool SameText(CTexturedRectsList& a, CTexturedRectsList& b)
{
    if (a.GetRectCount() != b.GetRectCount() || a.GetRectCount() == 0)
        return false;
    for (int i = 0; i < a.GetRectCount(); ++i) {
        const VERTEX_2DPNT1* va = a.GetRect(unsigned(i))->GetVertices();
        const VERTEX_2DPNT1* vb = b.GetRect(unsigned(i))->GetVertices();
        for (int v = 0; v < 4; ++v) {
            if (va[v].x != vb[v].x || va[v].y != vb[v].y || va[v].u != vb[v].u || va[v].v != vb[v].v)
                return false;
        }
    }
    return true;
}

// Whether the label shows its caption printed with the arguments.
template <typename... Args>
bool LabelShows(CBaseDialog& dialog, const char* id, const Args&... args)
{
    auto* label = dialog.GetControlAs<CMenuLabel>(id);
    if (!label)
        return false;
    CStaticText expected;
    GetLanguageKeeper()->PrintLabelTo(expected, label->GetX(), label->GetY(), label->GetCaption(), args...);
    return SameText(label->GetStaticText(), expected);
}

class MenuRig : public DialogRig {
protected:
    platform::CManualClock clock;
    platform::CScopedClock clock_in_force{clock};
    test_support::ScopedDataHome home;
    CSaveDir save_dir;
    CGameStateKeeper settings{&save_dir};
    PROFILES::CUserProfiles profiles{&save_dir};
    CDifficultyList difficulties;
    std::vector<std::string> music;
    std::vector<std::string> background;
    NotingBackground* back = nullptr;
    std::vector<std::string> published;
    int links_opened = 0;
    std::string publisher_setting = "publisher";
    std::unique_ptr<CGameMenu> menu;
    std::function<void()> frame_drawn;

    std::unique_ptr<ISoundKeeper> MakeSoundKeeper() override { return std::make_unique<MusicNotes>(music); }
    // What the menu's own notices print through; null: the language keeper.
    virtual std::shared_ptr<ILabelPrinter> MakeLabels() { return nullptr; }
    // The menu's background: one that notes what it is asked.
    virtual std::unique_ptr<IGameBackground> MakeBackground()
    {
        auto made = std::make_unique<NotingBackground>(background);
        back = made.get();
        return made;
    }

    void SetUp() override
    {
        DialogRig::SetUp();
        profiles.Init();
        ASSERT_TRUE(profiles.AddPlayer("Tamsin"));
        ASSERT_TRUE(profiles.SetActivePlayer(profiles.GetPlayerCount() - 1));
        difficulties.Load();
        CGameMenu::Services services;
        services.profiles = &profiles;
        services.settings = &settings;
        services.save_dir = &save_dir;
        services.difficulties = &difficulties;
        services.pump = &pump;
        services.make_background = [this] { return MakeBackground(); };
        services.open_link = [this] { return ++links_opened, true; };
        services.publisher = [this](const std::string& name, int score) {
            published.push_back(name + " " + std::to_string(score));
        };
        services.publisher_program = [this] { return publisher_setting; };
        services.frame_drawn = [this] {
            if (frame_drawn)
                frame_drawn();
        };
        services.labels = MakeLabels();
        menu = std::make_unique<CGameMenu>(std::move(services));
        ASSERT_TRUE(menu->Init());
    }

    void TearDown() override
    {
        menu.reset();
        DialogRig::TearDown();
    }

    // A visit that skips the logo (space) and starts the loop.
    void Open(const MenuOpenParams& params = {}, bool skip_logo = true)
    {
        menu->PrepareMenu(params);
        menu->StartLoop();
        if (skip_logo && menu->IsLogoShowing())
            Key(SDLK_SPACE);
    }
    // One pass of the loop with the events; true while the loop goes on.
    bool Pass(std::initializer_list<SDL_Event> events = {})
    {
        for (const SDL_Event& event : events)
            test_support::Push(event);
        return menu->RunPass();
    }
    // Passes until one draws a frame (the events go with the first).
    bool Frame(std::initializer_list<SDL_Event> events = {})
    {
        const int before = core->GetFrameCount();
        bool going = Pass(events);
        while (going && core->GetFrameCount() == before)
            going = Pass();
        return going;
    }
    bool Frames(int count)
    {
        bool going = true;
        for (int i = 0; i < count && going; ++i)
            going = Frame();
        return going;
    }
    // A key pressed and let go, then a frame.
    bool Key(SDL_Keycode key)
    {
        Pass({DialogRig::Key(true, key)});
        Pass({DialogRig::Key(false, key)});
        return Frame();
    }
    // A left click at the logical pixel, frame by frame.
    bool ClickAt(int x, int y)
    {
        for (const SDL_Event& event : PointerAt(x, y))
            test_support::Push(event);
        Frame();
        Frame({Mouse(true)});
        return Frame({Mouse(false)});
    }
    // The pointer's move to the middle of the panel's control, for the next
    // pass; the control, null (and a failure) when the panel has none.
    CBaseControl* PointTo(CBaseDialog& panel, const char* id)
    {
        CBaseControl* control = panel.GetControl(id);
        EXPECT_NE(control, nullptr) << id;
        if (control) {
            for (const SDL_Event& event : PointerAt(int(control->GetX() + control->GetWidth() / 2),
                                                    int(control->GetY() + control->GetHeight() / 2)))
                test_support::Push(event);
        }
        return control;
    }
    // A left click in the middle of the open panel's control.
    bool Click(CBaseDialog& panel, const char* id)
    {
        if (!PointTo(panel, id))
            return true;
        Frame();
        Frame({Mouse(true)});
        return Frame({Mouse(false)});
    }
    // The start's finding that this run's progress will not be saved, left
    // for the menu as the start leaves it: for the folder, the settings are
    // lost with the profiles.
    void ReportAtStart(const SaveFailure& warning, bool database)
    {
        profiles.SaveFailures().ReportAtStart(warning);
        if (!database)
            settings.SaveFailures().ReportAtStart(warning);
    }
    // Escape on the start's warning back to the main panel; the menu's visit
    // ends and the start's finding is forgotten for the next one.
    void CloseTheStartsWarning()
    {
        Key(SDLK_ESCAPE);
        EXPECT_EQ(menu->GetActivePanel(), CGameMenu::PANEL_MAIN);
        menu->FinishLoop();
        for (CSaveFailures* failures : {&profiles.SaveFailures(), &settings.SaveFailures()})
            failures->SetToldAtStart(false);
    }
};

} // namespace menu_test
