// The hero's primary gun as the weapons, the hero, stored games and a level's
// highest power-up exchange it: its type and its power-up level.
#pragma once

#include <cstdint>

struct PrimaryCannonType {
    PrimaryCannonType(std::int32_t type = 0, std::int32_t power = 0) : type(type), power(power) {}
    bool operator==(const PrimaryCannonType&) const = default;

    std::int32_t type;
    std::int32_t power;
};
