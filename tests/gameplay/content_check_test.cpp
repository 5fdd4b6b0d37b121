// The shipped content holds together: every description file under data/
// parses, every file and curve it names is there (and stays inside the
// content folder), and every episode and demonstration loads with all its
// levels, whose tiles exist in the tile catalogue and whose music exists in
// the music list. Every enemy type reads, every weapon it or a level's troop
// fires exists, every shot's shell exists, every explosion and sample named
// exists, every health bar kind exists, and every curve loads (the dance
// curves closed, as they loop).
// The rules look at attribute names and values, not at particular files, so
// content added later is checked the same way.
#include <gtest/gtest.h>

#include <pugixml.hpp>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "enemies/unit_desc.h"
#include "enemies/unit_factories.h"
#include "enemies/unit_factory.h"
#include "engine/curve.h"
#include "engine/file_opener.h"
#include "support/log_capture.h"
#include "engine/xml_file.h"
#include "gameplay/level_loader.h"
#include "gameplay/replay_trace.h"
#include "platform/module_source.h"
#include "support/test_support.h"

namespace fs = std::filesystem;

namespace {

// Files that description files already name and that the parts of the game
// still to be built bring along (the drawn cursor, the rank badges).
const std::set<std::string> kBroughtLater = {
    "Textures/Interface/cursors.tga",
    "Textures/Interface/cursor_busy.xml",
    "Textures/Interface/Ranks.png",
};

bool NamesAFile(const std::string& value)
{
    static const std::vector<std::string> extensions = {".xml", ".tga", ".png", ".dds", ".bmp", ".jpg",
                                                        ".wav", ".ogg", ".mod", ".xm",  ".it",  ".pyro"};
    if (value.find_first_of("\\/") == std::string::npos)
        return false;
    const std::string lower = [&] {
        std::string text = value;
        for (char& c : text)
            c = char(std::tolower(static_cast<unsigned char>(c)));
        return text;
    }();
    for (const std::string& extension : extensions)
        if (lower.size() > extension.size() && lower.compare(lower.size() - extension.size(), extension.size(), extension) == 0)
            return true;
    return false;
}

class ShippedContent : public testing::Test {
protected:
    test_support::ScopedDataHome home;
    fs::path root = test_support::ShippedData("");
    test_support::ScopedWorkingDir in_content{root};

    std::vector<fs::path> DescriptionFiles() const
    {
        std::vector<fs::path> files;
        for (const auto& entry : fs::recursive_directory_iterator(root))
            if (entry.is_regular_file() && entry.path().extension() == ".xml")
                files.push_back(fs::relative(entry.path(), root));
        return files;
    }

