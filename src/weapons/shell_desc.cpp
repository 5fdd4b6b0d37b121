// Readers of shell and tail descriptions.
#include "weapons/shell_desc.h"

#include "engine/xml_file.h"

TailDesc ReadTailDesc(const CXMLNode& shell)
{
    TailDesc tail;
    const CXMLNode node = shell.SelectNode("tail");
    if (!node.IsValid()) {
        return tail;
    }
    tail.emitter = node.GetAttribute("emitter", "");
    tail.density = node.GetAttributeInt("density", 0);
    tail.frequency = node.GetAttributeInt("frequency", 0);
    tail.range = node.GetAttributeInt("range", 0);
    tail.ttl = node.GetAttributeInt("ttl", 0);
    tail.dis_x = node.GetAttributeFloat("dis_x", 0);
    tail.dis_y = node.GetAttributeFloat("dis_y", 0);
    tail.graphics = ReadBaseGraphics(node);
    const CXMLNode behavior = node.SelectNode("behavior");
    tail.dest_width = behavior.GetAttributeInt("dest_width", 0);
    tail.dest_height = behavior.GetAttributeInt("dest_height", 0);
    tail.rotate_speed = behavior.GetAttributeFloat("rotate_speed", 0);
    tail.start_alpha = behavior.GetAttributeInt("start_alpha", 255);
    return tail;
}

void ReadShellDesc(const CXMLNode& shell, BaseShellDesc& out)
{
    out.graphics = ReadBaseGraphics(shell);
    out.tail = ReadTailDesc(shell);
    out.killable = shell.GetAttributeBool("killable", false);
    out.immortal = shell.GetAttributeBool("immortal", false);
    out.damage = shell.GetAttributeFloat("damage", 0);
    out.ttl = shell.GetAttributeInt("ttl", 20000);
    out.health = shell.GetAttributeFloat("health", out.damage);
    out.die_expl = shell.GetAttribute("die_expl", "");
    out.die_sample = shell.GetAttribute("die_sample", "");
}

void ReadShellDescEx(const CXMLNode& shell, ShellDesc& out)
{
    ReadShellDesc(shell, out);
    out.speed_dispersion = shell.GetAttributeInt("speed_dispersion", 0);
    out.shoot_dir_dispersion = shell.GetAttributeInt("shoot_dir_dispersion", 0);
    out.damage_reduce = shell.GetAttributeFloat("damage_reduce", 0);
    const CXMLNode behavior = shell.SelectNode("behavior");
    out.rotate_speed = behavior.GetAttributeFloat("rotate_speed", 0);
    out.max_width = static_cast<int>(behavior.GetAttributeFloat("max_width", float(out.graphics.width)));
    out.growth_speed = behavior.GetAttributeFloat("growth_speed", 0);
    out.growth_reverse = behavior.GetAttributeBool("growth_reverse", false);
}
