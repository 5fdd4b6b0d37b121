// SQLite connection; see database.h.
#include "profiles/database.h"

#include <sqlite3.h>

#include "platform/escaped_text.h"
#include "profiles/database_files.h"
#include "profiles/query.h"
#include "profiles/sqlite_exception.h"

namespace db {

database::database(const std::string& path)
{
    Open(path);
}

database::~database()
{
    Close();
}

void database::Open(const std::string& path)
{
    Close();
    _name.emplace(path);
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

} // namespace db
