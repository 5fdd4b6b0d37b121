// Frame animations: stepping and frame order.
#include "sprites/animation.h"

#include <cmath>
#include <utility>

#include "engine/log_file.h"


// Resets every member, including the rate and the current frame, so an animation reused after Load
// starts from frame 0 with no frames; only later AddFrame calls use the new default delay.
bool CAnimation::Init(bool playing, int default_delay)
{
    _frames.clear();
    _playing = playing;
    _default_delay = default_delay;
    _tick = 0;
    _current = 0;
    iSprites = 0;
    _rate = 1.0f;
    _has_polygons = false;
    _animate_once = false;
    return true;
}

bool CAnimation::AddFrame(const RECT& tex_rect, const CPolygon* polygon)
{
    return AddFrame(FLOAT_RECT(tex_rect), polygon);
}

bool CAnimation::AddFrame(const FLOAT_RECT& tex_rect, const CPolygon* polygon)
{
    FrameDesc frame;
    frame.tex_rect = FLOAT_RECT(std::trunc(tex_rect.left), std::trunc(tex_rect.top), std::trunc(tex_rect.right),
                                std::trunc(tex_rect.bottom));
    if (polygon != nullptr) {
        frame.polygon = *polygon;
    }
    _has_polygons = polygon != nullptr;
    // Each new frame points at the index after it. For three frames, frame 2 points at 3, past the
    // end, which NextFrame turns into a loop back to 0 or, with animate_once, a stop on frame 2.
    frame.next_frame = int(_frames.size()) + 1;
    frame.delay = _default_delay;
    _frames.push_back(std::move(frame));
    ++iSprites;
    LOG_ASSERT((size_t)iSprites == _frames.size());
    return true;
}

const CAnimation::FrameDesc* CAnimation::Current() const
{
    if (_current < 0 || size_t(_current) >= _frames.size()) {
        return nullptr;
    }
    return &_frames[size_t(_current)];
}

bool CAnimation::Update()
{
    const FrameDesc* frame = Current();
    if (!_playing || frame == nullptr) {
        return false;
    }
    ++_tick;
    // The frame's delay is scaled by the rate, compared in double. With rate 0.5 and delay 6 the
    // frame changes on the third tick; a delay of 0 changes it on every tick.
    if (double(_rate) * double(frame->delay) <= double(_tick)) {
        NextFrame();
        return true;
    }
    return false;
}

void CAnimation::NextFrame()
{
    const FrameDesc* frame = Current();
    if (frame == nullptr) {
        return;
    }
    _tick = 0;
    _current = frame->next_frame;
    // Any next_frame outside the frames, a negative one read from a file included, counts as the
    // end of the sequence.
    if (_current < 0 || _current >= iSprites) {
        if (_animate_once) {
            _playing = false;
            _current = iSprites - 1;
        } else {
            _current = 0;
        }
    }
}

void CAnimation::SetCurrentFrame(int index)
{
    // An out-of-range index is ignored, and the tick count is kept either way.
    if (index < 0 || index >= iSprites) {
        return;
    }
    _current = index;
}

void CAnimation::Rewind()
{
    // Only the position restarts; a stopped animation stays stopped.
    _tick = 0;
    _current = 0;
}

FLOAT_RECT CAnimation::GetTexRect() const
{
    const FrameDesc* frame = Current();
    return frame ? frame->tex_rect : FLOAT_RECT();
}

void CAnimation::SetTexRect(const FLOAT_RECT& rect)
{
    if (Current() != nullptr) {
        _frames[size_t(_current)].tex_rect = rect;
    }
}

// An animation without frames answers with an empty polygon, emptied again
// at every request so that nothing a caller did to it lasts.
CPolygon* CAnimation::GetPolygon()
{
    if (Current() == nullptr) {
        static CPolygon none;
        none.Clear();
        return &none;
    }
    return &_frames[size_t(_current)].polygon;
}

const CPolygon* CAnimation::GetPolygon() const
{
    // Shares the lookup with the non-const overload, which only ever writes to the shared empty
    // polygon.
    return const_cast<CAnimation*>(this)->GetPolygon();
}

void CAnimation::FitPolygons(const FLOAT_RECT& displayed)
{
    if (!_has_polygons) {
        return;
    }
    for (auto& frame : _frames) {
        const float w = frame.tex_rect.Width();
        const float h = frame.tex_rect.Height();
        // A zero-sized frame is skipped, so its scale never divides by zero. A 32-texel-wide frame
        // shown 64 pixels wide gets an x scale of 2.
        if (w == 0 || h == 0) {
            continue;
        }
        D3DXMATRIX scaling;
        D3DXMatrixScaling(&scaling, displayed.Width() / w, displayed.Height() / h, 0.0f);
        frame.polygon.Transform(scaling);
    }
}

void CAnimation::FitPolygons(const RECT& displayed)
{
    FitPolygons(FLOAT_RECT(displayed));
}

void CAnimation::TransformPolygons(const D3DXMATRIX& matrix)
{
    if (!_has_polygons) {
        return;
    }
    for (auto& frame : _frames) {
        frame.polygon.Transform(matrix);
    }
}

void CAnimation::SetPolygonsCenter(float x, float y)
{
    if (!_has_polygons) {
        return;
    }
    for (auto& frame : _frames) {
        frame.polygon.SetCenter(x, y);
    }
}

void CAnimation::Swap(CAnimation& other) noexcept
{
    // Load reads a file into a temporary and swaps it in only on success, so every member must be
    // exchanged here.
    std::swap(_has_polygons, other._has_polygons);
    std::swap(_playing, other._playing);
    std::swap(_animate_once, other._animate_once);
    std::swap(_default_delay, other._default_delay);
    std::swap(_rate, other._rate);
    std::swap(_tick, other._tick);
    std::swap(iSprites, other.iSprites);
    std::swap(_current, other._current);
    _frames.swap(other._frames);
}
