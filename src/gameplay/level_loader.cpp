// Episode, demo and level files; see level_loader.h.
#include "gameplay/level_loader.h"

#include <memory>

#include "enemies/troop_descr.h"
#include "engine/engine_core.h"
#include "engine/engine_helpers.h"
#include "engine/log_file.h"
#include "engine/xml_file.h"
#include "gameplay/game_screen_parts.h"
#include "weapons/content_limits.h"

namespace {

// Music channels the anxious music turns up.
constexpr int kMaxAnxiousChannels = 128;

void HideCursor()
{
    // Both the engine and its mouse are checked, so loading goes on when either is absent.
    if (g_EngineCore && g_EngineCore->GetMouse())
        g_EngineCore->GetMouse()->ShowCursor(false);
}

// The episode (or demo) node n of a list file; invalid when there is none.
CXMLNode EpisodeNode(const CXMLFile& file, int index)
{
    const CXMLNodeList list = file.SelectNodes("//Episodes/Episode", kMaxEpisodes);
    // A missing list, or a negative or out-of-range index, goes through CHECK_ZERO_VALUE with a
    // message. It then yields a default node, which the callers test with IsValid.
    if (!list.IsValid() || index < 0 || index >= list.GetCount()) {
        CHECK_ZERO_VALUE(0, "No episodes!");
        return {};
    }
    return list.GetNode(index);
}

PrimaryCannonType ReadMaxPowerUp(const CXMLNode& level)
{
    std::vector<std::string> pieces;
    // The value is split at spaces or commas. "2,3" gives type 2, power 3, and extra pieces are
    // ignored; "2" alone falls back to 0 0 with a warning.
    if (SplitString(&pieces, level.GetAttribute("max_powerup", "0 0"), " ,") < 2) {
        GetLog().Print(LOG_WARNING, "Warning: Invalid MaxPowerUp value!");
        pieces = {"0", "0"};
    }
    // Type and power are held to the weapons described where they are used.
    return PrimaryCannonType(StringToInt(pieces[0]), StringToInt(pieces[1]));
}

void ReadMusic(const CXMLNode& music, CLevelDescr& out)
{
    const CXMLNode normal = music.SelectNode("Normal");
    const CXMLNode anxious = music.SelectNode("Anxious");
    // Tracks are looked up by the sound keeper, which reports a missing one.
    out.music_normal.track = normal.GetAttributeInt("track", kNoMusicTrack);
    out.music_normal.alias = normal.GetAttribute("alias", "");
    out.music_anxious.track = anxious.GetAttributeInt("track", kNoMusicTrack);
    out.music_anxious.alias = anxious.GetAttribute("alias", "");
    // Health of the visible enemies at which the anxious music starts and is full.
    out.anxiety_min = music.GetAttributeInt("anxiety_min", 0, 0, content_limits::kMaxHealth);
    out.anxiety_max = music.GetAttributeInt("anxiety_max", 1000, 0, content_limits::kMaxHealth);
    // Cleared first, so the list holds only this level's channels.
    out.anxious_channels.clear();
    // Channel numbers go to the sound keeper; each listed one is set every frame.
    SplitStringToInts(&out.anxious_channels, normal.GetAttribute("anxious_channels", ""), " ,");
    // A longer list is cut to kMaxAnxiousChannels and reported at the attribute's place in the
    // file.
    CutList(out.anxious_channels, size_t(kMaxAnxiousChannels), normal.Where("anxious_channels"));
}

} // namespace

CLevelLoader::CLevelLoader(ILoadingScreens* screens, int screen_width, int screen_height)
    : _screens(screens), _screen_width(screen_width), _screen_height(screen_height)
{
}

bool CLevelLoader::LoadEpisode(int episode, CEpisodeDescr& out)
{
    GetLog().Print(LOG_INFO, "Loading episode #%d", episode);
    HideCursor();
    CXMLNode node;
    {
        CXMLFile list("Levels\\Episodes.xml");
        node = EpisodeNode(list, episode);
        if (!node.IsValid())
            return false;
        out.level_count = ReadLevelCount(node);
        out.name = node.GetAttribute("name", "ERROR");
        const CXMLNode standard = node.SelectNode("Standard");
        // Goals: seconds to finish in, and percentages of hits and of kills.
        out.standing = standard.GetAttributeInt("standing", 0, 0, content_limits::kMaxTicks);
        out.accuracy = standard.GetAttributeInt("accuracy", 0, 0, 100);
        out.casualty = standard.GetAttributeInt("casualty", 0, 0, 100);
    }

    // No loading screen is made when no screen factory was given. The screen is stepped once
    // before each level and once after the last.
    std::unique_ptr<ILoadingScreen> screen =
        _screens ? _screens->MakeEpisodeScreen(episode, 2 * out.level_count, 0) : nullptr;
    for (int i = 0; i < out.level_count; ++i) {
        if (screen)
            screen->Step();
        CLevelDescr level;
        level.episode = episode;
        level.level = i;
        GetLog().Print(LOG_INFO, "Loading Level #%d", i);
        // A failed level ends the load with false, and the levels read before it stay in
        // out.levels.
        if (!LoadLevel(FormatLevelPath("Episode", episode, i, "xml"), level)) {
            CHECK_ZERO_VALUE(0, "Load episodes.");
            return false;
        }
        // Read only when the game records or replays play-throughs.
        level.demo_file = FormatLevelPath("Episode", episode, i, "dat");
        out.levels.push_back(std::move(level));
    }
    if (screen)
        screen->Step();
    return true;
}

