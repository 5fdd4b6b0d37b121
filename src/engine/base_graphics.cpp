// Reader of `graphics` elements; see base_graphics.h. Leans on the XML
// wrapper, the helper conversions and the log.
#include "engine/base_graphics.h"

#include <vector>

#include "engine/engine_helpers.h"
#include "engine/log_file.h"
#include "engine/xml_file.h"

FLOAT_RECT ReadTexRect(const CXMLNode& node, const std::string& name, const std::string& default_text)
{
    std::vector<std::string> pieces;
    // SplitString splits on blanks and commas; only the first four pieces are used, so
    // "0,0,64,64,9" reads as 0 0 64 64.
    if (SplitString(&pieces, node.GetAttribute(name, default_text), " ,") < 4)
        return FLOAT_RECT();
    float edges[4] = {};
    for (int i = 0; i < 4; ++i)
        edges[i] = float(CutToRange(StringToInt(pieces[size_t(i)]), -kMaxTexel, kMaxTexel, node.Where(name)));
    return FLOAT_RECT(edges[0], edges[1], edges[2], edges[3]);
}

BaseGraphics ReadBaseGraphics(const CXMLNode& node)
{
    BaseGraphics graph;
    const CXMLNode graphics = node.SelectNode("graphics");
    graphics.ReadContentName("texture", graph.texture);
    // The lower bound is -kMaxGraphicsSize rather than 0, so a negative size reaches the checks
    // below uncut.
    graph.width = graphics.GetAttributeInt("width", 0, -kMaxGraphicsSize, kMaxGraphicsSize);
    graph.height = graphics.GetAttributeInt("height", 0, -kMaxGraphicsSize, kMaxGraphicsSize);
    graph.color = uint32_t(HexToInt(graphics.GetAttribute("color", "FFFFFFFF")));
    LOG_ASSERT(graph.width >= 0);
    LOG_ASSERT(graph.height >= 0);
    // A missing attribute falls back to "0 0 0 0", which splits into four pieces and takes the
    // normal path.
    graph.tex_rect = ReadTexRect(graphics, "tex_rect", "0 0 0 0");

    const CXMLNode animation = graphics.SelectNode("animation");
    // Without an animation element, animation_file stays empty and frames and speed stay 0.
    if (animation.IsValid()) {
        animation.ReadContentName("file", graph.animation_file);
        graph.frames = animation.GetAttributeInt("frames", 0, 0, kMaxGraphicsFrames);
        graph.speed = animation.GetAttributeInt("speed", 0, 0, kMaxGraphicsFrames);
    }
    return graph;
}