    // Checks one named file: inside the content folder and present.
    void ExpectPresent(const std::string& named, const std::string& by)
    {
        std::string path = named;
        ASSERT_TRUE(NormalizeContentPath(path)) << named << " named by " << by;
        if (kBroughtLater.count(path))
            return;
        EXPECT_TRUE(fs::is_regular_file(root / path)) << path << " named by " << by;
    }
};

// The aliases the elements of a settings file give themselves.
std::set<std::string> Aliases(const char* file, const char* path)
{
    std::set<std::string> aliases;
    pugi::xml_document document;
    if (document.load_file(test_support::ShippedData(file).c_str()))
        for (const pugi::xpath_node& node : document.select_nodes(path))
            aliases.insert(node.node().attribute("alias").value());
    return aliases;
}

// Files, and the explosions and samples named by their aliases.
TEST_F(ShippedContent, EveryDescriptionFileParsesAndEveryFileItNamesIsThere)
{
    const std::vector<fs::path> files = DescriptionFiles();
    ASSERT_FALSE(files.empty());
    const std::set<std::string> explosions = Aliases("Settings/Explosions.xml", "//Explosion[@alias]");
    const std::set<std::string> samples = Aliases("Settings/Samples.xml", "//Sample[@alias]");
    ASSERT_FALSE(explosions.empty());
    ASSERT_FALSE(samples.empty());
    for (const fs::path& file : files) {
        SCOPED_TRACE(file.string());
        CXMLFile parsed;
        EXPECT_TRUE(parsed.TryLoad(file.string()));

        pugi::xml_document document;
        ASSERT_TRUE(document.load_file((root / file).c_str()));
        for (const pugi::xpath_node& node : document.select_nodes("//*")) {
            for (const pugi::xml_attribute& attribute : node.node().attributes()) {
                const std::string name = attribute.name();
                const std::string value = attribute.value();
                if (name == "curve" && !value.empty()) {
                    ExpectPresent("Curves/" + value, file.string());
                } else if (NamesAFile(value)) {
                    ExpectPresent(value, file.string());
                } else if (!value.empty() && (name == "die_expl" || name == "die_expl_small" || name == "die_expl_last")) {
                    EXPECT_TRUE(explosions.count(value)) << "explosion " << value;
                } else if (!value.empty() && (name == "sample" || name == "die_sample")) {
                    EXPECT_TRUE(samples.count(value)) << "sample " << value;
                }
            }
        }
    }
}

// The enemies' weapons and what every one of them may fire.
class EnemyArsenal {
public:
    EnemyArsenal()
    {
        CXMLFile shells;
        CXMLFile weapons;
        if (!shells.TryLoad("Settings\\ShellBase.xml") || !weapons.TryLoad("Settings\\WeaponEnemy.xml"))
            return;
        const char* kinds[] = {"Plasmatron", "MissileLauncher", "Chaingun", "Laser", "GrenadeThrower", "Lightning"};
        std::vector<int> shell_counts;
        for (const char* kind : kinds)
            shell_counts.push_back(shells.SelectNodes(std::string("//ShellBase/") + kind + "/shell").GetCount());
        const CXMLNodeList list = weapons.SelectNodes("//WeaponEnemy/Weapon");
        count = list.GetCount();
        for (int w = 0; w < count; ++w) {
            const CXMLNodeList shots = list.GetNode(w).SelectNodes("Shot");
            EXPECT_GT(shots.GetCount(), 0) << "enemy weapon " << w << " fires nothing";
            for (int s = 0; s < shots.GetCount(); ++s) {
                const int kind = shots.GetNode(s).GetAttributeInt("cannon_id", 0);
                const int shell = shots.GetNode(s).GetAttributeInt("shell_id", 0);
                const bool known = kind >= 0 && kind < int(shell_counts.size());
                EXPECT_TRUE(known) << "enemy weapon " << w << " kind " << kind;
                EXPECT_TRUE(known && shell >= 0 && shell < shell_counts[size_t(known ? kind : 0)])
                    << "enemy weapon " << w << " shell " << shell << " of kind " << kind;
            }
        }
    }

    // Every cannon type the lists and shoot parameters name is a weapon.
    void ExpectWeapons(const std::vector<std::vector<int>>& lists, const std::map<int, EnemyShootParams>& params,
                       const std::string& who) const
    {
        for (const std::vector<int>& list : lists)
            for (int type : list)
                EXPECT_TRUE(type >= 0 && type < count) << who << " fires weapon " << type;
        for (const auto& entry : params)
            EXPECT_TRUE(entry.first >= 0 && entry.first < count) << who << " times weapon " << entry.first;
    }

