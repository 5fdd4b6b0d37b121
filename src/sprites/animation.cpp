// Frame animations: stepping, frame order and the animation-file reader.
#include "sprites/animation.h"

#include <cmath>
#include <utility>

#include "engine/engine_helpers.h"
#include "engine/log_file.h"
#include "engine/xml_file.h"
#include "platform/crt_random.h"

namespace {

constexpr int kNotSet = -999;
constexpr const char* kNumberDelimiters = " ,";

// The polygon of a frame's poly attribute: a count c followed by c pairs.
// A missing, zero, negative or too long count gives no polygon.
bool ReadPolygon(const std::string& text, CPolygon& polygon)
{
    std::vector<std::string> items;
    SplitString(items, text, kNumberDelimiters);
    if (items.empty()) {
        return false;
    }
    const int count = StringToInt(items[0]);
    if (count == 0 || (items.size() - 1) / 2 < unsigned(count)) {
        return false;
    }
    std::vector<CVector> vertices;
    vertices.reserve(size_t(count));
    for (size_t k = 0; k < size_t(count); ++k) {
        vertices.emplace_back(StringToFloat(items[2 * k + 1]), StringToFloat(items[2 * k + 2]));
    }
    polygon.SetVertices(vertices);
    return true;
}

bool ReadTexRect(const std::string& text, FLOAT_RECT& rect)
{
    std::vector<std::string> items;
    SplitString(items, text, kNumberDelimiters);
    if (items.size() < 4) {
        return false;
    }
    rect = FLOAT_RECT(StringToFloat(items[0]), StringToFloat(items[1]), StringToFloat(items[2]),
                      StringToFloat(items[3]));
    return std::isfinite(rect.left) && std::isfinite(rect.top) && std::isfinite(rect.right) &&
           std::isfinite(rect.bottom);
}

} // namespace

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
    frame.next_frame = int(_frames.size()) + 1;
    frame.delay = _default_delay;
    _frames.push_back(std::move(frame));
    ++iSprites;
    LOG_ASSERT((size_t)iSprites == _frames.size());
    return true;
}

bool CAnimation::Load(const std::string& file)
{
    CXMLFile xml(file);
    CAnimation loaded;
    if (!loaded.ReadFrames(xml, file)) {
        return false;
    }
    Swap(loaded);
    return true;
}

bool CAnimation::ReadFrames(CXMLFile& xml, const std::string& file)
{
    CXMLNodeList frame_nodes = xml.SelectNodes("//Animation/Frame");
    CXMLNode root = xml.SelectNode("//Animation");
    const bool reverse = root.GetAttributeInt("reverse", 0) != 0;
    const int count = frame_nodes.GetCount();
    const int speed = root.GetAttributeInt("speed", 3);
    if (count == 0) {
        GetLog().Print(LOG_ERROR, "Error: Animation from file %s. No frames!", file.c_str());
        return false;
    }

    Init(true, speed);
    _animate_once = count >= 2 && root.GetAttributeInt("animate_once", 0) != 0;
    CPolygon polygon;
    for (int i = 0; i < count; ++i) {
        CXMLNode node = frame_nodes.GetNode(i);
        const bool has_polygon = ReadPolygon(node.GetAttribute("poly", ""), polygon);
        FLOAT_RECT tex_rect;
        if (!ReadTexRect(node.GetAttribute("tex_rect", "0"), tex_rect)) {
            GetLog().Print(LOG_ERROR, "Error: Animation from file %s. Invalid tex_rect!", file.c_str());
            return false;
        }
        AddFrame(tex_rect, has_polygon ? &polygon : nullptr);
        FrameDesc& frame = _frames.back();
        frame.next_frame = node.GetAttributeInt("next_frame", iSprites);
        frame.delay = node.GetAttributeInt("delay", speed);
    }

    // Forwards and back: frames n-2 down to 1 follow the file's frames.
    if (reverse) {
        for (int j = 1; j < count - 1; ++j) {
            FrameDesc copy = _frames[size_t(count - 1 - j)];
            copy.next_frame = int(_frames.size()) + 1;
            _frames.push_back(std::move(copy));
            ++iSprites;
        }
    }

    // A start frame that is not set, or past the end, gives a random start on
    // any frame but the last.
    const int start = root.GetAttributeInt("start_frame", kNotSet);
    if (start != kNotSet && start < iSprites) {
        SetCurrentFrame(start);
    } else if (iSprites > 1) {
        _current = platform::CrtRand() % (iSprites - 1);
    }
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
    if (index < 0 || index >= iSprites) {
        return;
    }
    _current = index;
}

void CAnimation::Rewind()
{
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

CPolygon* CAnimation::GetPolygon()
{
    if (Current() == nullptr) {
        _no_polygon.Clear();
        return &_no_polygon;
    }
    return &_frames[size_t(_current)].polygon;
}

const CPolygon* CAnimation::GetPolygon() const
{
    const FrameDesc* frame = Current();
    return frame ? &frame->polygon : &_no_polygon;
}

void CAnimation::FitPolygons(const FLOAT_RECT& displayed)
{
    if (!_has_polygons) {
        return;
    }
    for (auto& frame : _frames) {
        const float w = frame.tex_rect.Width();
        const float h = frame.tex_rect.Height();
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
