// All-or-nothing group of statements; see transaction.h.
#include "profiles/transaction.h"

#include "profiles/sqlite_exception.h"

namespace db {

transaction::transaction(database& connection) : _db(connection)
{
    _db.Execute("begin");
    _open = _db.IsOpen();
}

transaction::~transaction()
{
    if (!_open)
        return;
    try {
        _db.Execute("rollback");
    } catch (const sqlite_exception&) {
        // Nothing to undo any more: SQLite already rolled back on the error.
    }
}

void transaction::Commit()
{
    if (!_open)
        return;
    _db.Execute("commit");
    _open = false;
}

} // namespace db
