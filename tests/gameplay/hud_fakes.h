// A game as the display sees it, with values the tests set, noting the
// labels it is asked to print.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "gameplay/game_values.h"
#include "gameplay/hud_game.h"

namespace hud_test {

using Prints = std::vector<std::string>;

// FakeHud answers IHudGame from public fields or fixed numbers, and PrintLabel records each print
// instead of drawing it. Some getters derive their answer from the argument, so a test can tell
// which type was asked for: type 2 gives energy 300, min power 2 and max 402.
class FakeHud final : public IHudGame {
public:
    unsigned GetTimer() override { return 0; }
    bool IsPaused() override { return paused; }
    // Only one bonus counts as active at a time, and the default 0 is reported as active only when
    // type 0 is asked for.
    bool IsBonusActive(int type) override { return active_bonus == type; }
    float GetPlayerRank() override { return rank; }
    // The rank name and label text (below) are built from their argument, so GetLabelText("x")
    // returns "<x>" and tests can see which alias was looked up.
    std::string GetRankName(int r) override { return "RANK_" + std::to_string(r); }
    std::string GetPlayerName() override { return name; }
    int GetLevel() override { return level; }
    int GetEpisode() override { return episode; }
    int GetDisplayedScore() override { return score; }
    bool IsScoreVisible() override { return score_visible; }
    bool IsScoreBlinking() override { return score_blinking; }
    int GetLives() override { return lives; }
    float GetLevelProgress() override { return progress; }
    // The cannon type is fixed at 1, and only its power comes from a field.
    PrimaryCannonType GetPrimaryCannonType() override { return {1, power}; }
    int GetPrimaryEnergy(int type) override { return 100 * (type + 1); }
    int GetMinPower(int type) override { return type; }
    int GetMaxPower(int type) override { return 400 + type; }
    int GetBattery() override { return 150; }
    int GetBatteryCapacity() override { return 400; }
    int GetArmour() override { return 70; }
    int GetArmourCapacity() override { return 120; }
    int GetSelectedSecondary() override { return selected; }
    int GetSecondaryAmmo(int type) override { return ammo[type]; }
    std::string GetLabelText(const std::string& alias) override { return "<" + alias + ">"; }
    void PrintLabel(float x, float y, const std::string& alias, const GameValue& value) override
    {
        std::string shown;
        // The value is recorded as "kind value", with floats truncated, so progress 42.5 prints as
        // "float 42". Anything that is neither int nor float goes through std::get<std::string>,
        // which throws std::bad_variant_access if the value holds another type.
        if (const int* i = std::get_if<int>(&value))
            shown = "int " + std::to_string(*i);
        else if (const float* f = std::get_if<float>(&value))
            shown = "float " + std::to_string(int(*f));
        else
            shown = "text " + std::get<std::string>(value);
        // The position is also truncated to ints, so 15.9 records as 15.
        prints.push_back(alias + " " + shown + " at " + std::to_string(int(x)) + "," + std::to_string(int(y)));
        // With print_for_real set, the label is recorded and also printed through
        // hud::PrintValueLabel.
        if (print_for_real)
            hud::PrintValueLabel(x, y, alias, value);
    }
    // The aliases printed since the last call.
    Prints Printed()
    {
        Prints out;
        // Keeps the text up to the first space, which is the alias, and clears prints so the next
        // call sees only later prints.
        for (const std::string& p : prints)
            out.push_back(p.substr(0, p.find(' ')));
        prints.clear();
        return out;
    }

    bool paused = false;
    int active_bonus = 0;
    float rank = 3.7f;
    std::string name = "Ace";
    int level = 1;
    int episode = 2;
    int score = 12345;
    bool score_visible = true;
    bool score_blinking = false;
    int lives = 3;
    float progress = 42.5f;
    int power = 2;
    // The selected type 4 has 12 rounds below, so the selected weapon starts with ammunition.
    // Types not in the map read as 0 and get inserted.
    int selected = 4;
    std::map<int, int> ammo{{4, 12}, {5, 0}};
    Prints prints;
    // Also draw the labels through the language keeper.
    bool print_for_real = false;
};

} // namespace hud_test
