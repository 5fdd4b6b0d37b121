// Profile store: the filling of a new database, so that the menus have
// something to show before anyone has played. A house player gets five
// hiscores, and the champion players of Profiles.xml get episode results near
// the standards of Levels/Episodes.xml; all of them are then marked deleted,
// so they never appear in the player list while their scores stay visible.
#include "profiles/user_profiles.h"

#include <algorithm>
#include <climits>

#include "engine/log_file.h"
#include "engine/xml_file.h"
#include "platform/crt_random.h"

namespace PROFILES {

namespace {

const char* const EPISODES_FILE = "Levels\\Episodes.xml";
const char* const HOUSE_PLAYER = "KESTRUNE";

} // namespace

int RandomizeAround(int val, float fraction)
{
    LOG_ASSERT(val > 0);
    const long long spread = static_cast<long long>(static_cast<long double>(val) * fraction);
    // Without any spread there is nothing to draw; the standard itself stands.
    if (spread < 1)
        return val;
    const long long result = val + spread - platform::CrtRand() % (2 * spread);
    return static_cast<int>(std::clamp<long long>(result, INT_MIN, INT_MAX));
}

void CUserProfiles::InitNewDatabase()
{
    CreateHiScoresTable();
    CreateFakePlayers();
}

void CUserProfiles::CreateHiScoresTable()
{
    CXMLFile file(SCHEMA_FILE);
    std::vector<TableField> fields{{"id", "integer"}, {GetKeyFieldName(0), "integer"}};
    if (!ReadFields(file.SelectNodes("//Profile/HiScores/Value"), fields))
        throw std::runtime_error("Invalid profile schema!");
    CreateTable(HISCORES_TABLE, fields);
    SeedHiScores();
}

void CUserProfiles::SeedHiScores()
{
    AddPlayer(HOUSE_PLAYER);
    AddHiScore(0, 10000);
    for (int i = 0; i < 4; ++i)
        AddHiScore(0, 7000 - 2000 * i);
    DeletePlayer(0);
}

void CUserProfiles::CreateFakePlayers()
{
    LOG_ASSERT(GetPlayerCount() == 0);
    CXMLFile file(SCHEMA_FILE);
    const CXMLNodeList names = file.SelectNodes("//Profile/FakePlayers/Player");
    if (names.GetCount() == 0)
        return;
    for (int index = 0; index < names.GetCount(); ++index)
        AddPlayer(names.GetNode(index).GetAttribute("name", ""));

    CXMLFile levels(EPISODES_FILE);
    const CXMLNodeList episodes = levels.SelectNodes("//Episodes/Episode");
    for (unsigned player = 0; player < GetPlayerCount(); ++player) {
        for (int episode = 0; episode < episodes.GetCount(); ++episode) {
            const CXMLNode standard = episodes.GetNode(episode).SelectNode("Standard");
            // Accuracy and casualties are percentages, the standing seconds
            // of a mission (a million is more than eleven days).
            const int accuracy = standard.GetAttributeInt("accuracy", 0, 0, 100);
            const int casualty = standard.GetAttributeInt("casualty", 0, 0, 100);
            const int standing = standard.GetAttributeInt("standing", 0, 0, 1000000);
            UpdateEpisodeAccuracy(player, episode, RandomizeAround(accuracy, 0.1f));
            UpdateEpisodeCasualty(player, episode, RandomizeAround(casualty, 0.1f));
            UpdateEpisodeStanding(player, episode, RandomizeAround(standing, 0.05f));
        }
    }
    for (unsigned count = GetPlayerCount(); count > 0; --count)
        DeletePlayer(0);
}

} // namespace PROFILES
