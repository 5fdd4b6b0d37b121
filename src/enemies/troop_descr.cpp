// Reader of troop descriptions; see troop_descr.h.
#include "enemies/troop_descr.h"

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "engine/engine_helpers.h"
#include "engine/log_file.h"
#include "engine/xml_file.h"
#include "weapons/content_limits.h"

namespace {

using namespace content_limits;

std::vector<std::string> Pieces(const std::string& text)
{
    std::vector<std::string> pieces;
    SplitString(&pieces, text, " ,");
    return pieces;
}

// A curve name as written, or empty (logged) when it would leave the
// content folder.
std::string CurveName(const CXMLNode& node)
{
    std::string name;
    node.ReadContentName("curve", name);
    return name;
}

// A point of a list in pixels; a text that is no number reads as 0.
CVector ReadPoint(const std::string& x, const std::string& y, const std::string& where)
{
    return CVector(CutToRange(StringToFloat(x), 0.0f, -kMaxCoordinate, kMaxCoordinate, where),
                   CutToRange(StringToFloat(y), 0.0f, -kMaxCoordinate, kMaxCoordinate, where));
}

// Delays of a list in ticks, one per unit; they are added to the tick.
int ReadDelay(const std::string& text, const std::string& where)
{
    return CutToRange(StringToInt(text), 0, kMaxTicks, where);
}

bool Fail(const char* text)
{
    CHECK_ZERO_VALUE(0, text);
    return false;
}

bool ReadAppear(const CXMLNode& troop, CTroopDescr& out)
{
    const CXMLNode appear = troop.SelectNode("Appear");
    if (!appear.IsValid())
        return Fail("Appear template.");
    const unsigned n = out.nUnitCount;
    out.appear_curve = CurveName(appear);
    // Ticks between two units; times the unit count it still fits a tick.
    out.appear_distance = appear.GetAttributeInt("distance", 0, 0, kMaxTicks);
    out.curve_inv_x = appear.GetAttributeBool("curve_inv_x", false);
    out.curve_inv_y = appear.GetAttributeBool("curve_inv_y", false);
    // Curve points per tick.
    out.appear_curve_speed = appear.GetAttributeFloat("curve_speed", 1.0f, 0.0f, kMaxSpeed);
    // Missing pairs repeat the first one.
    const std::vector<std::string> pieces = Pieces(appear.GetAttribute("start_points", "0 0"));
    out.start_points.assign(n, CVector());
    const std::string where = appear.Where("start_points");
    for (unsigned i = 0; i < n; ++i) {
        if (2 * i + 1 < pieces.size())
            out.start_points[i] = ReadPoint(pieces[2 * i], pieces[2 * i + 1], where);
        else
            out.start_points[i] = out.start_points[0];
    }
    return true;
}

bool ReadArranges(const CXMLNode& troop, CTroopDescr& out)
{
    const unsigned n = out.nUnitCount;
    const CXMLNodeList arranges = troop.SelectNodes("Arranges/Arrange", kMaxArranges);
    const CXMLNode head = troop.SelectNode("Arranges");
    const size_t count = static_cast<size_t>(arranges.GetCount());
    out.arrange_count = arranges.GetCount();
    out.curve_height = head.GetAttributeInt("curve_height", 0, -int(kMaxCoordinate), int(kMaxCoordinate));
    out.synchro = head.GetAttributeBool("synchro", true);
    out.arrange_speeds.assign(count, 0.0f);
    out.dance_times.assign(count, 0);
    out.end_delays.assign(count, {});
    out.arrange_points.assign(count, {});
    out.arrange_curves.assign(count, {});
    out.arrange_curve_speed = 1.0f;
    for (size_t a = 0; a < count; ++a) {
        const CXMLNode arrange = arranges.GetNode(static_cast<int>(a));
        const std::vector<std::string> points = Pieces(arrange.GetAttribute("points", ""));
        if (points.size() < 2 * size_t(n))
            return Fail("Arrange.");
        out.arrange_points[a].resize(n);
        const std::string where = arrange.Where("points");
        for (unsigned j = 0; j < n; ++j)
            out.arrange_points[a][j] = ReadPoint(points[2 * j], points[2 * j + 1], where);
        out.dance_times[a] = arrange.GetAttributeInt("dance_time", 0, 0, kMaxTicks);
        // Pixels per tick toward the formation place.
        out.arrange_speeds[a] = arrange.GetAttributeFloat("speed", 0.0f, 0.0f, kMaxSpeed);
        out.arrange_curves[a] = CurveName(arrange);
        out.arrange_curve_speed = arrange.GetAttributeFloat("curve_speed", 1.0f, 0.0f, kMaxSpeed);

        std::string zeros;
        for (unsigned j = 0; j < n; ++j)
            zeros += "0 ";
        const std::vector<std::string> delays = Pieces(arrange.GetAttribute("end_delays", zeros));
        if (delays.size() < n)
            return Fail("Arrange_Delays.");
        out.end_delays[a].resize(n);
        const std::string delays_where = arrange.Where("end_delays");
        for (unsigned j = 0; j < n; ++j)
            out.end_delays[a][j] = ReadDelay(delays[j], delays_where);
    }
    return true;
}

bool ReadAttack(const CXMLNode& troop, CTroopDescr& out)
{
    const unsigned n = out.nUnitCount;
    const CXMLNode attack = troop.SelectNode("Attack");
    // Method and flip type are only compared with the values they name.
    out.attack_method = attack.GetAttributeInt("method", 0);
    out.attack_user_speed = attack.GetAttributeFloat("attack_user_speed", 0.0f, 0.0f, kMaxSpeed);
    out.attack_curve = CurveName(attack);
    out.flip_type = attack.GetAttributeInt("flip_type", 0);
    out.attack_curve_speed = attack.GetAttributeFloat("curve_speed", 1.0f, 0.0f, kMaxSpeed);
    const std::vector<std::string> delays = Pieces(attack.GetAttribute("delays", ""));
    if (delays.size() < n)
        return Fail("Attack template.");
    out.attack_delays.resize(n);
    const std::string where = attack.Where("delays");
    for (unsigned j = 0; j < n; ++j)
        out.attack_delays[j] = ReadDelay(delays[j], where);
    return true;
}

void ReadStateMap(const CXMLNode& troop, CTroopDescr& out)
{
    out.StateMap.clear();
    const CXMLNodeList states = troop.SelectNodes("StateMap/State", kMaxStates);
    if (states.GetCount() == 0)
        out.StateMap.emplace(0, "NORMAL");
    // Game ticks from the troop's start.
    for (int i = 0; i < states.GetCount(); ++i)
        out.StateMap.emplace(states.GetNode(i).GetAttributeInt("time", 0, -kMaxTicks, kMaxTicks),
                             states.GetNode(i).GetAttribute("id", ""));
}

} // namespace

