// The profile store on a fresh database: players and the active index,
// ranks, hiscores and champions, episode results and stars, suspended games.
#include <gtest/gtest.h>

#include <cmath>

#include "support/log_capture.h"
#include "profile_test_env.h"
#include "profiles/user_profiles.h"

namespace {

using namespace PROFILES;
using profiles_test::CProfileTestEnv;

// Each test gets its own CProfileTestEnv and a store opened on that env's save folder, so no test
// sees another's players or scores.
class UserProfiles : public testing::Test {
protected:
    // Init runs before every test body, so each test starts on an initialized store over a fresh
    // database with no players.
    void SetUp() override { _store.Init(); }

    // Adds the players in order and returns their indices' ids.
    std::vector<int> Add(std::initializer_list<const char*> names)
    {
        // The ids come back in the order the names were given, so Add({"A", "B"})[1] is B's id.
        std::vector<int> ids;
        for (const char* name : names) {
            EXPECT_TRUE(_store.AddPlayer(name)) << name;
            // The new player is read at index count-1, which relies on AddPlayer appending at the
            // end of the list. The PlayerNames checks below assume the same order.
            ids.push_back(_store.GetPlayerID(_store.GetPlayerCount() - 1));
        }
        return ids;
    }

    // Names come in index order, 0 to count-1, so comparing with a NameList checks both the names
    // and their order.
    std::vector<std::string> PlayerNames() const
    {
        std::vector<std::string> names;
        for (unsigned index = 0; index < _store.GetPlayerCount(); ++index)
            names.push_back(_store.GetPlayerName(index));
        return names;
    }

    // Members are built in declaration order, so _env exists before _store's initializer calls
    // _env.SaveDir(). Moving _store above _env would read an env that is not built yet.
    CProfileTestEnv _env;
    CUserProfiles _store{_env.SaveDir()};
};

using NameList = std::vector<std::string>;

// Each added player becomes active: after Ann and Bo the active index is 1. An exact repeat of a
// name is refused, while "ann" differs by case and is added as index 2, which then becomes active.
TEST_F(UserProfiles, AddedPlayerBecomesActiveAndDuplicatesAreRefused)
{
    EXPECT_EQ(_store.GetPlayerCount(), 0u);
    Add({"Ann", "Bo"});
    EXPECT_EQ(_store.GetActivePlayer(), 1u);
    EXPECT_FALSE(_store.AddPlayer("Ann"));
    EXPECT_TRUE(_store.AddPlayer("ann")) << "names compare case-sensitively";
    EXPECT_EQ(PlayerNames(), (NameList{"Ann", "Bo", "ann"}));
    EXPECT_EQ(_store.GetActivePlayer(), 2u);
}

// Trace: with A, B, C the active index is 2 (C). Deleting index 0 shifts it to 1, still C.
// Deleting index 1 removes the active player itself and leaves index 0, which is B.
TEST_F(UserProfiles, DeletingKeepsTheActivePlayerWherePossible)
{
    Add({"A", "B", "C"});
    ASSERT_EQ(_store.GetActivePlayer(), 2u);
    ASSERT_TRUE(_store.DeletePlayer(0));
    EXPECT_EQ(_store.GetActivePlayer(), 1u);
    EXPECT_EQ(_store.GetPlayerName(_store.GetActivePlayer()), "C");

    ASSERT_TRUE(_store.DeletePlayer(1));
    EXPECT_EQ(_store.GetActivePlayer(), 0u);
    EXPECT_EQ(PlayerNames(), (NameList{"B"}));

    // SetActivePlayer accepts index 9 with only one player. The store then reports no player
    // selected instead of refusing the call.
    ASSERT_TRUE(_store.SetActivePlayer(9));
    EXPECT_FALSE(_store.IsPlayerSelected());
    ASSERT_TRUE(_store.DeletePlayer(0));
    // Deleting a player below the active index moves the index down by one even when it points
    // past the end, so 9 becomes 8.
    EXPECT_EQ(_store.GetActivePlayer(), 8u);
}

// A deleted player's id still resolves to its name, and its hiscores keep showing that name.
// Adding the same name again gives a new id, and that player starts with no scores of its own.
TEST_F(UserProfiles, DeletedNameCanReturnAsANewPlayerAndOldScoresKeepTheirName)
{
    const int first = Add({"Mara"})[0];
    ASSERT_TRUE(_store.AddHiScore(0, 12000));
    ASSERT_TRUE(_store.DeletePlayer(0));
    const int second = Add({"Mara"})[0];
    EXPECT_NE(first, second);
    EXPECT_EQ(_store.GetPlayerNameByID(first), "Mara");

    std::vector<HiScoresRow> rows;
    _store.GetHiScores(rows, 1);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].name, "Mara");
    int best = -1;
    ASSERT_TRUE(_store.GetPlayerHiScore(0, best));
    // GetPlayerHiScore succeeds and gives 0 for a player with no scores, rather than failing.
    EXPECT_EQ(best, 0) << "the new Mara has no score of her own";
}

