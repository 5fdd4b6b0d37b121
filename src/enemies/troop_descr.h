// The description of one troop as a level file gives it: how many units of
// which kind, when the troop starts, the curves and formations it flies
// through (appear, arrange, await, attack), the cannons its units fire, the
// unit states it switches by troop time and the bonus it carries. Copied by
// value into the level description and into each troop.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "enemies/enemy_cannon_descr.h"
#include "engine/game_math.h"

class CXMLNode;

// How the units of a troop face in a phase.
enum LookMode : int { LOOK_NONE = 0, LOOK_FORWARD = 1, LOOK_TO_USER = 2, LOOK_FIXED = 3 };

struct CTroopDescr {
    unsigned nUnitCount = 0;
    int main_delay = 0;
    int cycle_delay = 0;
    int unit_GID = 0;
    int unit_type = 0;
    int appear_distance = 0;
    int cycles_count = 0;
    int look_mode_appear = LOOK_NONE;
    int look_mode_arrange = LOOK_NONE;
    int look_mode_await = LOOK_NONE;
    int look_mode_attack = LOOK_NONE;
    float face_angle = 90.0f;
    // Cannon types fired in the phases appear, await (dance) and attack.
    std::vector<int> cannons_appear;
    std::vector<int> cannons_dance;
    std::vector<int> cannons_attack;
    std::map<int, EnemyShootParams> shoot_params;
    // Troop time -> unit state switched to from then on.
    std::map<int, std::string> StateMap{{0, "NORMAL"}};
    float appear_curve_speed = 1.0f;
    float arrange_curve_speed = 1.0f;
    float attack_curve_speed = 1.0f;
    int bonus_type = 0;
    std::string appear_curve; // below Curves\ .
    std::vector<CVector> start_points;
    bool curve_inv_x = false;
    bool curve_inv_y = false;
    int arrange_count = 0;
    int curve_height = 0;
    bool synchro = true;
    std::vector<float> arrange_speeds;
    std::vector<int> dance_times;
    std::vector<std::vector<int>> end_delays;
    std::vector<std::vector<CVector>> arrange_points;
    std::vector<std::string> arrange_curves;
    int attack_method = 0;
    float attack_user_speed = 0.0f;
    std::string attack_curve;
    std::vector<int> attack_delays;
    int flip_type = 0;
};

// The look mode of a name ("LOOK_FORWARD", "LOOK_TO_USER", "LOOK_FIXED",
// compared exactly); LOOK_NONE for any other text.
int LookModeFromString(const std::string& text);

// Reads a troop's Cannons child: the cannon types of the three phases and
// the timing and firing point of each type (the first element of a type wins).
void ReadUnitCannons(const CXMLNode& node, std::vector<int>& appear, std::vector<int>& dance, std::vector<int>& attack,
                     std::map<int, EnemyShootParams>& params);

// Fills out from a Troop element. False, with the error logged, when a part
// the troop cannot fly without is missing or short: no Appear element, an
// Arrange with fewer points or end delays than units, fewer attack delays
// than units. A unit count above kMaxTroopUnits is refused the same way.
// Curve names that would leave the content folder are logged and dropped.
bool ReadTroopDescr(const CXMLNode& troop, CTroopDescr& out);

// The largest unit count a troop description may give.
constexpr unsigned kMaxTroopUnits = 1000;
// Cannon types one phase of a unit fires; a longer list is cut.
constexpr int kMaxPhaseCannons = 16;

// The screen angle of a direction in degrees, in (0, 360]: (1, 0) gives 270,
// (0, 1) 360, (-1, 0) 90, (0, -1) 180, and no direction (0, 0) gives 360.
// Rectangles wholly outside the playfield: IsOutsidePlayfield in
// weapons/game_links.h.
float DirectionAngle(float dx, float dy);
