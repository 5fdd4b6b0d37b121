// The game's values by source id; see game_values.h.
#include "gameplay/game_values.h"

#include "engine/log_file.h"
#include "gui/language_keeper.h"
#include "platform/escaped_text.h"

namespace hud {

namespace {

// The 1-based number n of an id "<prefix>n<suffix>" within 1..count, or 0.
int IndexedId(const std::string& id, const std::string& prefix, const std::string& suffix, int count)
{
    // The id must be longer than the prefix and suffix together, so that at least one character
    // lies between them. "VAL_PG_ENERGY" gives 0.
    if (id.size() <= prefix.size() + suffix.size() || id.compare(0, prefix.size(), prefix) != 0 ||
        id.compare(id.size() - suffix.size(), suffix.size(), suffix) != 0)
        return 0;
    const std::string digits = id.substr(prefix.size(), id.size() - prefix.size() - suffix.size());
    // One or two digits with no leading zero are allowed, so "VAL_PG01_ENERGY" and
    // "VAL_PG0_ENERGY" give 0, and 0 stays free to mean no match.
    if (digits.empty() || digits.size() > 2 || digits[0] == '0')
        return 0;
    int n = 0;
    for (char c : digits) {
        if (c < '0' || c > '9')
            return 0;
        n = n * 10 + (c - '0');
    }
    // "VAL_SG13_COUNT" gives 13, which is within 13 types, while "VAL_PG4_ENERGY" exceeds 3 and
    // gives 0.
    return n <= count ? n : 0;
}

int PrimaryIndex(const std::string& id)
{
    return IndexedId(id, "VAL_PG", "_ENERGY", kPrimaryTypes);
}

int SecondaryIndex(const std::string& id)
{
    return IndexedId(id, "VAL_SG", "_COUNT", kSecondaryTypes);
}

int BonusStateId(IHudGame& game, int type)
{
    // An active bonus selects state 0 and an inactive one state 1.
    return game.IsBonusActive(type) ? 0 : 1;
}

} // namespace

const std::vector<std::string>& SourceIds()
{
    // The list is built once, on the first call, with the indexed ids after the named ones,
    // numbered from 1.
    static const std::vector<std::string> ids = [] {
        std::vector<std::string> all{VAL_CUSTOM,   VAL_BONUS_SLOW,    VAL_BONUS_SHIELD, VAL_BONUS_2XDAMAGE,
                                     VAL_PLAYER_IMAGE, VAL_PLAYER_RANK, VAL_PLAYER_NAME, VAL_PG_POWER,
                                     VAL_LEVEL,    VAL_EPISODE,       VAL_EPISODE_NAME, VAL_SCORE,
                                     VAL_LIVES,    VAL_BATTERY,       VAL_ARMOUR,       VAL_LEVEL_PROGRESS};
        for (int i = 1; i <= kPrimaryTypes; ++i)
            all.push_back("VAL_PG" + std::to_string(i) + "_ENERGY");
        for (int i = 1; i <= kSecondaryTypes; ++i)
            all.push_back("VAL_SG" + std::to_string(i) + "_COUNT");
        return all;
    }();
    return ids;
}

GameValue GetGameValue(IHudGame& game, const std::string& id)
{
    // These ids only choose a look through GetIndicatorStateId and have no value of their own.
    if (id == VAL_CUSTOM || id == VAL_BONUS_SLOW || id == VAL_BONUS_SHIELD || id == VAL_BONUS_2XDAMAGE ||
        id == VAL_PLAYER_IMAGE)
        return 0;
    if (id == VAL_PLAYER_RANK) {
        // No rank table (no profile store): nothing to look up.
        const std::string rank = game.GetRankName(int(game.GetPlayerRank()));
        return rank.empty() ? std::string() : game.GetLabelText(rank + "_STATUS");
    }
    if (id == VAL_PLAYER_NAME)
        return game.GetPlayerName();
    if (id == VAL_PG_POWER)
        return int(game.GetPrimaryCannonType().power);
    // Level and episode are shown 1-based, but the episode name label uses the raw number, so
    // episode 0 reads "mission_0".
    if (id == VAL_LEVEL)
        return game.GetLevel() + 1;
    if (id == VAL_EPISODE)
        return game.GetEpisode() + 1;
    if (id == VAL_EPISODE_NAME)
        return game.GetLabelText("mission_" + std::to_string(game.GetEpisode()));
    if (id == VAL_SCORE)
        return game.GetDisplayedScore();
    if (id == VAL_LIVES)
        return game.GetLives();
    if (id == VAL_BATTERY)
        return game.GetBattery();
    if (id == VAL_ARMOUR)
        return game.GetArmour();
    if (id == VAL_LEVEL_PROGRESS)
        return game.GetLevelProgress();
    // Indexed ids are tried only after every named id, and they map 1-based numbers to 0-based
    // types, so "VAL_PG2_ENERGY" reads type 1.
    if (const int pg = PrimaryIndex(id))
        return game.GetPrimaryEnergy(pg - 1);
    if (const int sg = SecondaryIndex(id))
        return game.GetSecondaryAmmo(sg - 1);
    GetLog().Print(LOG_WARNING, "Warning: Unknown game state %s requested!", platform::QuotedName(id).c_str());
    return 0;
}

int GetGameValueMax(IHudGame& game, const std::string& id)
{
    if (id == VAL_BATTERY)
        return game.GetBatteryCapacity();
    if (id == VAL_ARMOUR)
        return game.GetArmourCapacity();
    // A lives bar has a fixed top of 3, whatever the count.
    if (id == VAL_LIVES)
        return 3;
    if (const int pg = PrimaryIndex(id))
        return game.GetMaxPower(pg - 1);
    GetLog().Print(LOG_WARNING, "Warning: Max Value for indicator %s is not supported!",
                   platform::QuotedName(id).c_str());
    return 0;
}

int GetGameValueMin(IHudGame& game, const std::string& id)
{
    // Only these ids and the primary energies have a range, so a VAL_LEVEL_PROGRESS bar gets 0
    // with a warning.
    if (id == VAL_BATTERY || id == VAL_ARMOUR || id == VAL_LIVES)
        return 0;
    if (const int pg = PrimaryIndex(id))
        return game.GetMinPower(pg - 1);
    GetLog().Print(LOG_WARNING, "Warning: Min Value for indicator %s is not supported!",
                   platform::QuotedName(id).c_str());
    return 0;
}

int GetIndicatorStateId(IHudGame& game, const std::string& id)
{
    if (id == VAL_BONUS_SLOW)
        return BonusStateId(game, 42);
    if (id == VAL_BONUS_SHIELD)
        return BonusStateId(game, 41);
    if (id == VAL_BONUS_2XDAMAGE)
        return BonusStateId(game, 43);
    if (id == VAL_PLAYER_IMAGE)
        return int(game.GetPlayerRank());
    if (id == VAL_SCORE)
        return game.IsScoreVisible() ? 0 : 1;
    if (id == VAL_LIVES) {
        const int lives = game.GetLives();
        // One life gives state 2, three lives state 0 and four lives state 1. Zero or fewer lives
        // also give 2.
        return lives <= 1 ? 2 : (lives <= 3 ? 0 : 1);
    }
    if (const int sg = SecondaryIndex(id)) {
        const int type = sg - 1;
        // A secondary type shows state 0 only while it is selected and has ammunition. Empty or
        // unselected types show 1.
        return game.GetSelectedSecondary() == type && game.GetSecondaryAmmo(type) > 0 ? 0 : 1;
    }
    // Every other id, known or unknown, asks for state 0 without a warning.
    return 0;
}

void PrintValueLabel(float x, float y, const std::string& alias, const GameValue& value)
{
    CLanguageKeeper* labels = GetLanguageKeeper();
    // Each alternative goes to the matching PrintLabel overload, with a float widened to double. A
    // value that is neither an int nor a float is read as the string.
    if (const int* i = std::get_if<int>(&value))
        labels->PrintLabel(x, y, alias, *i);
    else if (const float* f = std::get_if<float>(&value))
        labels->PrintLabel(x, y, alias, double(*f));
    else
        labels->PrintLabel(x, y, alias, std::get<std::string>(value));
}

} // namespace hud
