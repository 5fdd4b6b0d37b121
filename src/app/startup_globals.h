// The program's start-up switches and the start position of the first game,
// set by the entry point (and the start position also by the application
// object). The playfield bounds, the start tick and the display switches are
// in engine/startup_options.h, next to their readers.
#pragma once

#include <string>

#include "engine/startup_options.h" // g_DebugKeys: the settings' "keys", debug keys and the command line

// "Not given": the start episode is then chosen by the menu (or is 0 without
// one) and the start tick of a new game is 0.
constexpr int kStartNotGiven = -999;

extern int g_StartEpisode;   // kStartNotGiven until given
extern int g_StartLevel;     // 0
extern int g_StartTickArg;   // kStartNotGiven: the command line gave none
extern std::string g_PublisherProgram; // empty: no score publishing
extern int g_EpisodeCount;   // episodes of Levels/Episodes.xml

// The number of "//Episodes/Episode" nodes of Levels/Episodes.xml; 0 when
// the list cannot be read (logged).
int CountEpisodes();
