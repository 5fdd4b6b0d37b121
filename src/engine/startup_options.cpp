// Process-wide start-up switches; see startup_options.h.
#include "engine/startup_options.h"

bool g_AutoRefreshRate = true;
bool g_ShowPoly = false;
