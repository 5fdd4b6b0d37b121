// Numbers of shell and battery descriptions outside what they can mean: each
// reader cuts them to their range with a logged line, so bullets still grow,
// grenades burst, beams and bolts end, spreads spread and batteries charge.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <set>
#include <string>

#include "support/log_capture.h"
#include "support/test_support.h"
#include "weapons/battery.h"
#include "weapons/cannon.h"
#include "weapons/ship_shells.h"
#include "weapons/weapon_fakes.h"

namespace {

// One row of a reader's table: the shell element, the field read, the value
// expected and a piece of the logged line ("" when nothing may be logged).
template <typename Desc>
struct Row {
    std::string xml;
    // Returns the field as a double, so one table can check float and int fields alike.
    std::function<double(const Desc&)> field;
    double expected;
    // An empty piece means the log must stay empty for that row.
    const char* logged;
};

// Parses each row into a fresh description under its own log capture, so no row sees another row's
// log lines.
template <typename Desc>
void CheckRows(const std::vector<Row<Desc>>& rows, const std::function<void(const CXMLNode&, Desc&)>& read)
{
    for (const Row<Desc>& row : rows) {
        CScopedLogCapture log;
        XmlText text(row.xml);
        Desc desc;
        read(text.Root(), desc);
        EXPECT_DOUBLE_EQ(row.field(desc), row.expected) << row.xml;
        // A non-empty piece must appear somewhere in the log. An empty one demands that nothing
        // was logged.
        if (*row.logged) {
            EXPECT_TRUE(log.Contains(row.logged)) << row.xml;
        } else {
            EXPECT_TRUE(log.Entries().empty()) << row.xml;
        }
    }
}

// Every shell gets a 12x8 picture. The growth_inf row expects its 12 as max_width.
constexpr const char* kGraphics = R"(<graphics texture="a.tga" width="12" height="8"/>)";

std::string Shell(const std::string& attributes, const std::string& children = "")
{
    return "<shell " + attributes + ">" + kGraphics + children + "</shell>";
}

TEST(ShellNumbers, BasicShellsAreCutToTheirRanges)
{
    using D = ShellDesc;
    const std::string growth_big = Shell("", R"(<behavior max_width="1e30"/>)");
    // A NaN growth speed becomes 0 and is logged like any other out-of-range number.
    const std::string growth_low = Shell("", R"(<behavior max_width="-1e30" growth_speed="nan"/>)");
    const std::string growth_inf = Shell("", R"(<behavior max_width="inf"/>)");
    const std::string tail_dense = Shell("", R"(<tail density="2000000000" frequency="-4" ttl="20"/>)");
    const std::string tail_wide =
        Shell("", R"(<tail density="100000" range="-3"><behavior start_alpha="900"/></tail>)");
    const std::string sane = Shell(R"(damage="10" ttl="90" shoot_dir_dispersion="2")", R"(<behavior max_width="30"/>)");
    // The sane row sums 30 + 10 + 90 + 2 = 132 and expects no log line.
    const std::vector<Row<D>> rows = {
        {growth_big, [](const D& d) { return d.max_width; }, 4096, "max_width = 1e+30"},
        {growth_low, [](const D& d) { return d.max_width; }, 0, "max_width"},
        {growth_low, [](const D& d) { return d.growth_speed; }, 0, "growth_speed"},
        {growth_inf, [](const D& d) { return d.max_width; }, 12, "max_width"}, // the graphics width
        {tail_dense, [](const D& d) { return d.tail.density; }, 16, "density = 2000000000"},
        {tail_dense, [](const D& d) { return d.tail.frequency; }, 0, "frequency = -4"},
        {tail_wide, [](const D& d) { return d.tail.density; }, 16, "density = 100000"},
        {tail_wide, [](const D& d) { return d.tail.range; }, 0, "range = -3"},
        {tail_wide, [](const D& d) { return d.tail.start_alpha; }, 255, "start_alpha = 900"},
        {Shell(R"(shoot_dir_dispersion="300")"), [](const D& d) { return d.shoot_dir_dispersion; }, 200,
         "shoot_dir_dispersion = 300"},
        {Shell(R"(speed_dispersion="-20")"), [](const D& d) { return d.speed_dispersion; }, 0,
         "speed_dispersion = -20"},
        {Shell(R"(ttl="-5")"), [](const D& d) { return d.ttl; }, 0, "ttl = -5"},
        {Shell(R"(damage="1e30")"), [](const D& d) { return d.damage; }, 1e7, "damage"},
        {Shell(R"(damage="nan" health="-1")"), [](const D& d) { return d.damage + d.health; }, 0, "health"},
        {sane, [](const D& d) { return d.max_width + d.damage + d.ttl + d.shoot_dir_dispersion; }, 132, ""},
    };
    CheckRows<D>(rows, ReadShellDescEx);
}

TEST(ShellNumbers, GrenadeLaserAndLightningShellsAreCutToTheirRanges)
{
    using M = MineDesc;
    const std::string far = Shell("", R"(<behavior explode_at="1e30" max_width="1e30"/><Infection ttl="1e30"/>)");
    const std::string back = Shell("", R"(<behavior explode_at="-7"/><Infection ttl="-3" damage="-2"/>)");
    // Both numbers are read as integers: 60.9 + 40.5 yields 60 + 40 = 100.
    const std::string mine = Shell("", R"(<behavior explode_at="60.9"/><Infection ttl="40.5" damage="1"/>)");
    CheckRows<M>(
        {
            {far, [](const M& d) { return d.explode_at; }, 1000000, "explode_at = 1e+30"},
            {far, [](const M& d) { return d.shell.max_width; }, 4096, "max_width"},
            {far, [](const M& d) { return d.infection.ttl; }, 1000000, "ttl = 1e+30"},
            {back, [](const M& d) { return d.explode_at; }, 0, "explode_at = -7"},
            {back, [](const M& d) { return d.infection.ttl + d.infection.damage; }, 0, "ttl = -3"},
            {mine, [](const M& d) { return d.explode_at + d.infection.ttl; }, 100, ""},
        },
        ReadMineDesc);

    using R = LauncherDescr;
    // The speed_dec values are clamped to 0..1. A negative max_speed becomes 0, so the third row
    // sums 0.5 + 0. When speed_dec is missing it defaults to 0.8f; the expected value is also
    // written as 0.8f, so it matches the float field exactly once widened to double.
    CheckRows<R>(
        {
            {Shell("", R"(<behavior speed_dec="1.5"/>)"), [](const R& d) { return d.speed_dec; }, 1, "speed_dec = 1.5"},
            {Shell("", R"(<behavior speed_dec="-3"/>)"), [](const R& d) { return d.speed_dec; }, 0, "speed_dec = -3"},
            {Shell("", R"(<behavior speed_dec="0.5" max_speed="-2"/>)"),
             [](const R& d) { return d.speed_dec + d.max_speed; }, 0.5, "max_speed = -2"},
            {Shell(""), [](const R& d) { return d.speed_dec; }, 0.8f, ""},
        },
        ReadLauncherDescr);

    using L = LaserDesc;
    CheckRows<L>(
        {
            {Shell(R"(growth_delay="-5")"), [](const L& d) { return d.growth_delay; }, 0, "growth_delay = -5"},
            {Shell(R"(ttl="-1")"), [](const L& d) { return d.ttl; }, 0, "ttl = -1"},
            {Shell(R"(fade_start="5")"), [](const L& d) { return d.fade_start; }, 1, "fade_start"},
            {Shell(R"(growth_delay="5" ttl="100")"), [](const L& d) { return d.growth_delay + d.ttl; }, 105,
             ""},
        },
        ReadLaserDesc);

    using T = LightningDesc;
    // The sane row reads a damage of 2.5 as 2, giving 30 + 2 + 3 = 35.
    CheckRows<T>(
        {
            {Shell(R"(ttl="-1")"), [](const T& d) { return d.bolt_ttl; }, 0, "ttl = -1"},
            {Shell(R"(levels="1000000" child_count="-2")"),
             [](const T& d) { return d.levels + d.child_count; }, 16, "levels = 1000000"},
            {Shell(R"(damage="2147483647")"), [](const T& d) { return d.damage; }, 1e7, "damage"},
            {Shell(R"(ttl="30" damage="2.5" levels="3")"),
             [](const T& d) { return d.bolt_ttl + d.damage + d.levels; }, 35, ""},
        },
        ReadLightningDesc);
}

// Every picture of ShellBase.xml is a sprite whose size must not be below 0
// (nor beyond a sprite's largest): the reader of graphics keeps a negative
// size, the shells' readers then cut it with a line naming the element.
TEST(ShellNumbers, PictureSizesOfEveryShellAreCutToSpriteSizes)
{
    // Wraps a single graphics element of the given size inside the named element.
    const auto picture = [](const char* element, const char* width, const char* height) {
        return std::string("<") + element + R"(><graphics texture="a.tga" width=")" + width + R"(" height=")" +
               height + R"("/></)" + element + ">";
    };
    const std::string shell = R"(<shell><graphics texture="a.tga" width="-12" height="5000"/>)" +
                              picture("tail", "-3", "2147483647") + "</shell>";
    const std::string sane = Shell("", picture("tail", "4", "6"));
    using D = ShellDesc;
    CheckRows<D>(
        {
            {shell, [](const D& d) { return d.graphics.width; }, 0, "<graphics> width = -12 is outside 0..4096"},
            {shell, [](const D& d) { return d.graphics.height; }, 4096, "<graphics> height = 5000"},
            {shell, [](const D& d) { return d.max_width; }, 0, "width = -12"}, // grows from the cut width
            {shell, [](const D& d) { return d.tail.graphics.width; }, 0, "width = -3"},
            {shell, [](const D& d) { return d.tail.graphics.height; }, 4096, "height = 100000"},
            {sane, [](const D& d) { return d.graphics.width + d.tail.graphics.width + d.tail.graphics.height; },
             22, ""},
        },
        ReadShellDescEx);

    using M = MineDesc;
    // Only the width is out of range. Both rows read the same parse, so both find the one width
    // line.
    const std::string sick =
        Shell("", R"(<Infection ttl="5"><graphics texture="a.tga" width="-40" height="9"/></Infection>)");
    CheckRows<M>({{sick, [](const M& d) { return d.infection.graphics.width; }, 0, "width = -40"},
                  {sick, [](const M& d) { return d.infection.graphics.height; }, 9, "width = -40"}},
                 ReadMineDesc);

    using T = LightningDesc;
    // The emitter width and the edge height are cut to 0. The emitter height of 24 plus the edge
    // width of 6 gives 30.
    const std::string bolt = Shell("", picture("Emitter", "-24", "24") + picture("Edge", "6", "-6"));
    CheckRows<T>(
        {
            {bolt, [](const T& d) { return d.emitter_graphics.width; }, 0, "<graphics> width = -24"},
            {bolt, [](const T& d) { return d.edge_graphics.height; }, 0, "<graphics> height = -6"},
            {bolt, [](const T& d) { return d.emitter_graphics.height + d.edge_graphics.width; }, 30, "width"},
        },
        ReadLightningDesc);
}

