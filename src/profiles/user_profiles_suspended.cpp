// Profile store: one suspended game per player, kept in the player's row. The
// flag column "suspended" says whether the other columns hold a game; erasing
// clears only the flag.
#include "profiles/user_profiles.h"

#include <stdexcept>

#include "engine/log_file.h"
#include "profiles/sqlite_exception.h"

namespace PROFILES {

bool CUserProfiles::SetPlayerSuspendedGame(unsigned index, const GameStateDesc& game)
{
    if (!CheckPlayerIndex(index))
        return false;
    // The flag is set to 1 in the same write as the game, so a read never finds the flag without
    // the columns.
    const Tuple row{IntValue("suspended", 1),
                    IntValue("episode", game.episode),
                    IntValue("level", game.level),
                    IntValue("level_timer", game.level_timer),
                    IntValue("difficulty", game.difficulty),
                    IntValue("lives", game.lives),
                    IntValue("score", game.score),
                    IntValue("active_sg", game.active_sg),
                    IntValue("sg_count", game.sg_count),
                    IntValue("pg_power", game.pg_power.power),
                    IntValue("total_units", game.counters[GameStateDesc::TOTAL_UNITS]),
                    IntValue("killed_units", game.counters[GameStateDesc::KILLED_UNITS]),
                    IntValue("bullets_shot", game.counters[GameStateDesc::BULLETS_SHOT]),
                    IntValue("bullets_hit", game.counters[GameStateDesc::BULLETS_HIT]),
                    IntValue("mission_standing", game.counters[GameStateDesc::MISSION_STANDING])};
    // Level 0 is the player table, so the game shares the row with name, rank and standing. Of
    // pg_power only its power is kept.
    return SetRow(0, {_players[index].id}, row);
}

bool CUserProfiles::GetPlayerSuspendedGame(unsigned index, GameStateDesc& game)
{
    if (!CheckPlayerIndex(index))
        return false;
    try {
        db::query sel;
        // False covers both a missing player row and no suspended game.
        if (!SelectExistingPlayer(_players[index].id, sel) || sel.GetInt("suspended") == 0)
            return false;
        // Read into a copy, so that a failing read leaves the caller's record whole.
        GameStateDesc read = game;
        read.episode = sel.GetInt("episode");
        read.level = sel.GetInt("level");
        read.level_timer = sel.GetInt("level_timer");
        read.difficulty = sel.GetInt("difficulty");
        read.lives = sel.GetInt("lives");
        read.score = sel.GetInt("score");
        read.active_sg = sel.GetInt("active_sg");
        read.sg_count = sel.GetInt("sg_count");
        // pg_power is rebuilt from the stored power alone, the only part SetPlayerSuspendedGame
        // writes.
        read.pg_power = PrimaryCannonType(0, sel.GetInt("pg_power"));
        read.counters[GameStateDesc::TOTAL_UNITS] = sel.GetInt("total_units");
        read.counters[GameStateDesc::KILLED_UNITS] = sel.GetInt("killed_units");
        read.counters[GameStateDesc::BULLETS_SHOT] = sel.GetInt("bullets_shot");
        read.counters[GameStateDesc::BULLETS_HIT] = sel.GetInt("bullets_hit");
        read.counters[GameStateDesc::MISSION_STANDING] = sel.GetInt("mission_standing");
        game = read;
        return true;
    } catch (const db::sqlite_exception& error) {
        GetLog().Print(LOG_ERROR, "Error: DataBase exception raised! %s", error.what());
        throw std::runtime_error(error.what());
    }
}

bool CUserProfiles::ErasePlayerSuspendedGame(unsigned index)
{
    if (!CheckPlayerIndex(index))
        return false;
    // Only the flag is cleared. The game columns keep their old values until the next
    // SetPlayerSuspendedGame overwrites them.
    return SetRow(0, {_players[index].id}, {IntValue("suspended", 0)});
}

} // namespace PROFILES
