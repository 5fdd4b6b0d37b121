// Vectors, angles, rectangles, colours and the scalar helpers (see game_math.h).
#include "engine/game_math.h"

#include <cmath>

#include "platform/float_to_int.h"

namespace {

// Degrees per radian as the angle code has always used it; slightly below the
// true value, so (0, 1) measures 89.99999 degrees rather than 90.
constexpr double kDegreesPerRadian = 57.2957763671875;
constexpr float kPi = 3.1415927f;
constexpr float kGravity = 0.3f;

// A colour component as an 8-bit channel: truncated, never outside 0..255.
uint32_t ToChannel(float component)
{
    // The product is formed in double, so 1.0 gives exactly 255.0 and is caught by the clamp
    // below, while 0.5 gives 127.5 and truncates to 127.
    const double scaled = static_cast<double>(component) * 255.0;
    if (!(scaled > 0.0)) {
        return 0; // also NaN
    }
    if (scaled >= 255.0) {
        return 255;
    }
    return static_cast<uint32_t>(scaled);
}

float Saturated(float value)
{
    // Each bound is tested on its own: -0.5 gives 0, 1.5 gives 1 and 0.3 stays 0.3.
    if (value < 0.0f) {
        return 0.0f;
    }
    return value > 1.0f ? 1.0f : value;
}

} // namespace

// ---- CVector ----

CVector& CVector::operator+=(const CVector& other) { x += other.x; y += other.y; return *this; }
CVector& CVector::operator-=(const CVector& other) { x -= other.x; y -= other.y; return *this; }
CVector& CVector::operator*=(const CVector& other) { x *= other.x; y *= other.y; return *this; }
CVector& CVector::operator/=(const CVector& other) { x /= other.x; y /= other.y; return *this; }
CVector& CVector::operator+=(float value) { x += value; y += value; return *this; }
CVector& CVector::operator-=(float value) { x -= value; y -= value; return *this; }
CVector& CVector::operator*=(float value) { x *= value; y *= value; return *this; }
CVector& CVector::operator/=(float value) { x /= value; y /= value; return *this; }

float CVector::Length() const
{
    // Plain Euclidean length: (3, 4) gives 5.
    return std::sqrt(x * x + y * y);
}

CVector CVector::Normalize()
{
    const float length = Length();
    // The zero test keeps a zero vector from becoming NaN through division by zero. The members
    // change in place, and the returned copy holds the new values.
    if (length != 0.0f) {
        x /= length;
        y /= length;
    }
    return *this;
}

CAngle CVector::GetAngle() const
{
    const float length = Length();
    if (length == 0.0f) {
        return CAngle(0.0f);
    }
    // acos of the x share gives 0 to 180 degrees whatever the sign of y. The sign of y then picks
    // the half turn. For (0, -1) about 89.99999 becomes -89.99999, which CAngle stores as about
    // 270.
    double degrees = std::acos(static_cast<double>(x / length)) * kDegreesPerRadian;
    if (y < 0.0f) {
        degrees = -degrees;
    }
    return CAngle(static_cast<float>(degrees));
}

CVector CVector::Perpendicular() const
{
    // (y, -x) is a quarter turn counterclockwise on the screen: (1, 0) gives (0, -1), pointing up.
    return CVector(y, -x).Normalize();
}

