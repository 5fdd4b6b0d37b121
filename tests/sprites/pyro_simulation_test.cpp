// The effect simulation: curve evaluation, emission counts over time, the
// emission shapes and directions, ageing through the over-life curves,
// motion, the turbulence noise, and the limits that keep extreme or damaged
// effects from running away.
#include "sprites/pyro_emitter.h"

#include <cmath>
#include <numbers>

#include <gtest/gtest.h>

#include "support/log_capture.h"
#include "platform/crt_random.h"
#include "sprites/pyro_noise.h"

namespace {

using namespace Pyro;

// One key makes a flat curve: GetValue returns that key's value at every time, as the single-key
// cases in KeyCurvesClampAndInterpolate show for times -9 and 99.
void Constant(CParticleParam& curve, float value)
{
    curve.SetKeys({{0, value}});
}

// An emitter at rest: every factor 1, zoom 1, a point shape, no spread, and
// one layer whose particles live 20 s, keep their size and colour and do not
// move unless a test says so.
std::unique_ptr<CParticleEmitter> Prototype()
{
    auto e = std::make_unique<CParticleEmitter>();
    e->SetName("Test");
    // Factors and zoom sit at 1, so the layer curves alone decide each particle's values and a
    // test can change one factor to see its effect.
    for (EmitterCurve c : {kLifeFactor, kSizeFactor, kRateFactor, kSpinFactor, kSpeedFactor, kAlphaFactor,
                           kTurbulenceFactor, kDriftFactor, kZoom, kWeightFactor}) {
        Constant(e->Curve(c), 1);
    }
    for (EmitterCurve c : {kDirection, kSpread, kShapeAngle, kShapeSize, kTintBlend}) {
        Constant(e->Curve(c), 0);
    }
    CParticleLayer& layer = e->AddLayer();
    // Every layer curve, rate included, is zeroed first, so each test sets the rate or single
    // burst it needs; the lines below restore the curves that must not be 0.
    for (int c = 0; c < kLayerCurveCount; ++c) {
        Constant(layer.Curve(LayerCurve(c)), 0);
    }
    // At 50 units of life to one second of curve time (see OverLifeCurvesFollowTheAgeFraction),
    // 1000 gives the 20 s life, so no particle dies of age in a test that keeps it.
    Constant(layer.Curve(kLife), 1000);
    Constant(layer.Curve(kSize), 0.25f);
    Constant(layer.Curve(kAlpha), 1);
    for (LayerCurve c : {kTurbulenceOverLife, kSpeedOverLife, kSizeOverLife, kSpinOverLife, kDriftOverLife,
                         kWeightOverLife, kAlphaOverLife}) {
        Constant(layer.Curve(c), 1);
    }
    // One opaque white key with one repeat, so the colour curve never changes a particle's colour.
    layer.Color().SetKeys({{0, 1, 1, 1, 1}}, 1);
    return e;
}

CParticleLayer& Layer(CParticleEmitter& e)
{
    // Prototype adds exactly one layer, so the first is the only one.
    return e.Layers()[0];
}

// One player step: emit and age at `time`, then move by dt.
void Step(CParticleEmitter& e, float time, float dt, float x = 100, float y = 200)
{
    // Emitting comes before moving, so a particle born in this step already moves by dt;
    // SpeedGravityAndSpinMoveByTheTimeStep relies on this when a new particle is 2 px along after
    // one step.
    e.Update(time, dt, x, y, true);
    e.MoveParticles(time, dt);
}

} // namespace

TEST(PyroCurves, KeyCurvesClampAndInterpolate)
{
    CParticleParam ramp;
    ramp.SetKeys({{0, 0}, {10, 1}});
    CParticleParam steps;
    steps.SetKeys({{0, 4}, {2, 8}, {4, 0}});
    CParticleParam single;
    single.SetKeys({{5, 3}});
    struct Case {
        const CParticleParam* curve;
        float t, expected;
    } const cases[] = {
        {&ramp, 5, 0.5f},    {&ramp, -1, 0},    {&ramp, 20, 1},  {&ramp, 10, 1}, {&steps, 1, 6},
        {&steps, 3, 4},      {&steps, 2, 8},    {&single, -9, 3}, {&single, 99, 3},
        {&ramp, std::nanf(""), 1},
    };
    // Ramp at 5 lies halfway between 0 and 1; times outside the keys clamp to the first or last
    // value; steps at 1 is midway from 4 to 8, giving 6, and at 3 midway from 8 to 0, giving 4; a
    // NaN time lands on the last key.
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(c.curve->GetValue(c.t), c.expected) << "t = " << c.t;
    }
    // A curve without keys yields 0 instead of failing.
    EXPECT_EQ(CParticleParam().GetValue(1), 0.0f) << "a curve without keys";
}

