/*
 * Defines the start-up globals with their "not given" defaults, and counts the episodes listed in
 * Levels\Episodes.xml.
 */
#include "app/startup_globals.h"

#include "engine/xml_file.h"
#include "gameplay/level_loader.h"

int g_StartEpisode = kStartNotGiven;
int g_StartLevel = 0;
int g_StartTickArg = kStartNotGiven;
std::string g_PublisherProgram;
int g_EpisodeCount = 0;

int CountEpisodes()
{
    CXMLFile list;
    if (!list.TryLoad("Levels\\Episodes.xml"))
        return 0;
    return list.SelectNodes("//Episodes/Episode", kMaxEpisodes).GetCount();
}
