// Unit descriptions read from a fixture Enemies.xml: every kind with its own
// keys and the common defaults, the readers' refusals (carriers without a
// drop troop, complex units without their basis part), and units created by
// identity through the registered unit makers.
#include "enemies/unit_factories.h"
#include "enemies/unit_kinds.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "support/log_capture.h"
#include "support/test_support.h"
#include "unit_gids.h"

namespace {

class EnemyDescriptions : public testing::Test {
protected:
    void SetUp() override
    {
        CScopedLogCapture quiet;
        factories.Load();
        load_log = quiet.Entries();
    }
    void TearDown() override
    {
        CSimpleUnitFactory::SetCreator(nullptr);
        CComplexUnitFactory::SetCreator(nullptr);
    }
    // The unit classes live elsewhere: the makers registered here record the
    // description a unit would be made from.
    void RecordMadeUnits()
    {
        CSimpleUnitFactory::SetCreator([this](const UnitDesc& d) {
            made = d;
            return nullptr;
        });
        CComplexUnitFactory::SetCreator([this](const ComplexUnitDesc& d) {
            made = d;
            return nullptr;
        });
    }
    template <class Factory> const auto& Desc(unsigned gid, unsigned type)
    {
        return static_cast<Factory*>(factories.GetFactory(gid))->Get(type);
    }
    bool Logged(const std::string& part) const
    {
        for (const auto& entry : load_log)
            if (entry.text.find(part) != std::string::npos)
                return true;
        return false;
    }

