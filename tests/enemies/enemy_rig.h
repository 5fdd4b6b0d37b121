// A small world for units, troops and the container: the weapons' fakes
// (recording device, stepped clock, explosions, samples), a fake game, hero,
// bonus container and background that note what the enemies ask of them,
// enemy guns that note their shots, and content written into a temporary
// folder that becomes the working folder: unit types, one enemy weapon, one
// health-bar kind and a few curves.
#pragma once

#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "enemies/enemy_cannon_keeper.h"
#include "enemies/enemy_links.h"
#include "support/log_capture.h"
#include "gui/control_kinds.h"
#include "weapons/weapon_fakes.h"

namespace enemy_test {

using Journal = std::vector<std::string>;

inline std::string Text(const char* format, float a, float b, int c = 0)
{
    char text[96];
    std::snprintf(text, sizeof text, format, double(a) + 0.0, double(b) + 0.0, c);
    return text;
}

struct FakeWorld : IEnemyGame, IEnemyHero, IBonusDropper, ICraterMaker {
    bool IsGroundLevel() const override { return ground; }
    float GetEnemyHealthFactor() const override { return health_factor; }
    void AddScore(int points) override { journal.push_back("score " + std::to_string(points)); }
    float GetCenterX() const override { return hero.x; }
    float GetCenterY() const override { return hero.y; }
    const CPolygon* GetShipPolygon() override { return ship.GetVertexCount() > 0 ? &ship : nullptr; }
    void AddBonus(float x, float y, int type) override { journal.push_back(Text("bonus %g %g type %d", x, y, type)); }
    void OnBonusCarrierCreated(int type) override { journal.push_back("carrier " + std::to_string(type)); }
    void AddCrater(float x, float y, int type) override { journal.push_back(Text("crater %g %g type %d", x, y, type)); }

    bool ground = false;
    float health_factor = 1.0f;
    CVector hero{400.0f, 550.0f};
    CPolygon ship;
    Journal journal;
};

class NotedGuns : public IEnemyGuns {
public:
    explicit NotedGuns(Journal& journal) : _journal(journal) {}
    void AddShot(const CXMLNode&) override {}
    void Fire(float x, float y, const CVector& d) override
    {
        char text[96];
        std::snprintf(text, sizeof text, "fire %g %g along %g %g", x, y, d.x + 0.0f, d.y + 0.0f);
        _journal.push_back(text);
    }
    void Update() override {}
    void SetShooter(IShooter*) override {}
    void OnShooterDie(IShooter*) override { _journal.push_back("shooter died"); }
    void Pause() override { _journal.push_back("pause"); }
    void Resume() override { _journal.push_back("resume"); }
    void ClearBullets() override {}
    void Clear() override {}

private:
    Journal& _journal;
};

// Unit types, by Type in SimpleUnits: 0 plain (with a health bar and a
// cannon in await and attack), 1 spinning, 2 following the hero, 3 ground
// unit, 4 health bar of a kind that does not exist, 5 passive, 6 playing
// "flap" whenever its animation enters frame 0. Every picture is 20 x 20.
inline std::string UnitTypes(const std::string& texture)
{
    const std::string picture = "<graphics texture=\"" + texture + "\" width=\"20\" height=\"20\" tex_rect=\"0 0 8 8\"/>";
    const std::string states = "<State id=\"NORMAL\" health=\"100\" score=\"50\" die_sample=\"pop\" die_expl=\"boom\">" +
                               picture + "</State><State id=\"WEAK\" health=\"40\" score=\"10\">" + picture +
                               "</State><State id=\"HOLLOW\" health=\"0\">" + picture + "</State>";
    return "<Enemies><SimpleUnits>"
           "<Unit user_damage=\"30\"><Cannons dance=\"0\" attack=\"0\"><Cannon type=\"0\" A=\"10\" C=\"1\"/></Cannons>" +
           states + "<HealthIndicator kind=\"0\" dis_y=\"-8\" width=\"20\"/></Unit>" +
           "<Unit><Behavior rotate_speed=\"5\"/>" + states + "</Unit>" +
           "<Unit><Behavior follow_user_speed=\"4\"/>" + states + "</Unit>" +
           "<Unit ground_unit=\"1\" crater_type=\"7\">" + states + "</Unit>" +
           "<Unit>" + states + "<HealthIndicator kind=\"9\"/></Unit>" +
           "<Unit passive=\"1\">" + states + "</Unit>" +
           "<Unit><Events><Event type=\"0\" sample=\"flap\"><Criterion type=\"0\" ani_frame=\"0\"/></Event>"
           "</Events>" +
           states + "</Unit>" +
           "</SimpleUnits><DemonUnits><Unit>" + states + "</Unit></DemonUnits>"
           "<BombUnits/><ComplexUnits/><MineUnits/><CarrierUnits/></Enemies>";
}

// Curves: "down" 10 steps of 10 pixels down, "wiggle" 2 pixels right and back,
// "away" 5 steps of 50 pixels down.
inline std::map<std::string, std::string> Curves()
{
    auto steps = [](int count, int dx, int dy) {
        std::string text = "<Curve><Pts><Pt x=\"0\" y=\"0\"/>";
        for (int i = 0; i < count; ++i)
            text += "<Pt x=\"" + std::to_string(dx) + "\" y=\"" + std::to_string(dy) + "\"/>";
        return text + "</Pts></Curve>";
    };
    return {{"down.xml", steps(10, 0, 10)},
            {"wiggle.xml", "<Curve><Pts><Pt x=\"0\" y=\"0\"/><Pt x=\"2\" y=\"0\"/><Pt x=\"-2\" y=\"0\"/></Pts></Curve>"},
            {"away.xml", steps(5, 0, 50)}};
}

// A troop of `count` units of type 0 starting at `main_delay`, appearing
// down the "down" curve from centres (100 + 100 i, 100) and, with no
// formations, attacking down the "away" curve at once; one cycle.
inline CTroopDescr SimpleTroop(unsigned count, int main_delay = 0)
{
    CTroopDescr troop;
    troop.nUnitCount = count;
    troop.main_delay = main_delay;
    troop.cycles_count = 1;
    troop.appear_curve = "down.xml";
    troop.attack_curve = "away.xml";
    for (unsigned i = 0; i < count; ++i) {
        troop.start_points.push_back(CVector(100.0f + 100.0f * float(i), 100.0f));
        troop.attack_delays.push_back(0);
    }
    return troop;
}

class EnemyRig : public WeaponRig {
protected:
    // The shipped white square as the rig's description files name it: they
    // name what lies inside the content folder, which links the shipped
    // textures.
    static constexpr const char* kContentSquare = "Textures\\Common\\square.tga";