// With two players the largest valid index is 1. A bad index makes GetPlayerID return
// INVALID_PLAYER_ID and log the largest valid index, while name lookups by index or by id return
// an empty string.
TEST_F(UserProfiles, BadPlayerIndexIsReportedAndChangesNothing)
{
    Add({"A", "B"});
    CScopedLogCapture log;
    EXPECT_EQ(_store.GetPlayerID(2), INVALID_PLAYER_ID);
    EXPECT_TRUE(log.Contains("Error: Invalid player requested! index = 2. Max index = 1"));
    EXPECT_EQ(_store.GetPlayerName(7), "");
    EXPECT_EQ(_store.GetPlayerNameByID(99), "");
    EXPECT_TRUE(log.Contains("Error: Invalid player requested! id = 99"));

    GameStateDesc game;
    int value = 0;
    float rank = 0.0f;
    // Every call gets index 2, one past the last player, so every call must return false.
    const std::pair<const char*, std::function<bool()>> calls[] = {
        {"DeletePlayer", [&] { return _store.DeletePlayer(2); }},
        {"RenamePlayer", [&] { return _store.RenamePlayer(2, "X"); }},
        {"UpdatePlayerRank", [&] { return _store.UpdatePlayerRank(2, 3.0f); }},
        {"UpdatePlayerStanding", [&] { return _store.UpdatePlayerStanding(2, 5); }},
        {"GetPlayerRank", [&] { return _store.GetPlayerRank(2, rank); }},
        {"GetPlayerStanding", [&] { return _store.GetPlayerStanding(2, value); }},
        {"AddHiScore", [&] { return _store.AddHiScore(2, 100); }},
        {"GetPlayerHiScore", [&] { return _store.GetPlayerHiScore(2, value); }},
        {"GetEpisodeAccuracy", [&] { return _store.GetEpisodeAccuracy(2, 0, value); }},
        {"UpdateEpisodeStars", [&] { return _store.UpdateEpisodeStars(2, 0, 3); }},
        {"UpdateEpisodeAvailability", [&] { return _store.UpdateEpisodeAvailability(2, 1, 1); }},
        {"GetPlayerStars", [&] { return _store.GetPlayerStars(2, value); }},
        {"SetPlayerSuspendedGame", [&] { return _store.SetPlayerSuspendedGame(2, game); }},
        {"GetPlayerSuspendedGame", [&] { return _store.GetPlayerSuspendedGame(2, game); }},
        {"ErasePlayerSuspendedGame", [&] { return _store.ErasePlayerSuspendedGame(2); }},
    };
    // Snapshot of each player row (id, name, rank and deleted flag joined) plus the row counts of
    // the episode and hiscore tables. Comparing it after the calls catches any write made by a
    // call that returned false.
    const std::string before = _env.Sqlite3("select group_concat(id || name || rank || deleted, ';') from playerData") +
                               _env.Sqlite3("select count(*) from episodeData") +
                               _env.Sqlite3("select count(*) from hiscoresData");
    for (const auto& [name, call] : calls)
        EXPECT_FALSE(call()) << name;
    EXPECT_EQ(_env.Sqlite3("select group_concat(id || name || rank || deleted, ';') from playerData") +
                  _env.Sqlite3("select count(*) from episodeData") +
                  _env.Sqlite3("select count(*) from hiscoresData"),
              before);
    EXPECT_EQ(PlayerNames(), (NameList{"A", "B"}));
}