    test_support::ScopedWorkingDir content{test_support::Fixture("enemies")};
    CUnitFactories factories;
    std::vector<CScopedLogCapture::Entry> load_log;
    UnitDesc made;
};

TEST_F(EnemyDescriptions, EachSectionGivesItsFactoryInGidOrder)
{
    ASSERT_EQ(factories.GetFactoryCount(), 6u);
    const char* sections[] = {"SimpleUnits", "DemonUnits", "BombUnits", "ComplexUnits", "MineUnits", "CarrierUnits"};
    const unsigned counts[] = {3, 1, 1, 3, 1, 2};
    for (unsigned gid = 0; gid < 6; ++gid) {
        EXPECT_EQ(factories.GetFactory(gid)->GetSection(), sections[gid]);
        EXPECT_EQ(factories.GetFactory(gid)->GetCount(), counts[gid]) << sections[gid];
    }
}

TEST_F(EnemyDescriptions, CommonKeysOfAFullUnit)
{
    const UnitDesc& d = Desc<CSimpleUnitFactory>(SIMPLE, 0);
    EXPECT_TRUE(d.ground_unit);
    EXPECT_EQ(d.crater_type, 4);
    EXPECT_TRUE(d.passive);
    EXPECT_FLOAT_EQ(d.user_damage, 35.5f);
    EXPECT_EQ(d.cannons[CANNONS_APPEAR], (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(d.cannons[CANNONS_DANCE], (std::vector<int>{4}));
    EXPECT_TRUE(d.cannons[CANNONS_ATTACK].empty());
    // The first element of a repeated cannon type counts; a point with one
    // number takes 0 for the other.
    ASSERT_EQ(d.shoot_params.size(), 2u);
    const EnemyShootParams& one = d.shoot_params.at(1);
    EXPECT_EQ(one.timing.A, 100);
    EXPECT_EQ(one.timing.E, 5);
    EXPECT_EQ(one.point.x, 3.0f);
    EXPECT_EQ(one.point.y, -12.0f);
    EXPECT_EQ(d.shoot_params.at(2).point.x, 7.0f);
    EXPECT_EQ(d.shoot_params.at(2).point.y, 0.0f);
    EXPECT_EQ(d.follow_user_speed, 1.5f);
    EXPECT_EQ(d.rotate_speed, 2.0f);
    EXPECT_EQ(d.rotate_face_speed, 6.0f);
    // Every event keeps its place; those of unknown kinds miss a part.
    ASSERT_EQ(d.events.size(), 4u);
    EXPECT_NE(d.events[0].GetAction(), nullptr);
    EXPECT_EQ(d.events[1].GetAction(), nullptr);
    EXPECT_EQ(d.events[2].GetCriterion(), nullptr);
    EXPECT_NE(d.events[3].GetCriterion(), nullptr);
    EXPECT_TRUE(Logged("Error: Invalid event type 1 used!"));
    EXPECT_TRUE(Logged("Error: Invalid criteria type 7 used!"));
    // The first state of an id counts.
    ASSERT_EQ(d.states.size(), 2u);
    const UnitStateDesc& normal = d.states.at("NORMAL");
    EXPECT_EQ(normal.health, 10);
    EXPECT_EQ(normal.score, 100);
    EXPECT_EQ(normal.die_sample, "pop");
    ASSERT_EQ(normal.graphics.size(), 1u);
    EXPECT_EQ(normal.graphics[0].width, 32);
    EXPECT_TRUE(Logged("Error: state 'NORMAL' already defined!"));
    EXPECT_TRUE(d.health_bar.present);
    EXPECT_EQ(d.health_bar.kind, 1);
    EXPECT_EQ(d.health_bar.dis_y, 30.0f);
    EXPECT_EQ(d.health_bar.width, 40);
}

TEST_F(EnemyDescriptions, DefaultsOfAnEmptyUnit)
{
    const UnitDesc& d = Desc<CSimpleUnitFactory>(SIMPLE, 1);
    EXPECT_FALSE(d.ground_unit);
    EXPECT_EQ(d.crater_type, -999);
    EXPECT_FALSE(d.passive);
    EXPECT_EQ(d.user_damage, 20.0f);
    EXPECT_EQ(d.cannons, (std::vector<std::vector<int>>{{}, {}, {}}));
    EXPECT_TRUE(d.shoot_params.empty());
    EXPECT_EQ(d.follow_user_speed, -999.0f);
    EXPECT_EQ(d.rotate_speed, 0.0f);
    EXPECT_EQ(d.rotate_face_speed, 3.0f);
    EXPECT_TRUE(d.events.empty());
    EXPECT_TRUE(d.states.empty());
    EXPECT_FALSE(d.health_bar.present);
    // A bar element without attributes.
    const HealthIndicatorDesc& bar = Desc<CSimpleUnitFactory>(SIMPLE, 2).health_bar;
    EXPECT_TRUE(bar.present);
    EXPECT_EQ(bar.kind, 0);
    EXPECT_EQ(bar.dis_y, 0.0f);
    EXPECT_EQ(bar.width, 50);
}

TEST_F(EnemyDescriptions, KeysOfDemonsBombsAndMines)
{
    const DemonUnitDesc& demon = Desc<CDemonUnitFactory>(DEMON, 0);
    EXPECT_EQ(demon.alpha_step, 5);
    EXPECT_EQ(demon.visible_interval, 60);
    EXPECT_EQ(demon.invisible_interval, 40);
    EXPECT_EQ(demon.invul, 1);
    EXPECT_EQ(demon.min_alpha, 20);
    const BombUnitDesc& bomb = Desc<CBombUnitFactory>(BOMB, 0);
    EXPECT_EQ(bomb.explode_at, 300);
    EXPECT_EQ(bomb.slivers.count_min, 12);
    EXPECT_EQ(Desc<CMineUnitFactory>(MINE, 0).kill_types, (std::vector<int>{1, 4, 9}));
}

TEST_F(EnemyDescriptions, CarriersWithoutADropTroopAreLeftOut)
{
    // Elements 2 and 3 fail (no DropDown, a troop without attack delays), so
    // the fourth element is Type 1.
    const CarrierUnitDesc& first = Desc<CCarrierUnitFactory>(CARRIER, 0);
    EXPECT_EQ(first.drop_timing.A, 200);
    EXPECT_EQ(first.drop_offset.y, -20.0f);
    EXPECT_EQ(first.sample, "drop");
    EXPECT_EQ(first.troop.nUnitCount, 2u);
    EXPECT_EQ(first.troop.unit_type, 1);
    EXPECT_EQ(first.troop.main_delay, 0); // set when the drop happens
    EXPECT_EQ(Desc<CCarrierUnitFactory>(CARRIER, 1).crater_type, 7);
    EXPECT_TRUE(Logged("Error: adding carrier unit desc. Node 'DropDown' not found!"));
    EXPECT_TRUE(Logged("Error: adding carrier unit desc. Load troop desc."));
}

TEST_F(EnemyDescriptions, ComplexUnitFromItsBasisPart)
{
    const ComplexUnitDesc& d = Desc<CComplexUnitFactory>(COMPLEX, 0);
    EXPECT_EQ(d.basis_z_order, 1);
    ASSERT_EQ(d.parts.size(), 2u);
    EXPECT_EQ(d.health, 500);
    EXPECT_TRUE(d.use_pointer);
    EXPECT_EQ(d.health_indicator_kind, 2);
    EXPECT_FALSE(d.active);
    EXPECT_EQ(d.start_point.y, -200.0f);
    EXPECT_EQ(d.start_time, 50);
    EXPECT_EQ(d.cannon_angle, 15.0f);
    EXPECT_EQ(d.rotate_point.x, 4.0f);
    EXPECT_EQ(d.rotate_point.y, 6.0f);
    EXPECT_TRUE(d.follow_user);
    EXPECT_EQ(d.parts[1].health, 500);
    // The explosion's names default to the basis part's die_expl.
    EXPECT_TRUE(d.explosion);
    EXPECT_EQ(d.dies_at, 200);
    EXPECT_EQ(d.last_explosion_at, 100);
    EXPECT_EQ(d.die_expl_small, "hull_gone");
    EXPECT_EQ(d.die_expl_last, "hull_last");
    // The unit's NORMAL state shows the basis part.
    ASSERT_EQ(d.states.count("NORMAL"), 1u);
    EXPECT_EQ(d.states.at("NORMAL").graphics[0].width, 128);

    const ComplexPartDesc& turret = d.parts[0];
    EXPECT_EQ(turret.parent, 1);
    EXPECT_EQ(turret.lag, 3);
    EXPECT_EQ(turret.angle.Get(), 45.0f);
    EXPECT_TRUE(turret.active);
    // startXY absent: the bind point; rotate_point with one number: (0, 0).
    EXPECT_EQ(turret.start_point.x, 10.0f);
    EXPECT_EQ(turret.start_point.y, -20.0f);
    EXPECT_EQ(turret.rotate_point.x, 0.0f);
    EXPECT_EQ(turret.rotate_point.y, 0.0f);
    // Same-signed angle limits are kept as read, with a warning.
    EXPECT_EQ(turret.angle_plus, 30.0f);
    EXPECT_TRUE(Logged("Warning: Complex unit part behavior angles must have different signs!"));
    // The basis part's own explosion is not part of the turret's.
    EXPECT_EQ(Desc<CComplexUnitFactory>(COMPLEX, 2).basis_z_order, 0);
}

TEST_F(EnemyDescriptions, UnitsAreCreatedByIdentity)
{
    RecordMadeUnits();
    factories.CreateUnit(SIMPLE, 0);
    EXPECT_EQ(made.crater_type, 4);
    factories.CreateUnit(COMPLEX, 0);
    EXPECT_EQ(made.states.at("NORMAL").graphics[0].width, 128);

    // A troop's copy of a description owns its own events.
    UnitDesc copy;
    EXPECT_EQ(&factories.GetUnitDesc(copy, SIMPLE, 0), &copy);
    ASSERT_EQ(copy.events.size(), 4u);
    EXPECT_NE(copy.events[0].GetAction(), Desc<CSimpleUnitFactory>(SIMPLE, 0).events[0].GetAction());
    // A complex unit's common description is its basis part's.
    factories.GetUnitDesc(copy, COMPLEX, 0);
    EXPECT_TRUE(copy.cannons[0].empty());
    EXPECT_EQ(copy.states.at("NORMAL").graphics[0].width, 128);
}

TEST_F(EnemyDescriptions, IdentitiesThatDoNotExistThrow)
{
    RecordMadeUnits();
    struct Case {
        unsigned gid, type;
    };
    for (Case c : {Case{6, 0}, Case{unsigned(-1), 0}, Case{SIMPLE, 3}, Case{DEMON, unsigned(-1)}, Case{CARRIER, 2}}) {
        CScopedLogCapture log;
        try {
            factories.CreateUnit(c.gid, c.type);
            ADD_FAILURE() << c.gid << " " << c.type;
        } catch (const std::exception& e) {
            EXPECT_STREQ(e.what(), "Unit creation error!");
        }
        EXPECT_TRUE(log.Contains("does not exist! Creation.")) << c.gid << " " << c.type;
        UnitDesc out;
        EXPECT_THROW(factories.GetUnitDesc(out, c.gid, c.type), std::runtime_error);
        EXPECT_TRUE(log.Contains("does not exist! Getting desc."));
    }
    CScopedLogCapture log;
    EXPECT_THROW(factories.CreateUnit(SIMPLE, 6), std::runtime_error);
    EXPECT_TRUE(log.Contains("ERROR: Enemy GID=0 and Type=6 does not exist! Creation."));
}

TEST_F(EnemyDescriptions, ComplexUnitWithoutItsBasisPartKeepsItsTypeButCannotBeMade)
{
    // basis_index 5 of one part: the record stays so Type 2 stays Type 2.
    EXPECT_TRUE(Logged("Assert failed: 'd.basis_z_order < d.parts.size()'"));
    EXPECT_EQ(Desc<CComplexUnitFactory>(COMPLEX, 1).basis_z_order, -1);
    RecordMadeUnits();
    CScopedLogCapture log;
    try {
        factories.CreateUnit(COMPLEX, 1);
        ADD_FAILURE();
    } catch (const std::exception& e) {
        EXPECT_STREQ(e.what(), "Unit creation error!");
    }
    EXPECT_TRUE(log.Contains("has no basis part"));
}

TEST_F(EnemyDescriptions, AKindWithoutItsUnitClassFailsCreation)
{
    CScopedLogCapture log;
    CUnitKindFactory<MineUnitDesc>::SetCreator(nullptr);
    try {
        factories.CreateUnit(MINE, 0);
        ADD_FAILURE();
    } catch (const std::exception& e) {
        EXPECT_STREQ(e.what(), "Unit creation failed!");
    }
    EXPECT_TRUE(log.Contains("MineUnits"));
    RegisterUnitKindCreators();
}

// A kind without a maker is named in the log escaped where the row is made:
// a backslash doubled and a control character as its escape.
TEST(UnitKindNames, AKindWithoutAMakerIsNamedEscaped)
{
    CScopedLogCapture log;
    EXPECT_THROW(ThrowNoUnitCreator("Odd\\Units\x1b[2J\nError: forged"), std::runtime_error);
    ASSERT_EQ(log.Entries().size(), 1u);
    EXPECT_EQ(log.Entries()[0].text, "ERROR: no unit class registered for Odd\\\\Units\\x1b[2J\\nError: forged!");
}

} // namespace