TEST(PyroCurves, ColourCurvesInterpolateAndRepeat)
{
    CParticleColorParam colour;
    colour.SetKeys({{0, 0, 0, 0, 1}, {1, 1, 0.5f, 0, 0}}, 3);
    struct Case {
        float age, red;
    } const cases[] = {
        {0.5f, 0.5f}, // fmod(1.5, 1) = 0.5
        {0.2f, 0.6f}, // fmod(0.6, 1)
        {0.0f, 0.0f},
        {-1.0f, 0.0f},
    };
    // The repeat count scales the age before it wraps: age 0.5 with 3 repeats is 1.5, which wraps
    // to 0.5, giving red 0.5, green half of that and alpha falling from 1 to 0.5; age 0.2 becomes
    // 0.6, and ages 0 and -1 land on the first key.
    for (const Case& c : cases) {
        float r, g, b, a;
        colour.GetValue(c.age, &r, &g, &b, &a);
        EXPECT_NEAR(r, c.red, 1e-5f) << "age " << c.age;
        EXPECT_NEAR(g, c.red * 0.5f, 1e-5f) << "age " << c.age;
        EXPECT_NEAR(a, 1 - c.red, 1e-5f) << "age " << c.age;
    }
    // With one repeat the age does not wrap, so an age of 2, past the last key, holds that key.
    colour.SetKeys({{0, 0, 0, 0, 1}, {1, 1, 0.5f, 0, 0}}, 1);
    float r, g, b, a;
    colour.GetValue(2.0f, &r, &g, &b, &a);
    EXPECT_EQ(r, 1.0f) << "without repeats the last key holds";
}

TEST(PyroCurves, RepeatingColourOverKeysOfOneTimeGivesNoNaN)
{
    CParticleColorParam colour;
    colour.SetKeys({{0.5f, 0.2f, 0.2f, 0.2f, 1}, {0.5f, 0.8f, 0.8f, 0.8f, 1}}, 4);
    // Both keys share time 0.5, so the span between them is zero; the lookups must still give
    // numbers for ages on both sides of it. The capture collects anything logged on the way.
    CScopedLogCapture log;
    for (float age : {0.0f, 0.25f, 0.5f, 0.75f}) {
        float r, g, b, a;
        colour.GetValue(age, &r, &g, &b, &a);
        EXPECT_FALSE(std::isnan(r) || std::isnan(a)) << "age " << age;
    }
}

TEST(PyroEmission, RateCarriesItsFractionFromUpdateToUpdate)
{
    auto e = Prototype();
    Constant(Layer(*e).Curve(kRate), 15);
    Constant(e->Curve(kRateFactor), 2); // 30 particles per second
    const float dt = 0.02f;
    // 30 per second over 0.02 s is 0.6 of a particle: none is born and the 0.6 is kept for the
    // next update.
    e->Update(dt, dt, 0, 0, true);
    EXPECT_EQ(Layer(*e).Particles().size(), 0u);
    EXPECT_NEAR(Layer(*e).GetRateRemainder(), 0.6f, 1e-5f);
    // 0.6 + 0.6 = 1.2: one particle is born and 0.2 carries over.
    e->Update(2 * dt, dt, 0, 0, true);
    EXPECT_EQ(Layer(*e).Particles().size(), 1u);
    EXPECT_NEAR(Layer(*e).GetRateRemainder(), 0.2f, 1e-5f);
    // Updates 3 to 500 bring the time to 10 s; with the 20 s life none has died, so about 300 are
    // alive, within one for rounding.
    for (int i = 3; i <= 500; ++i) {
        e->Update(float(i) * dt, dt, 0, 0, true);
    }
    EXPECT_NEAR(double(Layer(*e).Particles().size()), 300.0, 1.0) << "30 per second over 10 s";
}

