// Particle systems on the recording device: motion with signed decays, spin,
// lifetimes counted in updates, drawing before updating, the turn toward the
// direction of flight, subclass particles and out-of-range indices.
#include "sprites/particles_sys.h"

#include <limits>
#include <stdexcept>

#include <gtest/gtest.h>

#include "support/log_capture.h"
#include "recording_rig.h"

namespace {

class ParticleTest : public RecordingRig {
protected:
    ParticleTest() { system.LoadRenderer(Texture("Textures/Common/square.tga").c_str()); }

    // A 4x4 particle centred on (x, y).
    bool Add(float x, float y, float vx, float vy, float decay_x, float decay_y, int lifetime, float spin = 0)
    {
        return system.CreateParticle(x, y, 4, 4, vx, vy, decay_x, decay_y, 0, spin, lifetime, &_still);
    }

    std::vector<float> Lefts()
    {
        std::vector<float> lefts;
        for (unsigned i = 0; i < system.getParticleCount(); ++i) {
            lefts.push_back(system.GetParticle(i)->GetX());
        }
        return lefts;
    }

    CParticlesSys system;

private:
    CAnimation _still = [] {
        CAnimation still;
        still.Init(true, 1);
        still.AddFrame(FLOAT_RECT(0, 0, 8, 8), nullptr);
        return still;
    }();
};

// A gun-like system: particles of its own kind that face where they fly
// once it is aimed (a new texture stops that).
class Dart : public CParticle {
public:
    static inline int made = 0;
    Dart() { ++made; }
};

class DartSystem : public CParticlesSys {
public:
    void Aim() { SetFaceFlightDirection(true); }
    CParticle* NewParticle() override
    {
        auto dart = std::make_unique<Dart>();
        CParticle* p = dart.get();
        PushParticle(std::move(dart));
        return p;
    }
};

} // namespace

TEST_F(ParticleTest, SpeedsChangeByTheirSignedDecays)
{
    struct Case {
        float speed;
        float decay;
        std::vector<float> steps; // movement in successive frames
    };
    const Case cases[] = {
        {2.0f, -0.5f, {2.0f, 1.5f, 1.0f, 0.5f, 0.0f, 0.0f}},
        {0.3f, -0.5f, {0.3f, -0.2f, 0.3f, -0.2f}},
        {-2.0f, -0.5f, {-2.0f, -1.5f, -1.0f}},
        {1.0f, 0.5f, {1.0f, 1.5f, 2.0f}},
        {-1.0f, 0.5f, {-1.0f, -1.5f, -2.0f}},
        {3.0f, 0.0f, {3.0f, 3.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "speed " << c.speed << " decay " << c.decay);
        system.RemoveAllParticles();
        // One particle moves along x, one along y, with the same numbers.
        Add(100, 100, c.speed, 0, c.decay, 0, 100);
        Add(100, 100, 0, c.speed, 0, c.decay, 100);
        for (float step : c.steps) {
            const float x = system.GetParticle(0)->GetX();
            const float y = system.GetParticle(1)->GetY();
            system.Update();
            EXPECT_NEAR(system.GetParticle(0)->GetX() - x, step, 1e-5);
            EXPECT_NEAR(system.GetParticle(1)->GetY() - y, step, 1e-5);
            EXPECT_EQ(system.GetParticle(0)->GetY(), 98) << "no drift across";
        }
    }
}

TEST_F(ParticleTest, LifetimesEndParticlesAndTheRestKeepOrder)
{
    // Lifetimes 3, 1, 0, -1, 2 and the lowest int at x = 0, 10, 20, 30, 40, 50
    // (centres), all moving 1 a frame.
    const int lifetimes[] = {3, 1, 0, -1, 2, std::numeric_limits<int>::min()};
    for (int i = 0; i < 6; ++i) {
        Add(float(10 * i) + 2, 2, 1, 0, 0, 0, lifetimes[i]);
    }
    system.Update();
    EXPECT_EQ(Lefts(), (std::vector<float>{1, 41})) << "each survivor moved exactly once";
    system.Update();
    EXPECT_EQ(Lefts(), (std::vector<float>{2}));
    system.Update();
    EXPECT_EQ(system.getParticleCount(), 0u);
    EXPECT_EQ(system.GetBatch().GetObjectCount(), 0) << "dead particles left the batch";
}

TEST_F(ParticleTest, SpinTurnsParticleAndShadowWhileRenderDrawsBeforeMoving)
{
    system.SetShadow(true);
    Add(12, 12, 5, 0, 0, 0, 10, 15);
    CParticle* p = system.GetParticle(0);
    ASSERT_NE(p->GetShadow(), nullptr);

    const auto& draws = DrawnBy([&] { system.Render(); });
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(QuadLefts(draws[0]), (std::vector<float>{17, 10})) << "shadow first, both before the move";
    EXPECT_EQ(p->GetX(), 15) << "auto-update moved it after drawing";
    system.Render();
    EXPECT_EQ(p->angle, 30);
    EXPECT_EQ(p->GetAngle(), 30);
    EXPECT_EQ(p->GetShadow()->GetAngle(), 30);
    EXPECT_EQ(p->GetShadow()->GetX(), 27);

    system.SetAutoUpdate(false);
    system.Render();
    EXPECT_EQ(p->GetX(), 20);

    system.RemoveAllParticles();
    EXPECT_TRUE(DrawnBy([&] { system.Render(); }).empty());
    EXPECT_TRUE(system.GetBatch().HasTexture()) << "removing particles keeps the texture";
    Add(12, 12, 0, 0, 0, 0, 10);
    system.Clear();
    EXPECT_FALSE(system.GetBatch().HasTexture());
}

TEST_F(ParticleTest, RotateParticleFacesTheDirectionOfFlight)
{
    struct Case {
        float vx, vy;
        float angle;
    };
    const Case cases[] = {
        {1, 0, 270}, {0, 1, 360}, {-1, 0, 90}, {0, -1, 180}, {3, 3, 315}, {-2, -2, 135}, {1, -1, 225},
    };
    Add(10, 10, 0, 0, 0, 0, 10);
    CParticle* p = system.GetParticle(0);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "(" << c.vx << ", " << c.vy << ")");
        p->speed_x = c.vx;
        p->speed_y = c.vy;
        system.RotateParticle(p);
        EXPECT_NEAR(p->GetAngle(), c.angle, 1e-3);
        EXPECT_EQ(p->angle, 0) << "the angle field stays";
    }
    // Standing still has no direction: logged, angle kept.
    p->speed_x = 0;
    p->speed_y = 0;
    CScopedLogCapture log;
    system.RotateParticle(p);
    EXPECT_TRUE(log.Contains("Invalid Zero Value (CParticlesSys::RotateParticle)"));
    EXPECT_NEAR(p->GetAngle(), 225, 1e-3);

    // A subclass makes its own particles, which face where they fly.
    DartSystem darts;
    darts.LoadRenderer(Texture("Textures/Common/square.tga").c_str());
    darts.Aim();
    Dart::made = 0;
    ASSERT_TRUE(darts.CreateParticle(50, 50, 4, 4, -3, 0, 0, 0, 45, 0, 5, nullptr));
    EXPECT_EQ(Dart::made, 1);
    EXPECT_NEAR(darts.GetParticle(0)->GetAngle(), 90, 1e-3);
    EXPECT_EQ(darts.GetBatch().GetObjectCount(), 1);
    // A new texture empties the system and stops the facing.
    darts.LoadRenderer(Texture("Textures/Common/128.tga").c_str());
    EXPECT_EQ(darts.getParticleCount(), 0u);
    darts.CreateParticle(50, 50, 4, 4, -3, 0, 0, 0, 45, 0, 5, nullptr);
    EXPECT_EQ(darts.GetParticle(0)->GetAngle(), 45);
}

