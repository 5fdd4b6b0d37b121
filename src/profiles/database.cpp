// SQLite connection; see database.h.
#include "profiles/database.h"

#include <sqlite3.h>

#include <chrono>
#include <string>

#include "platform/escaped_text.h"
#include "profiles/database_files.h"
#include "profiles/query.h"
#include "profiles/sqlite_exception.h"

namespace db {

namespace {

// How often a copy that meets a lock tries again.
constexpr int kCopyRetryMs = 10;

// Copies the main database of `from` into `to`; SQLite's result. A lock
// held elsewhere is given up on kBusyTimeoutMs after the copy began, counted
// on the wall clock: the source's own busy handler is off meanwhile, as it
// would wait its full time inside the first step alone, and sleeps that
// overrun on a busy machine must not stretch the wait either.
int CopyAll(sqlite3* from, sqlite3* to)
{
    sqlite3_backup* backup = sqlite3_backup_init(to, "main", from, "main");
    if (backup == nullptr)
        return sqlite3_errcode(to);
    using Clock = std::chrono::steady_clock;
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(database::kBusyTimeoutMs);
    sqlite3_busy_timeout(from, 0);
    int step = sqlite3_backup_step(backup, -1);
    while ((step == SQLITE_BUSY || step == SQLITE_LOCKED) && Clock::now() < deadline) {
        sqlite3_sleep(kCopyRetryMs);
        step = sqlite3_backup_step(backup, -1);
    }
    sqlite3_busy_timeout(from, database::kBusyTimeoutMs);
    const int finish = sqlite3_backup_finish(backup);
    return step == SQLITE_DONE ? finish : step;
}

} // namespace

database::database(const std::string& path)
{
    Open(path);
}

database::~database()
{
    Close();
}

void database::Open(const std::string& path, const folder_holder& in_folder)
{
    Close();
    _name.emplace(path, in_folder);
    const int result = sqlite3_open_v2(_name->Get().c_str(), &_handle, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                                       DatabaseFilesName());
    if (result != SQLITE_OK) {
        Close();
        throw sqlite_exception(result, "Can't open file " + platform::EscapedName(path));
    }
    // A lock held by another connection or process (a second copy of the
    // game, a backup) is waited for a while before a statement gives up with
    // "database is locked", so a short overlap loses no write.
    sqlite3_busy_timeout(_handle, kBusyTimeoutMs);
}

void database::Close()
{
    if (_handle != nullptr)
        sqlite3_close(_handle);
    _handle = nullptr;
    _name.reset();
}

bool database::IsReadOnly() const
{
    return _handle != nullptr && sqlite3_db_readonly(_handle, "main") == 1;
}

bool database::IsInMemory() const
{
    if (_handle == nullptr)
        return false;
    // A database in memory has no file: its name is empty (null in older
    // versions of the library).
    const char* file = sqlite3_db_filename(_handle, "main");
    return file == nullptr || *file == '\0';
}

int database::GetErrorCode() const
{
    return _handle ? sqlite3_errcode(_handle) : 0;
}

const char* database::GetErrorMessage() const
{
    return _handle ? sqlite3_errmsg(_handle) : nullptr;
}

void database::Check(int code) const
{
    if (code == SQLITE_OK || code == SQLITE_ROW || code == SQLITE_DONE)
        return;
    const char* message = GetErrorMessage();
    throw sqlite_exception(code, message ? message : sqlite3_errstr(code));
}

void database::Prepare(const std::string& sql, query& result, const values& params)
{
    if (!IsOpen()) {
        result.Finalize();
        return;
    }
    result.Prepare(this, sql, params);
}

void database::Execute(const std::string& sql, const values& params)
{
    if (!IsOpen())
        return;
    query statement(*this, sql, params);
    while (statement.Step()) {
    }
}

bool database::GetAutoCommit() const
{
    return IsOpen() && sqlite3_get_autocommit(_handle) != 0;
}

void database::MoveIntoMemory()
{
    if (!IsOpen())
        return;
    sqlite3* memory = nullptr;
    int result = sqlite3_open_v2(":memory:", &memory, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, DatabaseFilesName());
    if (result == SQLITE_OK)
        result = CopyAll(_handle, memory);
    if (result != SQLITE_OK) {
        const std::string message = memory != nullptr ? sqlite3_errmsg(memory) : sqlite3_errstr(result);
        sqlite3_close(memory);
        throw sqlite_exception(result, message);
    }
    Close();
    _handle = memory;
}

void database::RefuseWrites()
{
    Execute("pragma query_only = on");
}

} // namespace db
