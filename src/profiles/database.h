// A connection to an SQLite database file: open, close, run statements that
// return no rows, and turn every failing result code into a sqlite_exception.
// Values always travel as bound parameters (see db::values), never inside the
// statement text.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "profiles/database_files.h"

struct sqlite3;

namespace db {

class query;

// One value bound to a '?' of a statement, in order of appearance.
using value = std::variant<std::nullptr_t, std::int64_t, double, std::string>;
using values = std::vector<value>;

class database {
public:
    // How long a statement waits for a lock held elsewhere.
    static constexpr int kBusyTimeoutMs = 3000;

    database() = default;
    explicit database(const std::string& path);
    ~database();
    database(const database&) = delete;
    database& operator=(const database&) = delete;

    // Closes a held connection first; throws "Can't open file <path>" on
    // failure. A file that may not be written opens for reading only. Any
    // path the system allows will do, however long (see file_name). With
    // `in_folder`, the file and every file SQLite keeps beside it are
    // opened in the folder it holds, wherever the path leads.
    void Open(const std::string& path, const folder_holder& in_folder = {});
    void Close();
    bool IsOpen() const { return _handle != nullptr; }
    // Open, but for reading only: the file or its folder refuse writes.
    bool IsReadOnly() const;
    // Open on a database in memory (":memory:", or one MoveIntoMemory made),
    // which ends with the connection.
    bool IsInMemory() const;
    sqlite3* GetHandle() const { return _handle; }

    int GetErrorCode() const;
    const char* GetErrorMessage() const;

    // Success, "row" and "done" pass; any other code throws with the
    // connection's current message.
    void Check(int code) const;

    // Both do nothing on a closed connection (the query is left empty).
    void Prepare(const std::string& sql, query& result, const values& params = {});
    void Execute(const std::string& sql, const values& params = {});

    bool GetAutoCommit() const;

    // Copies the whole database into one in memory, which the connection
    // holds from then on; the file is closed as it was. A lock held
    // elsewhere is waited for as a statement waits: the whole copy gives up
    // with "database is locked" once kBusyTimeoutMs have passed since it
    // began. Throws, the file still held, when the copy fails.
    void MoveIntoMemory();
    // Every later change through this connection fails with "attempt to
    // write a readonly database"; reads go on.
    void RefuseWrites();

private:
    // What the file was opened by; it outlives the connection, whose journal
    // may be reached through it.
    std::optional<file_name> _name;
    sqlite3* _handle = nullptr;
};

} // namespace db