    EnemyRig()
    {
        const auto& root = _content.Path();
        std::filesystem::create_directories(root / "Settings");
        std::filesystem::create_directories(root / "Curves");
        std::filesystem::create_directory_symlink(test_support::ShippedData("Textures"), root / "Textures");
        std::ofstream(root / "Settings" / "Enemies.xml") << UnitTypes(kContentSquare);
        std::ofstream(root / "Settings" / "WeaponEnemy.xml") << "<WeaponEnemy><Weapon shoot_vector_correction=\"default\" DieWithShooter=\"1\"/></WeaponEnemy>";
        std::ofstream(root / "Settings" / "controls.xml")
            << "<Controls><ProgressBars><ProgressBar><Indicator type=\"LINEAR\"><Discrete><graphics texture=\"" +
                   std::string(kContentSquare) + "\" width=\"20\" height=\"5\"/></Discrete></Indicator></ProgressBar>"
                                     "</ProgressBars></Controls>";
        for (const auto& [name, text] : Curves())
            std::ofstream(root / "Curves" / name) << text;
        _cwd = std::make_unique<test_support::ScopedWorkingDir>(root);
        _controls = GUI::g_ControlsFile;
        GUI::g_ControlsFile = "Settings\\controls.xml";
        SetEnemyGunsMaker([this] { return std::make_unique<NotedGuns>(shots); });
        SetEnemyLinks(EnemyLinks{&world, &world, &world, &world});
        clock.tick = 0;
    }
    ~EnemyRig() override
    {
        CEnemyCannonKeeper::Release();
        SetEnemyGunsMaker(nullptr);
        SetEnemyLinks(EnemyLinks{});
        GUI::g_ControlsFile = _controls;
    }

    // A square polygon (screen pixels) for hits.
    static CPolygon Box(float left, float top, float right, float bottom)
    {
        CPolygon box;
        box.SetVertices({{left, top}, {right, top}, {right, bottom}, {left, bottom}});
        return box;
    }

    FakeWorld world;
    Journal shots;
    CScopedLogCapture log;

private:
    test_support::TempDir _content;
    std::unique_ptr<test_support::ScopedWorkingDir> _cwd;
    std::string _controls;
};

} // namespace enemy_test
