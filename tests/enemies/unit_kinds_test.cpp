// The special unit kinds over the small enemy world: demons fading and
// refusing damage while faint, bombs bursting on their fuse, mines setting
// off their touching neighbours in a chain, carriers dropping troops (and
// skipping drops they cannot make), and a troop that fails half-way.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "enemies/bomb_unit.h"
#include "enemies/carrier_unit.h"
#include "enemies/demon_unit.h"
#include "enemies/enemies_container.h"
#include "enemies/mine_unit.h"
#include "enemies/unit_factories.h"
#include "enemies/unit_kinds.h"
#include "enemies/units_troop.h"
#include "enemy_rig.h"
#include "unit_gids.h"
#include "sprites/2d_object.h"
#include "sprites/renderer_keeper.h"

namespace {

using namespace enemy_test;

// The fixture's picture, set before the unit types are written.
std::string g_texture;

std::string Picture()
{
    return "<State id=\"NORMAL\" health=\"10\" score=\"40\" die_sample=\"pop\" die_expl=\"boom\"><graphics texture=\"" +
           g_texture + "\" width=\"20\" height=\"20\" tex_rect=\"0 0 8 8\"/></State>";
}

std::string DropTroop(int gid, int type, int count = 1)
{
    return "<DropDown A=\"100\" C=\"1\" D=\"0\" dis_x=\"0\" dis_y=\"-10\" sample=\"drop\"><Troop unit_count=\"" +
           std::to_string(count) + "\" unit_GID=\"" + std::to_string(gid) + "\" unit_type=\"" + std::to_string(type) +
           "\" cycles_count=\"1\"><Appear curve=\"down.xml\" start_points=\"0 0\"/><Attack method=\"0\" curve=\"away.xml\" "
           "delays=\"0\"/></Troop></DropDown>";
}

// Types: demon 0; bomb 0 (fuse 200, four slivers), 1 (no fuse, no slivers);
// mine 0 (sets off type 0), 1 (sets off type 1 and 0); carrier 0 (drops a
// plain unit), 1 (drops GID 9), 2 (drops a plain unit type that is not
// there), 3 (drops a troop of no units).
std::string KindTypes()
{
    const std::string slivers = "<Slivers owner_type=\"1\" count=\"4-4\" speed=\"3-3\" ttl=\"5-5\" damage=\"8\"><graphics texture=\"" +
                                g_texture + "\" width=\"4\" height=\"4\" tex_rect=\"0 0 8 8\"/></Slivers>";
    return "<Enemies><SimpleUnits><Unit>" + Picture() + "</Unit></SimpleUnits>" +
           "<DemonUnits><Unit><Behavior alpha_step=\"5\" visible_interval=\"10\" invisible_interval=\"10\" invul=\"150\" "
           "min_alpha=\"100\"/>" +
           Picture() + "</Unit></DemonUnits>" + "<BombUnits><Unit explode_at=\"200\">" + Picture() + slivers +
           "</Unit><Unit explode_at=\"-999\">" + Picture() + "</Unit></BombUnits><ComplexUnits/>" +
           "<MineUnits><Unit kill_types=\"0\">" + Picture() + "</Unit><Unit kill_types=\"1, 0\">" + Picture() +
           "</Unit></MineUnits><CarrierUnits>" + "<Unit>" + Picture() + DropTroop(0, 0) + "</Unit><Unit>" + Picture() +
           DropTroop(9, 0) + "</Unit><Unit>" + Picture() + DropTroop(0, 7) + "</Unit><Unit>" + Picture() +
           DropTroop(0, 0, 0) + "</Unit></CarrierUnits></Enemies>";
}

class KindTest : public EnemyRig {
protected:
    KindTest()
    {
        g_texture = kContentSquare;
        std::ofstream("Settings/Enemies.xml") << KindTypes();
        RegisterUnitKindCreators();
        factories.Load();
        troop.unit_type = 0;
    }
    ~KindTest() override
    {
        for (auto& unit : units)
            unit->Release();
    }