TEST(PyroEmission, UpdatesWithoutEmitBornNothing)
{
    auto e = Prototype();
    Constant(Layer(*e).Curve(kRate), 1000);
    // The last argument false means no emission in this update, even at rate 1000.
    e->Update(0.02f, 0.02f, 0, 0, false);
    EXPECT_TRUE(Layer(*e).Particles().empty());
}

TEST(PyroEmission, OrderedShapesSpreadTheirPointsEvenly)
{
    struct Case {
        const char* name;
        int shape, points, reverse, both;
        std::vector<std::pair<float, float>> places; // relative to the emitter
    };
    // r is the shape size: the radius of the circle and half the length of the line.
    const float r = 10;
    std::vector<std::pair<float, float>> circle;
    for (int j = 0; j < 8; ++j) {
        // Point j of eight sits j/8 of a full turn round from the +x axis.
        const float h = float(j) / 8 * 6.283f;
        circle.push_back({r * std::cos(h), r * std::sin(h)});
    }
    // Both ways gives two particles per point, back to back, so every place appears twice in a
    // row.
    std::vector<std::pair<float, float>> doubled;
    for (const auto& p : circle) {
        doubled.push_back(p);
        doubled.push_back(p);
    }
    // A point shape gives one particle whatever the point count; a line of 3 runs from -r to r in
    // equal steps, and a line of one point sits at its start, -r.
    const Case cases[] = {
        {"point", kShapePoint, 5, 0, 0, {{0, 0}}},
        {"line", kShapeLine, 3, 0, 0, {{-r, 0}, {0, 0}, {r, 0}}},
        {"line of one point", kShapeLine, 1, 0, 0, {{-r, 0}}},
        {"circle", kShapeCircle, 8, 0, 0, circle},
        {"circle both ways", kShapeCircle, 8, 1, 1, doubled},
    };
    for (const Case& c : cases) {
        auto e = Prototype();
        // Assigning a designated initializer gives every unnamed setting its default value.
        e->Settings() = {.ordered = 1, .point_count = c.points, .reverse = c.reverse, .both_ways = c.both,
                         .shape = c.shape};
        Constant(e->Curve(kShapeSize), r);
        // A single burst emits the whole shape at once although the rate curve stays 0.
        Layer(*e).Settings().single_burst = 1;
        e->Update(0.02f, 0.02f, 100, 200, true);
        const auto& particles = Layer(*e).Particles();
        ASSERT_EQ(particles.size(), c.places.size()) << c.name;
        for (size_t i = 0; i < particles.size(); ++i) {
            EXPECT_NEAR(particles[i].x - 100, c.places[i].first, 1e-3f) << c.name << " #" << i;
            EXPECT_NEAR(particles[i].y - 200, c.places[i].second, 1e-3f) << c.name << " #" << i;
            // offset_x holds the place relative to the emitter at (100, 200).
            EXPECT_NEAR(particles[i].offset_x, c.places[i].first, 1e-3f) << c.name << " #" << i;
        }
        // The two particles of each pair fly in opposite directions.
        if (c.both) {
            for (size_t i = 0; i < particles.size(); i += 2) {
                EXPECT_NEAR(particles[i].dir_x, -particles[i + 1].dir_x, 1e-5f) << c.name << " pair " << i;
                EXPECT_NEAR(particles[i].dir_y, -particles[i + 1].dir_y, 1e-5f) << c.name << " pair " << i;
            }
        }
        // A second update adds nothing: the burst is not repeated.
        e->Update(0.04f, 0.02f, 100, 200, true);
        EXPECT_EQ(particles.size(), c.places.size()) << c.name << ": a single burst happens once";
    }
}