// All vector operators work component by component. Vector times vector is not a dot product.
CVector operator+(const CVector& a, const CVector& b) { return {a.x + b.x, a.y + b.y}; }
CVector operator-(const CVector& a, const CVector& b) { return {a.x - b.x, a.y - b.y}; }
CVector operator*(const CVector& a, const CVector& b) { return {a.x * b.x, a.y * b.y}; }
CVector operator/(const CVector& a, const CVector& b) { return {a.x / b.x, a.y / b.y}; }
CVector operator+(const CVector& v, float f) { return {v.x + f, v.y + f}; }
CVector operator-(const CVector& v, float f) { return {v.x - f, v.y - f}; }
CVector operator*(const CVector& v, float f) { return {v.x * f, v.y * f}; }
CVector operator/(const CVector& v, float f) { return {v.x / f, v.y / f}; }
CVector operator+(float f, const CVector& v) { return {f + v.x, f + v.y}; }
CVector operator-(float f, const CVector& v) { return {f - v.x, f - v.y}; }
CVector operator*(float f, const CVector& v) { return {f * v.x, f * v.y}; }
CVector operator/(float f, const CVector& v) { return {f / v.x, f / v.y}; }
CVector operator-(const CVector& v) { return {-v.x, -v.y}; }

CVector Normalized(const CVector& v)
{
    const float length = v.Length();
    if (length == 0.0f) {
        return v;
    }
    return {v.x / length, v.y / length};
}

CVector NormalizedByReciprocal(const CVector& v)
{
    const float length = v.Length();
    if (length == 0.0f) {
        return v;
    }
    // Dividing once and then multiplying twice is what can change the last bits compared with
    // Normalized.
    const float reciprocal = 1.0f / length;
    return {v.x * reciprocal, v.y * reciprocal};
}

float Length(float x, float y)
{
    return CVector(x, y).Length();
}

CVector SignVector(const CVector& v)
{
    // A zero component becomes 1, so (0, -3) gives (1, -1).
    return {static_cast<float>(Sign(v.x)), static_cast<float>(Sign(v.y))};
}

void RotateVector(CVector& v, const CAngle& angle)
{
    const float radians = angle.ToRadians();
    const float s = std::sin(radians);
    const float c = std::cos(radians);
    // Both results go to temporaries so that the second formula still reads the old x. (1, 0)
    // turned by 90 degrees gives about (0, 1), downward on the screen.
    const float x = v.x * c - v.y * s;
    const float y = v.y * c + v.x * s;
    v.x = x;
    v.y = y;
}

// ---- CAngle ----

void CAngle::Set(float degrees)
{
    _value = degrees;
    if (_value >= 360.0f) {
        _value -= 360.0f;
    }
    if (_value < 0.0f) {
        _value += 360.0f;
    }
}

float CAngle::SetAndGet(float degrees)
{
    Set(degrees);
    return _value;
}

float CAngle::Add(float degrees)
{
    // Goes through Set, so adding 30 to 350 stores and returns 20.
    return SetAndGet(_value + degrees);
}

void CAngle::SetFromVector(const CVector& v)
{
    // GetAngle already returns a corrected angle. Set corrects it again, which leaves a value in
    // [0, 360) unchanged.
    Set(v.GetAngle().Get());
}

float CAngle::Difference(const CAngle& other) const
{
    // With both angles in [0, 360), the raw difference lies in (-360, 360) and the correction
    // brings it into [0, 360). Above 180 it is turned into the negative way round. For 10 against
    // 350, -340 is stored as 20. For 350 against 10, 340 is returned as -20.
    const float d = CAngle(_value - other._value).Get();
    return d > 180.0f ? -(360.0f - d) : d;
}

float CAngle::ToRadians() const
{
    // Uses the same float pi as BallisticPath.
    return _value * kPi / 180.0f;
}

// ---- FLOAT_RECT ----

FLOAT_RECT::FLOAT_RECT(const RECT& rect)
    : left(static_cast<float>(rect.left)), top(static_cast<float>(rect.top)),
      right(static_cast<float>(rect.right)), bottom(static_cast<float>(rect.bottom))
{
}

void FLOAT_RECT::Offset(float dx, float dy)
{
    // Both edges move together, so the width and height are kept.
    left += dx;
    right += dx;
    top += dy;
    bottom += dy;
}