TEST_F(UserProfiles, NoNewPlayerWhenTheLargestIdIsAtTheIntLimit)
{
    // Ids as a hand edit or a damaged file may leave them: the largest int,
    // and one beyond the int range that would read back wrapped to 0.
    for (const char* largest : {"2147483647", "4294967296"}) {
        // Each value runs on its own env and store, so the id change made for one value cannot
        // leak into the other.
        SCOPED_TRACE(largest);
        CProfileTestEnv env;
        CUserProfiles store{env.SaveDir()};
        store.Init();
        ASSERT_TRUE(store.AddPlayer("Ann"));
        ASSERT_TRUE(store.AddPlayer("Bo"));
        // Bo's id is changed directly in the file while the store stays open, so the next
        // AddPlayer must read the largest id from the table.
        env.Sqlite3(std::string("update playerData set id=") + largest + " where name='Bo'");
        const std::string rows = env.Sqlite3("select count(*) from playerData");

        CScopedLogCapture log;
        // AddPlayer refuses rather than wrapping, and the log shows the largest id exactly as it
        // is stored, even the one beyond int range.
        EXPECT_FALSE(store.AddPlayer("Cy"));
        EXPECT_TRUE(log.Contains(std::string("Error: no new id left in table 'playerData'! Largest id: ") + largest));
        // Unchanged row count and still-distinct ids show that no row was written with a wrapped
        // or repeated id.
        EXPECT_EQ(env.Sqlite3("select count(*) from playerData"), rows);
        EXPECT_EQ(env.Sqlite3("select count(distinct id) from playerData"), rows);
    }
}

TEST_F(UserProfiles, NamesComeBackExactlyAfterARestart)
{
    // The names hold quotes, SQL-like text, printf-style specifiers, multibyte UTF-8 and a
    // semicolon with a comment marker. Each must be stored and returned byte for byte.
    const std::string names[] = {"O'Hara", "Rob' OR '1'='1", "100% \"ace\"", "%s%n%d", "Łucja Żółć", "東京の翼",
                                 "emoji 🚀 pilot", "semi;colon --"};
    for (const auto& name : names)
        ASSERT_TRUE(_store.AddPlayer(name)) << name;
    ASSERT_TRUE(_store.RenamePlayer(0, "D'Arcy 50%"));
    ASSERT_TRUE(_store.AddHiScore(1, 4242));

    // A second store on the same save folder reads the names back from the file, not from the
    // first store's memory.
    CUserProfiles reopened(_env.SaveDir());
    reopened.Init();
    ASSERT_EQ(reopened.GetPlayerCount(), std::size(names));
    EXPECT_EQ(reopened.GetPlayerName(0), "D'Arcy 50%");
    for (unsigned index = 1; index < std::size(names); ++index)
        EXPECT_EQ(reopened.GetPlayerName(index), names[index]);
    std::vector<HiScoresRow> rows;
    reopened.GetHiScores(rows, 100);
    // The hiscore added for index 1 must be listed under that exact name once among at most 100
    // rows.
    EXPECT_EQ(std::count_if(rows.begin(), rows.end(), [&](const HiScoresRow& row) { return row.name == names[1]; }),
              1);
}

// Ranks run from just above 0 up to the last rank, 4.0, which more stars or points never pass. For
// example, 0 points with 11 stars gives 2.0 and 1000 stars still gives 4.0. Each check allows a
// difference of 0.0005.
TEST_F(UserProfiles, RankGrowsWithScoreAndStarsUpToTheLastRank)
{
    const struct {
        int score, stars;
        float rank;
    } cases[] = {
        {0, 0, 0.0000124f}, {100000, 3, 1.00001f}, {0, 11, 2.0f}, {0, 18, 3.0f}, {1000000, 30, 4.0f}, {0, 1000, 4.0f},
    };
    for (const auto& item : cases)
        EXPECT_NEAR(_store.ComputeRank(item.score, item.stars), item.rank, 0.0005f)
            << item.score << " points, " << item.stars << " stars";
    EXPECT_GT(_store.ComputeRank(0, 0), 0.0f);
    // Five stars alone reach rank 1 while four stay below it, so one star marks the boundary.
    EXPECT_EQ(std::floor(_store.ComputeRank(0, 5)), 1.0f);
    EXPECT_LT(_store.ComputeRank(0, 4), 1.0f);
}

