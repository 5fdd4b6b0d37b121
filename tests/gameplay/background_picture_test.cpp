// A shipped level's background drawn by the OpenGL device headless (SDL's
// offscreen driver): the ground fills the playfield, the clouds pass above it
// as bright patches with their shadows below, and the right of the screen,
// outside the scrolling area, stays clear. With VANTREL_PICTURE_DIR set, the
// picture is also written there as background.tga for a person to look at.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/base_graphics.h"
#include "engine/engine_core.h"
#include "engine/screenshot.h"
#include "gameplay/background.h"
#include "engine/xml_file.h"
#include "gameplay/level_loader.h"
#include "gui/language_keeper.h"
#include "platform/event_pump.h"
#include "platform/clock.h"
#include "platform/input_state.h"
#include "sprites/2d_object.h"
#include "sprites/pyro_effect_player.h"
#include "sprites/sprite_device.h"
#include "sprites/texture_keeper.h"
#include "support/picture_rig.h"
#include "support/silent_sound_keeper.h"
#include "support/test_support.h"

namespace {

class BackgroundPicture : public PictureRig {
protected:
    test_support::ScopedDataHome home;
    test_support::ScopedWorkingDir data{test_support::ShippedData("")};
};

using test_support::Rgb;

// An sRGB channel (0 to 255) as linear light, from a table made once: the
// pictures below ask for it millions of times.
double Linear(int v)
{
    static const std::array<double, 256> table = [] {
        std::array<double, 256> linear{};
        for (int i = 0; i < 256; ++i) {
            const double s = i / 255.0;
            linear[size_t(i)] = s <= 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
        }
        return linear;
    }();
    return table[size_t(std::clamp(v, 0, 255))];
}

// How a person tells colours apart: CIE L*a*b* of an sRGB pixel, and the
// distance of two colours in it (1 is about the least difference seen).
std::array<double, 3> Lab(Rgb c)
{
    const double r = Linear(c.r), g = Linear(c.g), b = Linear(c.b);
    const double x = (0.4124 * r + 0.3576 * g + 0.1805 * b) / 0.95047;
    const double y = 0.2126 * r + 0.7152 * g + 0.0722 * b;
    const double z = (0.0193 * r + 0.1192 * g + 0.9505 * b) / 1.08883;
    const auto f = [](double t) { return t > 0.008856 ? std::cbrt(t) : 7.787 * t + 16.0 / 116.0; };
    return {116.0 * f(y) - 16.0, 500.0 * (f(x) - f(y)), 200.0 * (f(y) - f(z))};
}

double DeltaE(Rgb a, Rgb b)
{
    const auto la = Lab(a), lb = Lab(b);
    return std::hypot(la[0] - lb[0], la[1] - lb[1], la[2] - lb[2]);
}

// The contrast ratio of two colours by their relative luminance: 1 for the
// same brightness, 21 for white on black; text reads well from about 3.
double ContrastRatio(Rgb a, Rgb b)
{
    const auto luminance = [](Rgb c) { return 0.2126 * Linear(c.r) + 0.7152 * Linear(c.g) + 0.0722 * Linear(c.b); };
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The ground of a mission's level (its first unless told) drawn by its
// background at one tick again and again: once as it is (`bare`), then once
// with each of `overs` drawn on it (into `drawn`), after the low layers when
// `under_clouds`, else over everything, as the display is. An over that
// needs time to come alight (an effect) is called `frames_each` frames, only
// the last of them over the ground.
// Missions: 0 open water, 1 ash and lava, 2 banded sand, 3 snow and ice.
class MissionGround : public BackgroundPicture {
protected:
    static constexpr int kMissions = 4;
    platform::ScreenCopy bare;
    std::vector<platform::ScreenCopy> drawn;
    // Effects drawn by the overs; let go before the engine stops.
    std::unique_ptr<Pyro::CEffectPlayer> effects;

    void Draw(int mission, bool under_clouds, const std::vector<std::function<void()>>& overs, size_t level = 0,
              int frames_each = 1)
    {
        CEpisodeDescr episode;
        ASSERT_TRUE(CLevelLoader().LoadEpisode(mission, episode));
        ASSERT_GT(episode.levels.size(), level);
        drawn.assign(overs.size(), {});
        std::unique_ptr<CEngineCore> started = StartCore(std::make_unique<SilentSoundKeeper>());
        ASSERT_NE(started, nullptr);
        CEngineCore& core = *started;
        const SpriteDeviceSource previous = SetSpriteDeviceSource([&core] { return core.GetRenderDevice()->GetDevice(); });
        // The effects go before the engine, however the drawing ends.
        struct EffectsEnd {
            std::unique_ptr<Pyro::CEffectPlayer>& player;
            ~EffectsEnd()
            {
                if (player)
                    player->Shutdown();
                player.reset();
            }
        } effects_end{effects};
        {
            CBackground background([] { return nullptr; });
            // Far enough into the level that details and clouds are on screen.
            constexpr int kStart = 600;
            constexpr int kTicks = 20;
            background.Create(episode.levels[level].background, kStart);
            const int frames = kTicks + 1 + int(overs.size()) * frames_each;
            for (int frame = 0; frame < frames; ++frame) {
                const bool still = frame >= kTicks;
                const int tick = kStart + std::min(frame, kTicks);
                // The over of this frame, and whether the frame is its last.
                const int step = frame - kTicks - 1;
                const size_t index = size_t(std::max(step, 0) / frames_each);
                const std::function<void()>* over = step >= 0 ? &overs[index] : nullptr;
                const bool last = step % frames_each == frames_each - 1;
                pump.Pump();
                ASSERT_TRUE(core.BeginFrame());
                core.Clear(0xFF000000);
                if (over && !last) {
                    (*over)();
                    core.EndFrame();
                    continue;
                }
                background.RenderLowLayers(!still, tick);
                if (over && under_clouds)
                    (*over)();
                background.RenderHighLayers(!still, tick);
                if (over && !under_clouds)
                    (*over)();
                if (still) {
                    platform::ScreenCopy* copy = over ? &drawn[index] : &bare;
                    ASSERT_EQ(core.GetRenderDevice()->GetDevice()->CopyScreen(copy), platform::RenderCode::Ok);
                }
                core.EndFrame();
            }
        }
        SetSpriteDeviceSource(previous);
        g_EngineCore = nullptr;
    }

    static Rgb At(const platform::ScreenCopy& copy, int x, int y)
    {
        const uint8_t* p = copy.bits.data() + size_t(y) * size_t(copy.pitch) + size_t(x) * 4;
        return {p[2], p[1], p[0]};
    }
    // Selects a language unless it is in effect: a selection loads its fonts.
    static void UseLanguage(unsigned language)
    {
        if (GetLanguageKeeper()->GetSelectedLanguage() != int(language))
            GetLanguageKeeper()->SelectLanguage(language);
    }
    // Whether row y of the playfield is the same in both pictures.
    static bool SameRow(const platform::ScreenCopy& a, const platform::ScreenCopy& b, int y)
    {
        return std::equal(a.bits.begin() + ptrdiff_t(y) * a.pitch, a.bits.begin() + ptrdiff_t(y) * a.pitch + 650 * 4,
                          b.bits.begin() + ptrdiff_t(y) * b.pitch);
    }
    // Keeps a drawn picture for a person to look at.
    void Keep(size_t index, const std::string& name)
    {
        screen = drawn[index];
        KeepPicture(name);
    }

    // Shells of the plasma gun's list (0 to 2 the player's, 3 to 5 the
    // enemies'), each the first frame of its sheet as the gun cuts it.
    static std::vector<BaseGraphics> PlasmaShells(const std::vector<int>& shells)
    {
        CXMLFile file("Settings\\ShellBase.xml");
        const CXMLNodeList plasma = file.SelectNodes("//ShellBase/Plasmatron/shell");
        std::vector<BaseGraphics> kinds;
        for (int shell : shells) {
            EXPECT_LT(shell, plasma.GetCount());
            BaseGraphics graphics = ReadBaseGraphics(plasma[shell]);
            graphics.animation_file.clear();
            graphics.tex_rect = FLOAT_RECT(0, 0, float(graphics.width), float(graphics.height));
            kinds.push_back(graphics);
        }
        return kinds;
    }

    // A shot every kShotStep pixels over the playfield, on every kind of
    // patch, its cell centred on the point (a sprite is placed by its top
    // left corner).
    static constexpr int kShotStep = 50;
    static constexpr int kShotsDrawn = (600 / kShotStep) * (650 / kShotStep);
    static std::function<void()> ShotGrid(const BaseGraphics& graphics)
    {
        return [graphics] {
            for (int y = kShotStep / 2; y < 600; y += kShotStep) {
                for (int x = kShotStep / 2; x < 650; x += kShotStep) {
                    C2DObject shot;
                    shot.Create(float(x - graphics.width / 2), float(y - graphics.height / 2), graphics);
                    shot.Render();
                }
            }
        };
    }

    // A shot grid's look: how far the ground under the shots' cells changes,
    // the mean colour difference over the cells.
    double ShotLook(size_t index, const BaseGraphics& graphics) const
    {
        const int w = graphics.width, h = graphics.height;
        double sum = 0.0;
        int pixels = 0;
        for (int y = kShotStep / 2; y < 600; y += kShotStep) {
            for (int x = kShotStep / 2; x < 650; x += kShotStep) {
                for (int py = y - h / 2; py < y - h / 2 + h; ++py) {
                    for (int px = x - w / 2; px < x - w / 2 + w; ++px) {
                        sum += DeltaE(At(drawn[index], px, py), At(bare, px, py));
                        ++pixels;
                    }
                }
            }
        }
        return sum / pixels;
    }

    // The look of each kind of shot over each mission's ground (by kind,
    // then mission); the pictures are kept as <name>_<kind>_mission_<n>.tga.
    std::vector<std::array<double, kMissions>> LooksOverEveryGround(const std::vector<BaseGraphics>& kinds,
                                                                    const std::string& name)
    {
        std::vector<std::array<double, kMissions>> looks(kinds.size());
        for (int mission = 0; mission < kMissions; ++mission) {
            std::vector<std::function<void()>> overs;
            for (const BaseGraphics& graphics : kinds)
                overs.push_back(ShotGrid(graphics));
            Draw(mission, true, overs);
            if (HasFatalFailure())
                return {};
            for (size_t kind = 0; kind < kinds.size(); ++kind) {
                Keep(kind, name + "_" + std::to_string(kind) + "_mission_" + std::to_string(mission) + ".tga");
                looks[kind][size_t(mission)] = ShotLook(kind, kinds[kind]);
            }
        }
        return looks;
    }

    // What an over shows where it shows clearly (changing the ground by a
    // colour difference of 25 or more): how many pixels, and their mean
    // colour in L*a*b*, of those at least `lightest` light.
    struct Shown {
        int pixels = 0;
        std::array<double, 3> lab{};
    };
    Shown ShownClearly(size_t index, double lightest = 0.0) const
    {
        Shown shown;
        int coloured = 0;
        for (int y = 0; y < 600; ++y) {
            for (int x = 0; x < 650; ++x) {
                const Rgb p = At(drawn[index], x, y);
                if (DeltaE(p, At(bare, x, y)) < 25.0)
                    continue;
                ++shown.pixels;
                const auto lab = Lab(p);
                if (lab[0] < lightest)
                    continue;
                for (size_t i = 0; i < 3; ++i)
                    shown.lab[i] += lab[i];
                ++coloured;
            }
        }
        for (double& v : shown.lab)
            v /= std::max(coloured, 1);
        return shown;
    }

    // An effect of the library lit every 100 pixels over the playfield
    // (kLightsLit of them), in place of the last grid of lights; each call
    // is a frame of 25 ms.
    static constexpr int kLightsLit = 36;
    std::function<void()> LightGrid(const std::string& name)
    {
        auto lit = std::make_shared<bool>(false);
        return [this, name, lit] {
            if (!effects) {
                effects = std::make_unique<Pyro::CEffectPlayer>();
                EXPECT_TRUE(effects->Init(test_support::ShippedData("Textures/Pyro/PyroDemo.pyro").string().c_str()));
            }
            if (!*lit) {
                *lit = true;
                for (uint32_t id : lights)
                    effects->RemoveEmitter(id);
                lights.clear();
                for (int y = 50; y < 600; y += 100) {
                    for (int x = 50; x < 650; x += 100)
                        lights.push_back(effects->AddEmitter(name.c_str(), x, y));
                }
                EXPECT_EQ(lights.size(), size_t(kLightsLit));
            }
            light_clock.AdvanceMs(25);
            effects->RenderAll();
        };
    }
    platform::CManualClock light_clock;
    platform::CScopedClock light_clock_in_force{light_clock};
    std::vector<uint32_t> lights;
};

} // namespace

TEST_F(BackgroundPicture, GroundFillsThePlayfieldUnderPassingClouds)
{
    CEpisodeDescr episode;
    ASSERT_TRUE(CLevelLoader().LoadEpisode(0, episode));
    ASSERT_GE(episode.levels.size(), 2u);
    const BackgroundDesc& desc = episode.levels[1].background;
    {
        std::unique_ptr<CEngineCore> started = StartCore(std::make_unique<SilentSoundKeeper>());
        ASSERT_NE(started, nullptr);
        CEngineCore& core = *started;
        const SpriteDeviceSource previous =
            SetSpriteDeviceSource([&core] { return core.GetRenderDevice()->GetDevice(); });
        {
            CBackground background([] { return nullptr; });
            constexpr int kStart = 400;
            background.Create(desc, kStart);
            for (int tick = kStart; tick < kStart + 30; ++tick) {
                pump.Pump();
                ASSERT_TRUE(core.BeginFrame());
                core.Clear(0xFF000000);
                background.RenderLowLayers(true, tick);
                background.RenderHighLayers(true, tick);
                if (tick == kStart + 29) {
                    ASSERT_EQ(core.GetRenderDevice()->GetDevice()->CopyScreen(&screen), platform::RenderCode::Ok);
                }
                core.EndFrame();
            }
        }
        SetSpriteDeviceSource(previous);
        g_EngineCore = nullptr;
    }
    ASSERT_EQ(screen.width, 800u);
    ASSERT_EQ(screen.height, 600u);
    KeepPicture("background.tga");

    const int playfield = 650 * 600;
    // No hole in the ground: nothing of the black clear colour shows.
    EXPECT_EQ(Count(0, 0, 650, 600, [](Rgb p) { return p.r + p.g + p.b == 0; }), 0);
    // Mostly green meadows and woods.
    EXPECT_GT(Count(0, 0, 650, 600, [](Rgb p) { return p.g > p.r && p.g > p.b; }), playfield / 2);
    // Clouds: bright, nearly grey patches of some size.
    const int cloud = Count(0, 0, 650, 600, [](Rgb p) { return p.r > 170 && p.g > 170 && p.b > 170; });
    EXPECT_GT(cloud, 2000);
    EXPECT_LT(cloud, playfield / 2);
    // The scrolling area ends at 650: the side panel's part of the screen is left alone.
    EXPECT_EQ(Count(652, 0, 800, 600, [](Rgb p) { return p.r + p.g + p.b > 0; }), 0);
}

// Enemy shots over each mission's ground, under its clouds, as in play: a
// shot's look is how far the ground under its cell changes, the mean colour
// difference (CIE76) over the cell. Every kind stands out on the sand of
// Glass Canyon at least as well as on the least of water, lava and snow.
TEST_F(MissionGround, EnemyShotsStandOutOnEveryMissionsGround)
{
    const char* names[] = {"red spark", "amber needle", "violet orb"};
    const auto look = LooksOverEveryGround(PlasmaShells({3, 4, 5}), "shots");
    if (HasFatalFailure())
        return;
    for (int kind = 0; kind < 3; ++kind) {
        const double water = look[kind][0], lava = look[kind][1], sand = look[kind][2], snow = look[kind][3];
        const std::string figures = std::string(names[kind]) + ": water " + std::to_string(water) + ", lava " +
                                    std::to_string(lava) + ", sand " + std::to_string(sand) + ", snow " +
                                    std::to_string(snow);
        RecordProperty(names[kind], figures);
        EXPECT_GE(sand, std::min({water, lava, snow})) << figures;
    }
}

// The player's bolts over each mission's ground, measured as the enemy shots
// are above: every enemy shot does better than 30 on every ground, while
// the pale bolts of the first power-up levels did 13 on the snow of The
// Cold Spire and were lost there.
TEST_F(MissionGround, PlayerBoltsStandOutOnEveryMissionsGround)
{
    const char* names[] = {"bolt", "side bolt"};
    const char* grounds[] = {"water", "lava", "sand", "snow"};
    const auto looks = LooksOverEveryGround(PlasmaShells({0, 2}), "bolts");
    if (HasFatalFailure())
        return;
    for (size_t kind = 0; kind < looks.size(); ++kind) {
        std::string figures = names[kind];
        for (size_t mission = 0; mission < kMissions; ++mission) {
            figures += std::string(" ") + grounds[mission] + " " + std::to_string(looks[kind][mission]);
            EXPECT_GE(looks[kind][mission], 25.0) << "the " << names[kind] << " over the " << grounds[mission];
        }
        RecordProperty(names[kind], figures);
    }
}

// The lights the levels put on the ground (the effects of the tiles under
// the world: beacons, glints, fires, smoke) over that level's ground, against
// the enemy shots over the same ground. Decoration must never pass for
// danger: a light that shows in spots of about a shot's size (no more than
// three times its area or a third of it) stands well apart from the shot's
// colour. A shot's colour is its body's: the dark rim (lightness below 40)
// is what every shot has. Orange beacons over the orange sand of Glass
// Canyon were taken for enemy fire.
TEST_F(MissionGround, GroundLightsNeverLookLikeEnemyShots)
{
    const char* names[] = {"red spark", "amber needle", "violet orb"};
    const std::vector<BaseGraphics> kinds = PlasmaShells({3, 4, 5});
    CXMLFile catalogue("Settings\\TileBase.xml");
    const CXMLNodeList groups = catalogue.SelectNodes("//TileBase/Group");
    // Each ground (the tiles of a level's first layer) with each set of
    // lights once.
    std::set<std::pair<int, std::set<std::string>>> seen;
    int measured = 0;
    for (int mission = 0; mission < kMissions; ++mission) {
        CEpisodeDescr episode;
        ASSERT_TRUE(CLevelLoader().LoadEpisode(mission, episode));
        for (size_t level = 0; level < episode.levels.size(); ++level) {
            const BackgroundDesc& background = episode.levels[level].background;
            ASSERT_FALSE(background.layers.empty());
            ASSERT_FALSE(background.layers[0].tiles.empty());
            std::set<std::string> lit;
            for (size_t layer = 0; layer < background.layers.size() && int(layer) < background.top_layer; ++layer) {
                for (const BackLayerObjectDesc& tile : background.layers[layer].tiles) {
                    const CXMLNodeList objects = groups[tile.group_id].SelectNodes("Object");
                    const std::string emitter = objects[tile.id].GetAttribute("emitter");
                    if (!emitter.empty())
                        lit.insert(emitter);
                }
            }
            if (lit.empty() || !seen.emplace(background.layers[0].tiles[0].group_id, lit).second)
                continue;
            SCOPED_TRACE(testing::Message() << "mission " << mission << ", level " << level);
            std::vector<std::function<void()>> overs;
            for (const BaseGraphics& graphics : kinds)
                overs.push_back(ShotGrid(graphics));
            Draw(mission, true, overs, level);
            if (HasFatalFailure())
                return;
            std::vector<Shown> shots;
            for (size_t kind = 0; kind < kinds.size(); ++kind)
                shots.push_back(ShownClearly(kind, 40.0));
            overs.clear();
            for (const std::string& name : lit)
                overs.push_back(LightGrid(name));
            // A second for the effects to come alight.
            Draw(mission, true, overs, level, 40);
            if (HasFatalFailure())
                return;
            size_t index = 0;
            for (const std::string& name : lit) {
                Keep(index, name + "_mission_" + std::to_string(mission) + "_level_" + std::to_string(level) + ".tga");
                const Shown light = ShownClearly(index++);
                const double area = light.pixels / double(kLightsLit);
                ASSERT_GT(area, 20.0) << name << " shows nothing";
                std::string figures = name + " over mission " + std::to_string(mission) + ", level " +
                                      std::to_string(level) + ", " + std::to_string(area) + " pixels a light:";
                for (size_t kind = 0; kind < kinds.size(); ++kind) {
                    const auto& a = light.lab;
                    const auto& b = shots[kind].lab;
                    const double apart = std::hypot(a[0] - b[0], a[1] - b[1], a[2] - b[2]);
                    const double sizes = area / (shots[kind].pixels / double(kShotsDrawn));
                    figures += std::string(" ") + names[kind] + " " + std::to_string(apart) + " (size " +
                               std::to_string(sizes) + ")";
                    if (sizes <= 3.0 && sizes >= 1.0 / 3.0) {
                        EXPECT_GE(apart, 35.0) << name << " has the colour and size of the " << names[kind];
                    }
                }
                RecordProperty(name + "_" + std::to_string(mission) + "_" + std::to_string(level), figures);
            }
            ++measured;
        }
    }
    EXPECT_GT(measured, 0) << "no level lights its ground";
}

// Every text the game prints over the playfield, where it prints it, over
// each mission's ground in both languages: the mission's title and the pilot
// at the top left, a bonus's line beside its icon, the level's start and the
// game's end in the middle. A text reads when its letters stand apart from
// what lies right beside them: nearly every pixel of a letter (in the
// label's own colour) has a pixel within two of it of contrast 3 or more
// (its shadow, or the ground). White over snow had none.
TEST_F(MissionGround, TextsOverThePlayfieldReadOnEveryMissionsGround)
{
    struct Text {
        std::string alias;
        float x, y;
    };
    std::vector<Text> texts = {{"HudEpisodeName", 12, 10}, {"HudPilot", 12, 10}, {"StartingLevel", 325, 300},
                               {"GameOver", 325, 300}};
    for (const char* info : {"InfoPower", "InfoAmmo", "InfoLife", "InfoScore", "InfoArmour", "InfoBattery",
                             "InfoShield", "InfoSlow", "InfoCannon", "InfoSuper"})
        texts.push_back({info, 42, 10});
    for (int mission = 0; mission < kMissions; ++mission) {
        std::vector<std::function<void()>> overs;
        std::vector<std::pair<unsigned, const Text*>> shown;
        for (unsigned language = 0; language < 2; ++language) {
            for (const Text& text : texts) {
                shown.emplace_back(language, &text);
                overs.push_back([&text, language, mission] {
                    CLanguageKeeper* labels = GetLanguageKeeper();
                    UseLanguage(language);
                    if (text.alias == "HudEpisodeName")
                        labels->PrintLabel(text.x, text.y, text.alias,
                                           labels->GetLabel("mission_" + std::to_string(mission)).text);
                    else if (text.alias == "HudPilot")
                        labels->PrintLabel(text.x, text.y, text.alias, std::string("Tamsin"));
                    else
                        labels->PrintLabel(text.x, text.y, text.alias, 1);
                });
            }
        }
        Draw(mission, false, overs);
        if (HasFatalFailure())
            return;
        for (size_t i = 0; i < shown.size(); ++i) {
            const auto& [language, text] = shown[i];
            SCOPED_TRACE(testing::Message() << text->alias << " in language " << language << " over mission "
                                            << mission);
            if (language == 0 && (text->alias == "HudEpisodeName" || text->alias == "StartingLevel"))
                Keep(i, text->alias + "_mission_" + std::to_string(mission) + ".tga");
            UseLanguage(language);
            const uint32_t argb = GetLanguageKeeper()->GetLabel(text->alias).color;
            const Rgb ink{int((argb >> 16) & 0xFF), int((argb >> 8) & 0xFF), int(argb & 0xFF)};
            // The letters' pixels: changed by the text and in its colour.
            std::vector<char> letter(size_t(800 * 600), 0);
            for (int y = 0; y < 600; ++y) {
                if (SameRow(drawn[i], bare, y))
                    continue;
                for (int x = 0; x < 650; ++x) {
                    const Rgb p = At(drawn[i], x, y);
                    const Rgb under = At(bare, x, y);
                    const bool changed = p.r != under.r || p.g != under.g || p.b != under.b;
                    letter[size_t(y * 800 + x)] = changed && DeltaE(p, under) >= 10.0 && DeltaE(p, ink) <= 15.0;
                }
            }
            // Each letter pixel on an edge (beside a pixel that is not a
            // letter's) needs a pixel of contrast 3 within two of it.
            int letters = 0;
            int apart = 0;
            for (int y = 2; y < 598; ++y) {
                for (int x = 2; x < 648; ++x) {
                    if (!letter[size_t(y * 800 + x)])
                        continue;
                    bool edge = false;
                    for (int dy = -1; dy <= 1; ++dy) {
                        for (int dx = -1; dx <= 1; ++dx)
                            edge = edge || !letter[size_t((y + dy) * 800 + x + dx)];
                    }
                    if (!edge)
                        continue;
                    ++letters;
                    const Rgb p = At(drawn[i], x, y);
                    double best = 1.0;
                    for (int dy = -2; dy <= 2; ++dy) {
                        for (int dx = -2; dx <= 2; ++dx)
                            best = std::max(best, ContrastRatio(p, At(drawn[i], x + dx, y + dy)));
                    }
                    apart += best >= 3.0 ? 1 : 0;
                }
            }
            ASSERT_GT(letters, 40) << "the text was not drawn";
            EXPECT_GE(double(apart) / letters, 0.9) << apart << " of " << letters << " pixels on the letters' edges stand apart";
        }
    }
    GetLanguageKeeper()->SelectLanguage(0);
}
