// The generic profile tables: schema from Profiles.xml, rows by level
// coordinates, the statement texts shown in the log, and what counts as a
// missing database.
#include <gtest/gtest.h>

#include <fstream>

#include "support/log_capture.h"
#include "profile_test_env.h"
#include "profiles/profiles.h"
#include "profiles/sqlite_exception.h"

namespace {

using namespace PROFILES;
using profiles_test::CProfileTestEnv;
using profiles_test::Replaced;

class ProfileTables : public testing::Test {
protected:
    // Open asserts that this call made the database new, so each test starts on empty tables built
    // from the fixture schema.
    void Open()
    {
        bool created = false;
        _tables.Open(created);
        ASSERT_TRUE(created);
    }

    std::string Column(const std::string& sql) const { return _env.Sqlite3(sql); }

    // Declared before _tables, so the folders and fixture files already exist when _tables is
    // built with a pointer to the env's save folder.
    CProfileTestEnv _env;
    CProfiles _tables{_env.SaveDir()};
};

TEST_F(ProfileTables, OpenCreatesOneTablePerLevelOnceAndOnlyOnce)
{
    bool created = false;
    int filled = 0;
    // The callback runs only on the call that creates the tables; a second CProfiles on the same
    // folder finds them, reports no creation and does not call it again.
    _tables.Open(created, [&] { ++filled; });
    EXPECT_TRUE(created);
    EXPECT_EQ(filled, 1);
    // The level 1 table holds its own id, then the key field of level 0 (playerID), then the
    // fields from the schema.
    EXPECT_EQ(Column("select group_concat(name, ',') from pragma_table_info('episodeData')"),
              "id,playerID,accuracy,standing,casualty,stars,available");
    // cid < 4 keeps only the first four columns, in their declared order.
    EXPECT_EQ(Column("select group_concat(name || ':' || type, ',') from pragma_table_info('playerData') "
                     "where cid < 4"),
              "id:INTEGER,name:TEXT,rank:REAL,deleted:INTEGER");

    CProfiles again(_env.SaveDir());
    again.Open(created, [&] { ++filled; });
    EXPECT_FALSE(created);
    EXPECT_EQ(filled, 1);
    // Level 0 is playerData and level 1 episodeData; with two levels, index 2 throws instead of
    // returning a name.
    EXPECT_EQ(again.GetTableName(1), "episodeData");
    EXPECT_EQ(again.GetKeyFieldName(0), "playerID");
    EXPECT_THROW(again.GetLevelName(2), std::exception);
}

TEST_F(ProfileTables, StatementTextsShowValuesAsStoredAndRunThemAsBoundValues)
{
    Open();
    EXPECT_EQ(_tables.BuildCreateQuery("playerData", {{"id", "integer"}, {"name", "text"}, {"rank", "real"}}),
              "create table playerData(id integer, name text, rank real)");

    // Coordinates run from the outermost level: {7, 2} means player 7, row 2, so the last one
    // becomes id and the earlier ones the parent keys.
    const CQueryText where = _tables.BuildWhereClause({7, 2});
    EXPECT_EQ(where.Shown(), " where id=2 and playerID=7 ");
    // Shown() inlines the values for the log; Sql() carries placeholders, and the values go along
    // as bound parameters, one per placeholder.
    EXPECT_EQ(where.Sql(), " where id=? and playerID=? ");

    const CQueryText insert = _tables.BuildInsertQuery(
        "playerData", {IntValue("id", 3), StringValue("name", "Ann"), FloatValue("rank", 0.0f), IntValue("deleted", 0)});
    // Floats are shown quoted with six decimals, strings quoted as they are, integers bare.
    EXPECT_EQ(insert.Shown(), "insert into playerData (id, name, rank, deleted) values (3, 'Ann', '0.000000', 0)");
    EXPECT_EQ(insert.Sql(), "insert into playerData (id, name, rank, deleted) values (?, ?, ?, ?)");
    EXPECT_EQ(insert.Params().size(), 4u);

    EXPECT_EQ(_tables.BuildUpdateQuery(0, {3}, {IntValue("deleted", 1)}).Shown(),
              "update playerData set deleted=1 where id=3 ");
    // A quote inside a string is shown unescaped, since the shown text is only logged and the
    // statement runs with bound values.
    EXPECT_EQ(_tables.BuildUpdateQuery(0, {3}, {FloatValue("rank", 2.5f), StringValue("name", "O'Neil")}).Shown(),
              "update playerData set rank='2.500000', name='O'Neil' where id=3 ");

    // Type code 7 is not one the builders handle, so both throw instead of building any text.
    TupleValue odd{"deleted", 7, 1};
    EXPECT_THROW(_tables.BuildInsertQuery("playerData", {odd}), std::exception);
    EXPECT_THROW(_tables.BuildUpdateQuery(0, {3}, {odd}), std::exception);
}

TEST_F(ProfileTables, FloatsAreStoredAsSixDecimalText)
{
    Open();
    // Each float is bound as six-decimal text, and the column's affinity decides what is kept: the
    // REAL rank column turns '1.250000' into 1.25, while note keeps the text.
    ASSERT_TRUE(_tables.SetRow(0, {0}, {FloatValue("note", 2.5f), FloatValue("rank", 1.25f)}));
    EXPECT_EQ(Column("select typeof(note) || ' ' || note || ' ' || typeof(rank) || ' ' || rank from playerData"),
              "text 2.500000 real 1.25");
}

TEST_F(ProfileTables, RowsAreAddressedByLevelCoordinates)
{
    Open();
    // GetRow on a missing row succeeds and clears the tuple, so the stale entry does not survive.
    Tuple row{IntValue("stale", 1)};
    ASSERT_TRUE(_tables.GetRow(1, {7, 2}, row));
    EXPECT_TRUE(row.empty());

    // The first SetRow inserts the row and the second updates it: one row results, with both
    // fields kept.
    ASSERT_TRUE(_tables.SetRow(1, {7, 2}, {IntValue("available", 1)}));
    ASSERT_TRUE(_tables.SetRow(1, {7, 2}, {IntValue("stars", 3)}));
    EXPECT_EQ(Column("select count(*) || ' ' || id || ' ' || playerID || ' ' || available || ' ' || stars "
                     "from episodeData"),
              "1 2 7 1 3");

    ASSERT_TRUE(_tables.GetRow(1, {7, 2}, row));
    // A found row holds every column of episodeData, seven here, looked up by name through
    // FindValue, which gives -1 for an absent name.
    ASSERT_EQ(row.size(), 7u);
    EXPECT_EQ(std::any_cast<int>(row[FindValue(row, "stars")].value), 3);
    EXPECT_EQ(FindValue(row, "missing"), -1);

    ASSERT_TRUE(_tables.SetRow(0, {4}, {StringValue("name", "Ida"), FloatValue("rank", 1.5f)}));
    Tuple player;
    // The suspended column is left NULL, which makes GetRow return false, yet the other values are
    // still filled in, as the next checks read them.
    ASSERT_FALSE(_tables.GetRow(0, {4}, player)) << "suspended is NULL";
    EXPECT_EQ(player[FindValue(player, "name")].type, TupleValue::TYPE_STRING);
    EXPECT_EQ(std::any_cast<float>(player[FindValue(player, "rank")].value), 1.5f);
}

TEST_F(ProfileTables, NewIdsFollowTheHighestAndInsertRowIgnoresTheLastCoordinate)
{
    Open();
    // NextId is one past the highest id, not the row count: 0 on an empty table, 6 after ids 0, 1
    // and 5.
    EXPECT_EQ(_tables.NextId("playerData"), 0);
    for (int id : {0, 1, 5})
        ASSERT_TRUE(_tables.SetRow(0, {id}, {StringValue("name", "p" + std::to_string(id))}));
    EXPECT_EQ(_tables.NextId("playerData"), 6);

    // InsertRow replaces the last coordinate with NextId, so 42 becomes 6 here; in the empty
    // episode table it becomes 0, while playerID 5 is kept.
    ASSERT_TRUE(_tables.InsertRow(0, {42}, {StringValue("name", "new")}));
    EXPECT_EQ(Column("select id from playerData where name='new'"), "6");
    ASSERT_TRUE(_tables.InsertRow(1, {5, 42}, {IntValue("stars", 2)}));
    EXPECT_EQ(Column("select id || ' ' || playerID || ' ' || stars from episodeData"), "0 5 2");
}

TEST_F(ProfileTables, BadRequestsAreLoggedAndFail)
{
    Open();
    // Player 1 exists, so the NULL-column case reads a real row.
    ASSERT_TRUE(_tables.SetRow(0, {1}, {StringValue("name", "x")}));
    struct Case {
        const char* what;
        std::function<bool()> call;
        const char* logged;
    };
    Tuple row;
    // Level 1 needs two coordinates and level 0 one; the NULL column reports type 5, SQLite's code
    // for NULL; SQLite failures are logged with the shown text and SQLite's own message.
    const Case cases[] = {
        {"level past the last", [&] { return _tables.GetRow(5, {1, 2, 3, 4, 5, 6}, row); },
         "Error: Profiles level index '5' out of bounds! Total levels: 2"},
        {"too few coordinates", [&] { return _tables.SetRow(1, {1}, {IntValue("stars", 1)}); },
         "Error: Not enough level '1' data coords! Got: 1"},
        {"empty update", [&] { return _tables.SetRow(0, {1}, {}); },
         "Error: Cannot set level 0 value with empty tuple!"},
        {"empty insert", [&] { return _tables.InsertRow(0, {1}, {}); },
         "Error: Cannot insert into level 0 value with empty tuple!"},
        {"NULL column", [&] { return _tables.GetRow(0, {1}, row); }, "Error: unknown column type 5!"},
        {"unknown column", [&] { return _tables.SetRow(0, {1}, {StringValue("nosuch", "it's")}); },
         "Error: executing query. Query: 'update playerData set nosuch='it's' where id=1 ', error: "
         "'no such column: nosuch'"},
        {"unknown table", [&] { return _tables.InsertIntoTable("absent", {IntValue("id", 1)}); },
         "Error: executing query. Query: 'insert into absent (id) values (1)', error: 'no such table: absent'"},
    };
    for (const auto& item : cases) {
        // A capture per case, so Contains sees only the messages of that one call.
        CScopedLogCapture log;
        EXPECT_FALSE(item.call()) << item.what;
        EXPECT_TRUE(log.Contains(item.logged)) << item.what << ": " << (log.Entries().empty() ? "" : log.Entries().back().text);
    }
}

TEST(ProfileSchema, NamesThatAreNotPlainIdentifiersAreRefused)
{
    // Each edit gives one level or field name that is not a plain identifier: a space, an empty
    // name, SQL text, a leading digit.
    const std::pair<const char*, const char*> edits[] = {
        {"<Level name=\"episode\">", "<Level name=\"episode data\">"},
        {"<Level name=\"episode\">", "<Level name=\"\">"},
        {"name=\"stars\"", "name=\"stars integer); drop table playerData; --\""},
        {"name=\"note\"", "name=\"2note\""},
    };
    for (const auto& [from, to] : edits) {
        CProfileTestEnv env;
        env.WriteSchema(Replaced(CProfileTestEnv::FixtureSchema(), from, to));
        CProfiles tables(env.SaveDir());
        CScopedLogCapture log;
        bool created = false;
        EXPECT_THROW(tables.Open(created), std::exception) << to;
        EXPECT_TRUE(log.Contains("in profile schema!")) << to;
        // The refusal comes before anything is created, so the database holds no tables at all.
        EXPECT_EQ(env.Sqlite3("select count(*) from sqlite_master"), "0") << to;
    }
    // Letters, an underscore, and digits after the first character are accepted.
    for (const char* plain : {"a", "_x", "player2", "mission_standing"})
        EXPECT_TRUE(CProfiles::IsPlainIdentifier(plain)) << plain;
}

// The SQLite code that Open throws, or 0 when it opens.
int OpenErrorCode(const CProfileTestEnv& env)
{
    CProfiles tables(env.SaveDir());
    bool created = false;
    try {
        tables.Open(created);
    } catch (const db::sqlite_exception& error) {
        // A failed Open never reports the database as created.
        EXPECT_FALSE(created);
        return error.GetCode();
    }
    return 0;
}

TEST(ProfileSchema, OnlyAMissingTableCountsAsANewDatabase)
{
    {
        CProfileTestEnv env;
        std::filesystem::create_directories(env.DatabasePath().parent_path());
        const std::string junk(4096, 'x');
        std::ofstream(env.DatabasePath(), std::ios::binary) << junk;
        // 4096 bytes of text are not an SQLite file: Open fails with SQLite's not-a-database code
        // 26 and leaves the bytes untouched.
        EXPECT_EQ(OpenErrorCode(env), 26) << "not a database";
        EXPECT_EQ(test_support::ReadFile(env.DatabasePath()), junk);
    }
    {
        CProfileTestEnv env;
        db::database holder(env.DatabasePath().string());
        holder.Execute("begin exclusive");
        holder.Execute("create table other(id integer)");
        // An exclusive transaction held by another connection makes Open fail with SQLite's busy
        // code 5, instead of taking the file for an empty one.
        EXPECT_EQ(OpenErrorCode(env), 5) << "busy";
        holder.Execute("commit");
        // Another program's database is not taken for a new one: it is
        // refused and left as it was.
        EXPECT_EQ(OpenErrorCode(env), 26) << "not the game's";
        EXPECT_EQ(env.Sqlite3("select group_concat(name) from sqlite_master"), "other");
    }
    {
        CProfileTestEnv env;
        std::filesystem::create_directories(env.DatabasePath().parent_path());
        std::ofstream(env.DatabasePath(), std::ios::binary).flush();
        // A zero-length file opens as a new database, since SQLite reads an empty file as an empty
        // database.
        EXPECT_EQ(OpenErrorCode(env), 0) << "an empty file is a new database";
    }
}

} // namespace

TEST_F(ProfileTables, TableDumpKeepsItsSpacingAndEscapesWhatPlayersTyped)
{
    Open();
    ASSERT_TRUE(_tables.SetRow(0, {3}, {StringValue("name", "<b>Tom & Jerry</b>")}));
    CScopedLogCapture log;
    _tables.DumpLevel(0, CQueryText(""));
    ASSERT_GE(log.Entries().size(), 2u);
    // DumpLevel with an empty condition logs the whole level; the rows come after a first entry,
    // so entry 1 is player 3, the only row.
    const std::string& row = log.Entries()[1].text;
    // Typed text is HTML-escaped inside its brackets, while the &nbsp; that spaces the columns is
    // written as it is, not escaped a second time.
    EXPECT_NE(row.find("[&lt;b&gt;Tom &amp; Jerry&lt;/b&gt;]&nbsp;"), std::string::npos) << row;
    EXPECT_EQ(row.find("<b>"), std::string::npos) << row;
    EXPECT_EQ(row.find("&amp;nbsp;"), std::string::npos) << row;
}
