// The file layer under the profile database: SQLite's own, except that a
// write fault the platform injects for a folder (tests of a read-only file
// system or a full disk) is acted out as SQLite would meet it there. A
// database file opened where writes fail as on a read-only file system opens
// for reading only, and no journal can be made beside it; where the disk is
// full, every write of a file fails with SQLITE_FULL. Without a fault every
// file is SQLite's own, untouched.
//
// SQLite takes database paths of up to 512 bytes, its journal's name
// included, and copies them into buffers of that size. A database in a
// folder whose path is longer is opened by a short name through the folder,
// held open (file_name): the layer keeps that name as the file's full path,
// so the journal, its deletion and the folder's sync all go through the
// folder itself, as they would by the long path.
//
// The same road keeps a database in the folder it was found in: opened
// through that folder, held open, every file SQLite makes, looks for or
// deletes beside it (its journal, -wal and -shm, a hot journal it would play
// back) is in that folder too, even once another folder has taken its
// place at its path. By the path, SQLite would find the newcomer's journal
// and play it into the file it holds open. Where /proc is not mounted there
// is no such road, and the file goes by its path; the profiles say so in
// the log.
#pragma once

#include <functional>
#include <string>

#include "platform/held_folder.h"

namespace db {

// The name to open connections with; the layer is registered on first call.
const char* DatabaseFilesName();

// Holds, in the object given, the open folder a database file is to be
// opened in; false when there is none.
using folder_holder = std::function<bool(platform::CHeldFolder& folder)>;

// The name a database file is opened by: a short one through its folder,
// valid while this object lives (longer than the connection opened by it),
// when `in_folder` holds that folder or when SQLite would not take the path;
// else the path itself. A path too long for the system itself keeps the
// path, which then fails as SQLite fails it; so does a too long one whose
// folder cannot be held (no /proc). Messages name the path, never this name.
class file_name {
public:
    explicit file_name(const std::string& path, const folder_holder& in_folder = {});
    file_name(const file_name&) = delete;
    file_name& operator=(const file_name&) = delete;

    const std::string& Get() const { return _name; }

private:
    platform::CHeldFolder _folder;
    std::string _name;
};

} // namespace db