TEST(PyroEmission, ReverseSendsEveryParticleTheOtherWay)
{
    const auto directions = [](int reverse) {
        auto e = Prototype();
        e->Settings().reverse = reverse;
        Constant(e->Curve(kSpread), 2.0f);
        // 500 per second over 0.02 s gives the 10 particles checked below.
        Constant(Layer(*e).Curve(kRate), 500);
        // Reseeding before each run makes both draw the same random numbers, so the reverse flag
        // is the only difference.
        platform::CrtSrand(11);
        e->Update(0.02f, 0.02f, 0, 0, true);
        std::vector<std::pair<float, float>> out;
        for (const auto& p : Layer(*e).Particles()) {
            out.push_back({p.dir_x, p.dir_y});
        }
        return out;
    };
    const auto forward = directions(0);
    const auto backward = directions(1);
    ASSERT_EQ(forward.size(), 10u);
    ASSERT_EQ(backward.size(), forward.size());
    for (size_t i = 0; i < forward.size(); ++i) {
        EXPECT_FLOAT_EQ(backward[i].first, -forward[i].first);
        EXPECT_FLOAT_EQ(backward[i].second, -forward[i].second);
        // Directions are unit vectors whatever the spread.
        EXPECT_NEAR(std::hypot(forward[i].first, forward[i].second), 1.0f, 1e-5f);
    }
}

TEST(PyroEmission, DirectionModesSetTheRotation)
{
    struct Case {
        int mode;
        float expected; // radians; < 0: random
    } const cases[] = {{2, 30 * 0.0174533f}, {0, 0.5f + 30 * 0.0174533f}, {1, -1}};
    for (const Case& c : cases) {
        auto e = Prototype();
        Constant(e->Curve(kDirection), 0.5f);
        Layer(*e).Settings().direction_mode = c.mode;
        Layer(*e).Settings().layer_angle = 30;
        Layer(*e).Settings().single_burst = 1;
        e->Update(0.02f, 0.02f, 0, 0, true);
        const CEffectParticle& p = Layer(*e).Particles().at(0);
        // In every mode the direction of travel follows the direction curve; only the rotation
        // changes.
        EXPECT_NEAR(p.dir_x, std::cos(0.5f), 1e-5f);
        if (c.expected >= 0) {
            EXPECT_NEAR(p.rotation, c.expected, 1e-5f) << "mode " << c.mode;
        } else {
            EXPECT_TRUE(p.rotation >= 0 && p.rotation <= 6.283f) << "mode " << c.mode;
        }
    }
}

TEST(PyroAgeing, OverLifeCurvesFollowTheAgeFraction)
{
    auto e = Prototype();
    CParticleLayer& layer = Layer(*e);
    Constant(layer.Curve(kLife), 50); // one second of curve time
    layer.Curve(kSizeOverLife).SetKeys({{0, 1}, {1, 3}});
    layer.Curve(kAlphaOverLife).SetKeys({{0, 1}, {1, 0}});
    layer.Curve(kSpeedOverLife).SetKeys({{0, 0}, {1, 1}});
    Constant(layer.Curve(kSpeed), 100);
    Constant(layer.Curve(kSpin), 2);
    layer.Curve(kSpinOverLife).SetKeys({{0, 1}, {1, 0}});
    layer.Color().SetKeys({{0, 1, 0, 0, 1}, {1, 0, 0, 1, 1}}, 1);
    Constant(e->Curve(kZoom), 2);
    layer.Settings().single_burst = 1;
    // Ageing follows the time argument: the particle is born at time 0, and the update at time 0.5
    // finds it at half its life although each dt is 0.02.
    e->Update(0.0f, 0.02f, 0, 0, true);
    e->Update(0.5f, 0.02f, 0, 0, true);
    ASSERT_EQ(layer.Particles().size(), 1u);
    // At age fraction 0.5: size over life 2, alpha 0.5, speed 100 × 0.5 = 50, spin 2 × 0.5 = 1,
    // and the colour halfway from red to blue.
    const CEffectParticle& p = layer.Particles()[0];
    EXPECT_FLOAT_EQ(p.size, 0.25f * 2 * 2); // base size x size over life x zoom
    EXPECT_FLOAT_EQ(p.alpha, 0.5f);
    EXPECT_FLOAT_EQ(p.speed, 50);
    EXPECT_FLOAT_EQ(p.spin, 1);
    EXPECT_FLOAT_EQ(p.r, 0.5f);
    EXPECT_FLOAT_EQ(p.b, 0.5f);
    // At time 1.0 the age fraction reaches 1.
    e->Update(1.0f, 0.02f, 0, 0, true);
    EXPECT_TRUE(layer.Particles().empty()) << "removed when its life is over";
}

