// The game's values by source id, as the display's indicators name them:
// the value itself, its range for progress bars, and the state id that
// chooses which look of an indicator is shown.
//
//   VAL_SCORE          displayed score; state 0 shown, 1 while blinked off
//   VAL_LIVES          lives; state 2 for 0 or 1, 0 for 2 or 3, 1 above
//   VAL_BONUS_SLOW, VAL_BONUS_SHIELD, VAL_BONUS_2XDAMAGE
//                      0; state 0 while the timed effect 42, 41, 43 shows
//                      as active, else 1
//   VAL_PLAYER_IMAGE   0; state = the player's rank
//   VAL_PLAYER_RANK    the rank's name label ("<rank>_STATUS") as text
//   VAL_PLAYER_NAME    the active player's name
//   VAL_PG_POWER       primary gun level
//   VAL_LEVEL, VAL_EPISODE   1-based numbers
//   VAL_EPISODE_NAME   the label "mission_<episode>" as text
//   VAL_BATTERY, VAL_ARMOUR  with ranges 0..capacity
//   VAL_LEVEL_PROGRESS percent (float)
//   VAL_PG1_ENERGY..VAL_PG3_ENERGY  primary gun power of type 0..2, with its range
//   VAL_SG1_COUNT..VAL_SG13_COUNT   ammunition of secondary type 0..12; state 0
//                      only for the selected type while it has ammunition
//   VAL_CUSTOM and any other id: 0 (an unknown id is warned about)
#pragma once

#include <string>
#include <vector>

#include "gameplay/hud_game.h"

namespace hud {

inline constexpr const char* VAL_CUSTOM = "VAL_CUSTOM";
inline constexpr const char* VAL_BONUS_SLOW = "VAL_BONUS_SLOW";
inline constexpr const char* VAL_BONUS_SHIELD = "VAL_BONUS_SHIELD";
inline constexpr const char* VAL_BONUS_2XDAMAGE = "VAL_BONUS_2XDAMAGE";
inline constexpr const char* VAL_PLAYER_IMAGE = "VAL_PLAYER_IMAGE";
inline constexpr const char* VAL_PLAYER_RANK = "VAL_PLAYER_RANK";
inline constexpr const char* VAL_PLAYER_NAME = "VAL_PLAYER_NAME";
inline constexpr const char* VAL_PG_POWER = "VAL_PG_POWER";
inline constexpr const char* VAL_LEVEL = "VAL_LEVEL";
inline constexpr const char* VAL_EPISODE = "VAL_EPISODE";
inline constexpr const char* VAL_EPISODE_NAME = "VAL_EPISODE_NAME";
inline constexpr const char* VAL_SCORE = "VAL_SCORE";
inline constexpr const char* VAL_LIVES = "VAL_LIVES";
inline constexpr const char* VAL_BATTERY = "VAL_BATTERY";
inline constexpr const char* VAL_ARMOUR = "VAL_ARMOUR";
inline constexpr const char* VAL_LEVEL_PROGRESS = "VAL_LEVEL_PROGRESS";
// "VAL_PG1_ENERGY".."VAL_PG3_ENERGY" and "VAL_SG1_COUNT".."VAL_SG13_COUNT".
constexpr int kPrimaryTypes = 3;
constexpr int kSecondaryTypes = 13;

// Every source id the game answers, in the order above.
const std::vector<std::string>& SourceIds();

GameValue GetGameValue(IHudGame& game, const std::string& src_id);
// The range of a progress bar; 0 (warned about) for ids without one.
int GetGameValueMax(IHudGame& game, const std::string& src_id);
int GetGameValueMin(IHudGame& game, const std::string& src_id);
int GetIndicatorStateId(IHudGame& game, const std::string& src_id);

// Prints the label of the current language with the value as its argument
// (a float as a double), through the label formatter that checks kinds.
void PrintValueLabel(float x, float y, const std::string& alias, const GameValue& value);

} // namespace hud
