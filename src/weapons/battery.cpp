// The battery.
#include "weapons/battery.h"

#include <algorithm>

#include "engine/log_file.h"
#include "engine/xml_file.h"

void CBattery::Load(int wanted, const std::string& file)
{
    CXMLFile xml(file);
    const CXMLNodeList list = xml.SelectNodes("//Batteries/Battery");
    const int count = list.IsValid() ? list.GetCount() : 0;
    if (count == 0) {
        GetLog().Print(LOG_ERROR, "Error: no battery in '%s'.", file.c_str());
        index = 0;
        capacity = 0;
        recharge_speed = 0;
        return;
    }
    index = unsigned(wanted) < unsigned(count) ? wanted : count - 1;
    const CXMLNode battery = list[index];
    capacity = battery.GetAttributeInt("capasity", 0);
    recharge_speed = battery.GetAttributeInt("recharge_speed", 0);
}

void CBattery::Recharge(int amount)
{
    if (energy < capacity) {
        energy = std::min(energy + amount, capacity);
    }
}

void CBattery::Consume(int amount)
{
    if (energy > 0) {
        energy = std::max(energy - amount, 0);
    }
}
