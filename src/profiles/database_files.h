// The file layer under the profile database: SQLite's own, except that a
// write fault the platform injects for a folder (tests of a read-only file
// system or a full disk) is acted out as SQLite would meet it there. A
// database file opened where writes fail as on a read-only file system opens
// for reading only, and no journal can be made beside it; where the disk is
// full, every write of a file fails with SQLITE_FULL. Without a fault every
// file is SQLite's own, untouched.
#pragma once

namespace db {

// The name to open connections with; the layer is registered on first call.
const char* DatabaseFilesName();

} // namespace db