    // A unit of the kind in state NORMAL, flying (phase await) at (x, y).
    template <class Unit> Unit& Make(unsigned gid, unsigned type, float x = 100.0f, float y = 100.0f)
    {
        units.emplace_back(factories.CreateUnit(gid, type));
        CSimpleUnit& unit = *units.back();
        unit.SetRendererKeeper(&keeper);
        unit.SetTroopDesc(&troop);
        UnitDesc desc;
        factories.GetUnitDesc(desc, gid, type);
        unit.SetState("NORMAL", desc.states["NORMAL"]);
        unit.SetPhase(PHASE_AWAIT);
        unit.MoveTo(x, y);
        return dynamic_cast<Unit&>(unit);
    }

    int Scores() const
    {
        return int(std::count_if(world.journal.begin(), world.journal.end(),
                                 [](const std::string& line) { return line.rfind("score", 0) == 0; }));
    }

    CUnitFactories factories;
    CRendererKeeper keeper;
    CTroopDescr troop;
    std::vector<std::unique_ptr<CSimpleUnit>> units;
    CPolygon everywhere = Box(0, 0, 800, 600);
};

TEST_F(KindTest, DemonFadesBetweenItsLimitsAndCannotBeHurtWhileFaint)
{
    troop.main_delay = 0;
    auto& demon = Make<CDemonUnit>(DEMON, 0);
    C2DObject& sprite = *demon.GetObject();
    sprite.SetAlpha(255, 4);
    unsigned lowest = 255;
    unsigned highest = 0;
    bool refused_while_faint = false;
    for (clock.tick = 1; clock.tick < 200; ++clock.tick) {
        demon.Update();
        const unsigned alpha = sprite.GetAlpha(0);
        lowest = std::min(lowest, alpha);
        if (lowest < 255)
            highest = std::max(highest, alpha);
        if (alpha < 150 && !refused_while_faint) {
            EXPECT_FALSE(demon.Damage(1.0f, &everywhere));
            EXPECT_TRUE(demon.IsInvulnerable());
            EXPECT_FALSE(demon.IsTargetable(0));
            refused_while_faint = true;
        }
    }
    // Down by 5 to the last value above 100, up again to the last below 255.
    EXPECT_EQ(lowest, 105u);
    EXPECT_EQ(highest, 250u);
    EXPECT_TRUE(refused_while_faint);
    sprite.SetAlpha(200, 4);
    EXPECT_TRUE(demon.Damage(1.0f, &everywhere));
    EXPECT_FALSE(demon.IsInvulnerable());
}

TEST_F(KindTest, BombBurstsOnItsFuseAndIsDeadWhenItsSliversAreGone)
{
    troop.main_delay = 1000;
    auto& bomb = Make<CBombUnit>(BOMB, 0);
    clock.tick = 1200;
    bomb.Update();
    EXPECT_FALSE(bomb.isDying());
    clock.tick = 1201;
    bomb.Update();
    ASSERT_TRUE(bomb.isDying());
    bomb.Die();
    EXPECT_TRUE(bomb.IsExploding());
    EXPECT_FALSE(bomb.isDead());
    EXPECT_TRUE(bomb.IsHittable());
    EXPECT_FALSE(bomb.IsTargetable(0));
    EXPECT_EQ(bomb.GetSlivers().GetSliverCount(), 4);
    EXPECT_FLOAT_EQ(bomb.GetHealth(), 1.0f);
    for (int frame = 0; frame < 20 && !bomb.isDead(); ++frame) {
        ++clock.tick;
        bomb.Update();
    }
    EXPECT_TRUE(bomb.isDead());
    EXPECT_EQ(Scores(), 1);

    // Without a fuse it never goes by itself; without slivers it is dead at
    // the first update after its death.
    auto& dud = Make<CBombUnit>(BOMB, 1);
    clock.tick = 100000;
    dud.Update();
    EXPECT_FALSE(dud.isDying());
    dud.Die();
    dud.Update();
    EXPECT_TRUE(dud.isDead());
}

TEST_F(KindTest, MinesGoOffInAChainFifteenTicksPerStep)
{
    // A touches B, B touches C; D of another type touches C; E is far away.
    auto& a = Make<CMineUnit>(MINE, 0, 100, 100);
    auto& b = Make<CMineUnit>(MINE, 0, 115, 100);
    auto& c = Make<CMineUnit>(MINE, 0, 130, 100);
    auto& e = Make<CMineUnit>(MINE, 0, 400, 400);
    CTroopDescr other;
    other.unit_type = 1;
    auto& d = Make<CMineUnit>(MINE, 1, 145, 100);
    d.SetTroopDesc(&other);
    ASSERT_EQ(CMineUnit::Registry()[0].size(), 4u);

    clock.tick = 50;
    a.Die();
    EXPECT_TRUE(b.IsArmed());
    EXPECT_EQ(b.GetExplodeTick(), 65u);
    EXPECT_FALSE(c.IsArmed());
    EXPECT_FALSE(e.IsArmed());
    EXPECT_EQ(CMineUnit::Registry()[0].size(), 3u);

    clock.tick = 64;
    b.Update();
    EXPECT_FALSE(b.isDying());
    clock.tick = 65;
    b.Update();
    ASSERT_TRUE(b.isDying());
    b.Die();
    EXPECT_TRUE(c.IsArmed());
    EXPECT_EQ(c.GetExplodeTick(), 80u);
    // D only listens to its own type and type 0, and nothing of type 0 touched it yet.
    EXPECT_FALSE(d.IsArmed());
    EXPECT_FALSE(e.IsArmed());
}

TEST_F(KindTest, MineLeavesTheRegistryWhenReleasedOrDeleted)
{
    auto& a = Make<CMineUnit>(MINE, 0);
    Make<CMineUnit>(MINE, 0, 300, 300);
    ASSERT_EQ(CMineUnit::Registry()[0].size(), 2u);
    a.Release();
    EXPECT_EQ(CMineUnit::Registry()[0].size(), 1u);
    units.clear();
    EXPECT_TRUE(CMineUnit::Registry()[0].empty());

    CMineUnit lost;
    lost.Unregister(); // no troop: in no list, nothing to say
    EXPECT_FALSE(log.Contains("non registered type"));
}

class CarrierTest : public KindTest {
protected:
    CarrierTest() { container = std::make_unique<CEnemiesContainer>(); }
    ~CarrierTest() override
    {
        for (auto& unit : units)
            unit->Release();
        units.clear();
        container.reset();
    }

