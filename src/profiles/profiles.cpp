// Generic profile tables; see profiles.h.
#include "profiles/profiles.h"

#include <sqlite3.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <set>
#include <stdexcept>

#include "engine/log_file.h"
#include "engine/save_dir.h"
#include "platform/escaped_text.h"
#include "platform/file_system.h"
#include "platform/system_facts.h"
#include "profiles/sqlite_exception.h"
#include "profiles/transaction.h"

namespace PROFILES {

namespace {

const char* const DATABASE_FILE = "profile.db";

// Problems of the quick check that a damaged file's message quotes: the
// first says what is wrong, the rest mostly follow from it.
constexpr int kMaxReportedProblems = 1;

// The player's way on from a file the game cannot use; it is never changed.
const char* const MOVE_ASIDE =
    "To start afresh, move the file aside (rename it or move it to another folder); the game then makes a new one.";
const char* const CLOSE_HOLDER =
    "Close the program that holds it (another copy of the game or a database tool), then start the game again.";

// Why the profiles of a run whose save folder another took the place of
// live in memory.
const char* const kInAReplacedFolder = "is in a save folder that another folder took the place of";

SaveFault FaultOfDatabaseCode(int code)
{
    switch (code & 0xff) {
    case SQLITE_READONLY:
    case SQLITE_CANTOPEN:
    case SQLITE_PERM:
        return SaveFault::ReadOnly;
    case SQLITE_FULL:
        return SaveFault::DiskFull;
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return SaveFault::Locked;
    default:
        return SaveFault::Other;
    }
}

// A failure to write at all, as a read-only file system or a full disk gives.
bool IsWriteFault(int code)
{
    switch (code & 0xff) {
    case SQLITE_READONLY:
    case SQLITE_CANTOPEN:
    case SQLITE_PERM:
    case SQLITE_FULL:
    case SQLITE_IOERR:
        return true;
    default:
        return false;
    }
}

// The error that ends the start for a database file that cannot be used.
db::sqlite_exception Unusable(int code, const std::string& path, const std::string& detail)
{
    const std::string file = "the profile database " + platform::QuotedName(path);
    switch (code & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return {code, file + " is locked by another program (" + detail + "). " + CLOSE_HOLDER};
    case SQLITE_CORRUPT:
        return {code, file + " is damaged (" + detail + "). " + MOVE_ASIDE};
    case SQLITE_NOTADB:
        return {code, file + " is not a database (" + detail + "). " + MOVE_ASIDE};
    default:
        return {code, file + " cannot be read (" + detail + "). Check that you may read the file and its folder."};
    }
}

std::string Joined(const std::vector<std::string>& items, const char* separator)
{
    std::string text;
    for (const std::string& item : items)
        text += (text.empty() ? "" : separator) + item;
    return text;
}

// The problems a quick check reports, without its heading: a row may hold
// several lines.
void AddProblems(const std::string& text, std::vector<std::string>& problems)
{
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        const std::string line = text.substr(start, end - start);
        if (!line.empty() && line != "*** in database main ***")
            problems.push_back(line);
        start = end + 1;
    }
}

// Appends the value to the statement; false for a type the tuple may not hold.
bool AppendValue(CQueryText& text, const TupleValue& item)
{
    switch (item.type) {
    case TupleValue::TYPE_INT:
        text.AppendInt(std::any_cast<int>(item.value));
        return true;
    case TupleValue::TYPE_FLOAT:
        text.AppendFloat(std::any_cast<float>(item.value));
        return true;
    case TupleValue::TYPE_STRING:
        text.AppendString(std::any_cast<const std::string&>(item.value));
        return true;
    default:
        GetLog().Print(LOG_ERROR, "Error: invalid tuple data type %d!", item.type);
        return false;
    }
}

} // namespace

TupleValue IntValue(const std::string& name, int value)
{
    return {name, TupleValue::TYPE_INT, value};
}

TupleValue FloatValue(const std::string& name, float value)
{
    return {name, TupleValue::TYPE_FLOAT, value};
}

TupleValue StringValue(const std::string& name, const std::string& value)
{
    return {name, TupleValue::TYPE_STRING, value};
}

int FindValue(const Tuple& tuple, const std::string& name)
{
    for (std::size_t index = 0; index < tuple.size(); ++index) {
        if (tuple[index].name == name)
            return static_cast<int>(index);
    }
    return -1;
}