TEST(PyroAgeing, LivesOfZeroOrLessEndAtOnce)
{
    // Zero, negative and NaN lives all end in the update that emits them.
    for (float life : {0.0f, -10.0f, std::nanf("")}) {
        auto e = Prototype();
        Constant(Layer(*e).Curve(kLife), life);
        Constant(Layer(*e).Curve(kRate), 1000);
        e->Update(0.02f, 0.02f, 0, 0, true);
        EXPECT_TRUE(Layer(*e).Particles().empty()) << "life " << life;
    }
    // A life variation above 1 can make a life negative.
    auto e = Prototype();
    Constant(Layer(*e).Curve(kLife), 10);
    Constant(Layer(*e).Curve(kLifeVariation), 3);
    // 5000 per second gives 100 particles an update, enough for the variation of 3 to draw some
    // lives below zero.
    Constant(Layer(*e).Curve(kRate), 5000);
    for (int i = 1; i < 100; ++i) {
        e->Update(float(i) * 0.02f, 0.02f, 0, 0, true);
    }
    for (const CEffectParticle& p : Layer(*e).Particles()) {
        EXPECT_GT(p.life, 0) << "no particle with a negative life stays";
    }
}

TEST(PyroMotion, SpeedGravityAndSpinMoveByTheTimeStep)
{
    auto e = Prototype();
    Constant(Layer(*e).Curve(kSpeed), 100);
    Constant(Layer(*e).Curve(kWeight), 1);
    Constant(Layer(*e).Curve(kSpin), 5);
    // Gravity 50 px/s at weight 1 over 0.02 s moves y down by 1.
    e->Settings().gravity_y = 50;
    Layer(*e).Settings().single_burst = 1;
    // Mode 2 with a layer angle of 0 starts the rotation at 0, so spin 5 over 0.02 s gives 0.1.
    Layer(*e).Settings().direction_mode = 2;
    Step(*e, 0.02f, 0.02f);
    const CEffectParticle& p = Layer(*e).Particles().at(0);
    EXPECT_FLOAT_EQ(p.x, 102); // 100 px/s along direction 0 for 0.02 s
    EXPECT_FLOAT_EQ(p.y, 201); // 50 px/s of gravity at weight 1
    EXPECT_FLOAT_EQ(p.rotation, 0.1f);
    // The second step adds another 100 × 0.02 = 2 px.
    Step(*e, 0.04f, 0.02f);
    EXPECT_FLOAT_EQ(Layer(*e).Particles().at(0).x, 104);
    Constant(e->Curve(kZoom), 2);
    // The copy emits its own burst at x 100; zoom 2 doubles the 2 px step to 4, giving 104.
    auto zoomed = std::make_unique<CParticleEmitter>(*e);
    Step(*zoomed, 0.02f, 0.02f);
    EXPECT_FLOAT_EQ(Layer(*zoomed).Particles().at(0).x, 104) << "zoom scales the motion";
}

TEST(PyroMotion, InstancesShareTheirPrototypesCurvesButNotItsParticles)
{
    auto prototype = Prototype();
    Constant(Layer(*prototype).Curve(kRate), 100);
    CParticleEmitter instance(*prototype);
    // The copy refers to the same key storage as its prototype, so a change to a prototype curve
    // reaches its instances.
    EXPECT_EQ(&instance.Curve(kZoom).Keys(), &prototype->Curve(kZoom).Keys());
    EXPECT_EQ(&Layer(instance).Curve(kRate).Keys(), &Layer(*prototype).Curve(kRate).Keys());
    EXPECT_EQ(instance.GetName(), "Test");
    // Rate 100 over 0.1 s gives 10 particles, all of them in the instance.
    Step(instance, 0.1f, 0.1f);
    EXPECT_EQ(Layer(instance).Particles().size(), 10u);
    EXPECT_TRUE(Layer(*prototype).Particles().empty());
}

