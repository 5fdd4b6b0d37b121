// The statement layer over SQLite: positioning on rows, columns by name,
// NULLs, bound values, the one-statement rule and the exception texts.
#include <gtest/gtest.h>

#include <sqlite3.h>

#include <chrono>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "profiles/database.h"
#include "profiles/query.h"
#include "profiles/sqlite_exception.h"
#include "profiles/transaction.h"
#include "support/test_support.h"

namespace {

using test_support::TempDir;

class SqliteLayer : public testing::Test {
protected:
    void SetUp() override
    {
        _db.Open((_dir.Path() / "layer.db").string());
        _db.Execute("create table t(id integer, name text, score real, extra blob)");
        _db.Execute("insert into t values (1, 'one', 1.5, NULL)");
        _db.Execute("insert into t values (2, NULL, NULL, x'00ff')");
    }

    // Runs the callable and returns the exception it threw.
    template <typename Callable>
    static db::sqlite_exception Thrown(Callable&& call)
    {
        try {
            call();
        } catch (const db::sqlite_exception& error) {
            return error;
        }
        ADD_FAILURE() << "no sqlite_exception thrown";
        return db::sqlite_exception(0, "");
    }

    TempDir _dir;
    db::database _db;
};

TEST_F(SqliteLayer, QueryStandsOnFirstRowAndBecomesEmptyAfterTheLast)
{
    db::query none(_db, "select * from t where id=?", {db::value(std::int64_t{99})});
    EXPECT_TRUE(none.Empty());
    EXPECT_FALSE(none.Step());

    db::query both(_db, "select * from t order by id");
    ASSERT_TRUE(both.IsValid());
    EXPECT_EQ(both.GetInt("id"), 1);
    EXPECT_EQ(both.GetString("name"), "one");
    EXPECT_FLOAT_EQ(both.GetFloat("score"), 1.5f);
    ASSERT_TRUE(both.Step());
    EXPECT_EQ(both.GetInt("id"), 2);
    EXPECT_FALSE(both.Step());
    EXPECT_TRUE(both.Empty());
}

TEST_F(SqliteLayer, NullColumnsReadAsZeroAndEmptyTextAndReportTheirStorageClass)
{
    db::query row(_db, "select * from t where id=2");
    ASSERT_FALSE(row.Empty());
    EXPECT_EQ(row.GetInt("name"), 0);
    EXPECT_EQ(row.GetString("name"), "");
    EXPECT_EQ(row.GetDouble("score"), 0.0);

    ASSERT_EQ(row.GetColumnCount(), 4);
    const int expected[] = {db::COLUMN_INTEGER, db::COLUMN_NULL, db::COLUMN_NULL, db::COLUMN_BLOB};
    for (int column = 0; column < 4; ++column)
        EXPECT_EQ(row.GetColumnType(column), expected[column]) << row.GetColumnName(column);

    db::query first(_db, "select * from t where id=1");
    EXPECT_EQ(first.GetColumnType(1), db::COLUMN_TEXT);
    EXPECT_EQ(first.GetColumnType(2), db::COLUMN_FLOAT);
}

TEST_F(SqliteLayer, ColumnsAreFoundByExactName)
{
    db::query row(_db, "select id, name as Name from t where id=1");
    EXPECT_EQ(row.GetColumnIndex("Name"), 1);
    for (const std::string missing : {"name", "nope", ""}) {
        const auto error = Thrown([&] { row.GetInt(missing); });
        EXPECT_EQ(error.GetCode(), 25);
        EXPECT_STREQ(error.what(), ("Invalid column '" + missing + "'").c_str());
    }

    db::query empty(_db, "select * from t where id=5");
    EXPECT_EQ(Thrown([&] { empty.GetString("id"); }).GetCode(), 25);
}

TEST_F(SqliteLayer, OnlyOneStatementPerText)
{
    db::query first;
    const auto error = Thrown([&] { _db.Prepare("select 1; select 2", first); });
    EXPECT_EQ(error.GetCode(), 1);
    EXPECT_STREQ(error.what(), "Only one statement is supported");
    EXPECT_TRUE(first.Empty());

    const auto executed = Thrown([&] { _db.Execute("delete from t; drop table t"); });
    EXPECT_EQ(executed.GetCode(), 1);
    db::query still(_db, "select count(*) as n from t");
    EXPECT_EQ(still.GetInt("n"), 2);
}

TEST_F(SqliteLayer, FailuresCarryTheSqliteCodeAndMessage)
{
    const auto syntax = Thrown([&] { _db.Execute("selec nothing"); });
    EXPECT_EQ(syntax.GetCode(), 1);
    EXPECT_NE(std::string(syntax.what()).find("syntax error"), std::string::npos);

    _db.Execute("create table u(id integer primary key)");
    _db.Execute("insert into u values (1)");
    const auto constraint = Thrown([&] { _db.Execute("insert into u values (1)"); });
    EXPECT_EQ(constraint.GetCode() & 0xff, 19);
    EXPECT_NE(std::string(constraint.what()).find("UNIQUE"), std::string::npos);

    for (int passing : {0, 100, 101})
        EXPECT_NO_THROW(_db.Check(passing));
    EXPECT_EQ(Thrown([&] { _db.Check(5); }).GetCode(), 5);

    const auto count = Thrown([&] { _db.Execute("insert into u values (?)"); });
    EXPECT_EQ(count.GetCode(), 25);

    // No failed statement stays behind to keep the file busy.
    EXPECT_EQ(sqlite3_next_stmt(_db.GetHandle(), nullptr), nullptr);
}

TEST_F(SqliteLayer, BoundTextComesBackByteForByte)
{
    const std::string names[] = {"O'Brien", "100% \"sure\"", "'); drop table t; --", "Zoë Łukasz 東京 🚀",
                                 std::string("nul\0inside", 10), ""};
    for (const auto& name : names) {
        _db.Execute("insert into t (id, name) values (?, ?)", {db::value(std::int64_t{7}), db::value(name)});
        db::query back(_db, "select name from t where id=7 and name=?", {db::value(name)});
        ASSERT_FALSE(back.Empty()) << name;
        EXPECT_EQ(back.GetString("name"), name);
        _db.Execute("delete from t where id=7");
    }
    db::query tables(_db, "select count(*) as n from sqlite_master where name='t'");
    EXPECT_EQ(tables.GetInt("n"), 1);
}

TEST(SqliteConnection, OpenFailureNamesThePathAndClosedConnectionDoesNothing)
{
    TempDir dir;
    const std::string path = (dir.Path() / "missing" / "profile.db").string();
    db::database connection;
    try {
        connection.Open(path);
        FAIL() << "opened a file in a missing folder";
    } catch (const db::sqlite_exception& error) {
        EXPECT_EQ(error.GetCode(), 14);
        EXPECT_STREQ(error.what(), ("Can't open file " + path).c_str());
    }
    EXPECT_FALSE(connection.IsOpen());
    EXPECT_EQ(connection.GetErrorCode(), 0);
    EXPECT_EQ(connection.GetErrorMessage(), nullptr);
    EXPECT_FALSE(connection.GetAutoCommit());

    db::query result;
    EXPECT_NO_THROW(connection.Execute("this is not sql"));
    EXPECT_NO_THROW(connection.Prepare("this is not sql", result));
    EXPECT_TRUE(result.Empty());
    EXPECT_EQ(result.GetColumnCount(), 0);

    try {
        result.RowCount();
        FAIL();
    } catch (const std::exception& error) {
        EXPECT_STREQ(error.what(), "RowCount is not implemented! ");
    }
}

// In a process of its own: a transaction that has written more than the
// connection keeps in memory, so its changes are in the file and the old
// pages in the journal, cut off as by a crash (nothing closed or rolled
// back).
[[noreturn]] void SqliteWriteUntilCrash(const std::string& path)
{
    db::database writer(path);
    writer.Execute("pragma cache_size=10");
    writer.Execute("begin");
    for (std::int64_t row = 10; row < 210; ++row)
        writer.Execute("insert into t values (?, zeroblob(3000))", {db::value(row)});
    std::_Exit(0);
}

// A file at any path the system allows, however long and in whatever
// letters its folders are named, works as one at a short path: the journal
// lies beside it while a transaction writes and is gone after the commit or
// the rollback, and a transaction cut off by a crash is rolled back by the
// next connection. Failures still name the path itself.
TEST(SqliteConnection, AFileAtALongPathKeepsItsJournalCommitAndRecovery)
{
    namespace fs = std::filesystem;
    const auto style = GTEST_FLAG_GET(death_test_style);
    GTEST_FLAG_SET(death_test_style, "fast"); // the child writes the parent's file
    const struct {
        std::size_t length; // of the file's path
        const char* letter; // of its folders' names
    } cases[] = {{200, "d"}, {504, "d"}, {505, "d"}, {600, "d"}, {3000, "\xe6\xa1\xa3"} /* CJK */,
                 {3000, "\xd0\xb6"} /* Cyrillic */, {4000, "e"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.length << " bytes of " << c.letter);
        TempDir dir;
        const fs::path folder = test_support::MakeLongFolder(dir.Path(), c.length, c.letter, "/layer.db");
        const std::string path = (folder / "layer.db").string();
        ASSERT_EQ(path.size(), c.length);
        const fs::path journal = path + "-journal";
        {
            db::database connection(path);
            connection.Execute("create table t(id integer, data blob)");
            {
                db::transaction kept(connection);
                connection.Execute("insert into t values (1, zeroblob(100))");
                EXPECT_TRUE(fs::exists(journal)) << "the journal lies beside the file";
                kept.Commit();
            }
            EXPECT_FALSE(fs::exists(journal));
            {
                db::transaction abandoned(connection);
                connection.Execute("insert into t values (2, zeroblob(100))");
            }
            EXPECT_FALSE(fs::exists(journal));
        }

        const auto size = fs::file_size(path);
        EXPECT_EXIT(SqliteWriteUntilCrash(path), testing::ExitedWithCode(0), "");
        EXPECT_TRUE(fs::exists(journal)) << "the crash left its journal";
        EXPECT_GT(fs::file_size(path), size) << "and its changes in the file";
        {
            db::database reader(path);
            db::query rows(reader, "select count(*) as n, max(id) as last from t");
            EXPECT_EQ(rows.GetInt("n"), 1);
            EXPECT_EQ(rows.GetInt("last"), 1);
            db::query check(reader, "pragma integrity_check");
            EXPECT_EQ(check.GetString("integrity_check"), "ok");
        }
        EXPECT_FALSE(fs::exists(journal)) << "rolled back";

        // In a missing folder, or at a path longer than the system takes
        // (4095 bytes) in a folder it does take.
        std::vector<fs::path> unusables{folder / "missing" / "layer.db"};
        if (c.length + 200 > 4095)
            unusables.push_back(folder / (std::string(200, 'f') + ".db"));
        for (const fs::path& unusable : unusables) {
            db::database connection;
            try {
                connection.Open(unusable.string());
                ADD_FAILURE() << "opened " << unusable;
            } catch (const db::sqlite_exception& error) {
                EXPECT_EQ(error.GetCode(), SQLITE_CANTOPEN);
                EXPECT_STREQ(error.what(), ("Can't open file " + unusable.string()).c_str());
            }
        }
    }
    GTEST_FLAG_SET(death_test_style, style);
}

TEST_F(SqliteLayer, WriteWaitsForALockThatIsSoonLetGo)
{
    db::database other((_dir.Path() / "layer.db").string());
    other.Execute("begin exclusive");
    other.Execute("insert into t values (3, 'three', 3.0, NULL)");
    std::thread holder([&other] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        other.Execute("commit");
    });
    EXPECT_NO_THROW(_db.Execute("insert into t values (4, 'four', 4.0, NULL)"));
    holder.join();
    db::query count(_db, "select count(*) as rows from t");
    EXPECT_EQ(count.GetInt("rows"), 4);
}

