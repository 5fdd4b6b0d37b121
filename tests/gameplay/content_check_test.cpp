// The shipped content holds together: every description file under data/
// parses, every file and curve it names is there (and stays inside the
// content folder), and every episode and demonstration loads with all its
// levels, whose tiles exist in the tile catalogue and whose music exists in
// the music list. The rules look at attribute names and values, not at
// particular files, so content added later is checked the same way.
#include <gtest/gtest.h>

#include <pugixml.hpp>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "engine/file_opener.h"
#include "engine/log_capture.h"
#include "engine/xml_file.h"
#include "gameplay/level_loader.h"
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

TEST_F(ShippedContent, EveryDescriptionFileParsesAndEveryFileItNamesIsThere)
{
    const std::vector<fs::path> files = DescriptionFiles();
    ASSERT_FALSE(files.empty());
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
                if (name == "curve" && !value.empty())
                    ExpectPresent("Curves/" + value, file.string());
                else if (NamesAFile(value))
                    ExpectPresent(value, file.string());
            }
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

TEST_F(ShippedContent, EveryEpisodeAndDemoLoadsWithLevelsThatHoldTogether)
{
    const std::vector<int> tile_groups = TileGroups();
    const std::set<std::string> music = MusicAliases();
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
            for (const CTroopDescr& troop : level.troops)
                EXPECT_FALSE(troop.appear_curve.empty()) << "a troop needs a curve to appear along";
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

} // namespace
