// The primary gun's battery: a charge that recharges every unpaused tick up
// to the capacity and pays for each firing. Batteries are the `Battery`
// elements of Battery.xml, numbered in document order:
//
//   <Batteries><Battery capasity="400" recharge_speed="2"/></Batteries>
//
// (`capasity` is the key's spelling.) Loading another battery keeps the
// charge, so a charge above a smaller capacity stays until it is spent.
#pragma once

#include <string>

class CBattery {
public:
    // Battery number `index`; an index past the end (or negative) loads the
    // last one. A file without batteries leaves capacity and recharge at 0.
    void Load(int index, const std::string& file);
    void Update() { Recharge(recharge_speed); }
    // Only below capacity: adds, then caps at capacity.
    void Recharge(int amount);
    // Only above 0: takes, then floors at 0.
    void Consume(int amount);

    int index = 0;
    int capacity = 0;
    int energy = 0;
    int recharge_speed = 0;
};
