// The shipped laser, missiles, lightning and spore grenades drawn by the
// OpenGL device headless over a few enemy boxes: a red beam standing on the
// ship, missiles with smoke climbing towards their units, violet arcs joining
// the struck units and the spores on the infected one. With
// VANTREL_PICTURE_DIR set, the picture is also written there as weapons.tga
// for a person to look at.
#include <gtest/gtest.h>

#include <array>
#include <fstream>

#include "engine/d3d_device.h"
#include "engine/screenshot.h"
#include "engine/xml_file.h"
#include "sprites/2d_object.h"
#include "sprites/sprite_device.h"
#include "support/test_support.h"
#include "weapons/laser_cannon.h"
#include "weapons/lightning_cannon.h"
#include "weapons/mine_cannon.h"
#include "weapons/pixels_background.h"
#include "weapons/sec_cannon_launcher.h"
#include "weapons/unit_fakes.h"
#include "weapons/weapon_fakes.h"

namespace {

template <typename Desc>
Desc Shipped(const char* kind, int index, void (*read)(const CXMLNode&, Desc&))
{
    CXMLFile file("Settings/ShellBase.xml");
    Desc desc;
    read(file.SelectNode("//ShellBase/" + std::string(kind)).SelectNodes("shell")[index], desc);
    return desc;
}

class WeaponsPixels : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(_d3d.Create());
        ASSERT_TRUE(_render.Init(_d3d.GetDirect3D(), true));
        _previous = SetSpriteDeviceSource([this] { return _render.GetDevice(); });
        GameLinks links;
        links.clock = &clock;
        links.random = &random;
        links.enemies = &units;
        links.explosions = &explosions;
        links.sounds = &sounds;
        SetGameLinks(links);
        SetPlayerLinks({&ship, nullptr});
    }
    void TearDown() override
    {
        SetPlayerLinks({});
        SetGameLinks({});
        SetSpriteDeviceSource(_previous);
    }

    // One frame: the units' boxes, then every gun.
    template <typename... Guns>
    void Frame(Guns&... guns)
    {
        platform::IRenderDevice& device = *_render.GetDevice();
        device.Clear(kBackground);
        ASSERT_TRUE(Succeeded(device.BeginScene()));
        device.SetVertexFormat(platform::kSpriteVertexFormat);
        for (const FakeUnit& unit : units.units) {
            C2DObject box;
            BaseGraphics g;
            g.texture = "Textures/Common/square.tga";
            g.width = g.height = int(unit.half * 2);
            g.tex_rect = FLOAT_RECT(0, 0, 32, 32);
            g.color = 0xFF607080;
            box.Create(unit.x - unit.half, unit.y - unit.half, g);
            box.Render();
        }
        (guns.Update(), ...);
        device.EndScene();
        ++clock.tick;
    }

    std::array<int, 3> Pixel(int x, int y) const
    {
        const uint8_t* p = _screen.bits.data() + size_t(y) * size_t(_screen.pitch) + size_t(x) * 4;
        return {p[2], p[1], p[0]};
    }
    // Pixels in the rectangle that `lit` accepts.
    template <typename F>
    int Count(int left, int top, int right, int bottom, F lit) const
    {
        int n = 0;
        for (int y = top; y < bottom; ++y) {
            for (int x = left; x < right; ++x) {
                n += lit(Pixel(x, y)) ? 1 : 0;
            }
        }
        return n;
    }

    test_support::ScopedDataHome _home;
    test_support::ScopedWorkingDir _working{test_support::ShippedData("")};
    CDirect3D _d3d;
    CRenderDevice _render;
    SpriteDeviceSource _previous;
    platform::ScreenCopy _screen;
    FakeClock clock;
    FakeRandom random;
    FakeUnits units;
    FakeExplosions explosions;
    SampleJournal sounds;
    FakeHeroShip ship;
};

TEST_F(WeaponsPixels, BeamsMissilesArcsAndSporesShowWhereTheyAct)
{
    units.Add(520, 330, 14);
    units.Add(600, 250, 14);
    units.Add(470, 200, 14);
    units.Add(250, 120, 14);
    units.Add(110, 300, 16);
    ship.x = 150;
    ship.y = 560;

    CLaserCannon laser;
    laser.Init(Shipped("Laser", 0, ReadLaserDesc), 0);
    laser.SetShooter(&ship);
    CSecCannonLauncher missiles;
    missiles.Init(Shipped("MissileLauncher", 0, ReadLauncherDescr), 0);
    missiles.DisableFireRate();
    CLightningCannon lightning;
    lightning.Init(Shipped("Lightning", 0, ReadLightningDesc), 0);
    FakeHeroShip bolt_ship;
    bolt_ship.x = 500;
    lightning.SetShooter(&bolt_ship);
    CMineCannon spores;
    spores.Init(Shipped("GrenadeThrower", 1, ReadMineDesc), 0);

    spores.SetFrequency(0);
    ASSERT_TRUE(spores.ShootGrenade(110, 300, 0, -0.1f, 0, 0));
    ASSERT_TRUE(missiles.Shoot(300, 590, -1, -3));
    ASSERT_TRUE(missiles.Shoot(330, 590, 1, -3));
    for (int t = 0; t < 30; ++t) {
        Frame(laser, missiles, lightning, spores);
    }
    ASSERT_TRUE(laser.ShootBeam(ship.x - 6, ship.y - 40, 0, -1));
    ASSERT_TRUE(lightning.Shoot(500, 440, 0, 0));
    for (int t = 0; t < 6; ++t) {
        Frame(laser, missiles, lightning, spores);
    }
    ASSERT_TRUE(Succeeded(_render.GetDevice()->CopyScreen(&_screen)));
    if (const char* folder = std::getenv("VANTREL_PICTURE_DIR")) {
        const std::vector<uint8_t> tga = EncodeScreenshot(_screen);
        std::ofstream(std::string(folder) + "/weapons.tga", std::ios::binary)
            .write(reinterpret_cast<const char*>(tga.data()), std::streamsize(tga.size()));
    }

    // A red glow round a white core.
    const auto beam = [](const std::array<int, 3>& p) { return p[0] > 180 && p[0] >= p[2]; };
    const auto violet = [](const std::array<int, 3>& p) { return p[2] > 180 && p[0] > 120 && p[1] < p[2]; };
    const auto green = [](const std::array<int, 3>& p) { return p[1] > 150 && p[1] > p[0] + 30; };
    // The beam stands on the ship, reaching far up.
    EXPECT_GT(Count(140, 380, 160, 520, beam), 600);
    EXPECT_EQ(Count(140, 530, 160, 600, beam), 0);
    // Arcs between the head and the struck units, and between the units.
    EXPECT_GT(Count(500, 330, 520, 440, violet), 40);
    EXPECT_GT(Count(530, 260, 590, 320, violet), 20);
    EXPECT_GE(units.units[0].damages.size(), 5u);
    // The spores on the infected unit.
    EXPECT_GT(Count(95, 285, 125, 315, green), 30);
    EXPECT_EQ(missiles.GetBulletCount(), 2);
    for (const auto& corner : {Pixel(5, 5), Pixel(794, 594), Pixel(794, 5)}) {
        EXPECT_EQ(corner, (std::array<int, 3>{0x10, 0x20, 0x40}));
    }
}

} // namespace
