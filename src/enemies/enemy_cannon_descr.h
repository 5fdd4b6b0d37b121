// The timing of an enemy cannon type (how long a unit waits, fires and
// pauses, in ticks: the numbers A to E of a Cannon element) and the table of
// the 40 cannon types a level file may retime. Leans on the XML wrapper.
#pragma once

#include <array>
#include <map>

#include "engine/game_math.h"

class CXMLNode;
class CXMLNodeList;

// Shots in one window of a cannon's timing.
constexpr int kMaxShotsPerWindow = 64;

struct EnemyCannonDescr {
    int A = 0;
    int B = 0;
    int C = 1; // shots per window; never below 1
    int D = 0;
    int E = 0;
};

// A cannon type's timing and the firing point relative to the unit.
struct EnemyShootParams {
    EnemyCannonDescr timing;
    CVector point;
};

// Number of enemy cannon types a level's table holds.
constexpr int kEnemyCannonTypes = 40;
using EnemyCannonTable = std::array<EnemyCannonDescr, kEnemyCannonTypes>;

// The five timing numbers of an element (A, B, D, E default 0, C 1). A C of 0
// or less is logged and read as 1, since it divides later; a negative A, B, D
// or E is logged and read as 0. Spans above a million ticks, a jitter above
// 100 % and more than kMaxShotsPerWindow shots are cut with a logged line.
EnemyCannonDescr ReadCannonDesc(const CXMLNode& element);

// Every record {A 500, B 500, C 2, D 0, E 0}, then each Cannon element sets
// the record of its `type`. A type outside 0..39 is logged and the element
// ignored.
void ReadEnemyCannonTable(const CXMLNodeList& cannons, EnemyCannonTable& table);
