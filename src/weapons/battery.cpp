// The battery.
#include "weapons/battery.h"

#include <algorithm>
#include <cstdint>

#include "engine/log_file.h"
#include "engine/xml_file.h"
#include "platform/escaped_text.h"
#include "weapons/content_limits.h"

void CBattery::Load(int wanted, const std::string& file)
{
    CXMLFile xml(file);
    const CXMLNodeList list = xml.SelectNodes("//Batteries/Battery", content_limits::kMaxKinds);
    const int count = list.IsValid() ? list.GetCount() : 0;
    if (count == 0) {
        GetLog().Print(LOG_ERROR, "Error: no battery in %s.", platform::QuotedName(file).c_str());
        index = 0;
        capacity = 0;
        recharge_speed = 0;
        return;
    }
    // The unsigned compare sends a negative number past the end too: with 3 batteries, a wanted
    // index of 5 or of -1 both load battery 2.
    index = unsigned(wanted) < unsigned(count) ? wanted : count - 1;
    const CXMLNode battery = list[index];
    // Both at most kMaxEnergy, so a charge plus a recharge stays an int.
    capacity = battery.GetAttributeInt("capasity", 0, 0, content_limits::kMaxEnergy);
    recharge_speed = battery.GetAttributeInt("recharge_speed", 0, 0, content_limits::kMaxEnergy);
}

void CBattery::Recharge(int amount)
{
    if (energy < capacity) {
        // The sum is taken in 64 bits before the cap, so a large amount cannot overflow: energy
        // 390, capacity 400 and amount 20 give 400.
        energy = int(std::min<int64_t>(int64_t(energy) + amount, capacity));
    }
}

void CBattery::Consume(int amount)
{
    if (energy > 0) {
        // The upper bound is the larger of capacity and charge, so spending never cuts a charge
        // that sits above a smaller capacity: 500 at capacity 400, consuming 30, leaves 470.
        energy = int(std::clamp<int64_t>(int64_t(energy) - amount, 0, std::max(capacity, energy)));
    }
}
