// Input given frame by frame while the program's own loops run (the menu's,
// the game's, the loading screen's wait): the test calls RunFrame once per
// drawn frame, which runs the step at the front. A plain step pushes the
// events of one frame; a waiting step stays at the front, frame after frame,
// until its condition holds.
#pragma once

#include <SDL.h>

#include <cctype>
#include <deque>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "gui/base_dialog.h"
#include "gui/dialog_rig.h"
#include "support/sdl_test_events.h"

namespace app_test {

class FrameScript {
public:
    // A step: true when done (the next frame runs the next step).
    using Step = std::function<bool()>;

    void Then(Step step) { _steps.push_back(std::move(step)); }
    void Do(std::function<void()> action)
    {
        Then([action] {
            action();
            return true;
        });
    }
    void Until(std::function<bool()> condition) { Then(std::move(condition)); }
    void Wait(int frames)
    {
        for (int i = 0; i < frames; ++i)
            Do([] {});
    }
    void Push(std::initializer_list<SDL_Event> events)
    {
        std::vector<SDL_Event> copy(events);
        Do([copy] {
            for (const SDL_Event& event : copy)
                test_support::Push(event);
        });
    }
    // A key pressed in one frame and let go in the next.
    void Key(SDL_Keycode key)
    {
        Push({DialogRig::Key(true, key)});
        Push({DialogRig::Key(false, key)});
    }
    // A click in the middle of a panel's control, looked up when the click
    // starts (panels are loaded afresh at every visit).
    void ClickOn(std::function<CBaseDialog&()> panel, std::string id)
    {
        Do([panel, id] {
            CBaseControl* control = panel().GetControl(id);
            ASSERT_NE(control, nullptr) << id;
            for (const SDL_Event& event : DialogRig::PointerAt(int(control->GetX() + control->GetWidth() / 2),
                                                               int(control->GetY() + control->GetHeight() / 2)))
                test_support::Push(event);
        });
        Wait(1);
        Push({DialogRig::Mouse(true)});
        Push({DialogRig::Mouse(false)});
        Wait(2);
    }
    // Text typed key by key, then Enter.
    void TypeText(const std::string& text)
    {
        for (const char c : text) {
            const SDL_Keycode key = SDL_Keycode(std::tolower(static_cast<unsigned char>(c)));
            Push({DialogRig::Key(true, key), test_support::TextEvent(std::string(1, c))});
            Push({DialogRig::Key(false, key)});
        }
        Key(SDLK_RETURN);
        Wait(2);
    }

    // Runs the step at the front, if any.
    void RunFrame()
    {
        if (!_steps.empty() && _steps.front()())
            _steps.pop_front();
    }
    std::size_t Left() const { return _steps.size(); }

private:
    std::deque<Step> _steps;
};

} // namespace app_test
