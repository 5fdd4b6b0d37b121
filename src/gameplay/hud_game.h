// What the heads-up display reads of the game and how it prints: the
// game's numbers (score, lives, guns, armour, level), the player's rank and
// name, the timed bonus effects, and the label printer. The game answers
// through an adapter made at start-up; tests plug in a fake.
#pragma once

#include <string>
#include <variant>

#include "profiles/game_state_desc.h"

// A value shown by an indicator: an integer, a number or a text.
using GameValue = std::variant<int, float, std::string>;

class IHudGame {
public:
    virtual ~IHudGame() = default;
    virtual unsigned GetTimer() = 0;
    virtual bool IsPaused() = 0;
    virtual bool IsBonusActive(int type) = 0;
    virtual float GetPlayerRank() = 0;
    // The name of a rank (Settings\Profiles.xml), e.g. "RANK_CADET".
    virtual std::string GetRankName(int rank) = 0;
    virtual std::string GetPlayerName() = 0;
    virtual int GetLevel() = 0;
    virtual int GetEpisode() = 0;
    virtual int GetDisplayedScore() = 0;
    virtual bool IsScoreVisible() = 0;
    virtual bool IsScoreBlinking() = 0;
    virtual int GetLives() = 0;
    virtual float GetLevelProgress() = 0;
    virtual PrimaryCannonType GetPrimaryCannonType() = 0;
    virtual int GetPrimaryEnergy(int type) = 0;
    virtual int GetMinPower(int type) = 0;
    virtual int GetMaxPower(int type) = 0;
    virtual int GetBattery() = 0;
    virtual int GetBatteryCapacity() = 0;
    virtual int GetArmour() = 0;
    virtual int GetArmourCapacity() = 0;
    virtual int GetSelectedSecondary() = 0;
    virtual int GetSecondaryAmmo(int type) = 0;
    // The text of a label in the current language.
    virtual std::string GetLabelText(const std::string& alias) = 0;
    // Prints the label with the value as its one argument (a float is passed
    // as a double), through the label formatter that checks argument kinds.
    virtual void PrintLabel(float x, float y, const std::string& alias, const GameValue& value) = 0;
};
