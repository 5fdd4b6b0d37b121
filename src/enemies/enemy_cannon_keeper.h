// The cache of enemy cannons: one CEnemyCannon per weapon index, made the
// first time the index is asked for and kept until Clear at the level's end.
// The enemies container takes the single instance when it is built and
// releases it when it goes.
#pragma once

#include <map>
#include <memory>

#include "enemies/enemy_cannon.h"

class CEnemyCannonKeeper {
public:
    static CEnemyCannonKeeper* Instance();
    static void Release();

    CEnemyCannonKeeper() = default;
    ~CEnemyCannonKeeper() { Clear(); }
    CEnemyCannonKeeper(const CEnemyCannonKeeper&) = delete;
    CEnemyCannonKeeper& operator=(const CEnemyCannonKeeper&) = delete;

    // The cannon of the index, owned by the cache; valid until Clear.
    CEnemyCannon* GetCannon(int weapon_index);
    // Moves and draws every cannon's bullets, in ascending index order.
    void Update();
    void ClearBullets();
    void Clear();
    size_t GetCount() const { return _cannons.size(); }

private:
    std::map<int, std::unique_ptr<CEnemyCannon>> _cannons;
};
