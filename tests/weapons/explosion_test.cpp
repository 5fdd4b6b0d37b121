// The explosion manager: descriptions, sprite explosions with their debris,
// particle-effect explosions, lent emitters across a manager's release, and
// explosions that feed themselves.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "support/log_capture.h"
#include "platform/clock.h"
#include "sprites/2d_object.h"
#include "weapons/explosion.h"
#include "weapons/slivers.h"
#include "weapons/weapon_fakes.h"

namespace {

// Fixture on the weapon rig whose Manager() loads the test descriptions and links the result as
// the game's manager through UseExplosions; tests that do this end with UseExplosions(nullptr)
// while the manager still lives.
class ExplosionTest : public WeaponRig {
protected:
    // Textures and the effect library are found relative to the shipped data folder.
    ExplosionTest() : _working(test_support::ShippedData("")) {}

    // A manager over the test descriptions, linked as the game's.
    std::unique_ptr<CExplosion> Manager()
    {
        auto manager = std::make_unique<CExplosion>();
        manager->Load(test_support::Fixture("weapons/explosions.xml").string());
        UseExplosions(manager.get());
        return manager;
    }

private:
    test_support::ScopedWorkingDir _working;
};

TEST_F(ExplosionTest, ShippedDescriptionsHoldTheHeroAndMissileExplosions)
{
    CExplosion manager;
    // The log must stay empty through loading and creation; the message after the last check reads
    // front() only when that check fails, so the list is not empty then.
    CScopedLogCapture log;
    manager.Load();
    for (const char* alias : {"Men", "Kirpich", "Fire", "Spark"}) {
        const ExplDesc* desc = manager.FindDesc(alias);
        ASSERT_NE(desc, nullptr) << alias;
        EXPECT_FALSE(desc->is_pyro);
        EXPECT_GT(desc->animation.GetFrameCount(), 1) << alias;
        EXPECT_EQ(desc->slivers.owner_type, -1);
    }
    EXPECT_GT(manager.FindDesc("Men")->slivers.count_min, 0);
    for (const char* alias : {"Men", "Kirpich", "Fire", "Spark"}) {
        manager.CreateExplosion(alias, 400, 300);
    }
    EXPECT_EQ(manager.GetSpriteCount(), 4u);
    // Every particle-effect explosion names an emitter of the shipped library.
    for (const char* alias : {"Explosion_Small", "Explosion_Big", "Explosion_Hero", "Explosion_Blue"}) {
        ASSERT_NE(manager.FindDesc(alias), nullptr) << alias;
        EXPECT_TRUE(manager.FindDesc(alias)->is_pyro);
        manager.CreateExplosion(alias, 400, 300);
    }
    // Pyro explosions are counted after an Update has run them, four here, one for each alias.
    manager.Update();
    EXPECT_EQ(manager.GetPyroCount(), 4u);
    EXPECT_TRUE(log.Entries().empty()) << log.Entries().front().text;
}

// An empty alias is ignored without a log line, an unknown one logs once and makes nothing, and an
// alias described twice uses its first description, the one no wider than 12.
TEST_F(ExplosionTest, AliasesAreLookedUpAndTheFirstOfTwinsWins)
{
    auto manager = Manager();
    CScopedLogCapture log;
    manager->CreateExplosion("", 10, 10);
    EXPECT_TRUE(log.Entries().empty());
    manager->CreateExplosion("Nobody", 10, 10);
    EXPECT_TRUE(log.Contains("Explosion alias not found: 'Nobody'"));
    EXPECT_EQ(manager->GetSpriteCount(), 0u);

    manager->CreateExplosion("Twice", 100, 100);
    ASSERT_EQ(manager->GetSpriteCount(), 1u);
    EXPECT_LE(manager->GetSprite(0)->GetWidth(), 12);

    log.Clear();
    // A description with an empty texture logs the renderer failure and adds a burst but no
    // sprite, so the sprite count stays at one.
    manager->CreateExplosion("Bare", 10, 10);
    EXPECT_TRUE(log.Contains("Cant get renderer for texture ''!"));
    EXPECT_EQ(manager->GetSpriteCount(), 1u);
    EXPECT_EQ(manager->GetBurstCount(), 1u);
}

TEST_F(ExplosionTest, SpritesStretchAlongOneAxisAndTurnByWholeDegrees)
{
    auto manager = Manager();
    std::set<int> widths, heights, angles;
    for (int i = 0; i < 300; ++i) {
        ++clock.tick;  // each burst reseeds the generator from the tick
        manager->CreateExplosion("Wide", 400, 300);
        const C2DObject* sprite = manager->GetSprite(manager->GetSpriteCount() - 1);
        const int w = int(sprite->GetWidth());
        const int h = int(sprite->GetHeight());
        // Exactly one axis is stretched: either width 51 to 76 at height 32, or height 25 to 38 at
        // width 64.
        ASSERT_TRUE((w >= 51 && w <= 76 && h == 32) || (w == 64 && h >= 25 && h <= 38)) << w << "x" << h;
        // The sprite is centred on the point with integer halving: for w = 51 the left edge is 400
        // - 25 = 375.
        EXPECT_FLOAT_EQ(sprite->GetX(), float(400 - w / 2));
        EXPECT_FLOAT_EQ(sprite->GetY(), float(300 - h / 2));
        const float angle = sprite->GetAngle();
        // The angle is a whole number of degrees in 0 to 359.
        EXPECT_EQ(angle, std::floor(angle));
        widths.insert(w);
        heights.insert(h);
        angles.insert(int(angle));
    }
    // Both axes get stretched, to many sizes.
    EXPECT_GT(widths.size(), 10u);
    EXPECT_GT(heights.size(), 5u);
    EXPECT_GT(angles.size(), 100u);
    EXPECT_GE(*angles.begin(), 0);
    EXPECT_LE(*angles.rbegin(), 359);
}

TEST_F(ExplosionTest, FinishedSpritesAndEmptyBurstsAreRemoved)
{
    auto manager = Manager();
    // With no debris the burst is gone at once, while the sprite lives on until its animation
    // ends.
    manager->CreateExplosion("Twice", 100, 100);  // no debris
    EXPECT_EQ(manager->GetBurstCount(), 1u);
    int updates = 0;
    // The cap of 100 updates stops the loop if the sprite is never removed.
    while (manager->GetSpriteCount() > 0 && updates < 100) {
        const auto& draws = DrawnBy([&] { manager->Update(); });
        ++updates;
        EXPECT_FALSE(draws.empty());  // drawn in every update, the last one too
        EXPECT_EQ(manager->GetBurstCount(), 0u);
    }
    // Six frames of three ticks: removed in the update that shows the last one.
    EXPECT_EQ(updates, 15);
}

// Boxes cover the whole screen for enemies and hero, yet the debris, owner -1 after loading,
// damages neither and all three slivers survive ten updates.
TEST_F(ExplosionTest, ExplosionDebrisHurtsNobodyWhateverTheFileSays)
{
    auto manager = Manager();
    EXPECT_EQ(manager->FindDesc("Wide")->slivers.owner_type, -1);
    enemies.PlaceBox(0, 0, 800, 600);
    hero.PlaceBox(0, 0, 800, 600);
    manager->CreateExplosion("Wide", 400, 300);
    ASSERT_EQ(manager->GetBurst(0)->GetSliverCount(), 3);
    for (int t = 0; t < 10; ++t) {
        manager->Update();
        ++clock.tick;
    }
    EXPECT_EQ(manager->GetBurst(0)->GetSliverCount(), 3);
    EXPECT_TRUE(enemies.damages.empty());
    EXPECT_TRUE(hero.damages.empty());
}

TEST_F(ExplosionTest, ParticleEffectExplosionsRunThroughTheEffectPlayer)
{
    // Effects age by the wall clock: a driven one keeps a loaded machine from
    // ageing the small explosion out between two updates.
    platform::CManualClock wall;
    platform::CScopedClock scoped_wall(wall);
    auto manager = Manager();
    CScopedLogCapture log;
    manager->CreateExplosion("Explosion_Small", 200, 200);
    EXPECT_EQ(manager->GetPyroCount(), 1u);
    EXPECT_EQ(manager->GetSpriteCount(), 0u);
    EXPECT_EQ(manager->GetBurstCount(), 0u);
    // Clear empties sprites and bursts but leaves running particle effects alone.
    manager->Clear();
    EXPECT_EQ(manager->GetPyroCount(), 1u);
    bool drawn = false;
    // Up to five 16 ms steps of the driven wall clock, stopping at the first update that draws.
    for (int i = 0; i < 5 && !drawn; ++i) {
        wall.AdvanceMs(16);
        drawn = !DrawnBy([&] { manager->Update(); }).empty();
    }
    EXPECT_TRUE(drawn);
    EXPECT_EQ(manager->GetPyroCount(), 1u);

    // A name the library lacks is reported once and its id drops at once.
    manager->CreateExplosion("Unheard_Of", 10, 10);
    manager->CreateExplosion("Unheard_Of", 10, 10);
    // Both unknown names get ids at first, three in all; the next Update drops them while the real
    // one stays.
    EXPECT_EQ(manager->GetPyroCount(), 3u);
    manager->Update();
    EXPECT_EQ(manager->GetPyroCount(), 1u);
    EXPECT_EQ(std::count_if(log.Entries().begin(), log.Entries().end(),
                            [](const auto& e) { return e.text.find("Unheard_Of") != std::string::npos; }),
              1);
}

// Uses the global manager: after ReleaseExplosionManager, an id from the first manager names
// nothing in the second, and every call with it is a no-op.
TEST_F(ExplosionTest, LentEmittersBelongToTheManagerThatLentThem)
{
    explosion::IExplosionManager* first = explosion::GetExplosionManager();
    const explosion::EmitterId old_id = first->AddEmitter("Tail_Rocket", 10, 20);
    float x = -1, y = -1;
    EXPECT_TRUE(first->GetEmitterPos(old_id, x, y));
    EXPECT_FLOAT_EQ(x, 10);
    EXPECT_FLOAT_EQ(y, 20);
    explosion::ReleaseExplosionManager();

    explosion::IExplosionManager* second = explosion::GetExplosionManager();
    const explosion::EmitterId new_id = second->AddEmitter("Tail_Rocket", 30, 40);
    EXPECT_NE(new_id, old_id);
    EXPECT_FALSE(second->EmitterExists(old_id));
    EXPECT_FALSE(second->IsLentHere(old_id));
    x = y = -1;
    EXPECT_FALSE(second->GetEmitterPos(old_id, x, y));
    EXPECT_EQ(x, -1);
    second->SetEmitterPos(old_id, 0, 0);
    second->RemoveEmitter(old_id);
    EXPECT_TRUE(second->GetEmitterPos(new_id, x, y));
    EXPECT_FLOAT_EQ(x, 30);
    // MoveEmitter shifts by the offset: y goes 40 - 5 = 35.
    second->MoveEmitter(new_id, 5, -5);
    EXPECT_TRUE(second->GetEmitterPos(new_id, x, y));
    EXPECT_FLOAT_EQ(y, 35);
    second->RemoveEmitter(new_id);
    EXPECT_FALSE(second->EmitterExists(new_id));
    explosion::ReleaseExplosionManager();
}

// The Chain explosion spawns more of itself; each update keeps bursts and sprites within their
// caps and logs "Too many explosions" on reaching them.
TEST_F(ExplosionTest, ExplosionsThatFeedThemselvesAreBounded)
{
    auto manager = Manager();
    CScopedLogCapture log;
    manager->CreateExplosion("Chain", 400, 300);
    for (int t = 0; t < 12; ++t) {
        manager->Update();
        ++clock.tick;
        EXPECT_LE(manager->GetBurstCount(), CExplosion::kMaxBursts);
        EXPECT_LE(manager->GetSpriteCount(), CExplosion::kMaxSprites);
    }
    EXPECT_TRUE(log.Contains("Too many explosions"));
    // Clear removes everything the chain left.
    manager->Clear();
    EXPECT_EQ(manager->GetSpriteCount(), 0u);
    EXPECT_EQ(manager->GetBurstCount(), 0u);
}

} // namespace

