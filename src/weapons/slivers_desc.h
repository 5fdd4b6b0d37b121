// A burst of fragments as description files give it: an element whose
// attributes hold the burst's ranges and, beside them, the fragments' own
// shell keys and children.
//
//   <Slivers owner_type="1" count="6-10" speed="3-6" ttl="0" health="0"
//            sliver_killable="0" distort_by_angle="10" damage="5" die_expl="Spark">
//     <graphics texture="Textures\Explosions\sliver.tga" width="8" height="8">
//       <animation file="default" frames="1" speed="1"/>
//     </graphics>
//   </Slivers>
//
// A range is one number (min = max) or two; it is cut at blanks and minus
// signs, so it never holds a negative number.
#pragma once

#include "weapons/shell_desc.h"

class CXMLNode;

struct SliversDesc {
    int owner_type = 1;  // 0 hits enemies, 1 hits the hero, other values nobody
    int count_min = 0;   // fragments per burst, drawn from [min, max)
    int count_max = 0;
    int ttl_min = 0;     // ticks; both 0: long enough to cross the screen
    int ttl_max = 0;
    int health = 0;      // of a killable fragment
    bool sliver_killable = false;
    float speed_min = 4.0f;  // pixels per tick
    float speed_max = 4.0f;
    int distort_by_angle = 0;  // largest random turn of a fragment, degrees
    ShellDesc shell;
};

// A range whose text holds no number keeps the key's default; one whose
// maximum is below its minimum is logged and taken as the minimum. Every
// number is cut to its range with a logged line: counts to kMaxSlivers,
// turns to a full circle either way.
constexpr int kMaxSlivers = 1000;
SliversDesc ReadSliversDesc(const CXMLNode& node);
