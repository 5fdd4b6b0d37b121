// The ranges that the readers of weapon, unit, troop and level descriptions
// cut their numbers to, where the meaning of a value sets no tighter one.
// Each is far beyond what sane content uses and small enough that the sums
// and products the game makes of them (a tick plus a few spans, a health
// times the difficulty factor, a position plus a speed) stay in range.
#pragma once

namespace content_limits {

// A span of game ticks (lifetimes, delays, windows, pauses): about four and
// a half hours at 60 ticks a second. Three of them added to a tick still
// fit in 32 bits.
constexpr int kMaxTicks = 1'000'000;
// Health of a unit, part or bullet and the damage of one hit: exact in a
// float, and still an int after a difficulty factor of up to 100.
constexpr int kMaxHealth = 10'000'000;
// Points for one kill; a level of kMaxScore kills stays inside an int
// score only through the score counter's saturating sum.
constexpr int kMaxScore = 1'000'000;
// A battery's capacity and recharge, and the charge a firing costs.
constexpr int kMaxEnergy = 1'000'000;
// A position or offset in pixels, on or off the 800 by 600 screen.
constexpr float kMaxCoordinate = 100'000.0f;
// A sprite width or height in pixels.
constexpr int kMaxSize = 4096;
// A speed in pixels per tick, or a growth per tick.
constexpr float kMaxSpeed = 1000.0f;
// A turn in degrees per tick, or an angle.
constexpr float kMaxDegrees = 3600.0f;
// A spread in percent of a value (speed or direction): 200 % spreads a
// value from 0 to twice itself.
constexpr int kMaxDispersionPercent = 200;
// Tail sprites dropped behind one bullet at one emission.
constexpr int kMaxTailDensity = 16;
// Shots of one weapon level: each is a gun of its own.
constexpr int kMaxShots = 64;
// Levels of a lightning tree, and children of each of its emitters.
constexpr int kMaxLightningLevels = 16;

// ---- Lists ----------------------------------------------------------------
// How many items a reader takes from one list of a description file
// (elements, the numbers of a comma list); the rest is dropped with one
// logged warning (CXMLNode::SelectNodes with a count, CutList). Each cap is
// several times the longest shipped list, noted beside it.

// Kinds the game keeps for its whole run and picks by index or type:
// weapons and their power levels, shells, batteries, explosions, bonuses,
// craters, armours, the unit kinds of one section, tile groups and the
// objects of one group. Each holds a description and often an animation or a
// texture read at start. The longest shipped list is 28 bonuses.
constexpr int kMaxKinds = 256;
// Troops of one level: each is a description with lists per unit, read when
// the level starts; the enemy container holds at most 5000 units at once
// (shipped: 52).
constexpr int kMaxTroops = 1024;
// Formation places (arranges) of one troop: each holds a point and a delay
// per unit, so a troop keeps at most kMaxArranges * kMaxTroopUnits of them
// (shipped: 2).
constexpr int kMaxArranges = 32;
// Timed states of a troop or a unit, and a unit's events: looked up or
// walked each frame of the unit (shipped: 2).
constexpr int kMaxStates = 64;
// Parts of one complex unit: each moves, hit-tests and draws every frame
// (shipped: 9).
constexpr int kMaxParts = 64;
// Unit types a mine destroys when it dies: each entry hit-tests every mine
// of the level at each mine's death (shipped: 1).
constexpr int kMaxKillTypes = 32;
// Layers of a level's background and tiles of one layer: every layer
// scrolls and every tile on screen draws each frame (shipped: 6 and 145).
constexpr int kMaxBackgroundLayers = 32;
constexpr int kMaxLayerTiles = 4096;
// Indicators of the game panel, pages of its pager and states of one
// indicator: each is updated and drawn every frame (shipped: 31, 13, 10).
constexpr int kMaxPanelItems = 256;

} // namespace content_limits
