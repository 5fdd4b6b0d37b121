// The bonuses of a level; see bonus_container.h.
#include "gameplay/bonus_container.h"

#include "engine/log_file.h"
#include "engine/whole_numbers.h"
#include "gameplay/bonus_world.h"

namespace {

bool IsTimed(int type)
{
    // Timed types are the enum range from kShield to kExtraCannon; only these get a timer.
    return type >= CBonusContainer::kShield && type <= CBonusContainer::kExtraCannon;
}

// Types without any effect of their own (they still play their sample and
// show their page when picked up).
bool HasNoEffect(int type)
{
    return type < 1 || type > 46 || (type >= 6 && type <= 9) || (type >= 23 && type <= 29) ||
           (type >= 36 && type <= 40) || type == 45;
}

uint32_t Threshold(uint32_t duration)
{
    // Example: a duration of 500 gives a threshold of 100, the last fifth of the effect.
    return uint32_t(float(duration) * 0.2f);
}

} // namespace

// Holding the shared world keeps the _world reference valid for the container's whole life.
CBonusContainer::CBonusContainer(CBonusDescTable& table, std::shared_ptr<IBonusWorld> world)
    : _table(table), _world_owner(std::move(world)), _world(*_world_owner)
{
}

CBonusContainer::~CBonusContainer() = default;

void CBonusContainer::Init()
{
    // The table calls back to load each sample alias. The timers are emptied so effects do not
    // carry over from an earlier level.
    _table.Load(kBonusesFile, kCurveFile, [this](const std::string& alias) { _world.LoadSample(alias); });
    _timers.clear();
}

void CBonusContainer::Clear()
{
    pBonus.clear();
}

void CBonusContainer::Add(float x, float y, int type)
{
    // kGunOrScore becomes type 1 while the hero's primary power is below the maximum, otherwise
    // type 31.
    if (type == kGunOrScore)
        type = _world.GetHeroPrimary().power < _world.GetMaxPowerUp().power ? 1 : 31;
    if (type == 0)
        return;
    auto bonus = std::make_shared<CBonus>(_table, _world);
    bonus->Create(x, y, type);
    pBonus.push_back(std::move(bonus));
}

void CBonusContainer::Update()
{
    // i advances only for kept bonuses, since Remove shifts the later ones down. A bonus can be
    // picked up on the same update it finishes.
    for (size_t i = 0; i < pBonus.size();) {
        const bool finished = pBonus[i]->Update();
        const bool picked = pBonus[i]->CheckPickUp();
        if (picked)
            Activate(pBonus[i]->GetType(), true);
        if (picked || finished)
            Remove(unsigned(i));
        else
            ++i;
    }
    const uint32_t tick = _world.GetTimer();
    for (size_t i = 0; i < _timers.size();) {
        const TimerDescr timer = _timers[i];
        // The effect lasts through its end tick; it is erased and the end phase 2 runs on the
        // first tick after it, without advancing i.
        if (timer.end_tick < tick) {
            _timers.erase(_timers.begin() + std::ptrdiff_t(i));
            OnEffect(timer.type, 2);
            continue;
        }
        // Exact equality means the warning fires on a single tick. With end 1000 and duration 500
        // that is tick 900; an update missing that tick gives no warning.
        if (timer.end_tick - tick == Threshold(timer.duration))
            OnEffect(timer.type, 1);
        ++i;
    }
    if (!_timers.empty())
        CHECK_ZERO_VALUE(_timers.back().duration, "Invalid Zero Value (CBonusContainer::Update)");
}

void CBonusContainer::Activate(int type, bool from_pick_up)
{
    const BonusDesc desc = _table.Get(type, _world.GetTimer());
    if (from_pick_up)
        _world.PlaySample(desc.sample_name);
    if (desc.info_page != BonusDesc::kNone)
        _world.ShowInfoPage(desc.info_page, false);
    if (IsTimed(type)) {
        bool found = false;
        for (TimerDescr& timer : _timers) {
            if (timer.type == type) {
                // Picked up again and again, the effect lasts longer but
                // its end stays after the tick (a wrapped end would stop it).
                timer.end_tick = SaturatingTick(timer.end_tick, uint32_t(desc.active_time));
                found = true;
                break;
            }
        }
        // A new timer records {active, type, end, duration}. Extending an existing timer keeps its
        // first duration, so its warning threshold does not change.
        if (!found)
            _timers.push_back(
                {true, type, SaturatingTick(_world.GetTimer(), uint32_t(desc.active_time)), uint32_t(desc.active_time)});
    }
    // The start phase 0 runs on every activation, including a repeated pick-up.
    OnEffect(type, 0);
}

void CBonusContainer::OnEffect(int type, unsigned phase)
{
    if (HasNoEffect(type))
        return;
    switch (type) {
    // Phases are 0 for start, 1 for the warning and 2 for the end. The shield blinks at the
    // warning and is switched on or off otherwise.
    case kShield:
        if (phase == 1)
            _world.StartShieldBlink();
        else
            _world.SetShield(phase == 0);
        return;
    case kSlowMode:
        if (phase != 1)
            _world.SetSlowMode(phase == 0);
        return;
    case kExtraCannon:
        // The extra cannon is set to 0 at start and to kNone at the end.
        if (phase != 1)
            _world.SetExtraCannon(phase == 0 ? 0 : BonusDesc::kNone);
        return;
    default:
        // Other types apply their amount once at start, read from the table at the current timer.
        if (phase == 0)
            _world.ApplyBonus(type, _table.Get(type, _world.GetTimer()).amount);
        return;
    }
}

bool CBonusContainer::IsEffectActive(int type)
{
    const uint32_t tick = _world.GetTimer();
    for (const TimerDescr& timer : _timers) {
        if (timer.type != type)
            continue;
        // Before the last fifth the effect is simply on. Within it, the effect shows for ten ticks
        // out of every twenty; only the first timer of the type is checked.
        if (timer.end_tick - tick > Threshold(timer.duration))
            return true;
        return tick % 20 < 10;
    }
    return false;
}

bool CBonusContainer::Remove(unsigned n)
{
    // An index past the end is logged and gives false.
    if (!LOG_ASSERT(n < pBonus.size()))
        return false;
    pBonus.erase(pBonus.begin() + n);
    return true;
}

void CBonusContainer::RenderAll()
{
    for (const auto& bonus : pBonus)
        bonus->Render();
}

void CBonusContainer::PauseAll()
{
    for (const auto& bonus : pBonus)
        bonus->Pause();
}

void CBonusContainer::ResumeAll()
{
    for (const auto& bonus : pBonus)
        bonus->Resume();
}