// A copy into memory that meets a lock held elsewhere waits for it as a
// statement does, and no longer: 3 s of real time for the whole copy. One
// let go within that time is copied whole; one held on is given up on with
// the file still held and readable once the lock is gone.
TEST_F(SqliteLayer, CopyIntoMemoryWaitsForALockThreeSecondsInAll)
{
    using Clock = std::chrono::steady_clock;
    const struct {
        const char* what;
        int held_ms; // how long the other connection keeps its lock
        bool copied;
        double least_s, most_s; // bounds of the copy's real time
    } cases[] = {
        {"let go after half a second", 500, true, 0.4, 2.5},
        {"held throughout", 4000, false, 2.9, 3.5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        db::database copied((_dir.Path() / "layer.db").string());
        db::database other((_dir.Path() / "layer.db").string());
        other.Execute("begin exclusive");
        other.Execute("insert into t values (3, 'three', 3.0, NULL)");
        std::thread holder([&other, &c] {
            std::this_thread::sleep_for(std::chrono::milliseconds(c.held_ms));
            other.Execute("rollback");
        });
        const Clock::time_point start = Clock::now();
        bool moved = true;
        try {
            copied.MoveIntoMemory();
        } catch (const db::sqlite_exception& error) {
            moved = false;
            EXPECT_EQ(error.GetCode(), SQLITE_BUSY);
            EXPECT_STREQ(error.what(), "database is locked");
        }
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        holder.join();
        EXPECT_EQ(moved, c.copied);
        EXPECT_GE(seconds, c.least_s);
        EXPECT_LE(seconds, c.most_s);
        // The file's own rows, read from memory or from the file.
        db::query count(copied, "select count(*) as rows from t");
        EXPECT_EQ(count.GetInt("rows"), 2);
    }
}

TEST_F(SqliteLayer, TransactionKeepsItsWorkOnlyWhenCommitted)
{
    EXPECT_TRUE(_db.GetAutoCommit());
    {
        db::transaction abandoned(_db);
        EXPECT_FALSE(_db.GetAutoCommit());
        _db.Execute("create table gone(id integer)");
        _db.Execute("insert into t (id) values (3)");
    }
    EXPECT_TRUE(_db.GetAutoCommit());
    EXPECT_EQ(Thrown([&] { db::query q(_db, "select * from gone"); }).GetCode(), 1);
    db::query rows(_db, "select count(*) as n from t");
    EXPECT_EQ(rows.GetInt("n"), 2);

    {
        db::transaction kept(_db);
        _db.Execute("insert into t (id) values (3)");
        kept.Commit();
    }
    db::query after(_db, "select count(*) as n from t");
    EXPECT_EQ(after.GetInt("n"), 3);
}

} // namespace
