// The start position a developer may give on the command line (only when the
// settings' "keys" is on): episode, level and start tick, in that order,
// each a whole decimal number. Episodes and levels count from 0.
#pragma once

#include <string>
#include <vector>

struct StartPosition {
    int episode;
    int level;
    int tick;
};

// Reads the arguments into `position` in order. Reading stops at the first
// value that is not a whole number in range (episode 0 .. episode_count - 1,
// level and tick not negative): it is logged, and it and every later value
// keep what `position` held. Extra arguments are ignored. Returns the number
// of values taken.
int ParseStartPosition(const std::vector<std::string>& args, int episode_count, StartPosition& position);
