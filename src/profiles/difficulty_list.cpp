// Difficulty levels from Settings\Difficulty.xml; see difficulty_list.h.
//
//   <Difficulty>
//     <Level name="easy" enemy_health_factor="0.75" score_factor="0.5" enemy_cannon_factor="0.8"/>
//     ...
//   </Difficulty>
#include "profiles/difficulty_list.h"

#include <cmath>
#include <exception>
#include <stdexcept>

#include "engine/log_file.h"
#include "engine/xml_file.h"
#include "platform/escaped_text.h"

namespace {

constexpr const char* kDifficultyFile = "Settings\\Difficulty.xml";
constexpr float kMaxFactor = 1000.0f;

// A factor scales health, score and fire: a negative or non-finite one would
// make units that never die or scores that mean nothing, so it counts as 1.
float ReadFactor(const CXMLNode& level, const char* name, const std::string& level_name)
{
    // A factor of a thousand already makes a level no one plays.
    const float factor = level.GetAttributeFloat(name, 1.0f, -kMaxFactor, kMaxFactor);
    if (std::isfinite(factor) && factor >= 0.0f)
        return factor;
    GetLog().Print(LOG_ERROR, "Error: difficulty %s has an invalid %s; 1 is used.",
                   platform::QuotedName(level_name).c_str(), name);
    return 1.0f;
}

} // namespace

void CDifficultyList::Load()
{
    _levels.clear();
    try {
        const CXMLFile file(kDifficultyFile);
        const CXMLNodeList levels = file.SelectNodes("//Difficulty/Level");
        for (int i = 0; i < levels.GetCount(); ++i) {
            const CXMLNode node = levels.GetNode(i);
            DifficultyDesc level;
            level.name = node.GetAttribute("name", level.name);
            level.enemy_health_factor = ReadFactor(node, "enemy_health_factor", level.name);
            level.score_factor = ReadFactor(node, "score_factor", level.name);
            level.enemy_cannon_factor = ReadFactor(node, "enemy_cannon_factor", level.name);
            _levels.push_back(std::move(level));
        }
        if (!_levels.empty())
            return;
        GetLog().Print(LOG_ERROR, "Error: no difficulty levels in %s!", platform::QuotedName(kDifficultyFile).c_str());
    } catch (const std::exception&) {
        // Levels read so far stay; the fallback below follows them.
    }
    DifficultyDesc fallback;
    fallback.name = "easy";
    _levels.push_back(std::move(fallback));
}

DifficultyDesc CDifficultyList::GetDifficulty(unsigned index) const
{
    return _levels.at(index);
}

CDifficultyList& GetDifficulties()
{
    static CDifficultyList list;
    return list;
}

CDifficultyList& g_difficulties = GetDifficulties();
