// The small value types of the whole program: positions and directions
// (CVector), angles in degrees (CAngle), float rectangles (FLOAT_RECT) and
// colours (CFloatColor), with the scalar helpers that carry house rules of
// their own (rounding, a fast distance estimate, ballistic paths). Coordinates
// are pixels of the logical screen, x to the right and y downwards, so a
// positive angle turns clockwise on the screen. Leans on nothing but the
// platform's integer RECT.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/rect.h"

class CAngle;

class CVector {
public:
    float x = 0.0f;
    float y = 0.0f;

    CVector() = default;
    CVector(float x_value, float y_value) : x(x_value), y(y_value) {}

    CVector& operator+=(const CVector& other);
    CVector& operator-=(const CVector& other);
    CVector& operator*=(const CVector& other);
    CVector& operator/=(const CVector& other);
    CVector& operator+=(float value);
    CVector& operator-=(float value);
    CVector& operator*=(float value);
    CVector& operator/=(float value);

    float Length() const;
    // Scales the vector to length 1 (a zero vector stays zero) and returns a copy.
    CVector Normalize();
    // Direction in degrees from the positive x axis toward the positive y axis;
    // a zero vector gives 0.
    CAngle GetAngle() const;
    // (y, -x), normalised.
    CVector Perpendicular() const;
};

CVector operator+(const CVector& a, const CVector& b);
CVector operator-(const CVector& a, const CVector& b);
CVector operator*(const CVector& a, const CVector& b);
CVector operator/(const CVector& a, const CVector& b);
CVector operator+(const CVector& v, float f);
CVector operator-(const CVector& v, float f);
CVector operator*(const CVector& v, float f);
CVector operator/(const CVector& v, float f);
CVector operator+(float f, const CVector& v);
CVector operator-(float f, const CVector& v);
CVector operator*(float f, const CVector& v);
CVector operator/(float f, const CVector& v);
CVector operator-(const CVector& v);

// A normalised copy, dividing by the length; a zero vector comes back unchanged.
CVector Normalized(const CVector& v);
// A normalised copy, multiplying by the reciprocal of the length (one division
// instead of two, last bits may differ); a zero vector comes back unchanged.
CVector NormalizedByReciprocal(const CVector& v);
// The length of (x, y).
float Length(float x, float y);
// (Sign(x), Sign(y)): each component becomes -1 or 1.
CVector SignVector(const CVector& v);
// Turns the vector in place by the angle (clockwise on the screen).
void RotateVector(CVector& v, const CAngle& angle);

// An angle in degrees. Every store makes one correction: 360 is subtracted once
// from values of 360 and above, then 360 is added once to values below 0. Values
// in [-360, 720) therefore end in [0, 360); values further out stay outside
// (725 becomes 365). Kept that way on purpose: callers only ever step by less
// than a full turn.
class CAngle {
public:
    CAngle() = default;
    CAngle(float degrees) { Set(degrees); }

    void Set(float degrees);
    float SetAndGet(float degrees);
    float Get() const { return _value; }
    // Adds the degrees and returns the corrected result.
    float Add(float degrees);
    void SetFromVector(const CVector& v);
    // The signed shortest turn from the other angle to this one, in (-180, 180].
    float Difference(const CAngle& other) const;
    float ToRadians() const;

private:
    float _value = 0.0f;
};

struct FLOAT_RECT {
    float left = 0.0f;
    float top = 0.0f;
    float right = 0.0f;
    float bottom = 0.0f;

    FLOAT_RECT() = default;
    FLOAT_RECT(float l, float t, float r, float b) : left(l), top(t), right(r), bottom(b) {}
    explicit FLOAT_RECT(const RECT& rect);

    float Width() const { return right - left; }
    float Height() const { return bottom - top; }
    void Offset(float dx, float dy);
    // Grows the rectangle by w and h in total around its centre; returns a copy.
    FLOAT_RECT Inflate(float w, float h);
    // Each field truncated toward zero.
    RECT ToRECT() const;
    // Touching edges count as intersecting.
    bool Intersects(const FLOAT_RECT& other) const;
};

// Whether the point lies inside the rectangle, edges included.
bool IsPointInRect(const FLOAT_RECT& rect, int x, int y);
bool IsPointInRect(const RECT& rect, int x, int y);

// A colour with components nominally in 0..1; values outside are kept until
// Saturate. Description files and vertices carry colours as 32-bit ARGB (alpha
// in the top byte, then red, green, blue).
class CFloatColor {
public:
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 0.0f;

    CFloatColor() = default;
    CFloatColor(float red, float green, float blue, float alpha) : r(red), g(green), b(blue), a(alpha) {}
    explicit CFloatColor(uint32_t argb);

    CFloatColor& operator+=(const CFloatColor& other);
    CFloatColor& operator-=(const CFloatColor& other);
    CFloatColor& operator*=(float value);

    // Clamps each component into [0, 1].
    void Saturate();
    // Each component times 255, truncated (1.0 gives 255, 0.999 gives 254) and
    // clamped to 0..255, so a component out of range never reaches its neighbour.
    uint32_t ToARGB() const;
};

CFloatColor operator+(const CFloatColor& x, const CFloatColor& y);
CFloatColor operator-(const CFloatColor& x, const CFloatColor& y);
CFloatColor operator*(const CFloatColor& x, const CFloatColor& y);
CFloatColor operator/(const CFloatColor& x, const CFloatColor& y);
CFloatColor operator+(const CFloatColor& c, float f);
CFloatColor operator-(const CFloatColor& c, float f);
CFloatColor operator*(const CFloatColor& c, float f);
CFloatColor operator/(const CFloatColor& c, float f);
CFloatColor operator+(float f, const CFloatColor& c);
CFloatColor operator-(float f, const CFloatColor& c);
CFloatColor operator*(float f, const CFloatColor& c);
CFloatColor operator/(float f, const CFloatColor& c);
CFloatColor operator-(const CFloatColor& c);
bool operator==(const CFloatColor& x, const CFloatColor& y);
bool operator!=(const CFloatColor& x, const CFloatColor& y);

// The first when the second is less than it, else the second.
float Max(float a, float b);
// The first when the second is greater than it, else the second.
float Min(float a, float b);
// House rounding: a positive value rounds up only when the first three decimals
// of its fraction exceed 490 (0.495 gives 1, 0.49 gives 0, 2.4909 gives 2); a
// negative value always goes down (-0.2 gives -1).
float Round(float value);
// An estimate of the length of (dx, dy) without a square root: the larger
// magnitude plus three eighths of the smaller.
float FastDistance(float dx, float dy);
// The points of a throw under gravity 0.3 from start, launched at the angle
// (degrees) with the speed, one point per time step while the time is below
// the duration. out is replaced. A step that is not positive gives no points;
// one too small to move the time on ends the path at its first point.
void BallisticPath(float angle, float speed, const CVector& start, float duration, float step,
                   std::vector<CVector>& out);
// -1 below 0, else 1 (0 gives 1).
int Sign(int value);
int Sign(float value);
int Sign(double value);
// Brings value into [min_value, max_value]: below min becomes min, else above max becomes max.
void Clamp(int& value, int min_value, int max_value);