FLOAT_RECT FLOAT_RECT::Inflate(float w, float h)
{
    // Half of each amount goes to each side: (0, 0, 10, 10) inflated by (4, 2) becomes (-2, -1,
    // 12, 11).
    left -= w / 2;
    right += w / 2;
    top -= h / 2;
    bottom += h / 2;
    return *this;
}

RECT FLOAT_RECT::ToRECT() const
{
    // Rectangles come from description files: a value beyond the int range
    // is clamped to it.
    return RECT{platform::TruncateToInt<int32_t>(left), platform::TruncateToInt<int32_t>(top),
                platform::TruncateToInt<int32_t>(right), platform::TruncateToInt<int32_t>(bottom)};
}

bool FLOAT_RECT::Intersects(const FLOAT_RECT& other) const
{
    // A closed-interval overlap test on both axes. Two rectangles that share only a corner point
    // count as intersecting.
    return left <= other.right && right >= other.left && top <= other.bottom && bottom >= other.top;
}

bool IsPointInRect(const FLOAT_RECT& rect, int x, int y)
{
    // The point is converted to float and compared with the float edges, with edges included.
    const float fx = static_cast<float>(x);
    const float fy = static_cast<float>(y);
    return rect.left <= fx && fx <= rect.right && rect.top <= fy && fy <= rect.bottom;
}

bool IsPointInRect(const RECT& rect, int x, int y)
{
    // The same closed test on integers, so the right and bottom edges belong to the rectangle.
    return rect.left <= x && x <= rect.right && rect.top <= y && y <= rect.bottom;
}

// ---- CFloatColor ----

CFloatColor::CFloatColor(uint32_t argb)
    : r(static_cast<float>((argb >> 16) & 255u) / 255.0f), g(static_cast<float>((argb >> 8) & 255u) / 255.0f),
      b(static_cast<float>(argb & 255u) / 255.0f), a(static_cast<float>(argb >> 24) / 255.0f)
{
}

CFloatColor& CFloatColor::operator+=(const CFloatColor& other)
{
    r += other.r;
    g += other.g;
    b += other.b;
    a += other.a;
    return *this;
}

CFloatColor& CFloatColor::operator-=(const CFloatColor& other)
{
    r -= other.r;
    g -= other.g;
    b -= other.b;
    a -= other.a;
    return *this;
}

CFloatColor& CFloatColor::operator*=(float value)
{
    r *= value;
    g *= value;
    b *= value;
    a *= value;
    return *this;
}

void CFloatColor::Saturate()
{
    r = Saturated(r);
    g = Saturated(g);
    b = Saturated(b);
    a = Saturated(a);
}

uint32_t CFloatColor::ToARGB() const
{
    // Each channel is at most 255, so the shifted bytes never overlap.
    return (ToChannel(a) << 24) | (ToChannel(r) << 16) | (ToChannel(g) << 8) | ToChannel(b);
}

CFloatColor operator+(const CFloatColor& x, const CFloatColor& y) { return {x.r + y.r, x.g + y.g, x.b + y.b, x.a + y.a}; }
CFloatColor operator-(const CFloatColor& x, const CFloatColor& y) { return {x.r - y.r, x.g - y.g, x.b - y.b, x.a - y.a}; }
CFloatColor operator*(const CFloatColor& x, const CFloatColor& y) { return {x.r * y.r, x.g * y.g, x.b * y.b, x.a * y.a}; }
CFloatColor operator/(const CFloatColor& x, const CFloatColor& y) { return {x.r / y.r, x.g / y.g, x.b / y.b, x.a / y.a}; }
CFloatColor operator+(const CFloatColor& c, float f) { return {c.r + f, c.g + f, c.b + f, c.a + f}; }
CFloatColor operator-(const CFloatColor& c, float f) { return {c.r - f, c.g - f, c.b - f, c.a - f}; }
CFloatColor operator*(const CFloatColor& c, float f) { return {c.r * f, c.g * f, c.b * f, c.a * f}; }
CFloatColor operator/(const CFloatColor& c, float f) { return {c.r / f, c.g / f, c.b / f, c.a / f}; }
CFloatColor operator+(float f, const CFloatColor& c) { return {f + c.r, f + c.g, f + c.b, f + c.a}; }
CFloatColor operator-(float f, const CFloatColor& c) { return {f - c.r, f - c.g, f - c.b, f - c.a}; }
CFloatColor operator*(float f, const CFloatColor& c) { return {f * c.r, f * c.g, f * c.b, f * c.a}; }
CFloatColor operator/(float f, const CFloatColor& c) { return {f / c.r, f / c.g, f / c.b, f / c.a}; }
CFloatColor operator-(const CFloatColor& c) { return {-c.r, -c.g, -c.b, -c.a}; }