bool CProfiles::IsPlainIdentifier(const std::string& name)
{
    if (name.empty() || name.size() > 64)
        return false;
    const auto letter = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; };
    if (!letter(name[0]))
        return false;
    for (char c : name) {
        if (!letter(c) && !(c >= '0' && c <= '9'))
            return false;
    }
    return true;
}

bool CProfiles::ReadFields(const CXMLNodeList& nodes, std::vector<TableField>& fields)
{
    for (int index = 0; index < nodes.GetCount(); ++index) {
        const CXMLNode node = nodes.GetNode(index);
        TableField field{node.GetAttribute("name", ""), node.GetAttribute("type", "")};
        if (!IsPlainIdentifier(field.name)) {
            GetLog().Print(LOG_ERROR, "Error: invalid column name %s in profile schema!",
                           platform::QuotedName(field.name).c_str());
            return false;
        }
        fields.push_back(std::move(field));
    }
    return true;
}

void CProfiles::Open(bool& created, const std::function<void()>& fill_new,
                     const std::vector<std::string>& other_tables)
{
    _path = Folder().GetPath() + DATABASE_FILE;
    _in_memory_reason.clear();
    created = false;
    // A folder that keeps nothing (another took the save folder's place
    // since the start's lock, or none was there to hold) gets no file: the
    // run's own file there is read, and moves into memory before its first
    // write; without one, the profiles of this run live in memory from the
    // start.
    const bool keeps_nothing = Folder().KeepsNothing();
    if (keeps_nothing && !OwnFileIsThere()) {
        OpenInMemoryForAFolderThatKeepsNothing();
    } else if (!keeps_nothing && Folder().MakeNewFile(DATABASE_FILE) == platform::NewFileResult::Failed) {
        // SQLite would create a missing file with the process's default
        // rights; like everything else in the save folder it is the owner's
        // alone. An empty file is an empty database, and its journals take
        // its rights. It is made in the folder held since the start's lock.
        const int error = errno;
        OpenInMemory("cannot be created (" + platform::ErrorText(error) + ")", SaveFaultOfError(error));
    } else {
        try {
            // Opened in the folder the start found, so that SQLite's
            // journals are looked for, made and deleted there alone, and
            // never in a folder that took its place meanwhile; a read of
            // such a folder's hot journal would play it into this file.
            _db.Open(_path, [this](platform::CHeldFolder& folder) { return HoldFolderFound(folder); });
        } catch (const db::sqlite_exception& error) {
            throw Unusable(error.GetCode(), _path, sqlite3_errstr(error.GetCode()));
        }
    }
    LoadSchema();
    if (CheckContents(other_tables))
        return;
    // The run's own file, empty, in a folder that keeps nothing: its
    // database is made in memory.
    if (keeps_nothing && !_db.IsInMemory())
        OpenInMemoryForAFolderThatKeepsNothing();
    else if (_db.IsReadOnly())
        OpenInMemory("is read-only and holds no profiles yet", SaveFault::ReadOnly);

    // False, with everything undone, when the folder was found keeping
    // nothing before the commit (another folder took its place while the
    // tables were made): the file keeps nothing of this run, not even its
    // tables. Nothing moves into memory inside the transaction, whose own
    // lock the copy would wait for in vain.
    const auto create = [&] {
        db::transaction creation(_db);
        CreateTables();
        if (fill_new)
            fill_new();
        if (!_db.IsInMemory() && Folder().KeepsNothing())
            return false;
        creation.Commit();
        return true;
    };
    try {
        if (!create()) {
            OpenInMemoryForAFolderThatKeepsNothing();
            create();
        }
    } catch (const db::sqlite_exception& error) {
        // A new database that cannot be written (a full disk): this run
        // plays on from memory.
        if (!_in_memory_reason.empty() || !IsWriteFault(error.GetCode()))
            throw;
        OpenInMemory("cannot be written (" + std::string(error.what()) + ")", FaultOfDatabaseCode(error.GetCode()));
        create();
    }
    created = true;
}

