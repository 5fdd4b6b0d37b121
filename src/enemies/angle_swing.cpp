// Swinging angles; see angle_swing.h.
#include "enemies/angle_swing.h"

#include <cmath>

#include "engine/log_file.h"

namespace {

// Speeds below this count as no speed at all.
constexpr float kMinSpeed = 0.00003f;

} // namespace

void CAngleSwing::Init(const CAngle& base, float a_plus, float a_minus, float speed)
{
    _base = base;
    _angles.clear();
    _index = 0;
    _enabled = std::fabs(speed) >= kMinSpeed;
    if (!_enabled)
        return;
    if (a_plus == a_minus) {
        _enabled = false;
        return;
    }
    LogAssertCheck(a_plus * a_minus < 0.0f, "(a_plus * a_minus) < 0", __FILE__, __LINE__);

    float step = std::fabs(speed);
    const float range = std::fabs(a_plus - a_minus);
    if (range / step > float(kMaxSteps)) {
        GetLog().Print(LOG_WARNING, "Warning: swing speed %g is too small for %g degrees; it swings in %d steps!",
                       double(speed), double(range), kMaxSteps);
        step = range / float(kMaxSteps);
    }
    // The limits are compared unwrapped; the stored angles are wrapped.
    const float b = base.Get();
    const float first = a_plus > 0.0f ? step : -step;
    for (float v = b + a_minus; first > 0.0f ? v < b + a_plus : v > b + a_plus; v += first)
        _angles.emplace_back(v);
    _index = int(_angles.size() / 2);
    for (float v = b + a_plus; first > 0.0f ? v > b + a_minus : v < b + a_minus; v -= first)
        _angles.emplace_back(v);
    // Limits on the same side of the base in the wrong order give no steps.
    if (_angles.empty())
        _enabled = false;
}

void CAngleSwing::Update()
{
    if (_angles.empty())
        return;
    if (++_index >= int(_angles.size()))
        _index = 0;
}

CAngle CAngleSwing::GetAngle() const
{
    if (!_enabled || _angles.empty())
        return _base;
    return _angles[size_t(_index)];
}
