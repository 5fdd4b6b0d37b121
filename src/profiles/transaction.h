// Groups statements so that they reach the database file all together or not
// at all: begun on construction, rolled back on destruction unless committed.
// A crash before Commit leaves the file as it was before the transaction.
#pragma once

#include "profiles/database.h"

namespace db {

class transaction {
public:
    explicit transaction(database& connection);
    ~transaction();
    transaction(const transaction&) = delete;
    transaction& operator=(const transaction&) = delete;

    void Commit();

private:
    database& _db;
    bool _open = false;
};

} // namespace db
