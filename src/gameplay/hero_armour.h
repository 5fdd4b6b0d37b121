// The hero's armour: levels from Settings\Armour.xml, each with its capacity,
// the current value, and the low-armour warnings that sound a few times, at
// most once per 301 ticks, while the armour is below a share of the capacity.
//
//   <Armours low_armor_sample="lo_armour" low_armor_sounds="3" low_armor_value="15">
//       <Armour capasity="100"/>   (the attribute's spelling is the file format's)
//   </Armours>
#pragma once

#include <string>

class IHeroWorld;

class CHeroArmour {
public:
    static constexpr unsigned kWarningGap = 300;

    explicit CHeroArmour(IHeroWorld& world, std::string file = "Settings\\Armour.xml")
        : _world(world), _file(std::move(file))
    {
    }

    // Level n, full (the last level when there are fewer). The stored level
    // is the one asked for.
    bool Load(int level);
    void Update();
    // Full again, no warnings.
    void Reset();
    // Clamped to 0..capacity; below the low share the warnings start over.
    void SetValue(int value);
    int GetValue() const { return _armour; }
    int GetLevel() const { return _level; }
    int GetCapacity() const { return _capacity; }

private:
    IHeroWorld& _world;
    std::string _file;
    std::string _low_sample;
    int _warning_count = 0;
    int _warning_percent = 15;
    int _level = 0;
    int _capacity = 0;
    int _armour = 0;
    int _warnings_left = 0;
    unsigned _last_warning = 0;
};
