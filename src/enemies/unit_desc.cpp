// Readers of unit descriptions; see unit_desc.h.
#include "enemies/unit_desc.h"

#include "engine/engine_helpers.h"
#include "engine/log_file.h"
#include "engine/xml_file.h"

namespace {

// The first two numbers of a "x y" text as ints; fewer than two give
// fallback.
CVector ReadIntPair(const std::string& text, CVector fallback = CVector())
{
    std::vector<int> numbers;
    SplitStringToInts(&numbers, text, " ,");
    if (numbers.size() < 2)
        return fallback;
    return CVector(float(numbers[0]), float(numbers[1]));
}

} // namespace

void ReadUnitDesc(const CXMLNode& element, UnitDesc& out)
{
    out.ground_unit = element.GetAttributeBool("ground_unit", false);
    out.crater_type = element.GetAttributeInt("crater_type", -999);
    out.passive = element.GetAttributeBool("passive", false);

    out.cannons.assign(3, {});
    ReadUnitCannons(element, out.cannons[CANNONS_APPEAR], out.cannons[CANNONS_DANCE], out.cannons[CANNONS_ATTACK],
                    out.shoot_params);

    out.user_damage = element.GetAttributeFloat("user_damage", 20.0f);

    const CXMLNode behavior = element.SelectNode("Behavior");
    out.follow_user_speed = behavior.GetAttributeFloat("follow_user_speed", -999.0f);
    out.rotate_speed = behavior.GetAttributeFloat("rotate_speed", 0.0f);
    out.rotate_face_speed = behavior.GetAttributeFloat("rotate_face_speed", 3.0f);

    // An event whose action or criterion cannot be made is kept: it never
    // fires, and the events after it keep their places.
    out.events.clear();
    const CXMLNodeList events = element.SelectNodes("Events/Event");
    for (int i = 0; i < events.GetCount(); ++i) {
        out.events.emplace_back();
        out.events.back().Load(events.GetNode(i));
    }

    out.states.clear();
    const CXMLNodeList states = element.SelectNodes("State");
    for (int i = 0; i < states.GetCount(); ++i) {
        const CXMLNode state = states.GetNode(i);
        const std::string id = state.GetAttribute("id", "");
        if (out.states.count(id) != 0) {
            GetLog().Print(LOG_ERROR, "Error: state '%s' already defined!", id.c_str());
            continue;
        }
        UnitStateDesc desc;
        desc.health = state.GetAttributeInt("health", 0);
        desc.score = state.GetAttributeInt("score", 0);
        desc.die_sample = state.GetAttribute("die_sample", "");
        desc.die_expl = state.GetAttribute("die_expl", "");
        desc.graphics.push_back(ReadBaseGraphics(state));
        out.states.emplace(id, std::move(desc));
    }

    const CXMLNode bar = element.SelectNode("HealthIndicator");
    out.health_bar = HealthIndicatorDesc();
    out.health_bar.present = bar.IsValid();
    if (out.health_bar.present) {
        out.health_bar.kind = bar.GetAttributeInt("kind", 0);
        out.health_bar.dis_y = float(bar.GetAttributeInt("dis_y", 0));
        out.health_bar.width = bar.GetAttributeInt("width", 50);
    }
}

ComplexPartDesc ReadComplexPartDesc(const CXMLNode& part)
{
    ComplexPartDesc d;
    ReadUnitDesc(part, d);
    d.parent = part.GetAttributeInt("parent", -999);
    d.graphics = ReadBaseGraphics(part);
    d.health = part.GetAttributeInt("health", 0);
    d.score = part.GetAttributeInt("score", 0);
    d.die_sample = part.GetAttribute("die_sample", "");
    d.die_expl = part.GetAttribute("die_expl", "");
    d.user_damage = part.GetAttributeFloat("user_damage", 20.0f);
    d.active = part.GetAttributeBool("active", true);
    d.always_killable = part.GetAttributeBool("always_killable", false);
    d.angle = CAngle(float(part.GetAttributeInt("angle", 90)));
    d.lag = part.GetAttributeInt("lag", 0);

    const CXMLNode position = part.SelectNode("Position");
    const std::string bind = position.GetAttribute("bindToXY", "0 0");
    d.bind_point = ReadIntPair(bind);
    d.start_point = ReadIntPair(position.GetAttribute("startXY", bind));

    d.start_time = part.SelectNode("Activation").GetAttributeInt("start_time", 0);
    d.cannon_angle = float(part.SelectNode("Cannons").GetAttributeInt("angle", 0));
    d.bonus = part.GetAttributeInt("bonus", 0);

    const CXMLNode behavior = part.SelectNode("Behavior");
    d.dis_plus = behavior.GetAttributeFloat("dis_plus", 0.0f);
    d.dis_minus = behavior.GetAttributeFloat("dis_minus", 0.0f);
    d.dis_plus_delay = behavior.GetAttributeInt("dis_plus_delay", 0);
    d.dis_minus_delay = behavior.GetAttributeInt("dis_minus_delay", 0);
    d.dis_speed = behavior.GetAttributeFloat("dis_speed", 0.0f);
    d.angle_plus = behavior.GetAttributeFloat("angle_plus", 0.0f);
    d.angle_minus = behavior.GetAttributeFloat("angle_minus", 0.0f);
    d.part_rotate_speed = behavior.GetAttributeFloat("rotate_speed", 0.0f);
    if (d.angle_plus * d.angle_minus > 0.0f) {
        GetLog().Print(LOG_WARNING,
                       "Warning: Complex unit part behavior angles must have different signs! Values: a_plus=%f, "
                       "a_minus=%f",
                       double(d.angle_plus), double(d.angle_minus));
    }
    d.rotate_point = ReadIntPair(behavior.GetAttribute("rotate_point", "0 0"));
    d.follow_user = behavior.GetAttributeBool("follow_user", false);
    return d;
}
