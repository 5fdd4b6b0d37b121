// One shot of a weapon: which ship cannon kind and shell fire it, where its
// bullets start, how they move, how often the gun fires and what it sounds
// like. Read from a `Shot` element; shared by the player's weapon slots and
// the enemy cannons.
//
//   <Shot cannon_id="0" shell_id="1" sample="plasma" dis_x="-6" dis_y="-10"
//         speed_x="0" speed_y="-9" accel_x="0" accel_y="0" frequency="8"
//         control_shot="0"/>
//
// The offsets are read as integers (a fraction is cut off) and kept as floats.
#pragma once

#include <string>
#include <vector>

class CXMLNode;

struct PGShotDesc {
    int cannon_id = 0;    // ship cannon kind, 0 plasma .. 5 lightning
    int shell_index = 0;  // the `shell_id`: position among the kind's shells
    std::string sample;   // played each time the shot fires; empty = silent
    float dis_x = 0.0f;
    float dis_y = 0.0f;
    float speed_x = 0.0f;  // before the firing direction turns it
    float speed_y = 0.0f;
    float accel_x = 0.0f;
    float accel_y = 0.0f;
    int frequency = 0;  // fire interval in ticks
    bool control_shot = false;
};

PGShotDesc ReadPGShotDesc(const CXMLNode& shot);
// Every `Shot` child of the node, in document order.
std::vector<PGShotDesc> ReadShotList(const CXMLNode& parent);
