// Movement paths: a curve file lists relative steps, CCurve turns them into
// absolute path points from a start position (optionally mirrored) and gives
// the position at any real parameter by linear interpolation. A smooth path
// through a few points is sampled from a cubic spline (CCurveSpline).
//
// Curve file (read through the XML wrapper): every `Pt` under `Curve/Pts` is
// one step, in file order, with float attributes x (right is positive) and y
// (down is positive). The first step only marks the origin of the drawn curve.
//
//   <Curve><Pts><Pt x="0" y="0"/><Pt x="10" y="0"/><Pt x="0" y="5"/></Pts></Curve>
//
// Leans on the XML wrapper, the 2D math types and the log.
#pragma once

#include <string>
#include <vector>

#include "engine/game_math.h"

class CCurve {
public:
    CCurve() = default;

    void Assign(const CCurve& other);

    // Clears both mirror flags and reads the steps from the file; the path is
    // kept. A missing or unparsable file ends the program like every
    // description file.
    bool Load(const std::string& file_name);
    void AddPoint(float x, float y);
    void SetMirrorX(bool mirror) { _mirror_x = mirror; }
    void SetMirrorY(bool mirror) { _mirror_y = mirror; }

    // Rebuilds the path: the start point, then one point per step after the
    // first, each step's components negated by the mirror flags.
    void BuildPath(float start_x, float start_y);
    int GetPathPointCount() const { return int(_path_points.size()); }

    // The position at parameter t (0 is the first path point, each whole
    // number the next one; past the end gives the last point). False, with
    // the outputs untouched, on an empty path or a negative parameter.
    bool GetPosition(float t, float& x, float& y) const;

    // Rebuilds the path as samples of a spline through the points (rounded
    // with the house rounding) at parameter steps of `step`, then the last
    // point unrounded. False, with the path untouched, for no points, more
    // points than a spline takes, or a step too small to advance or so small
    // that the path would have more than kMaxSmoothPathPoints points.
    bool BuildSmoothPath(const std::vector<CVector>& points, float step);
    // Far more than any flight needs: a unit's step is its speed over the
    // distance to fly, so this is a path some 65 thousand pixels long at one
    // pixel a step.
    static constexpr int kMaxSmoothPathPoints = 65536;

    const std::vector<CVector>& GetPathPoints() const { return _path_points; }

private:
    std::vector<CVector> _key_points;
    std::vector<CVector> _path_points;
    bool _mirror_x = false;
    bool _mirror_y = false;
};

struct CCurveKeyPoint {
    float x = 0.0f;
    float y = 0.0f;

    // x for index 0, y for any other index.
    float operator[](int index) const { return index == 0 ? x : y; }
    bool operator==(const CCurveKeyPoint& other) const { return x == other.x && y == other.y; }
};

// A Kochanek-Bartels (with bias, continuity and tension 0: Catmull-Rom) spline
// through at most kMaxKeys keys; parameter k is key k.
class CCurveSpline {
public:
    static constexpr int kMaxKeys = 100;

    // Appends (Round(x), Round(y)); false (logged) when the spline is full.
    bool AddKey(float x, float y);
    bool RemoveKey(int index);
    void Clear() { _keys.clear(); }
    int GetKeyCount() const { return int(_keys.size()); }
    // Index of the first key equal to the rounded point, or -1.
    int FindKey(const CCurveKeyPoint& point) const;
    // Moves every key; returns the key count.
    int Offset(float dx, float dy);
    // 0: tension 0; 1: tension 1; anything else changes nothing.
    void SetTensionPreset(int preset);

    // The point at t, for 0 <= t < key count - 1 (at least two keys). False
    // (logged, outputs untouched) outside that range.
    bool Evaluate(float t, float& x, float& y) const;

private:
    std::vector<CCurveKeyPoint> _keys;
    float _bias = 0.0f;
    float _continuity = 0.0f;
    float _tension = 0.0f;
};