// Ids stay tied to their manager however many managers come and go (a level
// load or a demonstration each makes one): a kept id never names an effect
// of a later manager.
TEST_F(ExplosionTest, KeptIdsNameNothingInAnyLaterManager)
{
    // Each pass makes a different number of managers between the kept id's owner and the checked
    // one.
    for (const int later : {1, 255, 510}) {
        SCOPED_TRACE(later);
        explosion::EmitterId kept = explosion::kNoEmitter;
        {
            auto first = Manager();
            kept = first->AddEmitter("Tail_Rocket", 10, 20);
            ASSERT_TRUE(first->EmitterExists(kept));
        }
        for (int i = 1; i < later; ++i) {
            // Made and destroyed without Load, so each one only goes through construction and
            // destruction.
            CExplosion passing; // made and released without loading anything
        }
        auto manager = Manager();
        const explosion::EmitterId own = manager->AddEmitter("Tail_Rocket", 30, 40);
        EXPECT_NE(own, kept);
        EXPECT_FALSE(manager->IsLentHere(kept));
        EXPECT_FALSE(manager->EmitterExists(kept));
        manager->SetEmitterPos(kept, 1, 2);
        manager->MoveEmitter(kept, 5, 5);
        manager->RemoveEmitter(kept);
        float x = -1, y = -1;
        ASSERT_TRUE(manager->GetEmitterPos(own, x, y));
        EXPECT_FLOAT_EQ(x, 30);
        EXPECT_FLOAT_EQ(y, 40);
        // Unlinks the manager before it is destroyed at the end of the pass.
        UseExplosions(nullptr);
    }
}

