// Readers of the kinds' shell records.
#include "weapons/ship_shells.h"

#include "engine/xml_file.h"
#include "platform/float_to_int.h"
#include "weapons/content_limits.h"

using namespace content_limits;

void ReadLauncherDescr(const CXMLNode& shell, LauncherDescr& out)
{
    ReadShellDesc(shell, out);
    const CXMLNode behavior = shell.SelectNode("behavior");
    out.acceleration = behavior.GetAttributeFloat("acceleration", 0, -kMaxSpeed, kMaxSpeed);
    out.homing = behavior.GetAttributeBool("homing", false);
    out.max_speed = behavior.GetAttributeFloat("max_speed", 9.0f, 0, kMaxSpeed);
    // The factor a missile's speed is multiplied by, every tick it is above
    // max_speed: beyond 1 it would speed up until the numbers overflow.
    out.speed_dec = behavior.GetAttributeFloat("speed_dec", 0.8f, 0, 1);
    // A turning factor per tick: 1 turns fully to the target.
    out.witness = behavior.GetAttributeFloat("witness", 1.0f, -kMaxSpeed, kMaxSpeed);
}

void ReadKosilkaDesc(const CXMLNode& shell, KosilkaDesc& out)
{
    ReadShellDesc(shell, out);
    const CXMLNode behavior = shell.SelectNode("behavior");
    if (!behavior.IsValid()) {
        out.amp_x = 30.0f;
        out.flip = false;
        return;
    }
    out.amp_x = behavior.GetAttributeFloat("amp_x", 0, -kMaxCoordinate, kMaxCoordinate);
    out.flip = behavior.GetAttributeBool("flip", false);
}

void ReadLaserDesc(const CXMLNode& shell, LaserDesc& out)
{
    ReadShellDesc(shell, out);
    out.follow_shooter = shell.GetAttributeBool("follow_shooter", false);
    // The share of the lifetime at its end in which the beam fades.
    out.fade_start = shell.GetAttributeFloat("fade_start", 0.1f, 0, 1);
    out.growth_speed = float(shell.GetAttributeInt("growth_speed", 39, -kMaxSize, kMaxSize));
    // Ticks after the shot; added to the unsigned tick, so never negative.
    out.growth_delay = float(shell.GetAttributeInt("growth_delay", 0, 0, kMaxTicks));
    out.ttl = shell.GetAttributeInt("ttl", 20, 0, kMaxTicks);
}

void ReadMineDesc(const CXMLNode& shell, MineDesc& out)
{
    ReadShellDesc(shell, out.shell);
    const CXMLNode behavior = shell.SelectNode("behavior");
    ReadShellGrowth(behavior, out.shell);
    out.shell.speed_dispersion = 0;
    out.shell.shoot_dir_dispersion = 0;
    out.shell.damage_reduce = 0;
    out.slivers = ReadSliversDesc(shell.SelectNode("Slivers"));
    // Ticks from the throw, added to the unsigned tick.
    out.explode_at = platform::TruncateToInt(behavior.GetAttributeFloat("explode_at", 200, 0, float(kMaxTicks)));
    const CXMLNode infection = shell.SelectNode("Infection");
    out.infection = InfectionDesc{};
    out.infection.enabled = infection.IsValid();
    if (!out.infection.enabled) {
        return;
    }
    out.infection.graphics = ReadShellGraphics(infection);
    out.infection.damage = infection.GetAttributeFloat("damage", 0, 0, float(kMaxHealth));
    // Compared with an unsigned tick difference, so never negative.
    out.infection.ttl = platform::TruncateToInt(infection.GetAttributeFloat("ttl", 0, 0, float(kMaxTicks)));
    out.infection.chain_infection = infection.GetAttributeBool("chain_infection", true);
    out.infection.explode = infection.GetAttributeBool("explode", false);
}

void ReadLightningDesc(const CXMLNode& shell, LightningDesc& out)
{
    ReadShellDesc(shell, out);
    out.emitter_graphics = ReadShellGraphics(shell.SelectNode("Emitter"));
    out.edge_graphics = ReadShellGraphics(shell.SelectNode("Edge"));
    // The tree is cut at the gun's emitter cap in any case; these keep its
    // recursion shallow.
    out.levels = shell.GetAttributeInt("levels", 0, 0, kMaxLightningLevels);
    out.child_count = shell.GetAttributeInt("child_count", 0, 0, kMaxLightningLevels);
    // Compared with an unsigned tick difference: a negative one would never end.
    out.bolt_ttl = shell.GetAttributeInt("ttl", 0, 0, kMaxTicks);
    out.emit_distance = shell.GetAttributeInt("emit_distance", 0, 0, int(kMaxCoordinate));
    out.follow_shooter = shell.GetAttributeBool("follow_shooter", false);
    out.hold_target = shell.GetAttributeBool("hold_target", true);
    out.damage = float(shell.GetAttributeInt("damage", 0, 0, kMaxHealth));
}
