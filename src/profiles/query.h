// A prepared statement that stands on its first result row right after it is
// prepared, and is "empty" once it has no current row. Columns are read by
// name from the current row.
#pragma once

#include <cstdint>
#include <string>

#include "profiles/database.h"

struct sqlite3_stmt;

namespace db {

// Storage classes reported by GetColumnType.
enum ColumnType { COLUMN_INTEGER = 1, COLUMN_FLOAT = 2, COLUMN_TEXT = 3, COLUMN_BLOB = 4, COLUMN_NULL = 5 };

class query {
public:
    query() = default;
    query(database& connection, const std::string& sql, const values& params = {});
    ~query();
    query(const query&) = delete;
    query& operator=(const query&) = delete;

    // One statement only; its '?' placeholders take params in order. A null or
    // closed connection leaves the query empty.
    void Prepare(database* connection, const std::string& sql, const values& params = {});
    bool Step();
    void Finalize();
    void Reset();

    bool Empty() const { return _statement == nullptr; }
    bool IsValid() const { return _statement != nullptr; }

    int GetColumnCount() const;
    std::string GetColumnName(int column) const;
    int GetColumnType(int column) const;
    // Exact, case-sensitive match; throws code 25 "Invalid column '<name>'".
    int GetColumnIndex(const std::string& name) const;

    int GetInt(const std::string& column) const;
    int64_t GetInt64(const std::string& column) const;
    double GetDouble(const std::string& column) const;
    float GetFloat(const std::string& column) const;
    std::string GetString(const std::string& column) const;

    [[noreturn]] int RowCount() const;

private:
    void Bind(const values& params);
    void CheckConnection() const;

    database* _db = nullptr;
    sqlite3_stmt* _statement = nullptr;
};

} // namespace db
