// The description files the game cannot do without, checked once at start
// before anything is written: a file that is missing or does not parse would
// otherwise surface in the middle of play (a level without enemies, a menu
// without music) or end the program after the profile database was touched.
#pragma once

#include <string>

// Reads every description file the game reads, named as the readers name
// them: the fixed files of Settings and Levels, the fonts and labels files of
// each language of Languages.xml, and the level files of every episode and
// demonstration. The reason the first missing or broken one gives (see
// CXMLFile::TryLoad, which also logs it), or "" when all of them read.
std::string CheckDescriptionFiles();
