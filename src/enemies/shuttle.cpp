// Shuttling points; see shuttle.h.
#include "enemies/shuttle.h"

#include <cmath>

#include "engine/log_file.h"

namespace {

// Speeds whose size is below this leave the shuttle disabled, so it stays at its base point.
constexpr float kMinSpeed = 0.00003f;

} // namespace

void CShuttle::Init(const CVector& base, const CVector& u, const ShuttleDesc& desc, bool loop)
{
    _base = base;
    _loop = loop;
    _points.clear();
    _index = 0;
    _waiting = false;
    _counter = 0;
    _enabled = false;
    // A zero direction leaves the list empty; GetPoint then returns the base point.
    if (u.Length() == 0.0f)
        return;
    _enabled = std::fabs(desc.disp_speed) >= kMinSpeed;
    if (!_enabled)
        return;

    CVector dir = u;
    dir.Normalize();
    float speed = std::fabs(desc.disp_speed);
    const float run = std::fabs(desc.dis_plus) + std::fabs(desc.dis_minus);
    // With a run of 100000 pixels at speed 1 the step would count 100000; the speed becomes 100000
    // / 4096, about 24.4, so exactly 4096 steps fit.
    if (run / speed > float(kMaxSteps)) {
        GetLog().Print(LOG_WARNING, "Warning: shuttle speed %g is too small for %g pixels; it moves in %d steps!",
                       double(desc.disp_speed), double(run), kMaxSteps);
        speed = run / float(kMaxSteps);
    }
    const CVector step = dir * speed;
    // For dis_plus 30 and dis_minus 20 at speed 5, the run is 50 and n is 10. The points start at
    // base + 20 along dir and move 5 against dir each step.
    const int n = int(run / speed);
    const float side = desc.dis_minus >= 0.0f ? 1.0f : -1.0f;
    CVector p = base + dir * desc.dis_minus;
    for (int i = 0; i < n; ++i) {
        _points.push_back(p);
        p -= step * side;
    }
    // In that example a looping shuttle starts at index 20 / 5 = 4, which is the base point. A
    // non-looping one starts at index 10, the first point of the return half, which repeats the
    // far end.
    _index = loop ? int(std::fabs(desc.dis_minus) / speed) : n;
    // Appends the n points in reverse, so the list has 2n entries and ends where it began.
    for (int i = n; i-- > 0;)
        _points.push_back(_points[size_t(i)]);
    // A run shorter than one step gives n = 0: nothing to move along.
    if (_points.empty()) {
        _enabled = false;
        _index = 0;
        return;
    }
    if (_index >= int(_points.size()))
        _index = int(_points.size()) - 1;
    _plus_delay = desc.dis_plus_delay;
    _minus_delay = desc.dis_minus_delay;
}

bool CShuttle::Update()
{
    if (!_enabled)
        return false;
    if (_waiting) {
        --_counter;
        if (_counter > 0)
            return true;
    }
    const int size = int(_points.size());
    // The hold is set at the first end (index 0) and at the start of the return half (size / 2).
    // Each following update counts it down before the index advances, so a delay of 0 or 1 adds no
    // hold.
    if (_index == 0) {
        _counter = _plus_delay;
        _waiting = true;
    } else if (_index == size / 2) {
        _counter = _minus_delay;
        _waiting = true;
    }
    if (++_index < size)
        return true;
    // A looping shuttle wraps to index 0, which sets the plus hold again on the next update.
    if (_loop) {
        _index = 0;
        return true;
    }
    // A non-looping shuttle stays on its last point and reports false from then on.
    _index = size - 1;
    _enabled = false;
    return false;
}

CVector CShuttle::GetPoint() const
{
    if (_points.empty())
        return _base;
    return _points[size_t(_index)];
}
