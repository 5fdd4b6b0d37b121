// The shell records of the ship cannon kinds beyond the plasma gun (whose
// shells are ShellDesc): missiles, chaingun, laser, grenades and lightning.
// Each begins with the common shell keys (ReadShellDesc) and adds its own.
//
//   <MissileLauncher><shell ...><behavior acceleration="0.3" homing="1"
//        max_speed="9" speed_dec="0.8" witness="1"/></shell></MissileLauncher>
//   <Chaingun><shell ...><behavior amp_x="30" flip="1"/></shell></Chaingun>
//   <Laser><shell follow_shooter="1" fade_start="0.1" growth_speed="39"
//        growth_delay="0" ttl="20" .../></Laser>
//   <GrenadeThrower><shell ...><behavior explode_at="60" .../><Slivers .../>
//        <Infection damage="1" ttl="100" chain_infection="1" explode="0">
//          <graphics .../></Infection></shell></GrenadeThrower>
//   <Lightning><shell levels="3" child_count="2" ttl="8" emit_distance="200"
//        follow_shooter="1" hold_target="1" damage="2" ...>
//        <Emitter><graphics .../></Emitter><Edge><graphics .../></Edge></shell></Lightning>
//
// Two keys are read twice on purpose: a laser shell's `ttl` is read again as
// an integer with the default 20 (a beam lives 20 ticks unless told), and a
// lightning shell's `damage` again as an integer (a fraction is cut off).
#pragma once

#include "engine/base_graphics.h"
#include "weapons/shell_desc.h"
#include "weapons/slivers_desc.h"

class CXMLNode;

struct LauncherDescr : BaseShellDesc {
    float acceleration = 0.0f;
    bool homing = false;
    float max_speed = 9.0f;
    float speed_dec = 0.8f;
    float witness = 1.0f;
};

struct KosilkaDesc : BaseShellDesc {
    float amp_x = 30.0f;  // 30 without a `behavior` child, 0 when the child lacks it
    bool flip = false;
};

struct LaserDesc : BaseShellDesc {
    bool follow_shooter = false;
    float fade_start = 0.1f;
    float growth_speed = 39.0f;
    float growth_delay = 0.0f;
};

struct InfectionDesc {
    bool enabled = false;
    BaseGraphics graphics;
    float damage = 0.0f;
    int ttl = 0;
    bool chain_infection = true;
    bool explode = false;
};

struct MineDesc {
    ShellDesc shell;  // common keys and the growth and spin of `behavior`
    SliversDesc slivers;
    int explode_at = 200;  // ticks from the throw to the burst
    InfectionDesc infection;
};

struct LightningDesc : BaseShellDesc {
    BaseGraphics emitter_graphics;
    BaseGraphics edge_graphics;
    int levels = 0;
    int child_count = 0;
    int bolt_ttl = 0;  // the shell's own `ttl`, apart from the common one
    int emit_distance = 0;
    bool follow_shooter = false;
    bool hold_target = true;
};

void ReadLauncherDescr(const CXMLNode& shell, LauncherDescr& out);
void ReadKosilkaDesc(const CXMLNode& shell, KosilkaDesc& out);
void ReadLaserDesc(const CXMLNode& shell, LaserDesc& out);
void ReadMineDesc(const CXMLNode& shell, MineDesc& out);
void ReadLightningDesc(const CXMLNode& shell, LightningDesc& out);
