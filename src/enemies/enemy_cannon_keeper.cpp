// The cache of shared enemy cannons; see enemy_cannon_keeper.h.
#include "enemies/enemy_cannon_keeper.h"

namespace {
CEnemyCannonKeeper* g_EnemyCannonKeeper = nullptr;
}

CEnemyCannonKeeper* CEnemyCannonKeeper::Instance()
{
    // Made on first use; after Release the next call builds an empty cache again.
    if (g_EnemyCannonKeeper == nullptr)
        g_EnemyCannonKeeper = new CEnemyCannonKeeper();
    return g_EnemyCannonKeeper;
}

void CEnemyCannonKeeper::Release()
{
    delete g_EnemyCannonKeeper;
    g_EnemyCannonKeeper = nullptr;
}

CEnemyCannon* CEnemyCannonKeeper::GetCannon(int weapon_index)
{
    auto found = _cannons.find(weapon_index);
    if (found != _cannons.end())
        return found->second.get();
    // An index of -1 or one the file refuses is cached like any other, so its error is logged only
    // at the first request and every unit of that weapon shares one cannon and its bullets.
    auto cannon = std::make_unique<CEnemyCannon>();
    cannon->Init(weapon_index);
    return _cannons.emplace(weapon_index, std::move(cannon)).first->second.get();
}

void CEnemyCannonKeeper::Update()
{
    for (auto& [index, cannon] : _cannons)
        cannon->Update();
}

void CEnemyCannonKeeper::ClearBullets()
{
    for (auto& [index, cannon] : _cannons)
        cannon->ClearBullets();
}

void CEnemyCannonKeeper::Clear()
{
    // Each cannon's guns are cleared before the map destroys it.
    for (auto& [index, cannon] : _cannons)
        cannon->Release();
    _cannons.clear();
}
