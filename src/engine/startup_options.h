// Process-wide switches that the entry point reads once from the options of
// Config.xml before it brings the engine up; nothing changes them afterwards.
#pragma once

// Ask for a 60 Hz full-screen mode when the display offers it (default true);
// off leaves the refresh rate to the display.
extern bool g_AutoRefreshRate;

// Sprite batches also draw the outlines of their collision polygons (default false).
extern bool g_ShowPoly;
