// Readers of shell and tail descriptions.
#include "weapons/shell_desc.h"

#include "engine/xml_file.h"
#include "platform/float_to_int.h"
#include "weapons/content_limits.h"

using namespace content_limits;

BaseGraphics ReadShellGraphics(const CXMLNode& node)
{
    BaseGraphics graphics = ReadBaseGraphics(node);
    // The `graphics` child is selected only so CutToRange can name each attribute's place in its
    // logged line. The values themselves come from ReadBaseGraphics.
    const CXMLNode element = node.SelectNode("graphics");
    graphics.width = CutToRange(graphics.width, 0, kMaxSize, element.Where("width"));
    graphics.height = CutToRange(graphics.height, 0, kMaxSize, element.Where("height"));
    return graphics;
}

TailDesc ReadTailDesc(const CXMLNode& shell)
{
    TailDesc tail;
    const CXMLNode node = shell.SelectNode("tail");
    // Without a `tail` child the defaults stand: no emitter and density 0.
    if (!node.IsValid()) {
        return tail;
    }
    // Each numeric attribute is held to the given minimum and maximum. A missing attribute takes
    // the default shown.
    tail.emitter = node.GetAttribute("emitter", "");
    // Sprites per bullet and emission: each costs a sprite for its whole ttl.
    tail.density = node.GetAttributeInt("density", 0, 0, kMaxTailDensity);
    tail.frequency = node.GetAttributeInt("frequency", 0, 0, kMaxTicks);
    // The band new sprites are spread over, at most a screen's width or so.
    tail.range = node.GetAttributeInt("range", 0, 0, kMaxSize);
    tail.ttl = node.GetAttributeInt("ttl", 0, 0, kMaxTicks);
    tail.dis_x = node.GetAttributeFloat("dis_x", 0, -kMaxCoordinate, kMaxCoordinate);
    tail.dis_y = node.GetAttributeFloat("dis_y", 0, -kMaxCoordinate, kMaxCoordinate);
    // The trail's picture is read from the tail element, apart from the shell's own graphics.
    tail.graphics = ReadShellGraphics(node);
    // Shrink, spin and starting alpha come from the tail's own `behavior` child, not the shell's.
    // start_alpha defaults to 255, the top of its range.
    const CXMLNode behavior = node.SelectNode("behavior");
    tail.dest_width = behavior.GetAttributeInt("dest_width", 0, 0, kMaxSize);
    tail.dest_height = behavior.GetAttributeInt("dest_height", 0, 0, kMaxSize);
    tail.rotate_speed = behavior.GetAttributeFloat("rotate_speed", 0, -kMaxDegrees, kMaxDegrees);
    tail.start_alpha = behavior.GetAttributeInt("start_alpha", 255, 0, 255);
    return tail;
}

void ReadShellDesc(const CXMLNode& shell, BaseShellDesc& out)
{
    out.graphics = ReadShellGraphics(shell);
    out.tail = ReadTailDesc(shell);
    out.killable = shell.GetAttributeBool("killable", false);
    out.immortal = shell.GetAttributeBool("immortal", false);
    // damage must be read before health, since health defaults to it. For example, damage="10"
    // with no health attribute gives health 10.
    out.damage = shell.GetAttributeFloat("damage", 0, 0, float(kMaxHealth));
    // The 20000 default matches BaseShellDesc's own initial ttl.
    out.ttl = shell.GetAttributeInt("ttl", 20000, 0, kMaxTicks);
    out.health = shell.GetAttributeFloat("health", out.damage, 0, float(kMaxHealth));
    out.die_expl = shell.GetAttribute("die_expl", "");
    out.die_sample = shell.GetAttribute("die_sample", "");
}

void ReadShellDescEx(const CXMLNode& shell, ShellDesc& out)
{
    // ReadShellDesc runs first, so the graphics width exists for ReadShellGrowth's max_width
    // default.
    ReadShellDesc(shell, out);
    // Beyond 200 % the spread would reach below zero and past twice the value.
    out.speed_dispersion = shell.GetAttributeInt("speed_dispersion", 0, 0, kMaxDispersionPercent);
    out.shoot_dir_dispersion = shell.GetAttributeInt("shoot_dir_dispersion", 0, 0, kMaxDispersionPercent);
    out.damage_reduce = shell.GetAttributeFloat("damage_reduce", 0, 0, float(kMaxHealth));
    // Growth reads the shell's `behavior` child. This rotate_speed is the shell's, separate from
    // the tail's.
    ReadShellGrowth(shell.SelectNode("behavior"), out);
}

void ReadShellGrowth(const CXMLNode& behavior, ShellDesc& out)
{
    out.rotate_speed = behavior.GetAttributeFloat("rotate_speed", 0, -kMaxDegrees, kMaxDegrees);
    // A float in the file, kept as whole pixels; negative never stops growth.
    out.max_width = platform::TruncateToInt(
        behavior.GetAttributeFloat("max_width", float(out.graphics.width), 0, float(kMaxSize)));
    out.growth_speed = behavior.GetAttributeFloat("growth_speed", 0, -kMaxSpeed, kMaxSpeed);
    out.growth_reverse = behavior.GetAttributeBool("growth_reverse", false);
}
