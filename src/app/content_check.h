// The description files the game cannot do without, checked once at start
// before anything is written: a file that is missing or does not parse would
// otherwise surface in the middle of play (a level without enemies, a menu
// without music) or end the program after the profile database was touched.
#pragma once

#include <string>

// Reads every description file the game reads, named as the readers name
// them: the fixed files of Settings and Levels, the fonts and labels files of
// each language of Languages.xml, and the level files of every episode and
// demonstration; and follows what they name as play follows it, with the
// readers' own rules: every name of a content file stays inside the content
// folder, animation files and curves are there and read, each language names
// both its files and they hold a font and a label, every troop's unit type has
// each state its map names. The reason the first missing or broken one gives
// (see CXMLFile::TryLoad, which also logs it), naming the file that names it,
// followed by what the player can do (copy the game's files again; logged as
// a row of its own after the reason), or "" when all of them read. When not
// one of the files the program names is there, packed or loose, the reason
// (logged as it stands) says that the content was not found in the working
// folder, naming its full path, and how to start the game; or, when Data.pak
// is there but cannot be read, names it, its fault and the same way on as a
// broken file.
std::string CheckDescriptionFiles();