bool CProfiles::HoldFolderFound(platform::CHeldFolder& folder) const
{
    if (Folder().HoldFoundFolder(folder))
        return true;
    const int error = errno;
    // A folder held that /proc does not lead to (none mounted): SQLite can
    // only be given the file's path, which a folder that takes the save
    // folder's place would then lead to.
    if (Folder().HoldsFolder())
        GetLog().Print(LOG_WARNING, "Warning: the save folder cannot be reached through /proc (%s); the profile "
                       "database %s is opened by its path.", platform::ErrorText(error).c_str(),
                       platform::QuotedName(_path).c_str());
    return false;
}

bool CProfiles::OwnFileIsThere() const
{
    // Held, the folder must be reached through /proc too: by its path, the
    // file would be the one of the folder that took its place.
    platform::CHeldFolder held;
    if (Folder().HoldsFolder() && !Folder().HoldFoundFolder(held))
        return false;
    return Folder().ReadFile(DATABASE_FILE).state != platform::FileReadState::Missing;
}

void CProfiles::OpenInMemoryForAFolderThatKeepsNothing()
{
    if (Folder().WasReplaced())
        OpenInMemory(kInAReplacedFolder, SaveFault::Replaced);
    else
        OpenInMemory("is in a save folder that keeps nothing of this run", SaveFault::Other);
}

void CProfiles::OpenInMemory(const std::string& reason, SaveFault fault)
{
    GetLog().Print(LOG_ERROR, "Error: the profile database %s %s; the profiles of this run are kept in memory only!",
                   platform::QuotedName(_path).c_str(), reason.c_str());
    _db.Open(":memory:");
    _in_memory_reason = reason;
    _in_memory_fault = fault;
}

void CProfiles::KeepInMemory(const std::string& reason, SaveFault fault)
{
    if (!_db.IsOpen() || !_in_memory_reason.empty())
        return;
    _in_memory_reason = reason;
    _in_memory_fault = fault;
    try {
        _db.MoveIntoMemory();
        GetLog().Print(LOG_INFO, "The profile database %s is kept in memory for the rest of this run; the file is "
                       "left as it was.", platform::QuotedName(_path).c_str());
        return;
    } catch (const db::sqlite_exception& error) {
        GetLog().Print(LOG_ERROR, "Error: the profile database %s could not be copied into memory (%s); it is "
                       "only read for the rest of this run, and nothing is written to it.",
                       platform::QuotedName(_path).c_str(),
                       error.what());
    }
    try {
        _db.RefuseWrites();
    } catch (const db::sqlite_exception& error) {
        // Only a closed file is then sure to be kept as it is.
        GetLog().Print(LOG_ERROR, "Error: the profile database %s cannot be kept from writes (%s); it is closed "
                       "for the rest of this run.", platform::QuotedName(_path).c_str(), error.what());
        _db.Close();
    }
}

std::string CProfiles::UnwritableReason() const
{
    if (!_in_memory_reason.empty())
        return _in_memory_reason;
    return _db.IsReadOnly() ? "is read-only" : "";
}

SaveFault CProfiles::UnwritableFault() const
{
    return _in_memory_reason.empty() ? SaveFault::ReadOnly : _in_memory_fault;
}

void CProfiles::LoadSchema()
{
    CXMLFile file(SCHEMA_FILE);
    const CXMLNodeList levels = file.SelectNodes("//Profile/Level");
    _levels.clear();
    _level_fields.clear();
    for (int index = 0; index < levels.GetCount(); ++index) {
        const CXMLNode level = levels.GetNode(index);
        const std::string name = level.GetAttribute("name", "");
        std::vector<TableField> fields;
        if (!IsPlainIdentifier(name) || !ReadFields(level.SelectNodes("Value"), fields)) {
            GetLog().Print(LOG_ERROR, "Error: invalid level %s in profile schema!", platform::QuotedName(name).c_str());
            _levels.clear();
            _level_fields.clear();
            throw std::runtime_error("Invalid profile schema!");
        }
        _levels.push_back(name);
        _level_fields.push_back(std::move(fields));
    }
}

