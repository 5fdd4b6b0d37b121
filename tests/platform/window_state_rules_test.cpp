// The main window's decisions about a window manager, event by event: which
// states the manager shows are its own changes of the mode and which are its
// answers to the program's requests, and when the window stays above others.
#include "platform/window_state_rules.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

using platform::CWindowStateRules;

namespace {

// One thing that happens to the window: the program's request, or the
// manager's state read (with what the rules must make of it), of the window
// shown or minimised.
struct StateStep {
    enum Kind { Request, Seen, SeenMinimized } kind;
    bool fullscreen;
    uint64_t at_ms;
    std::optional<bool> imposed = std::nullopt; // for Seen
};

struct StateCase {
    const char* what;
    std::vector<StateStep> steps;
};

} // namespace

TEST(WindowStateRules, TellsTheManagersOwnChangesFromItsAnswers)
{
    using S = StateStep;
    const StateCase cases[] = {
        {"a start in full screen, answered", {{S::Request, true, 0}, {S::Seen, true, 20}}},
        {"the manager makes the window full screen and takes it out",
         {{S::Seen, true, 0, true}, {S::Request, true, 10}, {S::Seen, true, 20}, {S::Seen, false, 30, false}}},
        {"told again before the program followed", {{S::Seen, true, 0, true}, {S::Seen, true, 5, true}}},
        {"other states change, the mode does not", {{S::Request, false, 0}, {S::Seen, false, 10}, {S::Seen, false, 20}}},
        // Alt+Enter pressed quickly: the manager's first answer comes after
        // the second request.
        {"an old answer met on the way",
         {{S::Request, true, 0}, {S::Request, false, 16}, {S::Seen, true, 30}, {S::Seen, false, 40}}},
        {"an answer that only comes late",
         {{S::Request, true, 0}, {S::Seen, false, 500}, {S::Seen, true, 900}, {S::Seen, false, 2000, false}}},
        {"a request the manager never carried out",
         {{S::Request, true, 0}, {S::Seen, false, CWindowStateRules::kRequestPatienceMs, false}}},
        {"asking for what the manager already shows waits for no answer",
         {{S::Seen, true, 0, true}, {S::Request, true, 10}, {S::Seen, false, 20, false}}},
        // Full screen is left while minimised and entered again on the way back.
        {"minimised and restored",
         {{S::Request, true, 0}, {S::Seen, true, 10}, {S::SeenMinimized, true, 100}, {S::SeenMinimized, false, 110},
          {S::Seen, false, 3000}, {S::Seen, true, 3010}, {S::Seen, false, 5000, false}}},
        {"restored, and full screen never comes back",
         {{S::Request, true, 0}, {S::Seen, true, 10}, {S::SeenMinimized, false, 100}, {S::Seen, false, 3000},
          {S::Seen, false, 3000 + CWindowStateRules::kRequestPatienceMs, false}}},
    };
    for (const StateCase& c : cases) {
        SCOPED_TRACE(c.what);
        CWindowStateRules rules;
        int index = 0;
        for (const StateStep& step : c.steps) {
            SCOPED_TRACE(index++);
            if (step.kind == StateStep::Request)
                rules.Requested(step.fullscreen, step.at_ms);
            else
                EXPECT_EQ(rules.Seen(step.fullscreen, step.kind == StateStep::SeenMinimized, step.at_ms),
                          step.imposed);
        }
    }
}

TEST(WindowStateRules, AboveOthersOnlyInFullScreenWithTheFocus)
{
    CWindowStateRules rules;
    EXPECT_FALSE(rules.KeepAbove()) << "a new window";
    rules.SetTopmostWanted(true);
    EXPECT_FALSE(rules.KeepAbove()) << "a fresh full-screen start before the focus comes";
    rules.SetFocused(true);
    EXPECT_TRUE(rules.KeepAbove());
    rules.SetFocused(false);
    EXPECT_FALSE(rules.KeepAbove()) << "switched to another program";
    rules.SetFocused(true);
    EXPECT_TRUE(rules.KeepAbove()) << "switched back";
    rules.SetTopmostWanted(false);
    EXPECT_FALSE(rules.KeepAbove()) << "a window";
    rules.SetTopmostWanted(true);
    EXPECT_TRUE(rules.KeepAbove()) << "full screen again, as after a fresh start";
}

TEST(WindowStateRules, AManagerThatStacksFullScreenItselfIsNeverAskedForAbove)
{
    // Such a manager keeps the focused full-screen window on top by that
    // state alone; some take full screen away when asked for "above".
    CWindowStateRules rules;
    rules.SetTopmostWanted(true);
    rules.SetFocused(true);
    rules.SetManagerStacksFullscreen(true);
    EXPECT_FALSE(rules.KeepAbove()) << "full screen with the focus";
    rules.SetManagerStacksFullscreen(false);
    EXPECT_TRUE(rules.KeepAbove()) << "a manager that leaves stacking to the window";
}
