// Process-wide switches that the entry point reads once from the options of
// Config.xml before it brings the engine up; nothing changes them afterwards.
#pragma once

// Ask for a 60 Hz full-screen mode when the display offers it (default true);
// off leaves the refresh rate to the display.
extern bool g_AutoRefreshRate;

// Sprite batches also draw the outlines of their collision polygons (default false).
extern bool g_ShowPoly;

// The playfield's horizontal bounds and middle in screen pixels, read by the
// entry point from GameScreenPanel.xml (left 650, right 0 and middle 325
// until then). The middle is left + (right - left) / 2 in integers.
extern int g_PlayfieldLeft;
extern int g_PlayfieldRight;
extern int g_PlayfieldCenter;

// The game tick at which the next level starts: 0 for a new level, the stored
// position of a resumed one, the command line's for a test start.
extern int g_StartTick;

// The debug keys of the game (god mode, weapon power, skipping levels), from
// the `keys` option (default off).
extern bool g_DebugKeys;
