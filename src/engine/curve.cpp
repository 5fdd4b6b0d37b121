// Curves and the spline behind smooth paths; see curve.h.
#include "engine/curve.h"

#include <array>
#include <cmath>

#include "engine/log_file.h"
#include "engine/xml_file.h"

namespace {

constexpr float kMaxCoordinate = 1000000.0f;
// Steps of one curve file: every unit flying the curve keeps its own copy of
// the steps and a path point for each, for up to three curves a unit
// (shipped: 481 steps).
constexpr int kMaxCurveSteps = 2048;

} // namespace

// Copies every member, including the mirror flags and both point lists, and skips the copy when
// given itself.
void CCurve::Assign(const CCurve& other)
{
    if (this != &other)
        *this = other;
}

// At most kMaxCurveSteps nodes are read, appended in file order, and every path through the
// function returns true.
bool CCurve::Load(const std::string& file_name)
{
    _mirror_x = false;
    _mirror_y = false;
    _key_points.clear();
    const CXMLFile file(file_name);
    const CXMLNodeList points = file.SelectNodes("//Curve/Pts/Pt", kMaxCurveSteps);
    for (int i = 0; i < points.GetCount(); ++i) {
        const CXMLNode point = points[i];
        // Screen pixels; paths may start and end off the screen, but never
        // this far from it.
        AddPoint(point.GetAttributeFloat("x", 0.0f, -kMaxCoordinate, kMaxCoordinate),
                 point.GetAttributeFloat("y", 0.0f, -kMaxCoordinate, kMaxCoordinate));
    }
    return true;
}

void CCurve::AddPoint(float x, float y)
{
    _key_points.emplace_back(x, y);
}

// The first key point is skipped, and each later key is an offset added to the previous path
// point. Keys (0,0), (10,0), (0,5) from start (100,200) give (100,200), (110,200), (110,205); with
// the x mirror they give (100,200), (90,200), (90,205). With no keys or one key the path is the
// start point alone.
void CCurve::BuildPath(float start_x, float start_y)
{
    const float sx = _mirror_x ? -1.0f : 1.0f;
    const float sy = _mirror_y ? -1.0f : 1.0f;
    _path_points.clear();
    _path_points.emplace_back(start_x, start_y);
    for (std::size_t i = 1; i < _key_points.size(); ++i)
        _path_points.push_back(_path_points.back() + CVector(_key_points[i].x * sx, _key_points[i].y * sy));
}

bool CCurve::GetPosition(float t, float& x, float& y) const
{
    if (!LOG_ASSERT(!_path_points.empty()))
        return false;
    // The negated comparison also rejects a NaN parameter.
    if (!(t >= 0.0f)) {
        GetLog().Print(LOG_ERROR, "Error: curve parameter %f is negative.", double(t));
        return false;
    }
    const std::size_t last = _path_points.size() - 1;
    // Comparing against the last index before converting keeps a large t from being cast to an
    // index. With four points, t = 2.5 gives segment 2 and t = 9 gives index 3, the last point.
    const std::size_t i = t < float(last) ? std::size_t(t) : last;
    const CVector& from = _path_points[i];
    const float f = t - float(i);
    if (f < 0.00001f || i == last) {
        x = from.x;
        y = from.y;
        return true;
    }
    // This places the result f of the way along the segment, so t = 2.5 lands halfway from point 2
    // to point 3.
    CVector d = _path_points[i + 1] - from;
    const float length = d.Length();
    const CVector position = from + d.Normalize() * (f * length);
    x = position.x;
    y = position.y;
    return true;
}

bool CCurve::BuildSmoothPath(const std::vector<CVector>& points, float step)
{
    if (!LOG_ASSERT(!points.empty()))
        return false;
    if (points.size() > std::size_t(CCurveSpline::kMaxKeys)) {
        GetLog().Print(LOG_ERROR, "Error: a smooth path takes at most %d points, not %d.", CCurveSpline::kMaxKeys,
                       int(points.size()));
        return false;
    }
    if (!(step > 0.0f)) {
        GetLog().Print(LOG_ERROR, "Error: smooth path step %f is not positive.", double(step));
        return false;
    }

    CCurveSpline spline;
    for (const CVector& point : points)
        spline.AddKey(point.x, point.y);

    std::vector<CVector> path;
    const float end = float(spline.GetKeyCount() - 1);
    // Below the float precision at the end value, t + step would stay where it is. With one point,
    // end is 0, the loop does not run and the path is that point alone.
    if (end > 0.0f && end + step == end) {
        GetLog().Print(LOG_ERROR, "Error: smooth path step %g is too small to advance.", double(step));
        return false;
    }
    // Computed in double, so a tiny step gives a large finite quotient. End 99 with step 0.001
    // gives 99000, which is refused.
    if (double(end) / double(step) >= double(kMaxSmoothPathPoints)) {
        GetLog().Print(LOG_ERROR, "Error: smooth path step %g would make more than %d points.", double(step),
                       kMaxSmoothPathPoints);
        return false;
    }
    // With three points and step 0.5, t takes 0, 0.5, 1 and 1.5, and the last point follows, five
    // points in all. Because t stays below end, every Evaluate call is in its range.
    for (float t = 0.0f; t < end; t += step) {
        // A step lost in the rounding of t would never reach the end.
        if (t + step == t) {
            GetLog().Print(LOG_ERROR, "Error: smooth path step %g is too small to advance.", double(step));
            return false;
        }
        CVector sample;
        spline.Evaluate(t, sample.x, sample.y);
        path.push_back(sample);
    }
    path.push_back(points.back());
    // The member is replaced only here, so each refusal above leaves the old path.
    _path_points = std::move(path);
    return true;
}

