// A save-folder file that is there but damaged holds what the player may
// still want (a settings file edited by hand, cut short by a crash): before
// anything takes its place it is kept beside it under a free name.
#pragma once

#include <string>

// Moves the damaged file to the first free name beside it, "Config.xml"
// becoming "Config.damaged.xml", then "Config.damaged-2.xml", ...; a file
// kept earlier is never written over. The new path, or "" with errno set
// when the file stays where it is (the move failed, or every name up to the
// cap is taken: EEXIST).
std::string KeepDamagedAside(const std::string& path);
