// The enemies' links to the running game; see enemy_links.h.
#include "enemies/enemy_links.h"

#include "weapons/game_links.h"

namespace {
// Holds copies of the pointers only; the objects stay owned by the subsystems that handed them
// down.
EnemyLinks g_Links;
} // namespace

void SetEnemyLinks(const EnemyLinks& links)
{
    g_Links = links;
}

const EnemyLinks& GetEnemyLinks()
{
    return g_Links;
}

bool EnemyIsGroundLevel()
{
    // Without a game link every level counts as a flying one.
    return g_Links.game != nullptr && g_Links.game->IsGroundLevel();
}

float EnemyHealthFactor()
{
    return g_Links.game != nullptr ? g_Links.game->GetEnemyHealthFactor() : 1.0f;
}

void EnemyAddScore(int points)
{
    if (g_Links.game != nullptr)
        g_Links.game->AddScore(points);
}

float EnemyHeroCenterX()
{
    if (g_Links.hero != nullptr)
        return g_Links.hero->GetCenterX();
    // Without a hero the x is the playfield's middle: with left 0 and right 600 it is 300.
    const PlayfieldBounds& field = GetGameLinks().playfield;
    return (field.left + field.right) / 2.0f;
}

float EnemyHeroCenterY()
{
    // Without a hero the y is the screen's height, the playfield's bottom edge.
    return g_Links.hero != nullptr ? g_Links.hero->GetCenterY() : GetGameLinks().playfield.screen_height;
}

const CPolygon* EnemyHeroPolygon()
{
    // Null here means units find no outline to collide with.
    return g_Links.hero != nullptr ? g_Links.hero->GetShipPolygon() : nullptr;
}

void EnemyDropBonus(float x, float y, int type)
{
    if (g_Links.bonuses != nullptr)
        g_Links.bonuses->AddBonus(x, y, type);
}

void EnemyBonusCarrierCreated(int type)
{
    if (g_Links.bonuses != nullptr)
        g_Links.bonuses->OnBonusCarrierCreated(type);
}

void EnemyAddCrater(float x, float y, int type)
{
    if (g_Links.craters != nullptr)
        g_Links.craters->AddCrater(x, y, type);
}
