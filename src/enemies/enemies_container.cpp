// The enemies of the running level; see enemies_container.h.
#include "enemies/enemies_container.h"

#include <algorithm>

#include "enemies/enemy_cannon_keeper.h"
#include "enemies/simple_unit.h"
#include "enemies/unit_factories.h"
#include "enemies/unit_kinds.h"
#include "engine/log_file.h"
#include "sprites/renderer_keeper.h"

// The running level's cannon timing table, which parts read while building their cannons;
// LoadLevel refills it.
std::vector<EnemyCannonDescr> CannonDescr;

// Registers the unit kinds, loads the factories, makes this container the troops' drop target and
// creates the cannon keeper.
CEnemiesContainer::CEnemiesContainer() : _factories(std::make_unique<CUnitFactories>())
{
    RegisterUnitKindCreators();
    _factories->Load();
    SetTroopDrops(this);
    CEnemyCannonKeeper::Instance();
}

CEnemiesContainer::~CEnemiesContainer()
{
    // Troops left from a level that was never cleared go first: their units
    // hold the cannons and the batches released below.
    Clear();
    // The drop target is cleared only if it still points here.
    if (GetTroopDrops() == this)
        SetTroopDrops(nullptr);
    _factories->Clear();
    CEnemyCannonKeeper::Release();
}

// Replaces any previous level: copies the cannon table, clears the bullets and makes a fresh
// sprite cache. Then it creates each troop whose main_delay is at or after start_tick. A troop
// that throws is logged with its index and the exception passes on. _troop_count counts every
// described troop, skipped ones included.
bool CEnemiesContainer::LoadLevel(const std::vector<CTroopDescr>& troops, const EnemyCannonTable& cannons,
                                  int start_tick)
{
    if (!Troops.empty())
        Clear();
    CannonDescr.assign(cannons.begin(), cannons.end());
    CEnemyCannonKeeper::Instance()->ClearBullets();
    _ren_keeper = std::make_unique<CRendererKeeper>();
    _troop_count = int(troops.size());
    Troops.clear();
    _unit_total = 0;
    _full_logged = false;
    for (size_t j = 0; j < troops.size(); ++j) {
        if (troops[j].main_delay < start_tick)
            continue;
        try {
            AddTroop(troops[j]);
        } catch (...) {
            GetLog().Print(LOG_ERROR, "Error: Troop #%d creation failed!", int(j));
            throw;
        }
    }
    _targets_valid = false;
    _targets.clear();
    return true;
}

void CEnemiesContainer::AddTroop(const CTroopDescr& desc)
{
    // Written as a subtraction so the total never overflows. With 5 units of room left, a troop of
    // 6 is refused and one of 5 fits. Only the first refusal in a level is logged.
    if (desc.nUnitCount > kMaxUnits - _unit_total) {
        if (!_full_logged)
            GetLog().Print(LOG_ERROR,
                           "Error: the level holds %u units; a troop of %u more (GID=%d Type=%d) is not made!",
                           _unit_total, desc.nUnitCount, desc.unit_GID, desc.unit_type);
        _full_logged = true;
        return;
    }
    _unit_total += desc.nUnitCount;
    // The cache is made on demand for troops added without LoadLevel.
    if (!_ren_keeper)
        _ren_keeper = std::make_unique<CRendererKeeper>();
    auto troop = std::make_unique<CUnitsTroop>();
    troop->Create(_factories.get(), _ren_keeper.get(), desc);
    Troops.push_back(std::move(troop));
    _targets_valid = false;
}

void CEnemiesContainer::Clear()
{
    // The slots stay (emptied) until the next level: every query skips them.
    for (auto& troop : Troops) {
        if (troop) {
            troop->ReleaseUnits();
            troop.reset();
        }
    }
    // Cannons and batches are released only after every troop has released its units.
    CEnemyCannonKeeper::Instance()->Clear();
    if (_ren_keeper) {
        _ren_keeper->ReleaseAll();
        _ren_keeper.reset();
    }
    _targets_valid = false;
    _targets.clear();
}

void CEnemiesContainer::Update()
{
    // By index, re-reading the size: a troop dropped during the walk moves too.
    for (size_t i = 0; i < Troops.size(); ++i)
        if (Troops[i])
            Troops[i]->Move();
    // Moves change positions, so the target list must be rebuilt.
    _targets_valid = false;
}

// Order matters here. Troops update first, then every batch of the shared cache is drawn, then
// each troop renders, and the cannons update last.
void CEnemiesContainer::Render()
{
    for (size_t i = 0; i < Troops.size(); ++i)
        if (Troops[i])
            Troops[i]->Update();
    if (_ren_keeper)
        _ren_keeper->RenderAll();
    for (size_t i = 0; i < Troops.size(); ++i)
        if (Troops[i])
            Troops[i]->Render();
    CEnemyCannonKeeper::Instance()->Update();
}

void CEnemiesContainer::Pause()
{
    for (auto& troop : Troops)
        if (troop)
            troop->Pause();
}

void CEnemiesContainer::Resume()
{
    for (auto& troop : Troops)
        if (troop)
            troop->Resume();
}

void CEnemiesContainer::SetSlowMode(bool on)
{
    for (auto& troop : Troops)
        if (troop)
            troop->SetSlowMode(on);
}