bool operator==(const CFloatColor& x, const CFloatColor& y)
{
    // An exact float comparison with no tolerance, so colours that differ only by rounding are
    // unequal.
    return x.r == y.r && x.g == y.g && x.b == y.b && x.a == y.a;
}

bool operator!=(const CFloatColor& x, const CFloatColor& y)
{
    return !(x == y);
}

// ---- scalar helpers ----

float Max(float a, float b)
{
    return b < a ? a : b;
}

float Min(float a, float b)
{
    return b > a ? a : b;
}

float Round(float value)
{
    // The fraction's thousandths are truncated before the test. 3.75 gives 750 and rounds up to 4,
    // while 3.4901 gives 490 and goes down to 3. For a negative value the thousandths are negative
    // and never above 490, so floor applies.
    const double x = value;
    const double whole = std::trunc(x);
    const double thousandths = std::trunc((x - whole) * 1000.0);
    return static_cast<float>(thousandths > 490.0 ? std::ceil(x) : std::floor(x));
}

float FastDistance(float dx, float dy)
{
    const float a = std::fabs(dx);
    const float b = std::fabs(dy);
    const float m = Min(a, b);
    // a + b - 5/8 of the smaller magnitude leaves the larger plus 3/8 of the smaller. For (3, 4):
    // 7 - 1.5 - 0.75 + 0.375 = 5.125, against a true length of 5.
    return a + b - m / 2 - m / 4 + m / 8;
}

void BallisticPath(float angle, float speed, const CVector& start, float duration, float step,
                   std::vector<CVector>& out)
{
    out.clear();
    // A step of zero or less (or NaN) never reaches the duration.
    if (!(step > 0.0f)) {
        return;
    }
    const float radians = angle * kPi / 180.0f;
    const float s = std::sin(radians);
    const float c = std::cos(radians);
    // A NaN duration fails the test at once, so no points are produced.
    for (float t = 0.0f; duration > t;) {
        // At time t, x advances by speed·cos·t and y by speed·sin·t minus 0.3·t²/2. For angle 0,
        // speed 2, start (0, 0), duration 1 and step 0.5, the points are (0, 0) and (1, -0.0375).
        // Then t reaches 1, which is not below the duration, so the path stops after two points.
        out.emplace_back(speed * c * t + start.x, t * speed * s + start.y - t * (t * kGravity) / 2);
        const float next = t + step;
        if (next == t) {
            return; // the step is lost in the rounding of t: the duration is never reached
        }
        t = next;
    }
}

int Sign(int value)
{
    // Zero counts as positive.
    return value < 0 ? -1 : 1;
}

int Sign(float value)
{
    // NaN >= 0 is false, so NaN gives -1. The double overload behaves the same way.
    return value >= 0.0f ? 1 : -1;
}

int Sign(double value)
{
    return value >= 0.0 ? 1 : -1;
}

void Clamp(int& value, int min_value, int max_value)
{
    // When min_value is above max_value, a low value is raised to min_value and never checked
    // against max_value: 5 with (10, 3) gives 10.
    if (value < min_value) {
        value = min_value;
    } else if (value > max_value) {
        value = max_value;
    }
}
