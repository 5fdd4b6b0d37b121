// Readers of unit descriptions; see unit_desc.h.
#include "enemies/unit_desc.h"

#include "engine/engine_helpers.h"
#include "engine/log_file.h"
#include "engine/xml_file.h"
#include "platform/escaped_text.h"
#include "weapons/content_limits.h"

using namespace content_limits;

namespace {

// The first two numbers of a "x y" text as ints, each a position in pixels;
// fewer than two give fallback.
CVector ReadIntPair(const std::string& text, const std::string& where, CVector fallback = CVector())
{
    std::vector<int> numbers;
    SplitStringToInts(&numbers, text, " ,");
    if (numbers.size() < 2)
        return fallback;
    const int limit = int(kMaxCoordinate);
    return CVector(float(CutToRange(numbers[0], -limit, limit, where)),
                   float(CutToRange(numbers[1], -limit, limit, where)));
}

// Damage the hero's ship takes when it runs into a unit.
float ReadUserDamage(const CXMLNode& element)
{
    return element.GetAttributeFloat("user_damage", 20.0f, 0.0f, float(kMaxHealth));
}

} // namespace

void ReadUnitDesc(const CXMLNode& element, UnitDesc& out)
{
    out.ground_unit = element.GetAttributeBool("ground_unit", false);
    // A crater kind is looked up in the crater list, which reports a missing one.
    out.crater_type = element.GetAttributeInt("crater_type", -999);
    out.passive = element.GetAttributeBool("passive", false);

    out.cannons.assign(3, {});
    ReadUnitCannons(element, out.cannons[CANNONS_APPEAR], out.cannons[CANNONS_DANCE], out.cannons[CANNONS_ATTACK],
                    out.shoot_params);

    out.user_damage = ReadUserDamage(element);

    const CXMLNode behavior = element.SelectNode("Behavior");
    // Pixels per tick, or -999 (inside the range) for a unit that stays put.
    out.follow_user_speed = behavior.GetAttributeFloat("follow_user_speed", -999.0f, -kMaxSpeed, kMaxSpeed);
    out.rotate_speed = behavior.GetAttributeFloat("rotate_speed", 0.0f, -kMaxDegrees, kMaxDegrees);
    out.rotate_face_speed = behavior.GetAttributeFloat("rotate_face_speed", 3.0f, -kMaxDegrees, kMaxDegrees);

    // An event whose action or criterion cannot be made is kept: it never
    // fires, and the events after it keep their places.
    out.events.clear();
    const CXMLNodeList events = element.SelectNodes("Events/Event", kMaxStates);
    for (int i = 0; i < events.GetCount(); ++i) {
        out.events.emplace_back();
        out.events.back().Load(events.GetNode(i));
    }

    out.states.clear();
    const CXMLNodeList states = element.SelectNodes("State", kMaxStates);
    for (int i = 0; i < states.GetCount(); ++i) {
        const CXMLNode state = states.GetNode(i);
        const std::string id = state.GetAttribute("id", "");
        if (out.states.count(id) != 0) {
            GetLog().Print(LOG_ERROR, "Error: state %s already defined!", platform::QuotedName(id).c_str());
            continue;
        }
        UnitStateDesc desc;
        desc.health = state.GetAttributeInt("health", 0, 0, kMaxHealth);
        desc.score = state.GetAttributeInt("score", 0, -kMaxScore, kMaxScore);
        desc.die_sample = state.GetAttribute("die_sample", "");
        desc.die_expl = state.GetAttribute("die_expl", "");
        desc.graphics.push_back(ReadBaseGraphics(state));
        out.states.emplace(id, std::move(desc));
    }

    const CXMLNode bar = element.SelectNode("HealthIndicator");
    out.health_bar = HealthIndicatorDesc();
    out.health_bar.present = bar.IsValid();
    if (out.health_bar.present) {
        // The kind is checked against the progress bar kinds when the bar is made.
        out.health_bar.kind = bar.GetAttributeInt("kind", 0);
        const int limit = int(kMaxCoordinate);
        out.health_bar.dis_y = float(bar.GetAttributeInt("dis_y", 0, -limit, limit));
        out.health_bar.width = bar.GetAttributeInt("width", 50, 0, kMaxSize);
    }
}

