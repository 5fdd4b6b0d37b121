// Shell descriptions: what a bullet looks like, what trail it leaves, how
// much it hurts, how long it lives and how it dies, read from a `shell`
// element. Every gun's own record begins with BaseShellDesc.
//
//   <shell damage="10" health="20" ttl="120" killable="0" immortal="0"
//          die_expl="Spark" die_sample="hit" speed_dispersion="20"
//          shoot_dir_dispersion="4" damage_reduce="0.1">
//     <graphics texture="Textures\Bullets\ball.tga" width="12" height="12">
//       <animation file="default" frames="4" speed="3"/>
//     </graphics>
//     <behavior rotate_speed="5" max_width="20" growth_speed="0.5" growth_reverse="1"/>
//     <tail emitter="" density="1" frequency="2" range="6" ttl="20" dis_x="0" dis_y="8">
//       <graphics texture="Textures\Bullets\puff.tga" width="8" height="8" tex_rect="0 0 16 16"/>
//       <behavior dest_width="2" dest_height="2" rotate_speed="3" start_alpha="200"/>
//     </tail>
//   </shell>
//
// Flags are integers (non-zero true; the words "true" and "false" read false).
#pragma once

#include <string>

#include "engine/base_graphics.h"

class CXMLNode;

// The trail behind each bullet: a particle-effect emitter by name, or small
// sprites dropped every `frequency` + 1 ticks that fade, shrink and spin.
struct TailDesc {
    std::string emitter;
    BaseGraphics graphics;
    float dis_x = 0.0f;
    float dis_y = 0.0f;
    int range = 0;       // width of the band new sprites are spread over
    int density = 0;     // sprites per bullet per emission
    int frequency = 0;   // emissions happen when more ticks than this have passed
    int dest_width = 0;  // size the sprites shrink towards over their life
    int dest_height = 0;
    float rotate_speed = 0.0f;
    int start_alpha = 255;
    int ttl = 0;
};

struct BaseShellDesc {
    BaseGraphics graphics;
    TailDesc tail;
    std::string die_expl;
    std::string die_sample;
    bool killable = false;
    bool immortal = false;
    float damage = 0.0f;
    float health = 0.0f;
    int ttl = 20000;
};

struct ShellDesc : BaseShellDesc {
    float rotate_speed = 0.0f;
    int max_width = 0;
    float growth_speed = 0.0f;
    bool growth_reverse = false;
    int speed_dispersion = 0;      // percent of the speed, spread ± half of it
    int shoot_dir_dispersion = 0;  // percent of the direction's angle value
    float damage_reduce = 0.0f;    // damage lost per tick
};

// The `graphics` child of a picture the guns draw (a shell, its tail, an
// infection, a lightning spark or branch): as ReadBaseGraphics, with the
// width and height cut to 0..kMaxSize with a logged line, since sprites,
// growth limits and halves of the size are taken from them.
BaseGraphics ReadShellGraphics(const CXMLNode& node);
// The shell's `tail` child; defaults (no trail) without one.
TailDesc ReadTailDesc(const CXMLNode& shell);
// Graphics, tail and the common shell attributes; `health` defaults to the
// `damage` just read.
void ReadShellDesc(const CXMLNode& shell, BaseShellDesc& out);
// ReadShellDesc, then dispersion, damage decay, spin and growth.
void ReadShellDescEx(const CXMLNode& shell, ShellDesc& out);
// Spin and growth from a shell's `behavior` child; `max_width` defaults to
// the graphics width read before.
void ReadShellGrowth(const CXMLNode& behavior, ShellDesc& out);