    // Flies a carrier of the type onto the playfield at tick 500, then one
    // move per tick up to the last.
    CCarrierUnit& Fly(unsigned type, uint32_t last)
    {
        clock.tick = 500;
        auto& carrier = Make<CCarrierUnit>(CARRIER, type, 300, 200);
        for (clock.tick = 501; clock.tick <= last; ++clock.tick)
            carrier.MoveTo(300, 200);
        return carrier;
    }

    std::unique_ptr<CEnemiesContainer> container;
};

TEST_F(CarrierTest, CarrierDropsATroopStartingAtTheDropTick)
{
    auto& carrier = Fly(0, 501);
    EXPECT_TRUE(carrier.IsDropStarted());
    ASSERT_EQ(carrier.GetDropCount(), 1);
    ASSERT_EQ(container->GetTroopCount(), 1u);
    const CTroopDescr& dropped = container->GetTroop(0)->GetDescr();
    EXPECT_EQ(dropped.main_delay, 501);
    // From the carrier's centre, its bay 10 pixels below (y counts upward).
    ASSERT_FALSE(dropped.start_points.empty());
    EXPECT_FLOAT_EQ(dropped.start_points[0].x, 310.0f);
    EXPECT_FLOAT_EQ(dropped.start_points[0].y, 220.0f);
    EXPECT_NE(std::find(sounds.journal.begin(), sounds.journal.end(), "play drop"), sounds.journal.end());
}

TEST_F(CarrierTest, DropsThatCannotBeMadeAreLoggedAndSkipped)
{
    struct Case {
        unsigned type;
        const char* logged;
    };
    for (const Case& c : {Case{1, "is no unit type"}, Case{2, "cannot be made"}, Case{3, "has no units"}}) {
        SCOPED_TRACE(c.type);
        auto& carrier = Fly(c.type, 800);
        EXPECT_EQ(carrier.GetDropCount(), 0);
        EXPECT_EQ(container->GetTroopCount(), 0u);
        EXPECT_TRUE(log.Contains(c.logged));
    }
}

TEST_F(KindTest, MinesOfATroopDeletedWithoutReleaseLeaveTheRegistry)
{
    CTroopDescr mines = SimpleTroop(3);
    mines.unit_GID = MINE;
    {
        CUnitsTroop made;
        made.Create(&factories, &keeper, mines);
        EXPECT_EQ(CMineUnit::Registry()[0].size(), 3u);
    }
    EXPECT_TRUE(CMineUnit::Registry()[0].empty());
}

} // namespace