bool CEnemiesContainer::HitUnits(float damage, const CPolygon* polygon)
{
    bool hit = false;
    for (size_t i = 0; i < Troops.size(); ++i) {
        CUnitsTroop* troop = Troops[i].get();
        // Only active troops that have already appeared can be hit, and any hit drops the target
        // list.
        if (troop == nullptr || !troop->IsActive() || troop->IsBeforeAppear())
            continue;
        if (troop->HitUnits(damage, polygon)) {
            hit = true;
            _targets_valid = false;
        }
    }
    return hit;
}

bool CEnemiesContainer::CollideWithHero(float& user_damage)
{
    // Stops at the first troop that reports a collision.
    for (auto& troop : Troops)
        if (troop && troop->CollideWithHero(user_damage))
            return true;
    return false;
}

void CEnemiesContainer::RebuildTargets()
{
    _targets.clear();
    for (size_t i = 0; i < Troops.size(); ++i) {
        if (!Troops[i])
            continue;
        // Each troop appends its targets and returns how many. Those last entries get the troop's
        // index: with 3 targets before and 2 added, entries 3 and 4 are marked.
        const int added = Troops[i]->CollectTargets(_targets);
        for (size_t k = _targets.size() - size_t(added); k < _targets.size(); ++k)
            _targets[k]._ref.TroopNumber = int(i);
    }
    _targets_valid = true;
}

void CEnemiesContainer::GetTargets(std::vector<CUnitCoords>& out)
{
    // Rebuilt lazily; the caller gets a copy.
    if (!_targets_valid)
        RebuildTargets();
    out = _targets;
}

CUnitsTroop* CEnemiesContainer::Troop(const CUnitRef& ref) const
{
    // A negative number reads as a huge one and is refused alike.
    return size_t(unsigned(ref.TroopNumber)) < Troops.size() ? Troops[size_t(ref.TroopNumber)].get() : nullptr;
}

bool CEnemiesContainer::IsTargetValid(const CUnitRef& ref)
{
    CUnitsTroop* troop = Troop(ref);
    return troop != nullptr && troop->IsTargetValid(unsigned(ref.UnitNumber), ref.PartNumber);
}

bool CEnemiesContainer::GetTargetPos(const CUnitRef& ref, float& x, float& y)
{
    CUnitsTroop* troop = Troop(ref);
    return troop != nullptr && troop->GetTargetPos(unsigned(ref.UnitNumber), ref.PartNumber, x, y);
}

bool CEnemiesContainer::GetTargetAngle(const CUnitRef& ref, float& angle)
{
    CUnitsTroop* troop = Troop(ref);
    return troop != nullptr && troop->GetTargetAngle(unsigned(ref.UnitNumber), ref.PartNumber, angle);
}

bool CEnemiesContainer::DamageTarget(const CUnitRef& ref, float damage, const CPolygon* polygon)
{
    // Unlike the other lookups, an out-of-range troop here fails a check that throws.
    LogAssertOrThrow(size_t(unsigned(ref.TroopNumber)) < Troops.size(), "(size_t)num.TroopNumber < Troops.size()",
                     __FILE__, __LINE__);
    CUnitsTroop* troop = Troop(ref);
    return troop != nullptr && troop->DamageUnitPart(unsigned(ref.UnitNumber), ref.PartNumber, damage, polygon);
}

bool CEnemiesContainer::AreTroopsFinished()
{
    // Empty slots count as finished, and an empty list gives true.
    return std::all_of(Troops.begin(), Troops.end(), [](const auto& troop) { return !troop || troop->IsFinished(); });
}

int CEnemiesContainer::GetLevelLength() const
{
    // The latest main_delay of the troops still held, or 1 if there are none.
    int length = 1;
    bool any = false;
    for (const auto& troop : Troops) {
        if (!troop)
            continue;
        length = any ? std::max(length, troop->GetMainDelay()) : troop->GetMainDelay();
        any = true;
    }
    return length;
}

int CEnemiesContainer::GetVisibleHealth()
{
    std::vector<CUnitCoords> targets;
    GetTargets(targets);
    int health = 0;
    for (const CUnitCoords& target : targets)
        health += target._health;
    return health;
}

int CEnemiesContainer::GetResumePosition()
{
    int position = int(GameTick());
    std::vector<CUnitCoords> targets;
    GetTargets(targets);
    for (const CUnitCoords& target : targets) {
        LogAssertOrThrow(size_t(unsigned(target._ref.TroopNumber)) < Troops.size(), "troop_index < Troops.size()",
                         __FILE__, __LINE__);
        if (const CUnitsTroop* troop = Troops[size_t(target._ref.TroopNumber)].get())
            position = std::min(position, troop->GetMainDelay());
    }
    return position;
}

int CEnemiesContainer::GetAppearedCount(unsigned tick) const
{
    int count = 0;
    for (const auto& troop : Troops)
        if (troop && unsigned(troop->GetMainDelay()) < tick)
            count += int(troop->GetUnitCount());
    return count;
}

int CEnemiesContainer::GetKilledCount() const
{
    int count = 0;
    // Cleared slots add nothing to these sums.
    for (const auto& troop : Troops)
        if (troop)
            count += troop->GetKilledCount();
    return count;
}

float CEnemiesContainer::GetInitialHealth() const
{
    float health = 0.0f;
    for (const auto& troop : Troops)
        if (troop)
            health += troop->GetInitialHealth();
    return health;
}

float CEnemiesContainer::GetHealth() const
{
    float health = 0.0f;
    for (const auto& troop : Troops)
        if (troop)
            health += troop->GetHealth();
    return health;
}
