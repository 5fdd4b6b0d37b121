// Reader of a level's background element; see background_desc.h.
#include "gameplay/background_desc.h"

#include <string>
#include <vector>

#include "engine/engine_helpers.h"
#include "engine/log_file.h"
#include "engine/xml_file.h"
#include "gameplay/content_rect.h"
#include "platform/escaped_text.h"
#include "platform/float_to_int.h"
#include "weapons/content_limits.h"

namespace {

using namespace content_limits;

// Each attribute has a default and a range passed to the reader; unset fields keep the struct's
// own defaults.
BackLayerObjectDesc ReadTile(const CXMLNode& tile)
{
    BackLayerObjectDesc desc;
    // Names of the tile's group and of the tile: only compared.
    desc.group_id = tile.GetAttributeInt("group_id", 0);
    desc.id = tile.GetAttributeInt("id", 0);
    // Background ticks; before 0 the tile is there from the start.
    desc.activates_at = tile.GetAttributeInt("activates_at", 0, -kMaxTicks, kMaxTicks);
    // Positions are bounded by kMaxCoordinate truncated to a whole number.
    const int coordinate = int(kMaxCoordinate);
    desc.pos_x = tile.GetAttributeInt("pos_x", 0, -coordinate, coordinate);
    desc.pos_y = tile.GetAttributeInt("pos_y", 0, -coordinate, coordinate);
    // Passes over the screen; one is taken off before use.
    desc.cycles = tile.GetAttributeInt("cycles", 9999, 0, kMaxTicks);
    // -999 (inside the range): the tile keeps its own angle, size and colour.
    desc.angle = tile.GetAttributeFloat("angle", -999.0f, -kMaxDegrees, kMaxDegrees);
    const int degrees = int(kMaxDegrees);
    // The turn speed is read as an int within plus or minus kMaxDegrees and stored as a float.
    desc.rotate_speed = static_cast<float>(tile.GetAttributeInt("rotate_speed", 0, -degrees, degrees));
    // The width is read as a float and truncated toward zero, so 31.9 gives 31. The range starts
    // at -999, so the catalogue marker passes through unchanged.
    desc.width = platform::TruncateToInt(tile.GetAttributeFloat("width", -999.0f, -999.0f, float(kMaxSize)));
    desc.height = platform::TruncateToInt(tile.GetAttributeFloat("height", -999.0f, -999.0f, float(kMaxSize)));
    desc.flip_x = tile.GetAttributeBool("flip_x", false);
    desc.flip_y = tile.GetAttributeBool("flip_y", false);
    const std::string color = tile.GetAttribute("color", "");
    // An empty colour keeps the -999 marker; any other text goes through HexToInt.
    desc.color = color.empty() ? -999 : HexToInt(color);
    desc.alpha_min = static_cast<float>(tile.GetAttributeInt("alpha_min", 255, 0, 255));
    desc.alpha_max = static_cast<float>(tile.GetAttributeInt("alpha_max", 255, 0, 255));
    // A negative alpha speed is allowed, unlike the 0 to 255 limits on alpha_min and alpha_max.
    desc.alpha_speed = static_cast<float>(tile.GetAttributeInt("alpha_speed", 0, -255, 255));
    return desc;
}

} // namespace

bool ReadBackground(const CXMLNode& node, BackgroundDesc& out, int screen_width, int screen_height)
{
    // The output is reset so a reused description keeps no layers from an earlier read.
    out = BackgroundDesc{};
    // A layer index, compared without sign: -999 puts every layer low.
    out.top_layer = node.GetAttributeInt("top_layer", -999);
    // The default area comes from the screen size: 800 by 600 gives "0 0 800 600".
    const std::string whole_screen = "0 0 " + IntToString(screen_width) + " " + IntToString(screen_height);
    const std::string bounds = node.GetAttribute("bounds_rect", whole_screen);
    std::vector<std::string> pieces;
    // Splitting on spaces or commas here only counts the pieces for the warning; the rectangle
    // itself comes from ReadContentRect with the same default.
    if (SplitString(&pieces, bounds, " ,") < 4)
        GetLog().Print(LOG_WARNING, "Warning: bounds_rect %s needs four numbers, the scrolling area is empty!",
                       platform::QuotedName(bounds).c_str());
    out.bounds_rect = ReadContentRect(node, "bounds_rect", whole_screen);

    // Layers keep file order, up to kMaxBackgroundLayers, and that order is the index compared
    // with top_layer; each layer takes up to kMaxLayerTiles tiles.
    const CXMLNodeList layers = node.SelectNodes("Layer", kMaxBackgroundLayers);
    for (int i = 0; i < layers.GetCount(); ++i) {
        const CXMLNode layer_node = layers.GetNode(i);
        BackLayerDesc layer;
        layer.speed = layer_node.GetAttributeFloat("speed", 0.0f, -kMaxSpeed, kMaxSpeed);
        layer.is_static = layer_node.GetAttributeBool("is_static", false);
        // scroll_vertically defaults to true, giving 0; false gives 1, so the tiles move left.
        layer.horizontal = layer_node.GetAttributeBool("scroll_vertically", true) ? 0 : 1;
        const CXMLNodeList tiles = layer_node.SelectNodes("Tile", kMaxLayerTiles);
        for (int t = 0; t < tiles.GetCount(); ++t)
            layer.tiles.push_back(ReadTile(tiles.GetNode(t)));
        out.layers.push_back(std::move(layer));
    }
    return true;
}
