// The first start on an empty save folder: house hiscores, champion players
// with results near the episode standards, all in one transaction; and a
// database file that stays sound through a run of the store's operations.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "engine/save_dir.h"
#include "support/log_capture.h"
#include "platform/crt_random.h"
#include "profile_test_env.h"
#include "profiles/user_profiles.h"

namespace {

using namespace PROFILES;
using profiles_test::CProfileTestEnv;
using profiles_test::Replaced;

std::vector<std::string> ListedHiScores(CUserProfiles& store, int limit)
{
    std::vector<HiScoresRow> rows;
    store.GetHiScores(rows, limit);
    std::vector<std::string> listed;
    for (const auto& row : rows)
        listed.push_back(row.name + " " + std::to_string(row.score));
    return listed;
}

const std::vector<std::string> kHouseScores{"KESTRUNE 10000", "KESTRUNE 7000", "KESTRUNE 5000", "KESTRUNE 3000",
                                            "KESTRUNE 1000"};

TEST(NewDatabase, FirstStartSeedsHouseScoresAndChampionsOnce)
{
    CProfileTestEnv env;
    {
        CUserProfiles store(env.SaveDir());
        store.Init();
        EXPECT_EQ(store.GetPlayerCount(), 0u);
        EXPECT_EQ(store.GetActivePlayer(), 0u);
        EXPECT_EQ(ListedHiScores(store, 5), kHouseScores);
    }
    EXPECT_EQ(env.Sqlite3("select group_concat(name || ':' || deleted, ',') from playerData"),
              "KESTRUNE:1,Vesna Torrick:1,Quill Ambry:1");
    EXPECT_EQ(env.Sqlite3("select group_concat(playerID || '/' || id, ',') from episodeData"),
              "1/0,1/1,1/2,1/3,2/0,2/1,2/2,2/3");
    // Each result lies within the spread of its standard (Episodes.xml fixture).
    EXPECT_EQ(env.Sqlite3("select count(*) from episodeData e join (select 0 as id, 100 as a, 50 as c, 600 as s "
                          "union all select 1, 80, 60, 400 union all select 2, 60, 70, 200 "
                          "union all select 3, 40, 80, 100) t on e.id = t.id "
                          "where e.accuracy > t.a - t.a / 10 and e.accuracy <= t.a + t.a / 10 "
                          "and e.casualty > t.c - t.c / 10 and e.casualty <= t.c + t.c / 10 "
                          "and e.standing > t.s - t.s / 20 and e.standing <= t.s + t.s / 20"),
              "8");

    CUserProfiles again(env.SaveDir());
    again.Init();
    EXPECT_EQ(ListedHiScores(again, 10), kHouseScores);
    EXPECT_EQ(env.Sqlite3("select count(*) from episodeData"), "8");
    int champion = -1;
    ASSERT_TRUE(again.GetEpisodeAccuracyChampion(2, champion));
    EXPECT_NE(again.GetPlayerNameByID(champion), "");
}

// The save folder holds the player's data: a new database is the owner's
// alone, and one found with other rights keeps the rights it was given.
TEST(NewDatabase, FileIsCreatedForItsOwnerOnlyAndExistingRightsAreKept)
{
    namespace fs = std::filesystem;
    const fs::perms owner_rw = fs::perms::owner_read | fs::perms::owner_write;
    CProfileTestEnv env;
    {
        CUserProfiles store(env.SaveDir());
        store.Init();
        ASSERT_TRUE(store.AddPlayer("Ilka"));
    }
    EXPECT_EQ(fs::status(env.DatabasePath()).permissions() & fs::perms::all, owner_rw);

    const fs::perms shared = owner_rw | fs::perms::group_read;
    fs::permissions(env.DatabasePath(), shared);
    CUserProfiles again(env.SaveDir());
    again.Init();
    EXPECT_EQ(again.GetPlayerCount(), 1u);
    EXPECT_EQ(fs::status(env.DatabasePath()).permissions() & fs::perms::all, shared);
}

TEST(NewDatabase, ShippedContentBuildsACompleteDatabase)
{
    CProfileTestEnv env;
    env.WriteSchema(test_support::ReadFile(test_support::ShippedData("Settings/Profiles.xml")));
    env.WriteEpisodes(test_support::ReadFile(test_support::ShippedData("Levels/Episodes.xml")));
    CUserProfiles store(env.SaveDir());
    CScopedLogCapture log;
    store.Init();
    EXPECT_EQ(log.CountAt(LOG_ERROR) + log.CountAt(LOG_WARNING), 0u);
    EXPECT_EQ(ListedHiScores(store, 5), kHouseScores);
    EXPECT_GE(store.GetRankCount(), 5u);
    EXPECT_NE(store.GetRankImage(0).texture, "");
    const std::string champions = env.Sqlite3("select count(distinct playerID) from episodeData");
    EXPECT_GE(std::stoi(champions), 2);
    EXPECT_EQ(env.Sqlite3("select count(*) from episodeData where accuracy=0 or casualty=0 or standing=0"), "0");

    ASSERT_TRUE(store.AddPlayer("Ann"));
    GameStateDesc game;
    game.lives = 3;
    ASSERT_TRUE(store.SetPlayerSuspendedGame(0, game));
    ASSERT_TRUE(store.GetPlayerSuspendedGame(0, game));
    ASSERT_TRUE(store.UpdateEpisodeStars(0, 0, 3));
}

TEST(NewDatabase, WithoutChampionPlayersTheEpisodesAreNotRead)
{
    CProfileTestEnv env;
    std::string schema = CProfileTestEnv::FixtureSchema();
    schema.erase(schema.find("<FakePlayers>"), schema.find("</FakePlayers>") + 14 - schema.find("<FakePlayers>"));
    env.WriteSchema(schema);
    env.RemoveEpisodes(); // reading it now would end the process
    CUserProfiles store(env.SaveDir());
    store.Init();
    EXPECT_EQ(ListedHiScores(store, 5), kHouseScores);
    int champion = -1;
    EXPECT_FALSE(store.GetEpisodeAccuracyChampion(0, champion));
    EXPECT_FALSE(store.GetEpisodeStandingChampion(0, champion));
}

TEST(NewDatabase, StandardsTooSmallForAnySpreadAreStoredAsTheyAre)
{
    CProfileTestEnv env;
    env.WriteEpisodes("<Episodes><Episode><Standard accuracy=\"9\" casualty=\"0\" standing=\"19\"/></Episode>"
                      "<Episode/></Episodes>");
    CUserProfiles store(env.SaveDir());
    CScopedLogCapture log;
    store.Init();
    EXPECT_TRUE(log.Contains("Assert failed: 'val > 0'"));
    EXPECT_EQ(env.Sqlite3("select group_concat(id || ':' || accuracy || ',' || casualty || ',' || standing, ' ') "
                          "from episodeData where playerID=1"),
              "0:9,0,19 1:0,0,0");
    EXPECT_EQ(env.Sqlite3("select count(*) from playerData where deleted=1"), "3") << "every champion is deleted";
}

TEST(NewDatabase, InterruptedFillingLeavesNoTablesAndTheNextStartBuildsThemAgain)
{
    CProfileTestEnv env;
    // Without the casualty column the filling throws after the house player,
    // its scores, the champions and their first results have been written.
    env.WriteSchema(Replaced(CProfileTestEnv::FixtureSchema(),
                             "<Value name=\"casualty\" type=\"integer default 0\"/>", ""));
    {
        CUserProfiles store(env.SaveDir());
        EXPECT_THROW(store.Init(), std::exception);
        EXPECT_EQ(store.GetPlayerCount(), 0u);
    }
    EXPECT_EQ(env.Sqlite3("select count(*) from sqlite_master"), "0");

    env.WriteSchema(CProfileTestEnv::FixtureSchema());
    CUserProfiles store(env.SaveDir());
    store.Init();
    EXPECT_EQ(ListedHiScores(store, 10), kHouseScores);
    EXPECT_EQ(env.Sqlite3("select count(*) from playerData"), "3");
}

// A new database whose save folder another folder takes the place of while
// its tables and first rows are being made (a disk mounted over it, a
// folder moved in) is made whole again in memory, once the transaction
// that made it in the file is undone: nothing moves into memory inside the
// transaction, whose own lock the copy would wait for in vain. The run has
// its rows; the folder that took the place gets nothing, and the run's own
// folder keeps the empty file it was given, the owner's alone.
TEST(NewDatabase, OneMadeWhileAnotherFolderTakesTheSaveFoldersPlaceIsMadeWholeInMemory)
{
    namespace fs = std::filesystem;
    CProfileTestEnv env;
    CSaveDir save_dir;
    save_dir.HoldTheFolderFound();
    const fs::path folder = fs::path(save_dir.GetPath()).parent_path();
    const fs::path aside = folder.parent_path() / "aside";
    const fs::path players = folder.parent_path() / "players";
    fs::create_directories(players);
    std::ofstream(players / "Config.xml", std::ios::binary) << "<Config/>\n";
    const std::map<std::string, std::string> theirs = test_support::FolderBytes(players);

    CProfiles tables(&save_dir);
    int filled = 0;
    bool created = false;
    CScopedLogCapture log;
    testing::internal::CaptureStderr();
    tables.Open(created, [&] {
        if (++filled == 1) {
            fs::rename(folder, aside);
            fs::rename(players, folder);
        }
        EXPECT_TRUE(tables.InsertRow(0, {0}, {StringValue("name", "Ilka")}));
    });
    EXPECT_TRUE(tables.InsertRow(0, {0}, {StringValue("name", "Wren")})) << "a new pilot";
    const std::string told = testing::internal::GetCapturedStderr();

    EXPECT_TRUE(created);
    EXPECT_EQ(filled, 2) << "made once in the file, undone, and again in memory";
    EXPECT_TRUE(tables.IsKeptInMemory());
    db::query names;
    tables.Select(CQueryText("select group_concat(name, ',') as names from playerData"), names);
    EXPECT_EQ(names.GetString("names"), "Ilka,Wren");
    EXPECT_FALSE(log.Contains("database is locked")) << "the copy waited on the transaction's own lock";
    EXPECT_FALSE(log.Contains("Error: executing query"));
    EXPECT_EQ(told.find("changed while the game ran"), told.rfind("changed while the game ran")) << told;
    EXPECT_NE(told.find("changed while the game ran"), std::string::npos) << told;
    EXPECT_EQ(test_support::FolderBytes(folder), theirs) << "the folder that took the place";
    EXPECT_EQ(test_support::ReadFile(aside / "profile.db"), "") << "the run's own file, its making undone";
    EXPECT_EQ(fs::status(aside / "profile.db").permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_FALSE(fs::exists(aside / "profile.db-journal"));
}

// Where /proc is not mounted, the save folder held since the start cannot be
// given to SQLite: the profile database is opened by its path, and one row
// of the log says so. Run in a mount namespace of its own without /proc, as
// root; skipped where the system refuses one.
[[noreturn]] void NewDatabaseWithoutProc()
{
    if (unshare(CLONE_NEWNS) != 0 || mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        umount2("/proc", MNT_DETACH) != 0) {
        std::fprintf(stderr, "[no mount namespace without /proc: %s]\n", std::strerror(errno));
        std::exit(3);
    }
    int status = 0;
    {
        CProfileTestEnv env;
        CSaveDir save_dir;
        save_dir.HoldTheFolderFound();
        CScopedLogCapture log;
        CUserProfiles store(&save_dir);
        store.Init();
        if (!store.AddPlayer("Ilka") || store.IsKeptInMemory())
            status = 1;
        int rows = 0;
        for (const CScopedLogCapture::Entry& entry : log.Entries()) {
            if (entry.text.find("is opened by its path") != std::string::npos) {
                ++rows;
                std::fprintf(stderr, "[%s]\n", entry.text.c_str());
            }
        }
        if (rows != 1)
            status = 2;
    }
    // Back for the leak checker, which reads the process's maps there.
    if (mount("proc", "/proc", "proc", MS_NOSUID | MS_NODEV | MS_NOEXEC, nullptr) != 0) {
        std::fprintf(stderr, "[/proc not mounted again: %s]\n", std::strerror(errno));
        _exit(status);
    }
    std::exit(status);
}

TEST(NewDatabase, WithoutProcTheDatabaseGoesByItsPathAndTheLogSaysSo)
{
    const auto style = GTEST_FLAG_GET(death_test_style);
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    bool skipped = false;
    EXPECT_EXIT(NewDatabaseWithoutProc(),
                [&](int status) {
                    skipped = WIFEXITED(status) && WEXITSTATUS(status) == 3;
                    return WIFEXITED(status) && (WEXITSTATUS(status) == 0 || skipped);
                },
                testing::HasSubstr("["));
    if (skipped)
        std::printf("[ SKIPPED  ] no mount namespace without /proc here\n");
    GTEST_FLAG_SET(death_test_style, style);
}

TEST(NewDatabase, RandomizeAroundStaysWithinItsSpread)
{
    platform::CrtSrand(548485);
    const struct {
        int value;
        float fraction;
        int low, high;
    } cases[] = {{100, 0.1f, 91, 110}, {600, 0.05f, 571, 630}, {10, 0.1f, 10, 11}, {9, 0.1f, 9, 9},
                 {0, 0.1f, 0, 0},      {-40, 0.1f, -40, -40},  {INT_MAX, 0.1f, INT_MAX - 214748364, INT_MAX}};
    for (const auto& item : cases) {
        int low = INT_MAX, high = INT_MIN;
        for (int draw = 0; draw < 400; ++draw) {
            const int value = RandomizeAround(item.value, item.fraction);
            low = std::min(low, value);
            high = std::max(high, value);
        }
        EXPECT_GE(low, item.low) << item.value;
        EXPECT_LE(high, item.high) << item.value;
    }
}

TEST(NewDatabase, FileIsSoundAfterARunOfOperations)
{
    CProfileTestEnv env;
    {
        CUserProfiles store(env.SaveDir());
        store.Init();
        for (const char* name : {"Ann", "B'o", "Cy 100%"})
            ASSERT_TRUE(store.AddPlayer(name));
        GameStateDesc game;
        game.score = 4000;
        for (unsigned player = 0; player < 3; ++player) {
            ASSERT_TRUE(store.AddHiScore(player, 1000 * (player + 1)));
            ASSERT_TRUE(store.UpdateEpisodeAccuracy(player, 0, 50 + player));
            ASSERT_TRUE(store.UpdateEpisodeStanding(player, 0, 300 - player));
            ASSERT_TRUE(store.UpdateEpisodeAvailability(player, 1, 1));
            ASSERT_TRUE(store.UpdatePlayerRank(player, store.ComputeRank(500000, 4)));
            ASSERT_TRUE(store.SetPlayerSuspendedGame(player, game));
        }
        ASSERT_TRUE(store.ErasePlayerSuspendedGame(1));
        ASSERT_TRUE(store.RenamePlayer(2, "Cyrus"));
        ASSERT_TRUE(store.DeletePlayer(0));
    }
    EXPECT_EQ(env.Sqlite3("PRAGMA integrity_check"), "ok");
    EXPECT_EQ(env.Sqlite3("select count(*) from hiscoresData"), "8");
}

// A save folder at a long path, its folders named in any letters, holds the
// profile database as any other: a filling cut off leaves no tables, the
// next start builds and seeds them, and what the store writes is found by
// the start after, in a sound file with no journal left.
TEST(NewDatabase, ASaveFolderAtALongPathWorksAsAnyOther)
{
    const struct {
        std::size_t length; // of the database file's path
        const char* letter;
    } cases[] = {{600, "d"}, {3000, "\xe6\xa1\xa3"} /* CJK */, {3000, "\xd0\xb6"} /* Cyrillic */};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.length << " bytes of " << c.letter);
        CProfileTestEnv env(c.length, c.letter);
        ASSERT_EQ(env.DatabasePath().string().size(), c.length);
        env.WriteSchema(Replaced(CProfileTestEnv::FixtureSchema(),
                                 "<Value name=\"casualty\" type=\"integer default 0\"/>", ""));
        {
            CUserProfiles store(env.SaveDir());
            EXPECT_THROW(store.Init(), std::exception);
        }
        EXPECT_EQ(env.Sqlite3("select count(*) from sqlite_master"), "0");

        env.WriteSchema(CProfileTestEnv::FixtureSchema());
        {
            CUserProfiles store(env.SaveDir());
            store.Init();
            EXPECT_EQ(ListedHiScores(store, 10), kHouseScores);
            ASSERT_TRUE(store.AddPlayer("Ann"));
            ASSERT_TRUE(store.AddHiScore(0, 12000));
            GameStateDesc game;
            game.score = 4000;
            ASSERT_TRUE(store.SetPlayerSuspendedGame(0, game));
        }
        CUserProfiles again(env.SaveDir());
        again.Init();
        ASSERT_EQ(again.GetPlayerCount(), 1u);
        EXPECT_EQ(again.GetPlayerName(0), "Ann");
        EXPECT_EQ(ListedHiScores(again, 1), std::vector<std::string>{"Ann 12000"});
        GameStateDesc kept;
        ASSERT_TRUE(again.GetPlayerSuspendedGame(0, kept));
        EXPECT_EQ(kept.score, 4000);
        EXPECT_EQ(env.Sqlite3("PRAGMA integrity_check"), "ok");
        EXPECT_FALSE(std::filesystem::exists(env.DatabasePath().string() + "-journal"));
    }
}

} // namespace