// A new player reads rank 0. An offer is stored only when it is above the current value: repeating
// 1.5 or offering 1.2 returns false and keeps 1.5. An offer of 99 is stored but reads back as 4.0.
TEST_F(UserProfiles, StoredRankNeverFallsAndIsClampedToTheLastRank)
{
    Add({"Ann"});
    float rank = -1.0f;
    ASSERT_TRUE(_store.GetPlayerRank(0, rank));
    EXPECT_EQ(rank, 0.0f);

    const struct {
        float offered;
        bool stored;
        float after;
    } steps[] = {{1.5f, true, 1.5f}, {1.5f, false, 1.5f}, {1.2f, false, 1.5f}, {2.25f, true, 2.25f},
                 {99.0f, true, 4.0f}, {4.5f, true, 4.5f}, {7.0f, false, 4.5f}};
    for (const auto& step : steps) {
        EXPECT_EQ(_store.UpdatePlayerRank(0, step.offered), step.stored) << step.offered;
        ASSERT_TRUE(_store.GetPlayerRank(0, rank));
        EXPECT_EQ(rank, step.after) << step.offered;
    }

    // Standing is stored as given: 3600 in, 3600 out.
    int standing = -1;
    ASSERT_TRUE(_store.UpdatePlayerStanding(0, 3600));
    ASSERT_TRUE(_store.GetPlayerStanding(0, standing));
    EXPECT_EQ(standing, 3600);
}

// The schema defines 5 ranks. Index 2 is named ACE, and rank 1's image is 32 wide with its texture
// rect starting at x 32.
TEST_F(UserProfiles, RankNamesAndImagesComeFromTheSchema)
{
    EXPECT_EQ(_store.GetRankCount(), 5u);
    EXPECT_EQ(_store.GetRankName(2), "ACE");
    const BaseGraphics image = _store.GetRankImage(1);
    EXPECT_EQ(image.width, 32);
    EXPECT_EQ(image.tex_rect.left, 32.0f);

    // Out-of-range rank 12 is replaced by the last rank, 4 (LEGEND). Exactly one warning is
    // logged.
    CScopedLogCapture log;
    EXPECT_EQ(_store.GetRankName(12), "LEGEND");
    EXPECT_TRUE(log.Contains("Warning: Invalid rank 12 requested! Resetting to last rank 4!"));
    EXPECT_EQ(log.CountAt(LOG_WARNING), 1u);
}

TEST(UserProfilesWithoutRanks, RanksStayAtZeroAndNothingBreaks)
{
    CProfileTestEnv env;
    std::string schema = CProfileTestEnv::FixtureSchema();
    // The 8 is the length of "</Ranks>", so the whole Ranks section is removed, closing tag
    // included.
    schema.erase(schema.find("<Ranks>"), schema.find("</Ranks>") + 8 - schema.find("<Ranks>"));
    env.WriteSchema(schema);
    CUserProfiles store(env.SaveDir());
    CScopedLogCapture log;
    store.Init();
    EXPECT_TRUE(log.Contains("no ranks defined"));

    // With no ranks every rank lookup gives 0 or an empty value. UpdatePlayerRank returns false,
    // but hiscores still work.
    EXPECT_EQ(store.GetRankCount(), 0u);
    EXPECT_EQ(store.ComputeRank(5000000, 40), 0.0f);
    EXPECT_EQ(store.GetRankName(0), "");
    EXPECT_EQ(store.GetRankImage(3).texture, "");
    ASSERT_TRUE(store.AddPlayer("Ann"));
    EXPECT_FALSE(store.UpdatePlayerRank(0, 3.0f));
    EXPECT_TRUE(store.AddHiScore(0, 500));
    std::vector<HiScoresRow> rows;
    // Six rows are the schema's seeded scores plus Ann's 500, which sorts last and has an empty
    // rank name.
    store.GetHiScores(rows, 6);
    ASSERT_EQ(rows.size(), 6u);
    EXPECT_EQ(rows.back().score, 500);
    EXPECT_EQ(rows.back().rank, "");
}