bool CProfiles::CheckContents(const std::vector<std::string>& other_tables)
{
    LOG_ASSERT(!_levels.empty());
    std::vector<std::string> problems;
    std::set<std::string> tables;
    try {
        // The quick check reads every page and record and their order,
        // without comparing each index with its table: a damaged file is
        // found at start rather than in the middle of a game.
        db::query check;
        Select(CQueryText("pragma quick_check(" + std::to_string(kMaxReportedProblems) + ")"), check);
        for (bool row = !check.Empty(); row; row = check.Step()) {
            const std::string text = check.GetString("quick_check");
            if (text != "ok")
                AddProblems(text, problems);
        }
        // Looked up in the catalogue rather than by selecting from each
        // table, so that only missing tables count as missing.
        db::query names;
        Select(CQueryText("select name from sqlite_master where type='table'"), names);
        for (bool row = !names.Empty(); row; row = names.Step()) {
            const std::string name = names.GetString("name");
            if (name.rfind("sqlite_", 0) != 0)
                tables.insert(name);
        }
    } catch (const db::sqlite_exception& error) {
        throw Unusable(error.GetCode(), _path, sqlite3_errstr(error.GetCode()));
    }
    if (!problems.empty())
        throw Unusable(SQLITE_CORRUPT, _path, problems.front());
    if (tables.empty())
        return false;
    std::vector<std::string> missing;
    std::vector<std::string> wanted;
    for (std::size_t level = 0; level < _levels.size(); ++level)
        wanted.push_back(GetTableName(level));
    wanted.insert(wanted.end(), other_tables.begin(), other_tables.end());
    for (const std::string& table : wanted) {
        if (tables.count(table) == 0)
            missing.push_back(table);
    }
    if (!missing.empty())
        throw db::sqlite_exception(SQLITE_NOTADB, "the file " + platform::QuotedName(_path) +
                                                      " is not the game's profile database: it has no table " +
                                                      Joined(missing, ", ") + ". " + MOVE_ASIDE);
    return true;
}

void CProfiles::CreateTables()
{
    for (std::size_t level = 0; level < _levels.size(); ++level) {
        std::vector<TableField> fields{{"id", "integer"}};
        for (std::size_t parent = 0; parent < level; ++parent)
            fields.push_back({GetKeyFieldName(parent), "integer"});
        fields.insert(fields.end(), _level_fields[level].begin(), _level_fields[level].end());
        CreateTable(GetTableName(level), fields);
    }
}

std::string CProfiles::GetLevelName(std::size_t level) const
{
    if (level >= _levels.size())
        throw std::out_of_range("Profiles level index out of bounds!");
    return _levels[level];
}

std::string CProfiles::GetTableName(std::size_t level) const
{
    return GetLevelName(level) + "Data";
}

std::string CProfiles::GetKeyFieldName(std::size_t level) const
{
    return GetLevelName(level) + "ID";
}

void CProfiles::Select(const CQueryText& text, db::query& result)
{
    try {
        _db.Prepare(text.Sql(), result, text.Params());
    } catch (const db::sqlite_exception& error) {
        // A file that went bad or was taken by another program while the
        // game runs is named, with the way on, like one found so at start.
        switch (error.GetCode() & 0xff) {
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
        case SQLITE_CORRUPT:
        case SQLITE_NOTADB:
            throw Unusable(error.GetCode(), _path, error.what());
        default:
            throw;
        }
    }
}

bool CProfiles::CheckLevelCoords(std::size_t level, const LevelCoords& pos) const
{
    if (level >= _levels.size()) {
        GetLog().Print(LOG_ERROR, "Error: Profiles level index '%d' out of bounds! Total levels: %d",
                       static_cast<int>(level), static_cast<int>(_levels.size()));
        return false;
    }
    if (pos.size() <= level) {
        GetLog().Print(LOG_ERROR, "Error: Not enough level '%d' data coords! Got: %d", static_cast<int>(level),
                       static_cast<int>(pos.size()));
        return false;
    }
    return true;
}

CQueryText CProfiles::BuildWhereClause(const LevelCoords& pos) const
{
    CQueryText text;
    LOG_ASSERT(!pos.empty());
    if (pos.empty())
        return text;
    const std::size_t last = pos.size() - 1;
    text.AppendSql(" where id=").AppendInt(pos[last]).AppendSql(" ");
    for (std::size_t level = 0; level < last; ++level)
        text.AppendSql("and " + GetKeyFieldName(level) + "=").AppendInt(pos[level]).AppendSql(" ");
    return text;
}