bool CLevelLoader::LoadDemo(int demo, CEpisodeDescr& out)
{
    GetLog().Print(LOG_INFO, "Loading demo #%d", demo);
    HideCursor();
    {
        // Demos.xml is read like Episodes.xml, but only level_count is taken: no name or goals.
        CXMLFile list("Levels\\Demos.xml");
        const CXMLNode node = EpisodeNode(list, demo);
        if (!node.IsValid())
            return false;
        out.level_count = ReadLevelCount(node);
    }

    // A plain screen, stepped once before each level and with no final step.
    std::unique_ptr<ILoadingScreen> screen = _screens ? _screens->MakePlainScreen() : nullptr;
    // Cleared on each demo load, so that entry i is the max_powerup of level i of this demo. On a
    // failure it holds the levels read before it.
    _demo_powerups.clear();
    for (int i = 0; i < out.level_count; ++i) {
        CLevelDescr level;
        if (screen)
            screen->Step();
        level.episode = demo;
        level.level = i;
        GetLog().Print(LOG_INFO, "Loading Level #%d", i);
        if (!LoadLevel(FormatLevelPath("Demo", demo, i, "xml"), level)) {
            CHECK_ZERO_VALUE(0, "Load episodes.");
            return false;
        }
        level.demo_file = FormatLevelPath("Demo", demo, i, "dat");
        _demo_powerups.push_back(level.max_powerup);
        out.levels.push_back(std::move(level));
    }
    return true;
}

bool CLevelLoader::LoadLevel(const std::string& path, CLevelDescr& out)
{
    bool result = true;
    CXMLFile file(path);

    // Enemy cannons of the level, kept as its table of cannon kinds.
    ReadEnemyCannonTable(file.SelectNodes("//Level/EnemyCannons/Cannon", content_limits::kMaxKinds), out.enemy_cannons);

    const CXMLNode level = file.SelectNode("//Level");
    out.max_powerup = ReadMaxPowerUp(level);
    out.show_enemy_health = level.GetAttributeBool("show_enemy_health", false);
    out.ground_level = level.GetAttributeBool("ground_level", false);
    out.demo_duration = level.GetAttributeInt("demo_duration", 1200, 0, content_limits::kMaxTicks);

    out.troops.clear();
    const CXMLNodeList troops = file.SelectNodes("//Level/EnemyTroops/Troop", content_limits::kMaxTroops);
    for (int k = 0; k < troops.GetCount(); ++k) {
        CTroopDescr troop;
        // Reading stops at the first troop that fails. Later troops are skipped, but music and
        // background are still read, and the result is false.
        if (!ReadTroopDescr(troops.GetNode(k), troop)) {
            GetLog().Print(LOG_ERROR, "Error: Load troop #%d", k);
            result = false;
            break;
        }
        out.troops.push_back(std::move(troop));
    }
    // troop_count follows the troops actually read.
    out.troop_count = static_cast<int>(out.troops.size());

    ReadMusic(file.SelectNode("//Level/Music"), out);

    // A background that fails is only logged; it does not make the level fail.
    if (!LoadBackground(file.SelectNode("//Level/Background"), out.background))
        GetLog().Print(LOG_ERROR, "Error: unable to load background info!");
    return result;
}

bool CLevelLoader::LoadBackground(const CXMLNode& node, BackgroundDesc& out)
{
    return ReadBackground(node, out, _screen_width, _screen_height);
}

int ReadLevelCount(const CXMLNode& node)
{
    const int count = node.GetAttributeInt("level_count", 0);
    // For example, -2 gives 0 with a warning, and 150 is cut to 100 by CutToRange, which reports
    // it at the attribute's place.
    if (count < 0) {
        GetLog().Print(LOG_WARNING, "Warning: level_count %d is negative, the episode has no levels!", count);
        return 0;
    }
    return CutToRange(count, 0, kMaxEpisodeLevels, node.Where("level_count"));
}

std::string FormatLevelPath(const char* kind, int episode, int level, const char* extension)
{
    std::string path;
    // Backslash-separated relative path, e.g. Episode, 2, 5, xml gives
    // Levels\Episode_2\Level_5.xml.
    FormatString(path, "Levels\\%s_%d\\Level_%d.%s", kind, episode, level, extension);
    return path;
}
