// The generic table layer of the profile database (profile.db in the save
// folder). The schema is not compiled in: Settings/Profiles.xml lists a
// hierarchy of levels (a player, the episodes of a player, ...), each level
// is one table "<level>Data", and a row is addressed by level coordinates:
// the ids of its parent rows (in columns "<parent level>ID") followed by its
// own id. Leans on the SQLite layer, the XML wrapper, the log and the save
// folder.
#pragma once

#include <any>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/save_dir.h"
#include "engine/xml_file.h"
#include "profiles/database.h"
#include "profiles/query.h"
#include "profiles/query_text.h"
#include "profiles/save_failures.h"

namespace PROFILES {

// One column definition. The type text goes verbatim into the create
// statement, so it may carry constraints and a default.
struct TableField {
    std::string name;
    std::string type;
};

// One column value of a row; value holds an int, a float or a std::string
// according to type.
struct TupleValue {
    enum Type { TYPE_INT = 0, TYPE_FLOAT = 1, TYPE_STRING = 2 };

    std::string name;
    int type = TYPE_INT;
    std::any value;
};
using Tuple = std::vector<TupleValue>;

TupleValue IntValue(const std::string& name, int value);
TupleValue FloatValue(const std::string& name, float value);
TupleValue StringValue(const std::string& name, const std::string& value);

// Index of the first value with that name, or -1.
int FindValue(const Tuple& tuple, const std::string& name);

// Parent ids in level order, then the row's own id.
using LevelCoords = std::vector<int>;

class CProfiles {
public:
    // The database lives in the given save folder; without one, in the
    // process-wide save folder.
    explicit CProfiles(const CSaveDir* save_dir = nullptr) : _save_dir(save_dir) {}
    CProfiles(const CProfiles&) = delete;
    CProfiles& operator=(const CProfiles&) = delete;

    // Opens the database and reads the schema. When the database holds no
    // table yet, the tables are created and fill_new runs, all in one
    // transaction: a start that is interrupted leaves no tables, so the next
    // one builds them again. A file that is damaged, is no database, is
    // another program's (it lacks a level's table or one of other_tables) or
    // is locked by another program throws a sqlite_exception whose text
    // names the file, what is wrong and what the player can do; such a file
    // is left as it was. When no file can be made (or a read-only one holds
    // no tables), the profiles of this run live in memory. Where the save
    // folder holds the folder it found, the file is made and opened in that
    // folder, whatever takes its place later. A folder that keeps nothing
    // (CSaveDir::KeepsNothing: another took its place since the start's
    // lock, or none was there to hold) gets no file: the run's own file
    // there is opened, to be moved into memory before its first write, and
    // without one the new database is made in memory. One found keeping
    // nothing before the creation's commit has it undone, and made again,
    // whole, in memory: nothing moves into memory inside a transaction.
    void Open(bool& created, const std::function<void()>& fill_new = {},
              const std::vector<std::string>& other_tables = {});

    // The database file's path (set by Open).
    const std::string& GetPath() const { return _path; }
    // Why nothing written to the profiles will last ("it is read-only"), or
    // "" when the file can be written.
    std::string UnwritableReason() const;
    // The kind of that reason, in the words the menu has labels for.
    SaveFault UnwritableFault() const;
    // The start told the player that nothing of this run is saved (`reason`
    // says why, as UnwritableReason does): a database on a file is moved
    // into memory for the rest of the run, with everything it holds, and the
    // file is left as it was, however writable it becomes. Where the copy
    // fails (logged) the file stays open for reading only. Nothing for a
    // database already in memory.
    void KeepInMemory(const std::string& reason, SaveFault fault);
    // Whether the profiles of this run live in memory only, and so whatever
    // is written to them (a suspended game too) lasts until the game ends.
    // So from the moment the folder is found keeping nothing (another
    // folder took its place, met first by another writer): their next
    // write moves them there.
    bool IsKeptInMemory() const { return _db.IsInMemory() || Folder().KeepsNothing(); }
    // Writes to the database that failed, for the player.
    CSaveFailures& SaveFailures() { return _save_failures; }

