// The hero's armour; see hero_armour.h.
#include "gameplay/hero_armour.h"

#include <algorithm>
#include <cstdint>

#include "engine/xml_file.h"
#include "gameplay/hero_world.h"
#include "weapons/content_limits.h"

bool CHeroArmour::Load(int level)
{
    _level = level;
    CXMLFile xml;
    xml.Load(_file);
    const CXMLNode root = xml.SelectNode("//Armours");
    _low_sample = root.GetAttribute("low_armor_sample");
    // Warning sounds in a row, and the share of the capacity that is low.
    _warning_count = root.GetAttributeInt("low_armor_sounds", 0, 0, 1000);
    _warning_percent = root.GetAttributeInt("low_armor_value", 15, 0, 100);
    if (!_low_sample.empty())
        _world.LoadSample(_low_sample);
    const CXMLNodeList levels = xml.SelectNodes("//Armours/Armour", content_limits::kMaxKinds);
    const int count = levels.GetCount();
    _capacity = 0;
    if (count > 0)
        _capacity =
            levels[std::clamp(level, 0, count - 1)].GetAttributeInt("capasity", 0, 0, content_limits::kMaxHealth);
    _armour = _capacity;
    _warnings_left = 0;
    return true;
}

void CHeroArmour::SetValue(int value)
{
    value = std::clamp(value, 0, _capacity);
    // A level without capacity has nothing to warn about. Compared in whole
    // numbers: exactly at the warning percentage is not low.
    const bool low = _capacity > 0 && int64_t(_warning_percent) * _capacity > int64_t(value) * 100;
    if (low) {
        _warnings_left = _warning_count;
        _last_warning = _world.GetTimer() - 1000;
    } else {
        _warnings_left = 0;
    }
    _armour = value;
}

void CHeroArmour::Update()
{
    const unsigned tick = _world.GetTimer();
    if (_warnings_left > 0 && tick - _last_warning > kWarningGap) {
        _world.PlaySample("lo_armour");
        --_warnings_left;
        _last_warning = tick;
    }
}

void CHeroArmour::Reset()
{
    _armour = _capacity;
    _warnings_left = 0;
}