bool CProfiles::GetRow(std::size_t level, const LevelCoords& pos, Tuple& row)
{
    if (!CheckLevelCoords(level, pos))
        return false;
    db::query sel;
    Select(CQueryText("select * from " + GetTableName(level)).Append(BuildWhereClause(pos)).AppendSql(" limit 1"),
           sel);
    row.clear();
    if (sel.Empty())
        return true;
    for (int column = 0; column < sel.GetColumnCount(); ++column) {
        const std::string name = sel.GetColumnName(column);
        const int type = sel.GetColumnType(column);
        switch (type) {
        case db::COLUMN_INTEGER:
            row.push_back(IntValue(name, sel.GetInt(name)));
            break;
        case db::COLUMN_FLOAT:
            row.push_back(FloatValue(name, sel.GetFloat(name)));
            break;
        case db::COLUMN_TEXT:
            row.push_back(StringValue(name, sel.GetString(name)));
            break;
        default:
            GetLog().Print(LOG_ERROR, "Error: unknown column type %d!", type);
            return false;
        }
    }
    return true;
}

bool CProfiles::SetRow(std::size_t level, const LevelCoords& pos, const Tuple& row)
{
    if (!CheckLevelCoords(level, pos))
        return false;
    if (row.empty()) {
        GetLog().Print(LOG_ERROR, "Error: Cannot set level %d value with empty tuple!", static_cast<int>(level));
        return false;
    }

    bool exists = false;
    {
        db::query probe;
        Select(CQueryText("select * from " + GetTableName(level)).Append(BuildWhereClause(pos)), probe);
        exists = !probe.Empty();
    }
    if (exists)
        return ExecuteLogged(BuildUpdateQuery(level, pos, row));

    // A missing row is created with the id that the coordinates name.
    return ExecuteLogged(BuildInsertQuery(GetTableName(level), WithKeys(pos.back(), pos, row)));
}

bool CProfiles::InsertRow(std::size_t level, const LevelCoords& pos, const Tuple& row)
{
    if (!CheckLevelCoords(level, pos))
        return false;
    if (row.empty()) {
        GetLog().Print(LOG_ERROR, "Error: Cannot insert into level %d value with empty tuple!",
                       static_cast<int>(level));
        return false;
    }
    const std::string table = GetTableName(level);
    const std::optional<int> id = NextId(table);
    return id && ExecuteLogged(BuildInsertQuery(table, WithKeys(*id, pos, row)));
}

bool CProfiles::InsertIntoTable(const std::string& table, const Tuple& row)
{
    return ExecuteLogged(BuildInsertQuery(table, row));
}

const CSaveDir& CProfiles::Folder() const
{
    return _save_dir ? *_save_dir : CSaveDir::Instance();
}

bool CProfiles::ExecuteLogged(const CQueryText& text)
{
    // Another folder in the save folder's place must not get this run's
    // journal: the profiles play on from memory, and the file (reached by
    // its open descriptor) is left as it was. Inside a transaction (a new
    // database's making) the move waits for its end, which undoes it: the
    // copy would wait for the transaction's own lock.
    if (Folder().KeepsNothing() && _db.GetAutoCommit())
        KeepInMemory(kInAReplacedFolder, SaveFault::Replaced);
    // A file opened through the folder found is still reached while its
    // path leads nowhere (its disk unmounted, its link's target moved away);
    // its writes fail meanwhile, as the other files' do.
    const bool gone = !_db.IsInMemory() && Folder().IsNotThere();
    try {
        if (gone)
            throw db::sqlite_exception(SQLITE_CANTOPEN, "the save folder is not there");
        _db.Execute(text.Sql(), text.Params());
    } catch (const std::exception& error) {
        GetLog().Print(LOG_ERROR, "Error: executing query. Query: '%s', error: '%s'", text.Shown().c_str(),
                       error.what());
        const auto* database_error = dynamic_cast<const db::sqlite_exception*>(&error);
        // SQLite says read-only, or that it cannot open its journal, also
        // where the folder cannot be reached (a folder on its way that may
        // not be searched) or is not there at all (its disk unmounted).
        if (const std::optional<SaveFailure> unreachable = UnreachableFolderFailure(Folder(), _path)) {
            _save_failures.Report(*unreachable);
            return false;
        }
        if (Folder().IsNotThere()) {
            _save_failures.Report(_path, "the save folder is not there", SaveFault::NotThere);
            return false;
        }
        _save_failures.Report(_path, error.what(),
                              database_error ? FaultOfDatabaseCode(database_error->GetCode()) : SaveFault::Other);
        return false;
    }
    return true;
}

