// The difficulty levels a game can be played at, read once from
// Settings\Difficulty.xml when the application starts and then only read.
// A level is chosen by its index (the `difficulty` setting, a game state's
// difficulty). Its name is a label alias: the options dialog prints it in the
// current language.
#pragma once

#include <string>
#include <vector>

struct DifficultyDesc {
    std::string name = "error";
    float enemy_health_factor = 1.0f;
    float score_factor = 1.0f;
    float enemy_cannon_factor = 1.0f;
};

class CDifficultyList {
public:
    // Empties the list and reads every //Difficulty/Level element in document
    // order (missing attributes take the defaults of DifficultyDesc). When
    // reading fails, or the file holds no level, the level "easy" with
    // factors 1.0 is appended, so a loaded list is never empty.
    void Load();

    // A copy of the level; an index at or beyond the count throws
    // std::out_of_range (callers that take the index from data clamp it first).
    DifficultyDesc GetDifficulty(unsigned index) const;
    unsigned GetCount() const { return static_cast<unsigned>(_levels.size()); }

private:
    std::vector<DifficultyDesc> _levels;
};

// The process-wide list, empty until its Load; built on first call.
CDifficultyList& GetDifficulties();
extern CDifficultyList& g_difficulties;
