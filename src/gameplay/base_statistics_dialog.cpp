// Counters of the statistics dialogs; see base_statistics_dialog.h.
#include "gameplay/base_statistics_dialog.h"

#include <cmath>

#include "engine/engine_core.h"
#include "engine/log_file.h"
#include "engine/sound_keeper.h"

namespace {

constexpr const char* kCounterSample = "Num_ctr_upd";

// Null without an engine core, so counters still count silently.
ISoundKeeper* Sounds()
{
    return g_EngineCore ? g_EngineCore->GetSoundKeeper() : nullptr;
}

} // namespace

void CBaseStatisticsDialog::NumberCounter::Set(int minimum, int maximum)
{
    const bool ordered = LogAssertCheck(minimum <= maximum, "min_n <= max_n", __FILE__, __LINE__);
    _minimum = float(minimum);
    _maximum = float(maximum);
    // Example: 0 to 250 gives a step of 2.5, so the shown value climbs 0, 2, 5, 7 and so on over
    // about a hundred updates.
    _step = (_maximum - _minimum) / 100.0f;
    _current = _minimum;
    // Counting down would never come within a step of the end: shown at once.
    if (!ordered) {
        _step = 0.0f;
        _current = _maximum;
    }
    // The sample is loaded again at each Set.
    if (ISoundKeeper* sounds = Sounds())
        sounds->LoadSample(kCounterSample);
}

int CBaseStatisticsDialog::NumberCounter::Update()
{
    // When minimum equals maximum the step is 0 and the distance is 0, so the maximum shows at
    // once with no click.
    if (std::fabs(_maximum - _current) > _step) {
        _current += _step;
        if (ISoundKeeper* sounds = Sounds())
            sounds->PlaySample(kCounterSample);
    } else {
        _current = _maximum;
    }
    return int(_current);
}

void CBaseStatisticsDialog::ShowAll()
{
    for (auto& [name, counter] : _counters)
        counter.Finish();
}

void CBaseStatisticsDialog::SetCountedLabels(CBaseDialog& dialog, std::span<const CountedLabel> labels)
{
    // std::span does not own its labels, so the array passed in must outlive the dialog's drawing.
    _counted = labels;
    for (const CountedLabel& label : labels)
        if (auto* control = dialog.HasControl(label.id) ? dialog.GetControlAs<CMenuLabel>(label.id) : nullptr)
            control->SetOwnerDraw(true);
}

void CBaseStatisticsDialog::DrawCounted(const CBaseControl& control, int x, int y, const std::string& alias)
{
    const std::string id = control.GetId();
    for (const CountedLabel& label : _counted)
        if (id == label.id)
            GetLanguageKeeper()->PrintLabel(float(x), float(y), alias, Counter(label.counter).Update());
}

void CenterMouse()
{
    if (!g_EngineCore || !g_EngineCore->GetMouse())
        return;
    g_EngineCore->GetMouse()->SetPosition(g_EngineCore->GetScreenWidth() / 2, g_EngineCore->GetScreenHeight() / 2, 0);
}
