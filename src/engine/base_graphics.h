// The picture of a visible object as description files give it: a `graphics`
// element with texture, drawn size, colour and texture rectangle, and an
// optional `animation` element inside it. Read here, drawn by the sprites.
#pragma once

#include <cstdint>
#include <string>

#include "engine/game_math.h"

class CXMLNode;

struct BaseGraphics {
    std::string texture;         // texture file path as written in the description
    std::string animation_file;  // animation description file; empty for a still picture
    uint32_t color = 0;          // ARGB the picture is drawn with
    int width = 0;               // drawn size in pixels
    int height = 0;
    int frames = 0;              // frame count and speed given with the animation
    int speed = 0;
    FLOAT_RECT tex_rect;         // picture inside the texture, in texels
};

// Ranges of the numbers of a `graphics` element. A picture drawn larger than
// kMaxGraphicsSize pixels is on no screen, and texture rectangles lie inside
// textures, none of which has a side above kMaxTexel.
constexpr int kMaxGraphicsSize = 100000;
constexpr int kMaxTexel = 65536;
// Animation frames and the ticks a frame is shown.
constexpr int kMaxGraphicsFrames = 65536;

// A rectangle attribute of four whole numbers ("l t r b", blanks or commas),
// each cut to +-kMaxTexel with a logged line; fewer than four numbers give the
// zero rectangle.
FLOAT_RECT ReadTexRect(const CXMLNode& node, const std::string& name, const std::string& default_text);

// Reads the `graphics` child of the node. Missing elements and keys give their
// defaults (colour "FFFFFFFF", everything else empty or 0); negative sizes are
// reported as failed checks and kept. Numbers outside the ranges above are cut
// to them with a logged line. A texture or animation name that would leave
// the content folder is logged and read as none (CXMLNode::ReadContentName).
//
//   <graphics texture="Textures\Ships\hero.tga" width="64" height="64"
//             color="FFFFFFFF" tex_rect="0 0 64 64">
//       <animation file="Textures\Ships\hero.anim" frames="8" speed="2"/>
//   </graphics>
BaseGraphics ReadBaseGraphics(const CXMLNode& node);
