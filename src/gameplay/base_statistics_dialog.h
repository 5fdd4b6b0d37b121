// The counting part of the statistics dialogs: named counters that run from
// a start value to a final one in about a hundred drawn frames, clicking the
// sample "Num_ctr_upd" at every step, and that all jump to their final
// values at the player's click or key.
#pragma once

#include <map>
#include <span>
#include <string>

#include "gui/base_dialog.h"
#include "gui/language_keeper.h"
#include "gui/menu_label.h"

class CBaseStatisticsDialog {
public:
    class NumberCounter {
    public:
        // Counts from minimum to maximum in steps of a hundredth of the
        // range. A maximum below the minimum is logged and shown at once.
        void Set(int minimum, int maximum);
        // One step (and one click) toward the maximum, or the maximum itself
        // when it is less than a step away; the value shown, truncated.
        int Update();
        void Finish() { _current = _maximum; }

    private:
        float _minimum = 0.0f;
        float _maximum = 0.0f;
        float _current = 0.0f;
        float _step = 0.0f;
    };

    // A label the dialog draws itself, with the value of a counter.
    struct CountedLabel {
        const char* id;
        const char* counter;
    };

    // Every counter jumps to its final value.
    void ShowAll();

protected:
    ~CBaseStatisticsDialog() = default;
    NumberCounter& Counter(const std::string& name) { return _counters[name]; }
    // The labels of the dialog that show counters become owner-drawn.
    void SetCountedLabels(CBaseDialog& dialog, std::span<const CountedLabel> labels);
    // Draws a counted label with its counter one step further.
    void DrawCounted(const CBaseControl& control, int x, int y, const std::string& alias);

private:
    std::map<std::string, NumberCounter> _counters;
    std::span<const CountedLabel> _counted;
};

// Prints the label's own caption with the values into the label (nothing
// for a dialog without that label).
template <typename... Args>
void PrintIntoLabel(CBaseDialog& dialog, const char* id, const Args&... args)
{
    auto* label = dialog.HasControl(id) ? dialog.GetControlAs<CMenuLabel>(id) : nullptr;
    if (!label)
        return;
    GetLanguageKeeper()->PrintLabelTo(label->GetStaticText(), label->GetX(), label->GetY(), label->GetCaption(),
                                      args...);
}

// Prints the label's own caption with the name into the label, the name cut
// to the label's width (nothing for a dialog without that label).
inline void PrintNameIntoLabel(CBaseDialog& dialog, const char* id, const std::string& name)
{
    if (auto* label = dialog.HasControl(id) ? dialog.GetControlAs<CMenuLabel>(id) : nullptr)
        label->PrintName(name);
}

// Moves the pointer to the middle of the screen, where the dialogs open.
void CenterMouse();