    std::size_t GetLevelCount() const { return _levels.size(); }
    std::string GetLevelName(std::size_t level) const;
    std::string GetTableName(std::size_t level) const;
    std::string GetKeyFieldName(std::size_t level) const;

    // Prepares the statement into result, on its first row. A database that
    // is damaged or held by another program throws with the file's name and
    // the way on, as Open does.
    void Select(const CQueryText& text, db::query& result);

    bool GetRow(std::size_t level, const LevelCoords& pos, Tuple& row);
    bool SetRow(std::size_t level, const LevelCoords& pos, const Tuple& row);
    bool InsertRow(std::size_t level, const LevelCoords& pos, const Tuple& row);
    bool InsertIntoTable(const std::string& table, const Tuple& row);
    // The id after the largest in the table (0 for an empty one); none, with
    // a logged error, when the largest is already the int maximum.
    std::optional<int> NextId(const std::string& table);
    void CreateTable(const std::string& table, const std::vector<TableField>& fields);

    std::string BuildCreateQuery(const std::string& table, const std::vector<TableField>& fields) const;
    CQueryText BuildWhereClause(const LevelCoords& pos) const;
    CQueryText BuildInsertQuery(const std::string& table, const Tuple& row) const;
    CQueryText BuildUpdateQuery(std::size_t level, const LevelCoords& pos, const Tuple& row) const;

    bool CheckLevelCoords(std::size_t level, const LevelCoords& pos) const;

    // Debugging aids: write a table's rows into the log.
    void DumpLevel(std::size_t level, const CQueryText& where);
    void DumpTable(const std::string& table, const CQueryText& where);

    // Table and column names are written into statements, so every name read
    // from the schema file must be a plain identifier.
    static bool IsPlainIdentifier(const std::string& name);
    // Reads name and type of each node; false (logged) on a name that is not
    // a plain identifier.
    static bool ReadFields(const CXMLNodeList& nodes, std::vector<TableField>& fields);

protected:
    static constexpr const char* SCHEMA_FILE = "Settings\\Profiles.xml";

    // Whether the database holds the game's tables (false: none at all);
    // see Open for what throws.
    bool CheckContents(const std::vector<std::string>& other_tables);
    void CreateTables();
    // Runs a statement that changes rows; a failure is logged with the shown
    // text and gives false.
    bool ExecuteLogged(const CQueryText& text);

    db::database _db;
    std::vector<std::string> _levels;

private:
    void LoadSchema();
    // id, then the parent key columns of the coordinates (all but the last),
    // then the row's values.
    Tuple WithKeys(int id, const LevelCoords& pos, const Tuple& row) const;

    // Opens an empty database in memory for this run, for the reason given.
    void OpenInMemory(const std::string& reason, SaveFault fault);
    // OpenInMemory for a save folder found keeping nothing, with the reason.
    void OpenInMemoryForAFolderThatKeepsNothing();
    // Whether the save folder holds the database file, reached as it would
    // be opened: in the folder held since the start's lock where there is
    // one.
    bool OwnFileIsThere() const;
    // The folder held since the start's lock, into `folder`, for the file
    // to be opened in (CSaveDir::HoldFoundFolder); where /proc does not
    // lead to it, the log says the file goes by its path.
    bool HoldFolderFound(platform::CHeldFolder& folder) const;
    // The save folder the database lives in.
    const CSaveDir& Folder() const;

    const CSaveDir* _save_dir;
    std::vector<std::vector<TableField>> _level_fields;
    std::string _path;
    std::string _in_memory_reason;
    SaveFault _in_memory_fault = SaveFault::Other;
    CSaveFailures _save_failures{"your progress"};
};

} // namespace PROFILES
