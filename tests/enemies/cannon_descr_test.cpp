// Cannon timing records as data gives them (C never below 1, negative spans
// refused), the level's table of 40 cannon types, and the screen angle of a
// direction.
#include "enemies/enemy_cannon_descr.h"

#include <gtest/gtest.h>

#include "enemies/troop_descr.h"
#include "support/log_capture.h"
#include "support/xml_text.h"

namespace {

// Each case reads one Cannon element and checks all five fields, then checks that the log either
// mentions the expected correction or stays empty. Cases with out-of-range values show that
// reading clamps them rather than refusing the record.
TEST(CannonTiming, ReadWithItsCorrections)
{
    struct Case {
        const char* xml;
        EnemyCannonDescr expected;
        const char* logged; // "" when nothing is logged
    } cases[] = {
        {R"(<Cannon/>)", {0, 0, 1, 0, 0}, ""},
        {R"(<Cannon A="100" B="0x10" C="3" D="7" E="25"/>)", {100, 16, 3, 7, 25}, ""},
        {R"(<Cannon C="0"/>)", {0, 0, 1, 0, 0}, "CannonDesc.C must greater than 0!"},
        {R"(<Cannon C="-5"/>)", {0, 0, 1, 0, 0}, "CannonDesc.C must greater than 0!"},
        {R"(<Cannon A="-1" B="50" C="2"/>)", {0, 50, 2, 0, 0}, "A=-1 is negative"},
        {R"(<Cannon B="-100"/>)", {0, 0, 1, 0, 0}, "B=-100 is negative"},
        {R"(<Cannon D="-3" E="-50"/>)", {0, 0, 1, 0, 0}, "E=-50 is negative"},
        // Spans beyond a million ticks, jitter beyond 100 % and more shots
        // than a window holds are cut where they are read.
        {R"(<Cannon A="1073741824" C="1" E="200"/>)", {1000000, 0, 1, 0, 100}, "A = 1073741824 is outside 0..1000000"},
        {R"(<Cannon A="2147483647" B="2147483647" D="1000001"/>)", {1000000, 1000000, 1, 1000000, 0}, "D = 1000001"},
        {R"(<Cannon E="2000000000"/>)", {0, 0, 1, 0, 100}, "E = 2000000000 is outside 0..100"},
        {R"(<Cannon C="2147483647"/>)", {0, 0, kMaxShotsPerWindow, 0, 0}, "C = 2147483647 is outside 1..64"},
        {R"(<Cannon A="1000000" C="64" E="100"/>)", {1000000, 0, 64, 0, 100}, ""},
    };
    for (const Case& c : cases) {
        // The capture and the XML are rebuilt on every pass, so one case's log entries can never
        // satisfy or spoil the next case's check.
        CScopedLogCapture log;
        XmlText text(c.xml);
        const EnemyCannonDescr d = ReadCannonDesc(text.Root());
        EXPECT_EQ(d.A, c.expected.A) << c.xml;
        EXPECT_EQ(d.B, c.expected.B) << c.xml;
        EXPECT_EQ(d.C, c.expected.C) << c.xml;
        EXPECT_EQ(d.D, c.expected.D) << c.xml;
        EXPECT_EQ(d.E, c.expected.E) << c.xml;
        // A non-empty expected text needs only a matching entry, but an empty one demands a wholly
        // empty log, so silent cases also prove nothing was logged.
        if (*c.logged) {
            EXPECT_TRUE(log.Contains(c.logged)) << c.xml;
        } else {
            EXPECT_TRUE(log.Entries().empty()) << c.xml;
        }
    }
}

// Row 3 takes only the attributes given, and its missing B stays 0. A Cannon with no type lands in
// row 0. Row 39, never named, keeps the defaults A 500 and C 2, while types 40 and -1 fall outside
// the 40 rows and are only logged.
TEST(CannonTiming, LevelTableKeepsItsDefaultsAndIgnoresTypesOutside)
{
    XmlText text(R"(<Level><EnemyCannons>
        <Cannon type="3" A="10" C="4"/><Cannon type="40" A="1"/><Cannon type="-1" A="1"/><Cannon A="77"/>
    </EnemyCannons></Level>)");
    EnemyCannonTable table;
    // Capture starts after the XML is built, so only messages from reading the table are seen.
    CScopedLogCapture log;
    ReadEnemyCannonTable(text.Select("//Level/EnemyCannons/Cannon"), table);
    EXPECT_EQ(table[3].A, 10);
    EXPECT_EQ(table[3].B, 0);
    EXPECT_EQ(table[3].C, 4);
    EXPECT_EQ(table[0].A, 77);
    EXPECT_EQ(table[39].A, 500);
    EXPECT_EQ(table[39].C, 2);
    EXPECT_TRUE(log.Contains("type 40"));
    EXPECT_TRUE(log.Contains("type -1"));
}

// Pointing along positive x gives 270 and along positive y gives 360 rather than 0; the zero
// vector also yields 360. Diagonals land midway, e.g. (1,-1) between 270 and 180 gives 225.
TEST(DirectionAngle, ScreenAnglesOfDirections)
{
    struct Case {
        float dx, dy, degrees;
    } cases[] = {
        {1, 0, 270}, {0, 1, 360}, {-1, 0, 90}, {0, -1, 180}, {0, 0, 360}, {1, -1, 225}, {-3, 3, 45}, {1, 1, 315},
    };
    // The tolerance absorbs floating-point rounding in the angle computation, and dx and dy are
    // printed to name a failing case.
    for (const Case& c : cases)
        EXPECT_NEAR(DirectionAngle(c.dx, c.dy), c.degrees, 1e-3f) << c.dx << " " << c.dy;
}

} // namespace