// Each hiscore keeps the rank its player had when it was added. 8000 was added at rank 0 and lists
// as ROOKIE. 2500 was added after the rank rose to 3.5 and lists as HERO.
TEST_F(UserProfiles, HiScoresAreListedBestFirstWithTheRankOfTheirTime)
{
    Add({"Ann"});
    ASSERT_TRUE(_store.AddHiScore(0, 8000));
    ASSERT_TRUE(_store.UpdatePlayerRank(0, 3.5f));
    ASSERT_TRUE(_store.AddHiScore(0, 2500));

    std::vector<HiScoresRow> rows;
    _store.GetHiScores(rows, 5);
    std::vector<std::string> listed;
    for (const auto& row : rows)
        listed.push_back(row.name + " " + std::to_string(row.score) + " " + row.rank);
    // The first five rows mix the schema's seeded KESTRUNE scores with Ann's best, sorted from
    // best to worst.
    EXPECT_EQ(listed, (NameList{"KESTRUNE 10000 ROOKIE", "Ann 8000 ROOKIE", "KESTRUNE 7000 ROOKIE",
                             "KESTRUNE 5000 ROOKIE", "KESTRUNE 3000 ROOKIE"}));
    // Asking for 7 rows reaches Ann's 2500 at index 5.
    _store.GetHiScores(rows, 7);
    EXPECT_EQ(rows[5].score, 2500);
    EXPECT_EQ(rows[5].rank, "HERO");

    int best = 0;
    // A player's hiscore is the best of their own scores: 8000, not the later 2500.
    ASSERT_TRUE(_store.GetPlayerHiScore(0, best));
    EXPECT_EQ(best, 8000);
}

// Each column has its own rule for "better". Accuracy must rise; an equal value is refused.
// Casualty refuses 0 and negative values. Standing keeps the lower value: after 300, 350 is
// refused and 250 is stored. Stars must rise above 0. Availability stores any change, 1 then 0.
TEST_F(UserProfiles, EpisodeResultsAreKeptOnlyWhenBetter)
{
    Add({"Ann"});
    const struct {
        const char* column;
        std::function<bool(int)> update;
        std::function<bool(int&)> read;
        std::vector<std::pair<int, bool>> offers; // value offered, stored?
        int last;
    } rules[] = {
        {"accuracy", [&](int v) { return _store.UpdateEpisodeAccuracy(0, 1, v); },
         [&](int& v) { return _store.GetEpisodeAccuracy(0, 1, v); }, {{80, true}, {70, false}, {80, false}, {95, true}},
         95},
        {"casualty", [&](int v) { return _store.UpdateEpisodeCasualty(0, 1, v); },
         [&](int& v) { return _store.GetEpisodeCasualty(0, 1, v); }, {{0, false}, {-5, false}, {60, true}}, 60},
        {"standing", [&](int v) { return _store.UpdateEpisodeStanding(0, 1, v); },
         [&](int& v) { return _store.GetEpisodeStanding(0, 1, v); }, {{300, true}, {350, false}, {250, true}}, 250},
        {"stars", [&](int v) { return _store.UpdateEpisodeStars(0, 1, v); },
         [&](int& v) { return _store.GetEpisodeStars(0, 1, v); }, {{0, false}, {2, true}, {1, false}}, 2},
        {"available", [&](int v) { return _store.UpdateEpisodeAvailability(0, 1, v); },
         [&](int& v) { return _store.GetEpisodeAvailability(0, 1, v); }, {{1, true}, {0, true}}, 0},
    };
    for (const auto& rule : rules) {
        for (const auto& [value, stored] : rule.offers)
            EXPECT_EQ(rule.update(value), stored) << rule.column << " " << value;
        int value = -1;
        ASSERT_TRUE(rule.read(value)) << rule.column;
        EXPECT_EQ(value, rule.last) << rule.column;
    }
    const int id = _store.GetPlayerID(0);
    // All five columns share one episodeData row for this player and episode 1.
    EXPECT_EQ(_env.Sqlite3("select count(*) from episodeData where playerID=" + std::to_string(id)), "1");
    int value = -1;
    ASSERT_TRUE(_store.GetEpisodeStandingByID(id, 1, value));
    EXPECT_EQ(value, 250);
    // An episode with no row reads as 0 and the call still succeeds.
    ASSERT_TRUE(_store.GetEpisodeStars(0, 3, value));
    EXPECT_EQ(value, 0) << "an episode never played";
    // An unknown column name throws instead of returning false.
    EXPECT_THROW(_store.GetEpisodeValueByID(id, 1, "bogus", value), std::exception);

    // Puts text and a real number in integer columns of row 1, the only episode row so far. Both
    // reading and updating those fields then fail, and the log names each field.
    _env.Sqlite3("update episodeData set accuracy='lots', stars=2.5 where id=1");
    CScopedLogCapture log;
    EXPECT_FALSE(_store.GetEpisodeAccuracy(0, 1, value));
    EXPECT_FALSE(_store.UpdateEpisodeStars(0, 1, 3));
    EXPECT_TRUE(log.Contains("Error: Field accuracy of episode 1 holds no integer!"));
    EXPECT_TRUE(log.Contains("Error: Field stars of episode 1 holds no integer!"));
}

