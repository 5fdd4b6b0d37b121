// The player profile store, reached everywhere through g_profiles. Over the
// generic tables it keeps the players (level 0), their per-episode results
// (level 1), the shared hiscore table and one suspended game per player, and
// the rank table of Profiles.xml. A player index is a position in the list of
// players not deleted; rows are never removed, so hiscores and episode
// results of deleted players keep their names.
#pragma once

#include <string>
#include <vector>

#include "engine/base_graphics.h"
#include "profiles/game_state_desc.h"
#include "profiles/profiles.h"

namespace PROFILES {

struct ProfileDesc {
    int id = 0;
    std::string name;
};

struct HiScoresRow {
    std::string name;
    std::string rank;
    int score = 0;
};

// Returned by GetPlayerID for an index that names no player; row ids start
// at 0, so no row ever has it.
constexpr int INVALID_PLAYER_ID = -1;

class CUserProfiles : public CProfiles {
public:
    static constexpr const char* HISCORES_TABLE = "hiscoresData";

    struct RankDesc {
        std::string name;
        BaseGraphics image;
    };

    explicit CUserProfiles(const CSaveDir* save_dir = nullptr) : CProfiles(save_dir) {}

    // Opens (and on the first start creates and fills) the database, loads
    // the ranks and the players. Database errors pass on as exceptions.
    void Init();

    // Players.
    unsigned GetPlayerCount() const { return static_cast<unsigned>(_players.size()); }
    unsigned GetActivePlayer() const { return _active_player; }
    bool SetActivePlayer(unsigned index);
    bool IsPlayerSelected() const { return _active_player < GetPlayerCount(); }
    bool CheckPlayerIndex(unsigned index) const;
    int GetPlayerID(unsigned index) const;
    std::string GetPlayerName(unsigned index) const;
    std::string GetPlayerNameByID(int id) const;
    bool AddPlayer(const std::string& name);
    bool DeletePlayer(unsigned index);
    bool RenamePlayer(unsigned index, const std::string& name);
    bool SelectPlayerByID(int id, db::query& result);

    // Ranks.
    unsigned GetRankCount() const { return static_cast<unsigned>(_ranks.size()); }
    std::string GetRankName(unsigned rank) const;
    BaseGraphics GetRankImage(unsigned rank) const;
    float ComputeRank(int score, int stars) const;
    bool GetPlayerRank(unsigned index, float& rank);
    bool GetPlayerRankByID(int id, float& rank);
    bool UpdatePlayerRank(unsigned index, float rank);
    bool GetPlayerStanding(unsigned index, int& standing);
    bool UpdatePlayerStanding(unsigned index, int standing);

    // Hiscores and champions.
    bool AddHiScore(unsigned index, int score);
    void GetHiScores(std::vector<HiScoresRow>& rows, int limit);
    bool GetPlayerHiScore(unsigned index, int& score);
    bool GetEpisodeChampion(int episode, const std::string& column, bool descending, int& player_id);
    bool GetEpisodeAccuracyChampion(int episode, int& player_id);
    bool GetEpisodeStandingChampion(int episode, int& player_id);
    bool GetEpisodeCasualtyChampion(int episode, int& player_id);

    // Episode statistics and stars.
    bool GetEpisodeValueByID(int player_id, int episode, const std::string& column, int& value);
    bool GetEpisodeAccuracy(unsigned index, int episode, int& value);
    bool GetEpisodeAccuracyByID(int player_id, int episode, int& value);
    bool GetEpisodeStanding(unsigned index, int episode, int& value);
    bool GetEpisodeStandingByID(int player_id, int episode, int& value);
    bool GetEpisodeCasualty(unsigned index, int episode, int& value);
    bool GetEpisodeCasualtyByID(int player_id, int episode, int& value);
    bool GetEpisodeStars(unsigned index, int episode, int& value);
    bool GetEpisodeAvailability(unsigned index, int episode, int& value);
    bool GetPlayerStars(unsigned index, int& total);
    bool UpdateEpisodeAccuracy(unsigned index, int episode, int value);
    bool UpdateEpisodeStanding(unsigned index, int episode, int value);
    bool UpdateEpisodeCasualty(unsigned index, int episode, int value);
    bool UpdateEpisodeStars(unsigned index, int episode, int value);
    bool UpdateEpisodeAvailability(unsigned index, int episode, int value);
    bool GetEpisodeRow(int player_id, int episode, Tuple& row);
    bool SetEpisodeRow(unsigned index, int episode, const Tuple& row);

    // Suspended game.
    bool SetPlayerSuspendedGame(unsigned index, const GameStateDesc& game);
    bool GetPlayerSuspendedGame(unsigned index, GameStateDesc& game);
    bool ErasePlayerSuspendedGame(unsigned index);

    // First start: hiscore table, house scores and champion players.
    void InitNewDatabase();
    void CreateHiScoresTable();
    void SeedHiScores();
    void CreateFakePlayers();

    void Dump(std::size_t level, const CQueryText& where) { DumpLevel(level, where); }

private:
    // Whole rank of a stored or computed rank value, as an unsigned index. A
    // value outside the integer range (or not a number) gives an index above
    // every rank, so the callers clamp it to the last one.
    static unsigned WholeRank(float rank);
    void LoadRanks();
    void LoadPlayers();
    // The player's row into sel; a missing row is reported and gives false.
    bool SelectExistingPlayer(int id, db::query& sel);
    const RankDesc* FindRank(unsigned rank) const;
    bool GetEpisodeValue(unsigned index, int episode, const std::string& column, int& value);
    // Stores the value when keep_new(stored, value) says so.
    template <typename Better>
    bool UpdateEpisodeValue(unsigned index, int episode, const std::string& column, int value, Better keep_new);

    std::vector<ProfileDesc> _players;
    std::vector<ProfileDesc> _deleted_players;
    unsigned _active_player = 0;
    std::vector<RankDesc> _ranks;
};

CUserProfiles& GetUserProfiles();

// A value from value - c + 1 to value + c, where c = value * fraction; a
// standard too small for any spread (c < 1) comes back unchanged.
int RandomizeAround(int value, float fraction);

} // namespace PROFILES

extern PROFILES::CUserProfiles& g_profiles;
