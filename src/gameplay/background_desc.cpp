// Reader of a level's background element; see background_desc.h.
#include "gameplay/background_desc.h"

#include <string>
#include <vector>

#include "engine/engine_helpers.h"
#include "engine/log_file.h"
#include "engine/xml_file.h"

namespace {

BackLayerObjectDesc ReadTile(const CXMLNode& tile)
{
    BackLayerObjectDesc desc;
    desc.group_id = tile.GetAttributeInt("group_id", 0);
    desc.id = tile.GetAttributeInt("id", 0);
    desc.activates_at = tile.GetAttributeInt("activates_at", 0);
    desc.pos_x = tile.GetAttributeInt("pos_x", 0);
    desc.pos_y = tile.GetAttributeInt("pos_y", 0);
    desc.cycles = tile.GetAttributeInt("cycles", 9999);
    desc.angle = tile.GetAttributeFloat("angle", -999.0f);
    desc.rotate_speed = static_cast<float>(tile.GetAttributeInt("rotate_speed", 0));
    desc.width = static_cast<int>(tile.GetAttributeFloat("width", -999.0f));
    desc.height = static_cast<int>(tile.GetAttributeFloat("height", -999.0f));
    desc.flip_x = tile.GetAttributeBool("flip_x", false);
    desc.flip_y = tile.GetAttributeBool("flip_y", false);
    const std::string color = tile.GetAttribute("color", "");
    desc.color = color.empty() ? -999 : HexToInt(color);
    desc.alpha_min = static_cast<float>(tile.GetAttributeInt("alpha_min", 255));
    desc.alpha_max = static_cast<float>(tile.GetAttributeInt("alpha_max", 255));
    desc.alpha_speed = static_cast<float>(tile.GetAttributeInt("alpha_speed", 0));
    return desc;
}

} // namespace

bool ReadBackground(const CXMLNode& node, BackgroundDesc& out, int screen_width, int screen_height)
{
    out = BackgroundDesc{};
    out.top_layer = node.GetAttributeInt("top_layer", -999);
    const std::string whole_screen = "0 0 " + IntToString(screen_width) + " " + IntToString(screen_height);
    const std::string bounds = node.GetAttribute("bounds_rect", whole_screen);
    std::vector<std::string> pieces;
    if (SplitString(&pieces, bounds, " ,") < 4)
        GetLog().Print(LOG_WARNING, "Warning: bounds_rect '%s' needs four numbers, the scrolling area is empty!",
                       bounds.c_str());
    out.bounds_rect = StringToRect(bounds);

    const CXMLNodeList layers = node.SelectNodes("Layer");
    for (int i = 0; i < layers.GetCount(); ++i) {
        const CXMLNode layer_node = layers.GetNode(i);
        BackLayerDesc layer;
        layer.speed = layer_node.GetAttributeFloat("speed", 0.0f);
        layer.is_static = layer_node.GetAttributeBool("is_static", false);
        layer.horizontal = layer_node.GetAttributeBool("scroll_vertically", true) ? 0 : 1;
        const CXMLNodeList tiles = layer_node.SelectNodes("Tile");
        for (int t = 0; t < tiles.GetCount(); ++t)
            layer.tiles.push_back(ReadTile(tiles.GetNode(t)));
        out.layers.push_back(std::move(layer));
    }
    return true;
}
