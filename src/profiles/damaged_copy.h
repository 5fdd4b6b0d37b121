// A save-folder file that is there but damaged holds what the player may
// still want (a settings file edited by hand, cut short by a crash): before
// anything takes its place it is kept beside it under a free name.
#pragma once

#include <functional>
#include <string>

#include "platform/file_system.h"

// A move to a new name in the same folder, never over an entry there, as
// platform::MoveToNewName does.
using MoveToNewNameFunction = std::function<platform::NewFileResult(const std::string& from, const std::string& to)>;

// Moves the damaged file to the first free name beside it, "Config.xml"
// becoming "Config.damaged.xml", then "Config.damaged-2.xml", ...; a file
// kept earlier is never written over. The new path (or name, as `path` is
// given), or "" with errno set when the file stays where it is (the move
// failed, or every name up to the cap is taken: EEXIST). Each move is
// `move`'s: a save folder's file moves in the folder the start held
// (CSaveDir::MoveToNewName).
std::string KeepDamagedAside(const std::string& path, const MoveToNewNameFunction& move = platform::MoveToNewName);
