// Prepared statement positioned on its current row; see query.h.
#include "profiles/query.h"

#include <sqlite3.h>

#include <stdexcept>

#include "profiles/sqlite_exception.h"

namespace db {

// Wraps one SQLite prepared statement on a database connection and keeps it on a current row.
// Prepare compiles exactly one statement, binds the values in order and steps to the first row.
// Step advances, and at the end of the results it finalizes the statement. A null _statement
// therefore means no row is left: the count, name and type getters then give 0, "" and
// COLUMN_NULL. Failures reach the connection's Check, which each getter also calls after reading.
query::query(database& connection, const std::string& sql, const values& params)
{
    // A throwing constructor runs no destructor, so a statement whose first
    // step failed is released here.
    try {
        Prepare(&connection, sql, params);
    } catch (...) {
        Finalize();
        throw;
    }
}

query::~query()
{
    Finalize();
}

void query::Prepare(database* connection, const std::string& sql, const values& params)
{
    _db = connection;
    // Finalize runs before the open check, so a reused query drops its old statement even when the
    // new connection is null or closed, and is left with no row.
    Finalize();
    if (_db == nullptr || !_db->IsOpen())
        return;

    const char* tail = nullptr;
    try {
        _db->Check(sqlite3_prepare_v2(_db->GetHandle(), sql.c_str(), static_cast<int>(sql.size()),
                                      &_statement, &tail));
        // prepare compiles only the first statement and points tail past it; any text left there
        // throws instead of being skipped without notice.
        if (tail != nullptr && *tail != '\0')
            throw sqlite_exception(SQLITE_ERROR, "Only one statement is supported");
        Bind(params);
    } catch (...) {
        Finalize();
        throw;
    }
    // The first step puts the query on its first row, or finalizes it when the result is empty.
    Step();
}

void query::Bind(const values& params)
{
    // Prepare leaves no statement for sql holding no statement, and such a query takes zero
    // values.
    const int expected = _statement ? sqlite3_bind_parameter_count(_statement) : 0;
    if (expected != static_cast<int>(params.size()))
        throw sqlite_exception(SQLITE_RANGE, "Statement takes " + std::to_string(expected) + " values, got " +
                                                 std::to_string(params.size()));
    // SQLite numbers parameters from 1, so params[0] binds ?1; two values fill ?1 and ?2.
    // SQLITE_TRANSIENT makes SQLite copy the text, and any other alternative binds NULL.
    for (int index = 1; index <= expected; ++index) {
        const value& item = params[index - 1];
        int result = SQLITE_OK;
        if (const auto* number = std::get_if<std::int64_t>(&item))
            result = sqlite3_bind_int64(_statement, index, *number);
        else if (const auto* real = std::get_if<double>(&item))
            result = sqlite3_bind_double(_statement, index, *real);
        else if (const auto* text = std::get_if<std::string>(&item))
            result = sqlite3_bind_text(_statement, index, text->data(), static_cast<int>(text->size()),
                                       SQLITE_TRANSIENT);
        else
            result = sqlite3_bind_null(_statement, index);
        _db->Check(result);
    }
}

bool query::Step()
{
    if (_statement == nullptr)
        return false;
    const int result = sqlite3_step(_statement);
    if (result == SQLITE_ROW)
        return true;
    // Finalizing at the end makes a null _statement the mark that no rows remain.
    if (result == SQLITE_DONE) {
        Finalize();
        return false;
    }
    _db->Check(result);
    return false;
}

void query::Finalize()
{
    if (_statement == nullptr)
        return;
    sqlite3_finalize(_statement);
    _statement = nullptr;
}

void query::Reset()
{
    if (_statement != nullptr)
        sqlite3_reset(_statement);
}

void query::CheckConnection() const
{
    // Column accessors return no status of their own, so the connection's error code is checked
    // after each read.
    if (_statement != nullptr)
        _db->Check(_db->GetErrorCode());
}

int query::GetColumnCount() const
{
    if (_statement == nullptr)
        return 0;
    const int count = sqlite3_column_count(_statement);
    CheckConnection();
    return count;
}

std::string query::GetColumnName(int column) const
{
    if (_statement == nullptr)
        return {};
    const char* name = sqlite3_column_name(_statement, column);
    CheckConnection();
    return name ? name : "";
}

int query::GetColumnType(int column) const
{
    if (_statement == nullptr)
        return COLUMN_NULL;
    const int type = sqlite3_column_type(_statement, column);
    CheckConnection();
    return type;
}

int query::GetColumnIndex(const std::string& name) const
{
    // Searched linearly on every call, so the first of duplicate names wins; an unknown name
    // throws SQLITE_RANGE.
    const int count = GetColumnCount();
    for (int column = 0; column < count; ++column) {
        if (GetColumnName(column) == name)
            return column;
    }
    throw sqlite_exception(SQLITE_RANGE, "Invalid column '" + name + "'");
}

int query::GetInt(const std::string& column) const
{
    const int value = sqlite3_column_int(_statement, GetColumnIndex(column));
    CheckConnection();
    return value;
}

int64_t query::GetInt64(const std::string& column) const
{
    const int64_t value = sqlite3_column_int64(_statement, GetColumnIndex(column));
    CheckConnection();
    return value;
}

double query::GetDouble(const std::string& column) const
{
    const double value = sqlite3_column_double(_statement, GetColumnIndex(column));
    CheckConnection();
    return value;
}

float query::GetFloat(const std::string& column) const
{
    // The value is narrowed from double, so digits beyond float precision are lost.
    return static_cast<float>(GetDouble(column));
}

std::string query::GetString(const std::string& column) const
{
    const int index = GetColumnIndex(column);
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(_statement, index));
    // The size is read after the text so it counts the converted text, and embedded NUL bytes are
    // kept in the result.
    const int size = sqlite3_column_bytes(_statement, index);
    CheckConnection();
    return text ? std::string(text, static_cast<std::size_t>(size)) : std::string();
}

int query::RowCount() const
{
    throw std::logic_error("RowCount is not implemented! ");
}

} // namespace db