int LookModeFromString(const std::string& text)
{
    if (text == "LOOK_FORWARD")
        return LOOK_FORWARD;
    if (text == "LOOK_TO_USER")
        return LOOK_TO_USER;
    if (text == "LOOK_FIXED")
        return LOOK_FIXED;
    return LOOK_NONE;
}

void ReadUnitCannons(const CXMLNode& node, std::vector<int>& appear, std::vector<int>& dance, std::vector<int>& attack,
                     std::map<int, EnemyShootParams>& params)
{
    appear.clear();
    dance.clear();
    attack.clear();
    params.clear();
    const CXMLNode cannons = node.SelectNode("Cannons");
    if (!cannons.IsValid())
        return;
    // Cannon types are checked where the cannon is made. Every entry is a
    // cannon with its timer in each unit of the troop: the lists are cut.
    for (auto [key, list] : {std::pair{"appear", &appear}, {"dance", &dance}, {"attack", &attack}}) {
        SplitStringToInts(list, cannons.GetAttribute(key, ""), " ,");
        CutList(*list, size_t(kMaxPhaseCannons), cannons.Where(key));
    }
    // The shooting parameters of each cannon type the lists may name.
    const CXMLNodeList list = node.SelectNodes("Cannons/Cannon", kMaxPhaseCannons);
    for (int i = 0; i < list.GetCount(); ++i) {
        const CXMLNode cannon = list.GetNode(i);
        EnemyShootParams shoot;
        shoot.timing = ReadCannonDesc(cannon);
        // A point with fewer than two numbers takes 0 for the missing ones.
        const std::vector<std::string> point = Pieces(cannon.GetAttribute("point", "0 0"));
        const std::string where = cannon.Where("point");
        const int limit = int(kMaxCoordinate);
        shoot.point = CVector(point.size() > 0 ? float(CutToRange(StringToInt(point[0]), -limit, limit, where)) : 0.0f,
                              point.size() > 1 ? float(CutToRange(StringToInt(point[1]), -limit, limit, where)) : 0.0f);
        params.emplace(cannon.GetAttributeInt("type", 0), shoot);
    }
}

bool ReadTroopDescr(const CXMLNode& troop, CTroopDescr& out)
{
    // Game ticks of the level; unit kind and type are checked by the factories.
    out.main_delay = troop.GetAttributeInt("main_delay", 0, -kMaxTicks, kMaxTicks);
    out.cycle_delay = troop.GetAttributeInt("cycle_delay", 0, 0, kMaxTicks);
    out.unit_GID = troop.GetAttributeInt("unit_GID", 0);
    out.unit_type = troop.GetAttributeInt("unit_type", 0);
    const int count = troop.GetAttributeInt("unit_count", 0);
    if (count < 0 || unsigned(count) > kMaxTroopUnits) {
        GetLog().Print(LOG_ERROR, "Error: unit_count %d outside 0..%u!", count, kMaxTroopUnits);
        return false;
    }
    out.nUnitCount = unsigned(count);
    // A bonus type is checked by the bonus list when it is dropped. Cycles are
    // counted without sign, so a negative count would never end.
    out.bonus_type = troop.GetAttributeInt("bonus_type", 0);
    out.cycles_count = troop.GetAttributeInt("cycles_count", 0, 0, kMaxTicks);

    ReadUnitCannons(troop, out.cannons_appear, out.cannons_dance, out.cannons_attack, out.shoot_params);

    const CXMLNode face = troop.SelectNode("RotateFace");
    out.face_angle = face.GetAttributeFloat("angle", 90.0f, -kMaxDegrees, kMaxDegrees);
    out.look_mode_appear = LookModeFromString(face.GetAttribute("appear", ""));
    out.look_mode_arrange = LookModeFromString(face.GetAttribute("arrange", ""));
    out.look_mode_await = LookModeFromString(face.GetAttribute("await", ""));
    out.look_mode_attack = LookModeFromString(face.GetAttribute("attack", ""));

    if (!ReadAppear(troop, out) || !ReadArranges(troop, out) || !ReadAttack(troop, out))
        return false;
    ReadStateMap(troop, out);
    return true;
}

float DirectionAngle(float dx, float dy)
{
    if (dx == 0.0f && dy == 0.0f)
        return 360.0f;
    float a = std::acos(dx / std::sqrt(dx * dx + dy * dy)) * 57.295776f;
    if (dy < 0.0f)
        a = 360.0f - a;
    a += 270.0f;
    if (a > 360.0f)
        a -= 360.0f;
    return a;
}
