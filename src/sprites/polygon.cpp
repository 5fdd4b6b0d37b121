// Collision polygons: placement, point-in-polygon by octant winding, overlap.
#include "sprites/polygon.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/log_file.h"
#include "platform/render_device.h"

namespace {

// Tolerance within which a coordinate or a difference counts as zero, so that a point on an octant
// border still gets an octant.
constexpr float kEpsilon = 0.00001f;

// D3DXVec2TransformCoord transforms (x, y, 0, 1) and divides by the resulting w.
CVector TransformPoint(const CVector& point, const D3DXMATRIX& matrix)
{
    const D3DXVECTOR2 in{point.x, point.y};
    D3DXVECTOR2 out;
    D3DXVec2TransformCoord(&out, &in, &matrix);
    return {out.x, out.y};
}

} // namespace

CPolygon::CPolygon()
{
    D3DXMatrixIdentity(&_matrix);
}

void CPolygon::SetVertices(const std::vector<CVector>& vertices)
{
    if (vertices.empty()) {
        Clear();
        return;
    }
    pVertices = vertices;
    // The first vertex is repeated so that edge loops can walk the pairs (i-1, i) without
    // wrapping; a square given as 4 vertices holds 5 entries.
    pVertices.push_back(vertices.front());
    pVerticesScr = pVertices;
}

void CPolygon::SetFromRect(const FLOAT_RECT& rect)
{
    const float half_w = rect.Width() / 2;
    const float half_h = rect.Height() / 2;
    SetVertices({{-half_w, -half_h}, {-half_w, half_h}, {half_w, half_h}, {half_w, -half_h}});
}

int CPolygon::GetVertexCount() const
{
    // The closing entry is left out of the count: 5 stored entries count as 4.
    return pVerticesScr.empty() ? 0 : int(pVerticesScr.size()) - 1;
}

CVector CPolygon::GetScreenVertex(int index) const
{
    if (pVerticesScr.empty()) {
        return {};
    }
    if (index < 0 || index >= GetVertexCount()) {
        // Any out-of-range index, a negative one included, gives the closing entry, which is a
        // copy of vertex 0.
        return pVerticesScr.back();
    }
    return pVerticesScr[size_t(index)];
}

void CPolygon::Clear()
{
    pVertices.clear();
    pVerticesScr.clear();
}

void CPolygon::Transform(const D3DXMATRIX& matrix)
{
    // The matrix is stored, but both lists are changed in place, so a second call applies it again
    // on top of the first.
    _matrix = matrix;
    for (auto& vertex : pVertices) {
        vertex = TransformPoint(vertex, matrix);
    }
    for (auto& vertex : pVerticesScr) {
        vertex = TransformPoint(vertex, matrix);
    }
}

void CPolygon::SetCenter(float x, float y)
{
    // A size mismatch is only logged; both lists are shifted anyway.
    LOG_ASSERT(pVertices.size() == pVerticesScr.size());
    _center = {x, y};
    for (auto& vertex : pVertices) {
        vertex -= _center;
    }
    for (auto& vertex : pVerticesScr) {
        vertex -= _center;
    }
}

void CPolygon::SetScreenTransform(const D3DXMATRIX& rotation, const D3DXMATRIX&, const D3DXMATRIX& translation)
{
    // Only the first row is read: a = cos and b = sin of the z rotation, which turn (x, y) into
    // (x*a - y*b, y*a + x*b); tx and ty come from the translation row.
    const float a = rotation(0, 0);
    const float b = rotation(0, 1);
    const float tx = translation(3, 0);
    const float ty = translation(3, 1);
    // The screen list is resized to the model list, so every model vertex is placed, the closing
    // one included.
    pVerticesScr.resize(pVertices.size());
    for (size_t i = 0; i < pVertices.size(); ++i) {
        const CVector& v = pVertices[i];
        pVerticesScr[i] = {v.x * a - v.y * b + tx, v.y * a + v.x * b + ty};
    }
}

void CPolygon::Translate(float dx, float dy)
{
    // Only the screen vertices move; the next SetScreenTransform recomputes them from the model
    // and drops this shift.
    for (auto& vertex : pVerticesScr) {
        vertex += CVector(dx, dy);
    }
}

bool CPolygon::GetBoundingBox(FLOAT_RECT* rect) const
{
    if (rect == nullptr || pVerticesScr.empty()) {
        return false;
    }
    // Seeding the box with the first vertex lets the min/max loop start without infinities.
    FLOAT_RECT box(pVerticesScr[0].x, pVerticesScr[0].y, pVerticesScr[0].x, pVerticesScr[0].y);
    for (const auto& v : pVerticesScr) {
        box.left = std::min(box.left, v.x);
        box.top = std::min(box.top, v.y);
        box.right = std::max(box.right, v.x);
        box.bottom = std::max(box.bottom, v.y);
    }
    *rect = box;
    return true;
}

