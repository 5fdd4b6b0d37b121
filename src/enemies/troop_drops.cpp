// The link to the troops' container; see troop_drops.h.
#include "enemies/troop_drops.h"

namespace {
ITroopDrops* g_Drops = nullptr;
} // namespace

void SetTroopDrops(ITroopDrops* drops)
{
    g_Drops = drops;
}

ITroopDrops* GetTroopDrops()
{
    return g_Drops;
}
