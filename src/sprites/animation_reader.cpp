// The animation-file reader: frames, polygons, reversed copies and the
// start frame, built aside and swapped in only when the whole file is good.
#include "sprites/animation.h"

#include <cmath>
#include <utility>

#include "engine/engine_helpers.h"
#include "engine/log_file.h"
#include "engine/xml_file.h"
#include "platform/crt_random.h"
#include "platform/escaped_text.h"

namespace {

constexpr int kNotSet = -999;
// Frame numbers (next and start frame) lie within the frames of one file;
// no animation has this many.
constexpr int kMaxFrameIndex = 65536;
// Ticks a frame is shown: more than a day of frames already means "stays".
constexpr int kMaxDelay = 10000000;
// Polygon corners and texture rectangles: pixels and texels of pictures that
// are all far smaller than this.
constexpr float kMaxCoordinate = 65536.0f;
constexpr const char* kNumberDelimiters = " ,";
// Frames of one file: each is kept (a quad and a polygon) for the whole run,
// and a reversed animation doubles them (shipped: 8 frames).
constexpr int kMaxFrames = 1024;
// Corners of a frame's polygon: hit tests walk every edge of it, every frame
// for every bullet near the sprite (shipped: 8 corners).
constexpr int kMaxPolygonCorners = 64;

float Coordinate(const std::string& text, const std::string& where)
{
    return CutToRange(StringToFloat(text), 0.0f, -kMaxCoordinate, kMaxCoordinate, where);
}

// The polygon of a frame's poly attribute: a count c followed by c pairs.
// A missing, zero, negative or too long count gives no polygon.
bool ReadPolygon(const CXMLNode& node, CPolygon& polygon)
{
    std::vector<std::string> items;
    SplitString(&items, node.GetAttribute("poly", ""), kNumberDelimiters);
    if (items.empty()) {
        return false;
    }
    const int listed = StringToInt(items[0]);
    if (listed <= 0) {
        return false;
    }
    const size_t count = CutListLength(size_t(listed), size_t(kMaxPolygonCorners), node.Where("poly"));
    if ((items.size() - 1) / 2 < count) {
        return false;
    }
    std::vector<CVector> vertices;
    vertices.reserve(count);
    for (size_t k = 0; k < count; ++k) {
        vertices.emplace_back(Coordinate(items[2 * k + 1], node.Where("poly")),
                              Coordinate(items[2 * k + 2], node.Where("poly")));
    }
    polygon.SetVertices(vertices);
    return true;
}

// A rectangle needs four finite numbers; finite ones are cut to the range.
bool ReadTexRect(const CXMLNode& node, FLOAT_RECT& rect)
{
    std::vector<std::string> items;
    SplitString(&items, node.GetAttribute("tex_rect", "0"), kNumberDelimiters);
    if (items.size() < 4) {
        return false;
    }
    float edges[4] = {};
    for (size_t i = 0; i < 4; ++i) {
        edges[i] = StringToFloat(items[i]);
        if (!std::isfinite(edges[i])) {
            return false;
        }
        edges[i] = Coordinate(items[i], node.Where("tex_rect"));
    }
    rect = FLOAT_RECT(edges[0], edges[1], edges[2], edges[3]);
    return true;
}

} // namespace

bool CAnimation::Load(const std::string& file)
{
    const CXMLFile xml(file);
    return Load(xml, file);
}

bool CAnimation::Load(const CXMLFile& xml, const std::string& file)
{
    CAnimation loaded;
    if (!loaded.ReadFrames(xml, file)) {
        return false;
    }
    Swap(loaded);
    return true;
}

bool CAnimation::ReadFrames(const CXMLFile& xml, const std::string& file)
{
    const CXMLNodeList frame_nodes = xml.SelectNodes("//Animation/Frame", kMaxFrames);
    const CXMLNode root = xml.SelectNode("//Animation");
    const bool reverse = root.GetAttributeInt("reverse", 0) != 0;
    const int count = frame_nodes.GetCount();
    const int speed = root.GetAttributeInt("speed", 3, 0, kMaxDelay);
    if (count == 0) {
        GetLog().Print(LOG_ERROR, "Error: Animation from file %s. No frames!", platform::EscapedName(file).c_str());
        return false;
    }

    Init(true, speed);
    _animate_once = count >= 2 && root.GetAttributeInt("animate_once", 0) != 0;
    CPolygon polygon;
    for (int i = 0; i < count; ++i) {
        const CXMLNode node = frame_nodes.GetNode(i);
        const bool has_polygon = ReadPolygon(node, polygon);
        FLOAT_RECT tex_rect;
        if (!ReadTexRect(node, tex_rect)) {
            GetLog().Print(LOG_ERROR, "Error: Animation from file %s. Invalid tex_rect!",
                           platform::EscapedName(file).c_str());
            return false;
        }
        AddFrame(tex_rect, has_polygon ? &polygon : nullptr);
        FrameDesc& frame = _frames.back();
        frame.next_frame = node.GetAttributeInt("next_frame", iSprites, -kMaxFrameIndex, kMaxFrameIndex);
        frame.delay = node.GetAttributeInt("delay", speed, 0, kMaxDelay);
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
    const int start = root.GetAttributeInt("start_frame", kNotSet, -kMaxFrameIndex, kMaxFrameIndex);
    if (start != kNotSet && start < iSprites) {
        SetCurrentFrame(start);
    } else if (iSprites > 1) {
        _current = platform::CrtRand() % (iSprites - 1);
    }
    return true;
}