    int count = 0;
};

TEST_F(ShippedContent, EveryEnemyTypeReadsAndFiresWeaponsThatExist)
{
    CScopedLogCapture log;
    const EnemyArsenal arsenal;
    ASSERT_GT(arsenal.count, 0);

    CXMLFile file;
    ASSERT_TRUE(file.TryLoad("Settings\\Enemies.xml"));
    CXMLFile controls;
    ASSERT_TRUE(controls.TryLoad("Settings\\controls.xml"));
    const int bar_kinds = controls.SelectNodes("//ProgressBars/ProgressBar").GetCount();
    const char* sections[] = {"SimpleUnits", "DemonUnits", "BombUnits", "ComplexUnits", "MineUnits", "CarrierUnits"};
    CUnitFactories factories;
    factories.Load();
    ASSERT_EQ(factories.GetFactoryCount(), 6u);
    for (unsigned gid = 0; gid < 6; ++gid) {
        const CXMLNodeList units = file.SelectNodes(std::string("//Enemies/") + sections[gid] + "/Unit");
        EXPECT_GT(units.GetCount(), 0) << sections[gid] << " has no unit type";
        // No element was refused, so Types are the elements' positions.
        ASSERT_EQ(factories.GetFactory(gid)->GetCount(), unsigned(units.GetCount())) << sections[gid];
        for (unsigned type = 0; type < unsigned(units.GetCount()); ++type) {
            const std::string who = "unit " + std::to_string(gid) + "/" + std::to_string(type);
            UnitDesc read;
            ReadUnitDesc(units.GetNode(int(type)), read);
            UnitDesc made;
            EXPECT_NO_THROW(factories.GetUnitDesc(made, gid, type)) << who;
            arsenal.ExpectWeapons(made.cannons, made.shoot_params, who);
            EXPECT_TRUE(!made.health_bar.present || (made.health_bar.kind >= 0 && made.health_bar.kind < bar_kinds))
                << who << " health bar kind " << made.health_bar.kind;
            if (gid == 3)
                continue;
            EXPECT_EQ(read.states.size(), made.states.size()) << who;
            ASSERT_TRUE(made.states.count("NORMAL")) << who << " has no NORMAL state to start in";
            for (const auto& [id, state] : made.states) {
                ASSERT_EQ(state.graphics.size(), 1u);
                EXPECT_GT(state.health, 0) << who << " state " << id;
                EXPECT_FALSE(state.graphics[0].animation_file.empty()) << who << " state " << id;
                EXPECT_GT(state.graphics[0].width * state.graphics[0].height, 0) << who << " state " << id;
            }
        }
    }

    auto& complex = static_cast<CUnitKindFactory<ComplexUnitDesc>&>(*factories.GetFactory(3));
    for (unsigned type = 0; type < complex.GetCount(); ++type) {
        const ComplexUnitDesc& unit = complex.Get(type);
        ASSERT_TRUE(unit.basis_z_order >= 0 && unit.basis_z_order < int(unit.parts.size())) << "complex " << type;
        EXPECT_TRUE(unit.health_indicator_kind == -999 ||
                    (unit.health_indicator_kind >= 0 && unit.health_indicator_kind < bar_kinds))
            << "complex " << type << " health bar kind " << unit.health_indicator_kind;
        // The parts' pointer is drawn from a fixed texture.
        if (unit.use_pointer)
            ExpectPresent("Textures/Common/boss_health.tga", "complex " + std::to_string(type));
        for (size_t p = 0; p < unit.parts.size(); ++p) {
            const ComplexPartDesc& part = unit.parts[p];
            const std::string who = "complex " + std::to_string(type) + " part " + std::to_string(p);
            arsenal.ExpectWeapons(part.cannons, part.shoot_params, who);
            EXPECT_TRUE(part.parent == -999 || (part.parent >= 0 && part.parent < int(unit.parts.size()))) << who;
            EXPECT_GT(part.health, 0) << who;
            EXPECT_FALSE(part.graphics.animation_file.empty()) << who;
        }
    }

    // Carriers drop unit types that exist.
    auto& carriers = static_cast<CUnitKindFactory<CarrierUnitDesc>&>(*factories.GetFactory(5));
    for (unsigned type = 0; type < carriers.GetCount(); ++type) {
        const CTroopDescr& troop = carriers.Get(type).troop;
        UnitDesc dropped;
        EXPECT_NO_THROW(factories.GetUnitDesc(dropped, unsigned(troop.unit_GID), unsigned(troop.unit_type)))
            << "carrier " << type;
        EXPECT_GT(troop.nUnitCount, 0u) << "carrier " << type;
    }
    EXPECT_EQ(log.CountAt(LOG_ERROR) + log.CountAt(LOG_WARNING), 0u);
}

TEST_F(ShippedContent, EveryCurveLoadsAndTheDanceCurvesClose)
{
    for (const auto& entry : fs::directory_iterator(root / "Curves")) {
        const std::string name = entry.path().filename().string();
        if (entry.path().extension() != ".xml")
            continue;
        SCOPED_TRACE(name);
        CCurve curve;
        ASSERT_TRUE(curve.Load("Curves\\" + name));
        curve.BuildPath(0, 0);
        ASSERT_GE(curve.GetPathPointCount(), 2);
        // A dance (await) curve is flown again from its start when it ends:
        // one that does not come back makes the unit jump.
        if (name.rfind("cv_dance_", 0) == 0) {
            const CVector end = curve.GetPathPoints().back();
            EXPECT_LT(std::hypot(end.x, end.y), 1.0f);
        }
    }
}

// The number of objects in each group of the tile catalogue.
std::vector<int> TileGroups()
{
    std::vector<int> groups;
    CXMLFile catalogue;
    if (!catalogue.TryLoad("Settings\\TileBase.xml"))
        return groups;
    const CXMLNodeList list = catalogue.SelectNodes("//TileBase/Group");
    for (int g = 0; g < list.GetCount(); ++g)
        groups.push_back(list.GetNode(g).SelectNodes("Object").GetCount());
    return groups;
}

// The music aliases of the music list; empty while there is none.
std::set<std::string> MusicAliases()
{
    std::set<std::string> aliases;
    pugi::xml_document list;
    if (!list.load_file((test_support::ShippedData("Settings/Music.xml")).c_str()))
        return aliases;
    for (const pugi::xpath_node& node : list.select_nodes("//*[@alias]"))
        aliases.insert(node.node().attribute("alias").value());
    for (const pugi::xpath_node& node : list.select_nodes("//*[@name]"))
        aliases.insert(node.node().attribute("name").value());
    return aliases;
}

// The channels of each piece of the music list by alias: as many as its
// tracker module has, none for a stream or a file that is not there.
std::map<std::string, int> MusicChannels()
{
    constexpr int kMostChannels = 256;
    std::map<std::string, int> channels;
    pugi::xml_document list;
    if (!list.load_file((test_support::ShippedData("Settings/Music.xml")).c_str()))
        return channels;
    for (const pugi::xpath_node& node : list.select_nodes("//File[@alias]")) {
        std::string file = node.node().attribute("name").value();
        int count = 0;
        if (NormalizeContentPath(file)) {
            const std::string text = test_support::ReadFile(test_support::ShippedData(file));
            const std::vector<uint8_t> bytes(text.begin(), text.end());
            if (auto module = platform::CModuleSource::Open(bytes, 44100))
                while (count < kMostChannels && module->GetChannelVolume(count) != -1)
                    ++count;
        }
        channels[node.node().attribute("alias").value()] = count;
    }
    return channels;
}

TEST_F(ShippedContent, EveryEpisodeAndDemoLoadsWithLevelsThatHoldTogether)
{
    const std::vector<int> tile_groups = TileGroups();
    const std::set<std::string> music = MusicAliases();
    const std::map<std::string, int> music_channels = MusicChannels();
    const EnemyArsenal arsenal;
    CUnitFactories factories;
    factories.Load();
    std::set<std::string> reached;
    CLevelLoader loader;

    auto check_levels = [&](const CEpisodeDescr& episode, const char* kind, int index) {
        EXPECT_GT(episode.level_count, 0) << kind << " " << index << " has no levels";
        ASSERT_EQ(int(episode.levels.size()), episode.level_count);
        for (const CLevelDescr& level : episode.levels) {
            SCOPED_TRACE(FormatLevelPath(kind, index, level.level, "xml"));
            std::string file = FormatLevelPath(kind, index, level.level, "xml");
            ASSERT_TRUE(NormalizeContentPath(file));
            reached.insert(file);
            EXPECT_GT(level.troop_count, 0);
            // Every level is shipped with its recorded play and that play's
            // golden trace, which the replay tests need.
            for (std::string recorded : {level.demo_file, CReplayTrace::PathBeside(level.demo_file)}) {
                ASSERT_TRUE(NormalizeContentPath(recorded)) << recorded;
                EXPECT_TRUE(fs::is_regular_file(root / recorded)) << recorded << " is missing: run record_demo";
            }
            for (const CTroopDescr& troop : level.troops) {
                EXPECT_FALSE(troop.appear_curve.empty()) << "a troop needs a curve to appear along";
                UnitDesc unit;
                EXPECT_NO_THROW(factories.GetUnitDesc(unit, unsigned(troop.unit_GID), unsigned(troop.unit_type)));
                arsenal.ExpectWeapons({troop.cannons_appear, troop.cannons_dance, troop.cannons_attack},
                                      troop.shoot_params, "a troop");
            }
            EXPECT_GT(level.background.bounds_rect.Width(), 0.0f);
            EXPECT_GT(level.background.bounds_rect.Height(), 0.0f);
            for (const BackLayerDesc& layer : level.background.layers)
                for (const BackLayerObjectDesc& tile : layer.tiles) {
                    ASSERT_TRUE(tile.group_id >= 0 && tile.group_id < int(tile_groups.size()))
                        << "tile group " << tile.group_id;
                    EXPECT_TRUE(tile.id >= 0 && tile.id < tile_groups[size_t(tile.group_id)]) << "tile id " << tile.id;
                }
            for (const MusicDesc* piece : {&level.music_normal, &level.music_anxious}) {
                if (!music.empty() && piece->track != kNoMusicTrack) {
                    EXPECT_TRUE(music.count(piece->alias)) << "music " << piece->alias;
                }
            }
            // The anxious layer turns these channels of the normal music up
            // and down every frame; each must be a channel of that piece.
            if (!music.empty() && level.music_normal.track != kNoMusicTrack) {
                const auto found = music_channels.find(level.music_normal.alias);
                const int count = found == music_channels.end() ? 0 : found->second;
                for (int channel : level.anxious_channels) {
                    EXPECT_TRUE(channel >= 0 && channel < count)
                        << "anxious channel " << channel << " of music " << level.music_normal.alias << ", which has "
                        << count << " channels";
                }
            }
        }
    };

    CScopedLogCapture log;
    pugi::xml_document episodes;
    ASSERT_TRUE(episodes.load_file((root / "Levels/Episodes.xml").c_str()));
    const size_t episode_count = episodes.select_nodes("//Episodes/Episode").size();
    ASSERT_GT(episode_count, 0u);
    for (int e = 0; e < int(episode_count); ++e) {
        CEpisodeDescr episode;
        ASSERT_TRUE(loader.LoadEpisode(e, episode)) << "episode " << e;
        EXPECT_NE(episode.name, "ERROR") << "episode " << e << " has no name";
        check_levels(episode, "Episode", e);
    }
    pugi::xml_document demos;
    if (demos.load_file((root / "Levels/Demos.xml").c_str())) {
        for (int d = 0; d < int(demos.select_nodes("//Episodes/Episode").size()); ++d) {
            CEpisodeDescr demo;
            ASSERT_TRUE(loader.LoadDemo(d, demo)) << "demo " << d;
            check_levels(demo, "Demo", d);
        }
    }
    EXPECT_EQ(log.CountAt(LOG_ERROR) + log.CountAt(LOG_WARNING), 0u);

    // No level file is left out of the lists.
    for (const auto& entry : fs::recursive_directory_iterator(root / "Levels")) {
        const std::string name = entry.path().filename().string();
        if (entry.is_regular_file() && name.rfind("Level_", 0) == 0 && entry.path().extension() == ".xml") {
            EXPECT_TRUE(reached.count(fs::relative(entry.path(), root).string())) << entry.path();
        }
    }
}

// The first episode is the one a new player meets, and it shows the whole
// game: every enemy kind flies in it, every bonus type drops in it (the
// bonuses bring every gun), its backgrounds use every kind of layer and tile
// the reader knows, and it is flown over ground and over water. A level
// edited until one of these is lost fails here.
TEST_F(ShippedContent, TheFirstEpisodeShowsEveryEnemyBonusAndBackgroundFeature)
{
    CLevelLoader loader;
    CEpisodeDescr episode;
    ASSERT_TRUE(loader.LoadEpisode(0, episode));
    ASSERT_GE(episode.levels.size(), 3u);
    CUnitFactories factories;
    factories.Load();

    // The tile catalogue's emitters, by (group, id).
    std::set<std::pair<int, int>> emitters;
    pugi::xml_document catalogue;
    ASSERT_TRUE(catalogue.load_file((root / "Settings/TileBase.xml").c_str()));
    int group = 0;
    for (const pugi::xpath_node& g : catalogue.select_nodes("//TileBase/Group")) {
        int id = 0;
        for (const pugi::xml_node& object : g.node().children("Object")) {
            if (!std::string(object.attribute("emitter").value()).empty())
                emitters.insert({group, id});
            ++id;
        }
        ++group;
    }

    std::set<int> kinds;
    std::set<int> bonuses;
    std::set<std::string> features;
    for (const CLevelDescr& level : episode.levels) {
        SCOPED_TRACE("level " + std::to_string(level.level));
        for (const CTroopDescr& troop : level.troops) {
            kinds.insert(troop.unit_GID);
            bonuses.insert(troop.bonus_type);
            UnitDesc unit;
            factories.GetUnitDesc(unit, unsigned(troop.unit_GID), unsigned(troop.unit_type));
            if (unit.ground_unit && level.ground_level)
                features.insert("craters");
        }
        features.insert(level.ground_level ? "ground" : "water");
        features.insert(level.show_enemy_health ? "health bars" : "no health bars");
        if (level.music_anxious.track != kNoMusicTrack && !level.anxious_channels.empty())
            features.insert("anxious music");
        const BackgroundDesc& back = level.background;
        if (back.top_layer > 0 && back.top_layer < int(back.layers.size()))
            features.insert("low and high layers");
        for (const BackLayerDesc& layer : back.layers) {
            features.insert(layer.horizontal ? "scrolls left" : "scrolls down");
            for (const BackLayerObjectDesc& tile : layer.tiles) {
                if (tile.cycles > 1)
                    features.insert("wraps");
                if (tile.cycles == 1)
                    features.insert("finishes");
                if (tile.activates_at > 600)
                    features.insert("comes late");
                if (tile.rotate_speed != 0.0f)
                    features.insert("turns");
                if (tile.alpha_speed != 0.0f && tile.alpha_min < tile.alpha_max)
                    features.insert("pulses");
                if (emitters.count({tile.group_id, tile.id}))
                    features.insert("emits");
            }
        }
    }

    for (unsigned gid = 0; gid < factories.GetFactoryCount(); ++gid)
        EXPECT_TRUE(kinds.count(int(gid))) << "no troop of unit kind " << gid;
    pugi::xml_document bonus_list;
    ASSERT_TRUE(bonus_list.load_file((root / "Settings/Bonuses.xml").c_str()));
    for (const pugi::xpath_node& bonus : bonus_list.select_nodes("//Bonuses/Bonus")) {
        const int type = bonus.node().attribute("type").as_int();
        EXPECT_TRUE(bonuses.count(type)) << "bonus type " << type << " never drops";
    }
    for (const char* feature : {"craters", "ground", "water", "health bars", "no health bars", "anxious music",
                                "low and high layers", "scrolls left", "scrolls down", "wraps", "finishes",
                                "comes late", "turns", "pulses", "emits"})
        EXPECT_TRUE(features.count(feature)) << "no level " << feature;
}

// Every episode is a campaign: three levels that grow harder (more units
// each), each two to three minutes long by its troops' timings, the last
// ending with a complex unit of its own after every other troop has come.
// Every enemy type of the enemy list flies somewhere.
TEST_F(ShippedContent, EveryEpisodeIsACampaignOfThreeLevelsWithItsOwnEndUnit)
{
    // Game ticks a second: a frame every 16 ms, measured against 60 a second.
    constexpr int kTicksPerSecond = 60;
    // The last troop comes after this long, so that with its fight the level
    // lasts two to three minutes.
    constexpr int kLastTroopEarliest = 105 * kTicksPerSecond;
    constexpr int kLastTroopLatest = 150 * kTicksPerSecond;
    // A troop whose units still wait 90 ticks counts as finished, and a level
    // ends 50 ticks after every troop has: a player who clears the screen
    // must see the next troop (of units that are not passive) come soon, or
    // the level ends early. A troop needs a few seconds to fly in and be shot
    // down, so its successor may come this long after it.
    constexpr int kLongestGap = 300;

    pugi::xml_document episodes;
    ASSERT_TRUE(episodes.load_file((root / "Levels/Episodes.xml").c_str()));
    const int episode_count = int(episodes.select_nodes("//Episodes/Episode").size());
    ASSERT_GE(episode_count, 4);
    CUnitFactories factories;
    factories.Load();
    CLevelLoader loader;
    std::set<std::pair<int, int>> flown;
    std::map<int, int> end_units; // complex unit type -> episode
    for (int e = 0; e < episode_count; ++e) {
        SCOPED_TRACE("episode " + std::to_string(e));
        CEpisodeDescr episode;
        ASSERT_TRUE(loader.LoadEpisode(e, episode));
        ASSERT_EQ(episode.levels.size(), 3u);
        unsigned units_before = 0;
        for (const CLevelDescr& level : episode.levels) {
            SCOPED_TRACE("level " + std::to_string(level.level));
            ASSERT_FALSE(level.troops.empty());
            unsigned units = 0;
            std::vector<int> arrivals;
            for (const CTroopDescr& troop : level.troops) {
                flown.insert({troop.unit_GID, troop.unit_type});
                units += troop.nUnitCount * unsigned(std::max(troop.cycles_count, 1));
                // Passive units (mines) count as finished from the start:
                // they hold no level open.
                UnitDesc unit;
                factories.GetUnitDesc(unit, unsigned(troop.unit_GID), unsigned(troop.unit_type));
                if (!unit.passive)
                    arrivals.push_back(troop.main_delay);
            }
            EXPECT_GT(units, units_before) << "no more units than the level before";
            units_before = units;
            ASSERT_FALSE(arrivals.empty());
            std::sort(arrivals.begin(), arrivals.end());
            EXPECT_LE(arrivals.front(), kLongestGap) << "the level starts empty";
            EXPECT_GE(arrivals.back(), kLastTroopEarliest) << "the level is over too soon";
            EXPECT_LE(arrivals.back(), kLastTroopLatest) << "the level drags on";
            for (size_t i = 1; i < arrivals.size(); ++i)
                EXPECT_LE(arrivals[i] - arrivals[i - 1], kLongestGap) << "a lull the level may end in, at tick "
                                                                      << arrivals[i - 1];
            // Only the last level has a complex unit, and only at its end.
            const auto final_troop = std::max_element(
                level.troops.begin(), level.troops.end(),
                [](const CTroopDescr& a, const CTroopDescr& b) { return a.main_delay < b.main_delay; });
            const bool last = &level == &episode.levels.back();
            for (const CTroopDescr& troop : level.troops) {
                if (&troop != &*final_troop) {
                    EXPECT_NE(troop.unit_GID, 3) << "a complex unit before the end, at tick " << troop.main_delay;
                }
            }
            EXPECT_EQ(final_troop->unit_GID == 3, last) << "the end unit belongs at the end of the last level";
            if (last && final_troop->unit_GID == 3) {
                const auto [other, fresh] = end_units.insert({final_troop->unit_type, e});
                EXPECT_TRUE(fresh) << "the same end unit as episode " << other->second;
            }
        }
    }
    for (unsigned gid = 0; gid < factories.GetFactoryCount(); ++gid)
        for (unsigned type = 0; type < factories.GetFactory(gid)->GetCount(); ++type)
            EXPECT_TRUE(flown.count({int(gid), int(type)})) << "no troop of unit " << gid << "/" << type;
}

} // namespace