TEST(ShellNumbers, ASpreadAboveTwoHundredPercentStillSpreads)
{
    // 200 % of 100 spreads over 0 .. 200; a larger percentage does no more.
    for (int percent : {200, 300, 2000000000}) {
        // A fixed seed makes every percentage see the same draws on every run.
        SeedGameRandom(5);
        std::set<float> drawn;
        for (int i = 0; i < 200; ++i) {
            const float value = Disperse(100.0f, percent);
            EXPECT_GE(value, 0.0f) << percent;
            EXPECT_LE(value, 200.0f) << percent;
            drawn.insert(value);
        }
        // More than 50 distinct values out of 200 shows the spread really varies and does not
        // stick to one edge.
        EXPECT_GT(drawn.size(), 50u) << percent;
    }
}

TEST(BatteryNumbers, ABatteryOfAnySizeKeepsItsChargeInRange)
{
    struct Case {
        const char* attributes;
        int capacity;
        int recharge;
        const char* logged;
    } cases[] = {
        {R"(capasity="2147483647" recharge_speed="2147483647")", 1000000, 1000000, "capasity = 2147483647"},
        {R"(capasity="-5" recharge_speed="-2147483648")", 0, 0, "recharge_speed = -2147483648"},
        {R"(capasity="400" recharge_speed="2")", 400, 2, ""},
    };
    for (const Case& c : cases) {
        test_support::TempDir dir;
        const auto path = dir.Path() / "Battery.xml";
        // Each case writes its own battery file into a fresh temporary directory.
        std::ofstream(path) << "<Batteries><Battery " << c.attributes << "/></Batteries>";
        CScopedLogCapture log;
        CBattery battery;
        battery.Load(0, path.string());
        EXPECT_EQ(battery.capacity, c.capacity) << c.attributes;
        EXPECT_EQ(battery.recharge_speed, c.recharge) << c.attributes;
        if (*c.logged) {
            EXPECT_TRUE(log.Contains(c.logged)) << c.attributes;
        }
        // Full, one shot, one recharge: the charge stays between 0 and the capacity.
        battery.energy = battery.capacity;
        battery.Consume(102);
        battery.Update();
        EXPECT_GE(battery.energy, 0) << c.attributes;
        EXPECT_LE(battery.energy, battery.capacity) << c.attributes;
        EXPECT_EQ(battery.energy, std::min(battery.capacity, std::max(battery.capacity - 102, 0) + c.recharge))
            << c.attributes;
        // A recharge far beyond the capacity stops at it.
        battery.energy = 5;
        // When the capacity is 0, the energy of 5 already lies above it, and the recharge leaves
        // it at 5.
        battery.Recharge(2147483647);
        EXPECT_EQ(battery.energy, std::max(battery.capacity, 5)) << c.attributes;
    }
}

} // namespace