std::optional<int> CProfiles::NextId(const std::string& table)
{
    db::query sel;
    Select(CQueryText("select max(id) as max_id, count(id) as records from " + table), sel);
    if (sel.Empty() || sel.GetInt("records") == 0)
        return 0;
    // Read at full width: a hand-edited id beyond the int range must not
    // wrap round to one already taken.
    const int64_t largest = sel.GetInt64("max_id");
    if (largest >= INT_MAX || largest < INT_MIN) {
        GetLog().Print(LOG_ERROR, "Error: no new id left in table '%s'! Largest id: %lld", table.c_str(),
                       static_cast<long long>(largest));
        return std::nullopt;
    }
    return static_cast<int>(largest + 1);
}

std::string CProfiles::BuildCreateQuery(const std::string& table, const std::vector<TableField>& fields) const
{
    std::string text = "create table " + table + "(";
    for (std::size_t index = 0; index < fields.size(); ++index) {
        if (index > 0)
            text += ", ";
        text += fields[index].name + " " + fields[index].type;
    }
    return text + ")";
}

void CProfiles::CreateTable(const std::string& table, const std::vector<TableField>& fields)
{
    bool plain = IsPlainIdentifier(table);
    for (const auto& field : fields)
        plain = plain && IsPlainIdentifier(field.name);
    if (!plain) {
        GetLog().Print(LOG_ERROR, "Error: invalid name in table '%s' definition!", table.c_str());
        throw std::runtime_error("Invalid profile schema!");
    }
    _db.Execute(BuildCreateQuery(table, fields));
}

CQueryText CProfiles::BuildInsertQuery(const std::string& table, const Tuple& row) const
{
    std::string names;
    CQueryText values;
    for (std::size_t index = 0; index < row.size(); ++index) {
        if (index > 0) {
            names += ", ";
            values.AppendSql(", ");
        }
        names += row[index].name;
        if (!AppendValue(values, row[index]))
            throw std::runtime_error("Build insert query error!");
    }
    return CQueryText("insert into " + table + " (" + names + ") values (").Append(values).AppendSql(")");
}

CQueryText CProfiles::BuildUpdateQuery(std::size_t level, const LevelCoords& pos, const Tuple& row) const
{
    CQueryText text("update " + GetTableName(level) + " set ");
    for (std::size_t index = 0; index < row.size(); ++index) {
        text.AppendSql((index > 0 ? ", " : "") + row[index].name + "=");
        if (!AppendValue(text, row[index]))
            throw std::runtime_error("Build update query error!");
    }
    return text.Append(BuildWhereClause(pos));
}

Tuple CProfiles::WithKeys(int id, const LevelCoords& pos, const Tuple& row) const
{
    Tuple full{IntValue("id", id)};
    for (std::size_t parent = 0; parent + 1 < pos.size(); ++parent)
        full.push_back(IntValue(GetKeyFieldName(parent), pos[parent]));
    full.insert(full.end(), row.begin(), row.end());
    return full;
}

void CProfiles::DumpLevel(std::size_t level, const CQueryText& where)
{
    LOG_ASSERT(level < _levels.size());
    if (level < _levels.size())
        DumpTable(GetTableName(level), where);
}

void CProfiles::DumpTable(const std::string& table, const CQueryText& where)
{
    db::query sel;
    Select(CQueryText("select * from " + table + " ").Append(where), sel);
    if (sel.Empty()) {
        GetLog().Print(LOG_WARNING, "Selection from table %s is empty!", table.c_str());
        return;
    }
    // The rows are spaced with markup, so the cells (names typed by players
    // among them) are escaped here, by the one rule for names and then for
    // the page, and the row goes to the log as markup.
    std::string header;
    for (int column = 0; column < sel.GetColumnCount(); ++column)
        header += EscapeHtml(sel.GetColumnName(column)) + "(" + std::to_string(sel.GetColumnType(column)) +
                  ")&nbsp;&nbsp;&nbsp;&nbsp;&nbsp";
    GetLog().PrintMarkup(LOG_WARNING, header);
    do {
        std::string line;
        for (int column = 0; column < sel.GetColumnCount(); ++column)
            line += "[" + EscapeHtml(platform::EscapedName(sel.GetString(sel.GetColumnName(column)))) +
                    "]&nbsp;&nbsp;&nbsp";
        GetLog().PrintMarkup(LOG_WARNING, line);
    } while (sel.Step());
}

} // namespace PROFILES