int CPolygon::GetOctant(float x, float y)
{
    // Examples: (1, 0) gives 1, (1, 1) gives 2 and (0, 1) gives 3. The epsilon terms put each
    // border vector into one octant.
    if (y < x && (y > 0 || std::fabs(y) < kEpsilon)) {
        return 1;
    }
    if (x > 0 && (x < y || std::fabs(y - x) < kEpsilon)) {
        return 2;
    }
    if (x > -y && (x < 0 || std::fabs(x) < kEpsilon)) {
        return 3;
    }
    if (y > 0 && (y < -x || std::fabs(-x - y) < kEpsilon)) {
        return 4;
    }
    if (y > x && (y < 0 || std::fabs(y) < kEpsilon)) {
        return 5;
    }
    if (y <= x && x < 0) {
        return 6;
    }
    if (x < -y && (x > 0 || std::fabs(x) < kEpsilon)) {
        return 7;
    }
    if (y >= -x && y < 0) {
        return 8;
    }
    return 0;
}

// Sums the octant steps of the vertices as seen from the point: a full turn
// (+-8) means inside. A jump of 4 octants passes the point on one side or the
// other; the cross product decides which, and a zero one puts it on the edge.
bool CPolygon::IsPointInside(float px, float py) const
{
    int sum = 0;
    int previous = 0;
    for (size_t i = 0; i < pVerticesScr.size(); ++i) {
        const CVector& v = pVerticesScr[i];
        const int octant = GetOctant(v.x - px, v.y - py);
        // A vertex that lies on the point counts as inside.
        if (octant == 0) {
            return true;
        }
        if (i > 0) {
            // Steps between neighbouring vertices run from -7 to 7. A step of 4 is ambiguous,
            // because the edge may pass the point on either side.
            int step = octant - previous;
            if (std::abs(step) == 4) {
                const CVector& u = pVerticesScr[i - 1];
                // Cross product of the edge u->v with u->point, computed in double; its sign gives
                // the side of the edge the point lies on.
                const double cross = (double(v.y) - u.y) * (double(px) - u.x) - (double(py) - u.y) * (double(v.x) - u.x);
                if (std::fabs(cross) < 0.001) {
                    return true;
                }
                step = cross >= 0 ? -4 : 4;
            }
            // Steps longer than 4 go the short way round: +6 becomes -2 and -5 becomes +3.
            if (std::abs(step) > 4) {
                step -= step > 0 ? 8 : -8;
            }
            sum += step;
        }
        previous = octant;
    }
    // A point inside a square totals +8 or -8 over the loop; a point outside it totals 0.
    return sum != 0;
}

bool CPolygon::Intersects(const CPolygon& other) const
{
    FLOAT_RECT mine;
    FLOAT_RECT theirs;
    GetBoundingBox(&mine);
    other.GetBoundingBox(&theirs);
    if (!mine.Intersects(theirs)) {
        return false;
    }
    const auto any_inside = [](const CPolygon& from, const CPolygon& into) {
        return std::any_of(from.pVerticesScr.begin(), from.pVerticesScr.end(),
                           [&](const CVector& v) { return into.IsPointInside(v.x, v.y); });
    };
    // Both directions are needed: when a small polygon lies wholly inside a big one, none of the
    // big polygon's vertices are inside the small one.
    return any_inside(*this, other) || any_inside(other, *this);
}

// A buffer per outline and frame: the outline is a debugging aid only.
void CPolygon::Draw(platform::IRenderDevice* device) const
{
    if (device == nullptr || pVerticesScr.empty()) {
        return;
    }
    const uint32_t count = uint32_t(pVerticesScr.size());
    platform::BufferPtr buffer;
    uint8_t* bytes = nullptr;
    if (!Succeeded(device->CreateVertexBuffer(count * sizeof(platform::SpriteVertex), &buffer)) ||
        !Succeeded(buffer->Lock(0, 0, &bytes, 0)) || bytes == nullptr) {
        return;
    }
    for (const CVector& v : pVerticesScr) {
        // Each vertex is white and has a fixed texture coordinate; no texture is bound.
        const platform::SpriteVertex vertex{v.x, v.y, 0.0f, 0xFFFFFFFF, 0.5f, 0.5f};
        std::memcpy(bytes, &vertex, sizeof(vertex));
        bytes += sizeof(vertex);
    }
    buffer->Unlock();
    device->SetTexture(0, nullptr);
    device->SetStreamSource(0, buffer, sizeof(platform::SpriteVertex));
    // count entries, the closing one included, make count - 1 lines, so the strip ends back on
    // vertex 0.
    device->DrawPrimitive(platform::PrimitiveType::LineStrip, 0, count - 1);
}
