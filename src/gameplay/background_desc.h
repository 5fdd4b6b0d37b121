// The background of a level as its file describes it: layers of tiles from
// the tile catalogue, each tile coming into play at a game tick, scrolling at
// its layer's speed, repeating, turning and pulsing its transparency.
#pragma once

#include <vector>

#include "engine/game_math.h"

class CXMLNode;

struct BackLayerObjectDesc {
    int group_id = 0;
    int id = 0;
    int pos_x = 0;
    int pos_y = 0;
    int activates_at = 0;
    int cycles = 9999;
    int width = -999;  // -999: the catalogue's
    int height = -999; // -999: the catalogue's
    bool flip_x = false;
    bool flip_y = false;
    float angle = -999.0f; // -999: the catalogue's
    float rotate_speed = 0.0f;
    int color = -999; // -999: the catalogue's
    float alpha_min = 255.0f;
    float alpha_max = 255.0f;
    float alpha_speed = 0.0f;
};

struct BackLayerDesc {
    std::vector<BackLayerObjectDesc> tiles;
    int horizontal = 0; // 1: tiles move left instead of down
    bool is_static = false;
    float speed = 0.0f;
};

struct BackgroundDesc {
    std::vector<BackLayerDesc> layers;
    int top_layer = -999; // layers below this index are drawn before the world
    FLOAT_RECT bounds_rect;
};

// Reads a Background element (an invalid node gives no layers). The scrolling
// area defaults to the whole screen; a bounds_rect with fewer than four
// numbers is logged and gives the zero rectangle. Always true.
bool ReadBackground(const CXMLNode& node, BackgroundDesc& out, int screen_width, int screen_height);
