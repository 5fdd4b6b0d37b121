// Readers of the kinds' shell records.
#include "weapons/ship_shells.h"

#include "engine/xml_file.h"

void ReadLauncherDescr(const CXMLNode& shell, LauncherDescr& out)
{
    ReadShellDesc(shell, out);
    const CXMLNode behavior = shell.SelectNode("behavior");
    out.acceleration = behavior.GetAttributeFloat("acceleration", 0);
    out.homing = behavior.GetAttributeBool("homing", false);
    out.max_speed = behavior.GetAttributeFloat("max_speed", 9.0f);
    out.speed_dec = behavior.GetAttributeFloat("speed_dec", 0.8f);
    out.witness = behavior.GetAttributeFloat("witness", 1.0f);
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
    out.amp_x = behavior.GetAttributeFloat("amp_x", 0);
    out.flip = behavior.GetAttributeBool("flip", false);
}

void ReadLaserDesc(const CXMLNode& shell, LaserDesc& out)
{
    ReadShellDesc(shell, out);
    out.follow_shooter = shell.GetAttributeBool("follow_shooter", false);
    out.fade_start = shell.GetAttributeFloat("fade_start", 0.1f);
    out.growth_speed = float(shell.GetAttributeInt("growth_speed", 39));
    out.growth_delay = float(shell.GetAttributeInt("growth_delay", 0));
    out.ttl = shell.GetAttributeInt("ttl", 20);
}

void ReadMineDesc(const CXMLNode& shell, MineDesc& out)
{
    ReadShellDesc(shell, out.shell);
    const CXMLNode behavior = shell.SelectNode("behavior");
    out.shell.rotate_speed = behavior.GetAttributeFloat("rotate_speed", 0);
    out.shell.max_width =
        static_cast<int>(behavior.GetAttributeFloat("max_width", float(out.shell.graphics.width)));
    out.shell.growth_speed = behavior.GetAttributeFloat("growth_speed", 0);
    out.shell.growth_reverse = behavior.GetAttributeBool("growth_reverse", false);
    out.shell.speed_dispersion = 0;
    out.shell.shoot_dir_dispersion = 0;
    out.shell.damage_reduce = 0;
    out.slivers = ReadSliversDesc(shell.SelectNode("Slivers"));
    out.explode_at = static_cast<int>(behavior.GetAttributeFloat("explode_at", 200));
    const CXMLNode infection = shell.SelectNode("Infection");
    out.infection = InfectionDesc{};
    out.infection.enabled = infection.IsValid();
    if (!out.infection.enabled) {
        return;
    }
    out.infection.graphics = ReadBaseGraphics(infection);
    out.infection.damage = infection.GetAttributeFloat("damage", 0);
    out.infection.ttl = static_cast<int>(infection.GetAttributeFloat("ttl", 0));
    out.infection.chain_infection = infection.GetAttributeBool("chain_infection", true);
    out.infection.explode = infection.GetAttributeBool("explode", false);
}

void ReadLightningDesc(const CXMLNode& shell, LightningDesc& out)
{
    ReadShellDesc(shell, out);
    out.emitter_graphics = ReadBaseGraphics(shell.SelectNode("Emitter"));
    out.edge_graphics = ReadBaseGraphics(shell.SelectNode("Edge"));
    out.levels = shell.GetAttributeInt("levels", 0);
    out.child_count = shell.GetAttributeInt("child_count", 0);
    out.bolt_ttl = shell.GetAttributeInt("ttl", 0);
    out.emit_distance = shell.GetAttributeInt("emit_distance", 0);
    out.follow_shooter = shell.GetAttributeBool("follow_shooter", false);
    out.hold_target = shell.GetAttributeBool("hold_target", true);
    out.damage = float(shell.GetAttributeInt("damage", 0));
}