// An emitter that cannot be lent gives kNoEmitter, which is no id: nothing
// done with it reaches another caller's effect.
TEST_F(ExplosionTest, AnEmitterThatCannotBeLentGivesNoIdAndTouchesNoOtherEffect)
{
    CExplosion unloaded;
    // An unloaded manager has no effect player, so lending fails with kNoEmitter.
    EXPECT_EQ(unloaded.AddEmitter("Tail_Rocket", 0, 0), explosion::kNoEmitter) << "no effect player";

    auto manager = Manager();
    const explosion::EmitterId running = manager->AddEmitter("Tail_Rocket", 30, 40);
    ASSERT_NE(running, explosion::kNoEmitter);
    // A null name fails too.
    const explosion::EmitterId failed = manager->AddEmitter(nullptr, 0, 0);
    EXPECT_EQ(failed, explosion::kNoEmitter);
    EXPECT_FALSE(manager->IsLentHere(failed));
    EXPECT_FALSE(manager->EmitterExists(failed));
    float x = -1, y = -1;
    EXPECT_FALSE(manager->GetEmitterPos(failed, x, y));
    EXPECT_EQ(x, -1);
    manager->SetEmitterPos(failed, 0, 0);
    manager->MoveEmitter(failed, 9, 9);
    manager->RemoveEmitter(failed);
    // Drawing a list that holds only the failed id must leave the running emitter where it was.
    manager->RenderEmitters({failed});
    ASSERT_TRUE(manager->GetEmitterPos(running, x, y));
    EXPECT_FLOAT_EQ(x, 30);
    EXPECT_FLOAT_EQ(y, 40);
    UseExplosions(nullptr);
}
namespace {

TEST_F(ExplosionTest, ExplosionsAtPositionsNoIntHoldsStillStart)
{
    const struct {
        float x, y;
    } cases[] = {{std::nanf(""), 200}, {INFINITY, -INFINITY}, {1e30f, -1e30f}, {-3e9f, 3e9f}};
    for (const auto& c : cases) {
        auto manager = Manager();
        manager->CreateExplosion("Explosion_Small", c.x, c.y);
        EXPECT_EQ(manager->GetPyroCount(), 1u) << c.x << " " << c.y;
        // Such positions still start an effect and lend an emitter.
        EXPECT_NE(manager->AddEmitter("Explosion_Small", c.x, c.y), explosion::kNoEmitter) << c.x << " " << c.y;
    }
}

} // namespace