// Ann's stars sum to 3+2+1=6. Bo has a row holding only availability, which sums to 0. Cy has no
// rows at all and also reads 0.
TEST_F(UserProfiles, PlayerStarsAreSummedOverEpisodes)
{
    Add({"Ann", "Bo"});
    for (int episode = 0; episode < 3; ++episode)
        ASSERT_TRUE(_store.UpdateEpisodeStars(0, episode, 3 - episode));
    ASSERT_TRUE(_store.UpdateEpisodeAvailability(1, 2, 1));
    int total = -1;
    ASSERT_TRUE(_store.GetPlayerStars(0, total));
    EXPECT_EQ(total, 6);
    ASSERT_TRUE(_store.GetPlayerStars(1, total));
    EXPECT_EQ(total, 0);
    ASSERT_TRUE(_store.AddPlayer("Cy"));
    ASSERT_TRUE(_store.GetPlayerStars(2, total));
    EXPECT_EQ(total, 0) << "no rows at all";
}

// Champions are chosen across every player, deleted ones included. Ann's 91 accuracy beats Bo's 64
// although Ann is deleted. For standing the lower time wins, 380 over 420. Ann's row has no time,
// stays 0 and is skipped.
TEST_F(UserProfiles, ChampionsAreTheBestOfAllPlayersAndTimesOfZeroNeverWin)
{
    const std::vector<int> ids = Add({"Ann", "Bo", "Cy"});
    const int episode = 7; // no seeded champion has results here
    int champion = -1;
    // Before any row exists for the episode, the champion query returns false.
    EXPECT_FALSE(_store.GetEpisodeStandingChampion(episode, champion));

    ASSERT_TRUE(_store.UpdateEpisodeAvailability(0, episode, 1)); // Ann: a row with no time
    ASSERT_TRUE(_store.UpdateEpisodeStanding(1, episode, 420));
    ASSERT_TRUE(_store.UpdateEpisodeStanding(2, episode, 380));
    ASSERT_TRUE(_store.UpdateEpisodeAccuracy(0, episode, 91));
    ASSERT_TRUE(_store.UpdateEpisodeAccuracy(1, episode, 64));
    ASSERT_TRUE(_store.UpdateEpisodeCasualty(1, episode, 77));
    ASSERT_TRUE(_store.DeletePlayer(0));

    const struct {
        const char* what;
        std::function<bool(int&)> query;
        int expected;
    } cases[] = {
        {"accuracy (deleted Ann)", [&](int& id) { return _store.GetEpisodeAccuracyChampion(episode, id); }, ids[0]},
        {"standing", [&](int& id) { return _store.GetEpisodeStandingChampion(episode, id); }, ids[2]},
        {"casualty", [&](int& id) { return _store.GetEpisodeCasualtyChampion(episode, id); }, ids[1]},
    };
    for (const auto& item : cases) {
        ASSERT_TRUE(item.query(champion)) << item.what;
        EXPECT_EQ(champion, item.expected) << item.what;
    }
    EXPECT_EQ(_store.GetPlayerNameByID(ids[0]), "Ann");

    CScopedLogCapture log;
    // A column argument holding an order clause instead of one column makes the query fail, return
    // false and log an error.
    EXPECT_FALSE(_store.GetEpisodeChampion(episode, "playerID desc, accuracy", true, champion));
    EXPECT_TRUE(log.Contains("Error:"));
}