TEST(PyroNoise, IsZeroAtWholeNumbersAndRepeatable)
{
    // InitNoise runs before any Noise1D call.
    InitNoise();
    for (float x : {-3.0f, 0.0f, 1.0f, 77.0f, 5000.0f}) {
        // The noise is 0 at every whole number, negative and large ones included.
        EXPECT_FLOAT_EQ(Noise1D(x), 0.0f) << x;
    }
    float spread = 0;
    // Samples from 0.1 in steps of 0.7 give the same value on each call, stay within [-1, 1] and
    // together add up to more than 0.5.
    for (float x = 0.1f; x < 20; x += 0.7f) {
        EXPECT_EQ(Noise1D(x), Noise1D(x));
        EXPECT_LE(std::fabs(Noise1D(x)), 1.0f);
        spread += std::fabs(Noise1D(x));
    }
    EXPECT_GT(spread, 0.5f) << "the noise is not flat";
    // NaN, infinite and huge inputs still give finite values.
    for (float x : {std::nanf(""), INFINITY, 3e38f}) {
        EXPECT_TRUE(std::isfinite(Noise1D(x))) << x;
    }
}

TEST(PyroNoise, SeedingMakesEffectsRepeatExactly)
{
    const auto run = [] {
        // Nothing else reseeds between the runs, so the test relies on InitNoise alone to make the
        // second run draw the same values as the first.
        InitNoise();
        auto e = Prototype();
        Constant(e->Curve(kSpread), 6.283f);
        Constant(Layer(*e).Curve(kRate), 200);
        Constant(Layer(*e).Curve(kSpeed), 80);
        Constant(Layer(*e).Curve(kSpeedVariation), 0.5f);
        Constant(Layer(*e).Curve(kTurbulence), 30);
        Layer(*e).Settings().direction_mode = 1;
        // 200 per second over 0.02 s is 4 particles a step; 20 steps give 80, each recorded as 4
        // floats.
        for (int i = 1; i <= 20; ++i) {
            Step(*e, float(i) * 0.02f, 0.02f);
        }
        std::vector<float> state;
        for (const CEffectParticle& p : Layer(*e).Particles()) {
            state.insert(state.end(), {p.x, p.y, p.rotation, p.base_speed});
        }
        return state;
    };
    const auto first = run();
    EXPECT_EQ(first.size(), 80u * 4);
    // Exact equality: positions, rotations and base speeds repeat bit for bit.
    EXPECT_EQ(run(), first);
}

TEST(PyroLimits, RunawayEmissionIsCappedWithOneLogLine)
{
    CScopedLogCapture log;
    auto e = Prototype();
    Constant(Layer(*e).Curve(kRate), 1e12f);
    // Each update adds at most kMaxEmitPerUpdate particles whatever the rate; after six updates
    // the live count sits at kMaxLive.
    for (int i = 1; i <= 6; ++i) {
        e->Update(float(i) * 0.02f, 0.02f, 0, 0, true);
        EXPECT_LE(Layer(*e).Particles().size(), CParticleLayer::kMaxEmitPerUpdate * size_t(i));
    }
    EXPECT_EQ(Layer(*e).Particles().size(), CParticleLayer::kMaxLive);
    // Reaching the cap is logged once, not on every update.
    EXPECT_EQ(log.CountAt(LOG_WARNING), 1u);

    // An ordered circle of two billion points, and rates that are no number.
    auto wide = Prototype();
    // A point count this large is cut to kMaxEmitPerUpdate in one update.
    wide->Settings() = {.ordered = 1, .point_count = 2000000000, .reverse = 1, .both_ways = 1, .shape = 2};
    Constant(Layer(*wide).Curve(kRate), 100);
    wide->Update(0.02f, 0.02f, 0, 0, true);
    EXPECT_EQ(Layer(*wide).Particles().size(), CParticleLayer::kMaxEmitPerUpdate);
    // Rates that are NaN, infinite or hugely negative emit nothing over two updates, so no
    // remainder carried from one to the next produces a particle.
    for (float rate : {std::nanf(""), INFINITY, -INFINITY, -1e30f}) {
        auto odd = Prototype();
        Constant(Layer(*odd).Curve(kRate), rate);
        odd->Update(0.02f, 0.02f, 0, 0, true);
        odd->Update(0.04f, 0.02f, 0, 0, true);
        EXPECT_TRUE(Layer(*odd).Particles().empty()) << rate;
    }
}