bool CCurveSpline::AddKey(float x, float y)
{
    if (GetKeyCount() >= kMaxKeys) {
        GetLog().Print(LOG_ERROR, "Error: a spline holds at most %d keys.", kMaxKeys);
        return false;
    }
    // Keys are stored rounded, and FindKey rounds its query the same way so the two match.
    _keys.push_back({Round(x), Round(y)});
    return true;
}

bool CCurveSpline::RemoveKey(int index)
{
    if (index < 0 || index >= GetKeyCount())
        return false;
    _keys.erase(_keys.begin() + index);
    return true;
}

int CCurveSpline::FindKey(const CCurveKeyPoint& point) const
{
    const CCurveKeyPoint rounded{Round(point.x), Round(point.y)};
    for (int i = 0; i < GetKeyCount(); ++i) {
        if (_keys[std::size_t(i)] == rounded)
            return i;
    }
    return -1;
}

int CCurveSpline::Offset(float dx, float dy)
{
    for (CCurveKeyPoint& key : _keys) {
        // The offsets are added unrounded.
        key.x += dx;
        key.y += dy;
    }
    return GetKeyCount();
}

void CCurveSpline::SetTensionPreset(int preset)
{
    // Tension 1 makes (1 - tension) zero, so every inner tangent is zero; tension 0 keeps the full
    // tangent.
    if (preset == 0)
        _tension = 0.0f;
    else if (preset == 1)
        _tension = 1.0f;
}

bool CCurveSpline::Evaluate(float t, float& x, float& y) const
{
    const int n = GetKeyCount();
    // This allows t up to the key count; the check below narrows it to below the last key.
    if (!LOG_ASSERT((t >= 0) && (t <= GetKeyCount())))
        return false;
    // The segment from key i to key i + 1 needs both keys.
    if (n < 2 || t >= float(n - 1)) {
        GetLog().Print(LOG_ERROR, "Error: spline parameter %f is at or past the last key (%d keys).", double(t), n);
        return false;
    }

    // Tangents per key and component: outgoing (Out) and incoming (In); the
    // inner keys use one value for both sides, the ends the neighbour difference.
    std::array<CCurveKeyPoint, kMaxKeys> out{};
    std::array<CCurveKeyPoint, kMaxKeys> in{};
    // With bias, continuity and tension all 0, the tangent is (p2 - p0) / 2, so keys with x 0, 10
    // and 30 give an inner x tangent of 15. Tangents are rebuilt on every call, and AddKey keeps n
    // within the arrays.
    for (int k = 1; k + 1 < n; ++k) {
        const CCurveKeyPoint& prev = _keys[std::size_t(k - 1)];
        const CCurveKeyPoint& key = _keys[std::size_t(k)];
        const CCurveKeyPoint& next = _keys[std::size_t(k + 1)];
        auto tangent = [&](float p0, float p1, float p2) {
            const float a = (p1 - p0) * (1 + _bias);
            const float m = (p2 - p1) * (1 - _bias);
            return (1 - _tension) * (a + (m - a) * 0.5f * (1 + _continuity));
        };
        out[std::size_t(k)] = {tangent(prev.x, key.x, next.x), tangent(prev.y, key.y, next.y)};
        in[std::size_t(k)] = out[std::size_t(k)];
    }
    // At the ends only the first key's out and the last key's in are set; in[0] and out[n - 1]
    // stay zero, and no segment reads them.
    out[0] = {_keys[1].x - _keys[0].x, _keys[1].y - _keys[0].y};
    in[std::size_t(n - 1)] = {_keys[std::size_t(n - 1)].x - _keys[std::size_t(n - 2)].x,
                              _keys[std::size_t(n - 1)].y - _keys[std::size_t(n - 2)].y};

    // Since t is below n - 1, i is at most n - 2 and j at most the last key.
    const std::size_t i = std::size_t(t);
    const std::size_t j = i + 1;
    const float f = t - float(i);
    const float f2 = f * f;
    const float f3 = f2 * f;
    // Hermite basis: f = 0 gives key i and f = 1 gives key j. At f = 0.5, h1 and h2 are 0.5, h3 is
    // 0.125 and h4 is -0.125.
    const float h1 = 2 * f3 - 3 * f2 + 1;
    const float h2 = -2 * f3 + 3 * f2;
    const float h3 = f3 - 2 * f2 + f;
    const float h4 = f3 - f2;
    x = h1 * _keys[i].x + h3 * out[i].x + h2 * _keys[j].x + h4 * in[j].x;
    y = h1 * _keys[i].y + h3 * out[i].y + h2 * _keys[j].y + h4 * in[j].y;
    return true;
}
