// Numbers of unit and troop descriptions outside what they can mean are cut
// where they are read; carriers whose drops lead back to themselves are
// refused at load; and a level's units are capped however much is dropped.
#include "enemies/unit_factory.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <functional>
#include <string>

#include "enemies/troop_descr.h"
#include "support/log_capture.h"
#include "support/test_support.h"
#include "support/xml_text.h"

namespace {

// The descriptions of one section of an Enemies document.
template <class Factory>
void LoadSection(Factory& factory, const std::string& section_xml)
{
    // Each call writes its section into a fresh temporary directory, wrapped in an Enemies element
    // as in a full document, so no case reads a file left by another.
    test_support::TempDir dir;
    const auto path = dir.Path() / "Enemies.xml";
    std::ofstream(path) << "<Enemies>" << section_xml << "</Enemies>";
    // The unnamed ofstream above is closed and flushed at the end of its statement, so the file is
    // complete before it is read here.
    const CXMLFile file(path.string());
    factory.Load(file);
}

TEST(UnitNumbers, UnitKeysAreCutToTheirRanges)
{
    // Some cases add two fields in `field`, so one expected number checks two cuts at once; an
    // empty `logged` asks that nothing at all was logged.
    struct Case {
        const char* unit; // inside <SimpleUnits>
        std::function<double(const UnitDesc&)> field;
        double expected;
        const char* logged;
    } cases[] = {
        {R"(<Unit><State id="NORMAL" health="2147483647"/></Unit>)",
         [](const UnitDesc& d) { return d.states.at("NORMAL").health; }, 1e7, "health = 2147483647"},
        {R"(<Unit><State id="NORMAL" health="-5" score="-2147483648"/></Unit>)",
         [](const UnitDesc& d) { return d.states.at("NORMAL").health + d.states.at("NORMAL").score; }, -1e6,
         "score = -2147483648"},
        {R"(<Unit><Behavior follow_user_speed="1e20"/></Unit>)", [](const UnitDesc& d) { return d.follow_user_speed; },
         1000, "follow_user_speed = 1e+20"},
        {R"(<Unit><Behavior follow_user_speed="nan"/></Unit>)", [](const UnitDesc& d) { return d.follow_user_speed; },
         -999, "follow_user_speed = nan"},
        {R"(<Unit><Behavior follow_user_speed="-999"/></Unit>)", [](const UnitDesc& d) { return d.follow_user_speed; },
         -999, ""},
        {R"(<Unit user_damage="inf"><Behavior rotate_speed="-1e9"/></Unit>)",
         [](const UnitDesc& d) { return d.user_damage + d.rotate_speed; }, 20 - 3600, "rotate_speed = -1e+09"},
        {R"(<Unit><HealthIndicator dis_y="2147483647" width="-3"/></Unit>)",
         [](const UnitDesc& d) { return d.health_bar.dis_y + d.health_bar.width; }, 100000, "width = -3"},
        {R"(<Unit><Cannons appear="1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18"/></Unit>)",
         [](const UnitDesc& d) { return double(d.cannons[CANNONS_APPEAR].size()); }, 16, "appear lists 18 items, more than 16"},
        {R"(<Unit><Cannons><Cannon type="1" point="2147483647 -7"/></Cannons></Unit>)",
         [](const UnitDesc& d) { return d.shoot_params.at(1).point.x + d.shoot_params.at(1).point.y; }, 100000 - 7,
         "point = 2147483647"},
    };
    // A new log capture and factory for each case keep log entries and loaded units from one case
    // out of the next.
    for (const Case& c : cases) {
        CScopedLogCapture log;
        CSimpleUnitFactory factory;
        LoadSection(factory, std::string("<SimpleUnits>") + c.unit + "</SimpleUnits>");
        ASSERT_EQ(factory.GetCount(), 1u) << c.unit;
        EXPECT_DOUBLE_EQ(c.field(factory.Get(0)), c.expected) << c.unit;
        // For example, follow_user_speed of -999 lies inside its range and is kept without a word,
        // while 1e20 is cut to 1000 and its value is logged.
        if (*c.logged) {
            EXPECT_TRUE(log.Contains(c.logged)) << c.unit;
        } else {
            EXPECT_TRUE(log.Entries().empty()) << c.unit;
        }
    }
}

// The kind factories read their own keys after the simple ones, and each key has its own range.
TEST(UnitNumbers, KindKeysAreCutToTheirRanges)
{
    CScopedLogCapture log;
    CDemonUnitFactory demons;
    LoadSection(demons, R"(<DemonUnits><Unit><Behavior alpha_step="-2147483648" invul="300" min_alpha="-1"
        visible_interval="-5" invisible_interval="2147483647"/></Unit></DemonUnits>)");
    ASSERT_EQ(demons.GetCount(), 1u);
    const DemonUnitDesc& demon = demons.Get(0);
    // Both ends are cut: alpha_step to -255, invul 300 down to 255, and min_alpha -1 up to 0.
    EXPECT_EQ(demon.alpha_step, -255);
    EXPECT_EQ(demon.invul, 255);
    EXPECT_EQ(demon.min_alpha, 0);
    EXPECT_EQ(demon.visible_interval, 0);
    EXPECT_EQ(demon.invisible_interval, 1000000);
    EXPECT_TRUE(log.Contains("alpha_step = -2147483648"));

    CBombUnitFactory bombs;
    LoadSection(bombs, R"(<BombUnits><Unit explode_at="2147483647"/><Unit explode_at="-999"/></BombUnits>)");
    ASSERT_EQ(bombs.GetCount(), 2u);
    EXPECT_EQ(bombs.Get(0).explode_at, 1000000);
    // -999 lies inside the range and is kept as written, while 2147483647 is cut to 1000000.
    EXPECT_EQ(bombs.Get(1).explode_at, -999);

    CComplexUnitFactory complex;
    // One part with every number far out of range, in both directions where a key allows it.
    LoadSection(complex, R"(<ComplexUnits><Unit><Parts basis_index="0"><Part health="2147483647" lag="100000"
        angle="1e9"><Position bindToXY="2147483647 -2147483648"/><Activation start_time="-2147483648"/>
        <Explosion last_explosion_at="-1" dies_at="2147483647"/></Part></Parts></Unit></ComplexUnits>)");
    ASSERT_EQ(complex.GetCount(), 1u);
    const ComplexUnitDesc& unit = complex.Get(0);
    EXPECT_EQ(unit.health, 10000000);
    EXPECT_EQ(unit.lag, kMaxPartLag);
    EXPECT_FLOAT_EQ(unit.bind_point.x, 100000);
    EXPECT_FLOAT_EQ(unit.bind_point.y, -100000);
    EXPECT_EQ(unit.start_time, -1000000);
    // last_explosion_at has 0 as its floor, while start_time may go as low as -1000000.
    EXPECT_EQ(unit.last_explosion_at, 0);
    EXPECT_EQ(unit.dies_at, 1000000);
}

// A carrier type dropping one unit of the given GID and type; GID 5 is CARRIER and 0 is SIMPLE in
// UnitGid, so a carrier can drop another carrier type.
std::string Carrier(int drops_gid, int drops_type)
{
    return "<Unit><DropDown A=\"10\"><Troop unit_count=\"1\" unit_GID=\"" + std::to_string(drops_gid) +
           "\" unit_type=\"" + std::to_string(drops_type) +
           "\"><Appear/><Attack delays=\"0\"/></Troop></DropDown></Unit>";
}

TEST(UnitNumbers, CarriersWhoseDropsLeadBackToThemselvesDropNothing)
{
    // 0 drops itself; 1 and 2 drop each other; 3 drops 4, which drops a
    // simple unit; 5 drops 1, whose chain no longer reaches back to 5.
    CScopedLogCapture log;
    CCarrierUnitFactory carriers;
    // Types are numbered by their order here: type 0 drops 0; types 1 and 2 drop each other; type
    // 3 drops 4; type 4 drops a simple unit; type 5 drops 1.
    LoadSection(carriers, "<CarrierUnits>" + Carrier(5, 0) + Carrier(5, 2) + Carrier(5, 1) + Carrier(5, 4) +
                              Carrier(0, 0) + Carrier(5, 1) + "</CarrierUnits>");
    ASSERT_EQ(carriers.GetCount(), 6u);
    // Refused carriers get a unit count of 0. Type 1 is found first and refused, so by the time
    // type 2 is checked its chain through type 1 ends there, and type 2 keeps its drop, as type 5
    // does.
    const unsigned expected[] = {0, 0, 1, 1, 1, 1};
    for (unsigned type = 0; type < 6; ++type)
        EXPECT_EQ(carriers.Get(type).troop.nUnitCount, expected[type]) << type;
    EXPECT_TRUE(log.Contains("carrier Type=0 drops troops that lead back to itself"));
    EXPECT_TRUE(log.Contains("carrier Type=1 drops troops that lead back to itself"));
    // Only the carriers that were refused are named in the log.
    EXPECT_FALSE(log.Contains("carrier Type=2"));
}

TEST(UnitNumbers, TroopKeysAreCutToTheirRanges)
{
    // The troop is read from text held in memory, not from a file.
    XmlText text(R"(<Troop unit_count="2" main_delay="2147483647" cycle_delay="-5" cycles_count="-1">
        <RotateFace angle="1e30"/>
        <Appear distance="-3" curve_speed="1e30" start_points="1e30 5 -inf 6"/>
        <Arranges><Arrange points="0 0 1e9 1" dance_time="2147483647" speed="-2" end_delays="-4 2147483647"/></Arranges>
        <Attack attack_user_speed="nan" delays="-1 5"/>
        <StateMap><State time="2147483647" id="NORMAL"/></StateMap></Troop>)");
    CScopedLogCapture log;
    CTroopDescr troop;
    // Cutting a value does not fail the read; the troop is still read in full.
    ASSERT_TRUE(ReadTroopDescr(text.Root(), troop));
    EXPECT_EQ(troop.main_delay, 1000000);
    EXPECT_EQ(troop.cycle_delay, 0);
    EXPECT_EQ(troop.cycles_count, 0);
    EXPECT_FLOAT_EQ(troop.face_angle, 3600);
    EXPECT_EQ(troop.appear_distance, 0);
    EXPECT_FLOAT_EQ(troop.appear_curve_speed, 1000);
    EXPECT_FLOAT_EQ(troop.start_points[0].x, 100000);
    // start_points "1e30 5 -inf 6" give (1e30, 5), cut to x 100000, and (-inf, 6), whose x is not
    // finite and becomes 0.
    EXPECT_FLOAT_EQ(troop.start_points[1].x, 0); // not a finite number
    EXPECT_FLOAT_EQ(troop.arrange_points[0][1].x, 100000);
    EXPECT_EQ(troop.dance_times[0], 1000000);
    EXPECT_FLOAT_EQ(troop.arrange_speeds[0], 0);
    // Each delay is cut on its own: -4 becomes 0 and 2147483647 becomes 1000000.
    EXPECT_EQ(troop.end_delays[0], (std::vector<int>{0, 1000000}));
    EXPECT_FLOAT_EQ(troop.attack_user_speed, 0);
    EXPECT_EQ(troop.attack_delays, (std::vector<int>{0, 5}));
    // State map keys are times and share the 1000000 cap of the other tick counts.
    EXPECT_EQ(troop.StateMap.begin()->first, 1000000);
    EXPECT_TRUE(log.Contains("start_points"));
    EXPECT_TRUE(log.Contains("end_delays = 2147483647"));
}

} // namespace
