// The description records of enemy unit types as Settings\Enemies.xml gives
// them, one section per unit kind:
//     <Enemies><SimpleUnits><Unit ground_unit="0" passive="0" user_damage="20">
//         <Cannons appear="1" dance="1, 2" attack=""><Cannon type="1" A="100" C="2" point="0 12"/></Cannons>
//         <Behavior follow_user_speed="-999" rotate_speed="0" rotate_face_speed="3"/>
//         <Events><Event type="0" sample="wing"><Criterion type="0" ani_frame="2"/></Event></Events>
//         <State id="NORMAL" health="10" score="100" die_sample="" die_expl=""><graphics .../></State>
//         <HealthIndicator kind="0" dis_y="30" width="50"/>
//     </Unit></SimpleUnits> <DemonUnits/> <BombUnits/> <ComplexUnits/> <MineUnits/> <CarrierUnits/></Enemies>
// The records are plain values; copying one copies its events deeply.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "enemies/enemy_cannon_descr.h"
#include "enemies/troop_descr.h"
#include "enemies/unit_event.h"
#include "engine/base_graphics.h"
#include "engine/game_math.h"
#include "weapons/slivers_desc.h"

class CXMLNode;

struct UnitStateDesc {
    std::vector<BaseGraphics> graphics; // the reader puts exactly one here
    int health = 0;
    int score = 0;
    std::string die_sample;
    std::string die_expl;
};

// Phases whose cannon lists a unit type gives.
enum : int { CANNONS_APPEAR = 0, CANNONS_DANCE = 1, CANNONS_ATTACK = 2 };

// The health bar over a unit; kind is a progress bar kind of the control
// kinds file, which the unit checks when it makes the bar.
struct HealthIndicatorDesc {
    bool present = false;
    int kind = 0;
    float dis_y = 0.0f;
    int width = 50;
};

struct UnitDesc {
    std::map<std::string, UnitStateDesc> states;
    float user_damage = 20.0f;
    // Cannon types fired in the phases appear, await (dance) and attack.
    std::vector<std::vector<int>> cannons{{}, {}, {}};
    std::map<int, EnemyShootParams> shoot_params;
    float follow_user_speed = -999.0f; // -999: the unit does not follow the hero
    float rotate_speed = 0.0f;
    float rotate_face_speed = 3.0f;
    bool ground_unit = false;
    int crater_type = -999;
    bool passive = false;
    std::vector<CUnitEvent> events;
    HealthIndicatorDesc health_bar;
};

struct DemonUnitDesc : UnitDesc {
    int invul = 0;
    int alpha_step = 0;
    int visible_interval = 0;
    int invisible_interval = 0;
    int min_alpha = 0;
};

struct BombUnitDesc : UnitDesc {
    int explode_at = 0;
    SliversDesc slivers;
};

struct MineUnitDesc : UnitDesc {
    std::vector<int> kill_types;
};

struct CarrierUnitDesc : UnitDesc {
    CVector drop_offset; // relative to the carrier's centre; y counts upward
    EnemyCannonDescr drop_timing;
    CTroopDescr troop;
    std::string sample;
};

// Ticks a complex unit part may trail its parent's movement: one queued
// position each.
constexpr int kMaxPartLag = 1000;

struct ComplexPartDesc : UnitDesc {
    int parent = -999; // -999: no parent
    BaseGraphics graphics;
    int health = 0;
    int score = 0;
    std::string die_sample;
    std::string die_expl;
    bool active = true;
    bool always_killable = false;
    CVector bind_point;
    CAngle angle{90.0f};
    int lag = 0;
    CVector start_point;
    float cannon_angle = 0.0f;
    int bonus = 0;
    int start_time = 0;
    std::vector<int> reserved; // kept empty
    float dis_plus = 0.0f;
    float dis_minus = 0.0f;
    float dis_speed = 0.0f;
    int dis_plus_delay = 0;
    int dis_minus_delay = 0;
    float angle_plus = 0.0f;
    float angle_minus = 0.0f;
    float part_rotate_speed = 0.0f;
    CVector rotate_point;
    bool follow_user = false;
};

// A complex unit: the leading part description is the basis part's, so the
// unit-level UnitDesc of a complex unit is its basis part's.
struct ComplexUnitDesc : ComplexPartDesc {
    bool use_pointer = false;
    int health_indicator_kind = -999; // -999: no health bar
    // Index of the basis part in parts; -1 when basis_index names no part,
    // and then the unit cannot be created.
    int basis_z_order = -1;
    std::vector<ComplexPartDesc> parts;
    bool explosion = false;
    int last_explosion_at = 100;
    int shrink_at = 130;
    int dies_at = 180;
    int transparency_step = 3;
    float scale_step = 0.008f;
    std::string die_expl_small;
    std::string die_expl_last;
};

// Fills every member of out from the common keys of a Unit or Part element.
void ReadUnitDesc(const CXMLNode& element, UnitDesc& out);
// The common keys, then the keys of a complex unit's Part element.
ComplexPartDesc ReadComplexPartDesc(const CXMLNode& part);

// The first state the troop's state map names that the unit type lacks, or
// null when it has every one: the troop switches its units into each of them
// in turn, so a troop whose map names a state its unit lacks cannot be made.
// An empty map names the state of no name.
const std::string* MissingState(const CTroopDescr& troop, const UnitDesc& unit);