TEST_F(ParticleTest, IndicesPastTheEndAreRefused)
{
    CParticle proto;
    proto.speed_x = 2;
    proto.lifetime = 4;
    ASSERT_TRUE(system.AddParticleLike(10, 10, 4, 4, proto, nullptr));
    EXPECT_EQ(system.GetParticle(0)->speed_x, 2);
    EXPECT_EQ(system.GetParticle(0)->lifetime, 4);

    try {
        system.GetParticle(1);
        ADD_FAILURE() << "no exception";
    } catch (const std::exception& error) {
        EXPECT_STREQ(error.what(), "Particle index out of bounds!");
    }
    const CParticlesSys& constant = system;
    EXPECT_THROW(constant.GetParticle(5), std::exception);

    CScopedLogCapture log;
    system.MoveParticle(1);
    system.RemoveParticle(1);
    system.PushParticle(nullptr);
    EXPECT_TRUE(log.Contains("i < getParticleCount()"));
    EXPECT_TRUE(log.Contains("num < getParticleCount()"));
    EXPECT_TRUE(log.Contains("Error: NULL pointer!"));
    EXPECT_EQ(system.getParticleCount(), 1u);
    EXPECT_EQ(system.GetParticle(0)->GetX(), 8) << "nothing moved";
}

// Thousands of particles whose lives end together: the survivors keep their
// order in the system and in the batch's drawing, each moved once a frame,
// and the dead leave both.
TEST_F(ParticleTest, ManyEndingInOneFrameLeaveTheSurvivorsInOrder)
{
    constexpr int kCount = 3000;
    // Lifetimes 1 to 4 in turn; centres 8 apart; all moving 1 a frame.
    for (int i = 0; i < kCount; ++i)
        ASSERT_TRUE(Add(float(8 * i) + 2, 2, 1, 0, 0, 0, i % 4 + 1));
    for (int frame = 1; frame <= 4; ++frame) {
        system.Update();
        std::vector<float> expected;
        for (int i = 0; i < kCount; ++i) {
            if (i % 4 + 1 > frame)
                expected.push_back(float(8 * i + frame));
        }
        EXPECT_EQ(Lefts(), expected) << frame;
        EXPECT_EQ(system.GetBatch().GetObjectCount(), int(expected.size())) << frame;
        if (expected.empty())
            continue;
        system.SetAutoUpdate(false);
        const auto& draws = DrawnBy([&] { system.Render(); });
        ASSERT_EQ(draws.size(), 1u) << frame;
        EXPECT_EQ(QuadLefts(draws[0]), expected) << frame;
    }
}