// The first save is overwritten by the second, so the read must show the second game's values.
TEST_F(UserProfiles, SuspendedGameIsStoredReadBackAndErased)
{
    Add({"Ann"});
    GameStateDesc game;
    EXPECT_FALSE(_store.GetPlayerSuspendedGame(0, game)) << "a new player has none";

    GameStateDesc first;
    first.episode = 1;
    first.score = 999;
    ASSERT_TRUE(_store.SetPlayerSuspendedGame(0, first));

    GameStateDesc saved;
    saved.episode = 2;
    saved.level = 3;
    saved.level_timer = 1234;
    saved.difficulty = 1;
    saved.lives = 4;
    saved.score = 56789;
    saved.active_sg = 2;
    saved.sg_count = 17;
    for (int i = 0; i < GameStateDesc::COUNTER_COUNT; ++i)
        saved.counters[i] = 100 + i;
    saved.pg_power = PrimaryCannonType(5, 3);
    ASSERT_TRUE(_store.SetPlayerSuspendedGame(0, saved));

    GameStateDesc read;
    // Counters 2 and 3 are not among the values stored, so they keep these preset values.
    // pg_power.type reads back 0 whatever was saved or preset, while the power of 3 comes back as
    // saved.
    read.counters[2] = -2;
    read.counters[3] = -3;
    read.pg_power.type = 9;
    ASSERT_TRUE(_store.GetPlayerSuspendedGame(0, read));
    const int got[] = {read.episode, read.level, read.level_timer, read.difficulty, read.lives, read.score,
                       read.active_sg, read.sg_count, read.counters[0], read.counters[1], read.counters[2],
                       read.counters[3], read.counters[4], read.counters[5], read.counters[6], read.pg_power.type,
                       read.pg_power.power};
    const int expected[] = {2, 3, 1234, 1, 4, 56789, 2, 17, 100, 101, -2, -3, 104, 105, 106, 0, 3};
    for (std::size_t i = 0; i < std::size(got); ++i)
        EXPECT_EQ(got[i], expected[i]) << "field " << i;

    // Erasing clears the suspended flag but leaves the saved score in the row ("0 56789"). The
    // next read fails and leaves the struct passed in untouched.
    ASSERT_TRUE(_store.ErasePlayerSuspendedGame(0));
    GameStateDesc untouched;
    untouched.score = -7;
    EXPECT_FALSE(_store.GetPlayerSuspendedGame(0, untouched));
    EXPECT_EQ(untouched.score, -7);
    EXPECT_EQ(_env.Sqlite3("select suspended || ' ' || score from playerData where name='Ann'"), "0 56789");

    // A game can be saved again after an erase and reads back as the new one.
    ASSERT_TRUE(_store.SetPlayerSuspendedGame(0, first));
    ASSERT_TRUE(_store.GetPlayerSuspendedGame(0, read));
    EXPECT_EQ(read.score, 999);
}

// With the sg_count value removed from the schema, saving a game fails. Forcing the suspended flag
// in the file then makes the read throw, and the log names the missing column.
TEST(UserProfilesSchema, SuspendedGameReadWithoutItsColumnsIsReportedAndPassedOn)
{
    CProfileTestEnv env;
    env.WriteSchema(profiles_test::Replaced(CProfileTestEnv::FixtureSchema(),
                                            "<Value name=\"sg_count\" type=\"integer\"/>", ""));
    CUserProfiles store(env.SaveDir());
    store.Init();
    ASSERT_TRUE(store.AddPlayer("Ann"));
    GameStateDesc game;
    EXPECT_FALSE(store.SetPlayerSuspendedGame(0, game));
    env.Sqlite3("update playerData set suspended=1");
    CScopedLogCapture log;
    EXPECT_THROW(store.GetPlayerSuspendedGame(0, game), std::exception);
    EXPECT_TRUE(log.Contains("Error: DataBase exception raised! Invalid column 'sg_count'"));
}

} // namespace