ComplexPartDesc ReadComplexPartDesc(const CXMLNode& part)
{
    ComplexPartDesc d;
    ReadUnitDesc(part, d);
    // Checked against the parts when the unit is made.
    d.parent = part.GetAttributeInt("parent", -999);
    d.graphics = ReadBaseGraphics(part);
    d.health = part.GetAttributeInt("health", 0, 0, kMaxHealth);
    d.score = part.GetAttributeInt("score", 0, -kMaxScore, kMaxScore);
    d.die_sample = part.GetAttribute("die_sample", "");
    d.die_expl = part.GetAttribute("die_expl", "");
    d.user_damage = ReadUserDamage(part);
    d.active = part.GetAttributeBool("active", true);
    d.always_killable = part.GetAttributeBool("always_killable", false);
    const int degrees = int(kMaxDegrees);
    d.angle = CAngle(float(part.GetAttributeInt("angle", 90, -degrees, degrees)));
    // Ticks the part trails its parent; each is a queued position.
    d.lag = part.GetAttributeInt("lag", 0, 0, kMaxPartLag);

    const CXMLNode position = part.SelectNode("Position");
    const std::string bind = position.GetAttribute("bindToXY", "0 0");
    d.bind_point = ReadIntPair(bind, position.Where("bindToXY"));
    d.start_point = ReadIntPair(position.GetAttribute("startXY", bind), position.Where("startXY"));

    // Game ticks after the troop's start; negative ones are already past.
    d.start_time = part.SelectNode("Activation").GetAttributeInt("start_time", 0, -kMaxTicks, kMaxTicks);
    d.cannon_angle = float(part.SelectNode("Cannons").GetAttributeInt("angle", 0, -degrees, degrees));
    // A bonus type is checked by the bonus list when it is dropped.
    d.bonus = part.GetAttributeInt("bonus", 0);

    const CXMLNode behavior = part.SelectNode("Behavior");
    d.dis_plus = behavior.GetAttributeFloat("dis_plus", 0.0f, -kMaxCoordinate, kMaxCoordinate);
    d.dis_minus = behavior.GetAttributeFloat("dis_minus", 0.0f, -kMaxCoordinate, kMaxCoordinate);
    d.dis_plus_delay = behavior.GetAttributeInt("dis_plus_delay", 0, 0, kMaxTicks);
    d.dis_minus_delay = behavior.GetAttributeInt("dis_minus_delay", 0, 0, kMaxTicks);
    d.dis_speed = behavior.GetAttributeFloat("dis_speed", 0.0f, -kMaxSpeed, kMaxSpeed);
    d.angle_plus = behavior.GetAttributeFloat("angle_plus", 0.0f, -kMaxDegrees, kMaxDegrees);
    d.angle_minus = behavior.GetAttributeFloat("angle_minus", 0.0f, -kMaxDegrees, kMaxDegrees);
    d.part_rotate_speed = behavior.GetAttributeFloat("rotate_speed", 0.0f, -kMaxDegrees, kMaxDegrees);
    if (d.angle_plus * d.angle_minus > 0.0f) {
        GetLog().Print(LOG_WARNING,
                       "Warning: Complex unit part behavior angles must have different signs! Values: a_plus=%f, "
                       "a_minus=%f",
                       double(d.angle_plus), double(d.angle_minus));
    }
    d.rotate_point = ReadIntPair(behavior.GetAttribute("rotate_point", "0 0"), behavior.Where("rotate_point"));
    d.follow_user = behavior.GetAttributeBool("follow_user", false);
    return d;
}

const std::string* MissingState(const CTroopDescr& troop, const UnitDesc& unit)
{
    // An empty map starts the units in the state of no name.
    static const std::string kNoName;
    if (troop.StateMap.empty())
        return unit.states.count(kNoName) ? nullptr : &kNoName;
    for (const auto& entry : troop.StateMap) {
        if (!unit.states.count(entry.second))
            return &entry.second;
    }
    return nullptr;
}
