// Reader of `graphics` elements; see base_graphics.h. Leans on the XML
// wrapper, the helper conversions and the log.
#include "engine/base_graphics.h"

#include "engine/engine_helpers.h"
#include "engine/log_file.h"
#include "engine/xml_file.h"

BaseGraphics ReadBaseGraphics(const CXMLNode& node)
{
    BaseGraphics graph;
    const CXMLNode graphics = node.SelectNode("graphics");
    graph.texture = graphics.GetAttribute("texture", "");
    graph.width = graphics.GetAttributeInt("width", 0);
    graph.height = graphics.GetAttributeInt("height", 0);
    graph.color = uint32_t(HexToInt(graphics.GetAttribute("color", "FFFFFFFF")));
    LOG_ASSERT(graph.width >= 0);
    LOG_ASSERT(graph.height >= 0);
    graph.tex_rect = StringToRect(graphics.GetAttribute("tex_rect", "0 0 0 0"));

    const CXMLNode animation = graphics.SelectNode("animation");
    if (animation.IsValid()) {
        graph.animation_file = animation.GetAttribute("file", "");
        graph.frames = animation.GetAttributeInt("frames", 0);
        graph.speed = animation.GetAttributeInt("speed", 0);
    }
    return graph;
}
