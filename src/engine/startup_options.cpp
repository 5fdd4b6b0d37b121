// Process-wide start-up switches; see startup_options.h.
#include "engine/startup_options.h"

bool g_AutoRefreshRate = true;
bool g_ShowPoly = false;
int g_PlayfieldLeft = 650;
int g_PlayfieldRight = 0;
// (0 - 650) / 2 is -325, so the middle starts at 325.
int g_PlayfieldCenter = 650 + (0 - 650) / 2;
int g_StartTick = 0;
bool g_DebugKeys = false;
