// Troops of enemy units; see units_troop.h.
#include "enemies/units_troop.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "enemies/curve_cache.h"
#include "enemies/enemy_cannon.h"
#include "enemies/enemy_cannon_keeper.h"
#include "enemies/enemy_links.h"
#include "enemies/unit_factories.h"
#include "engine/engine_helpers.h"
#include "engine/error_text.h"
#include "engine/log_file.h"
#include "engine/seh_translator.h"
#include "platform/escaped_text.h"
#include "platform/float_to_int.h"
#include "weapons/game_links.h"

namespace {

// Where a dive aims below the hero, and how far below the screen it ends.
constexpr float kDiveAimBelow = 100.0f;
// A diving unit is gone once its y passes the screen height plus this margin plus the height of
// the first picture.
constexpr float kDiveEndBelow = 40.0f;
// A dive slows to a fifth in slow mode.
constexpr float kSlowDiveDivisor = 5.0f;

// This is the fallback used by GetCannonParams when neither the troop nor the unit type lists a
// cannon type.
const EnemyShootParams kDefaultShootParams{EnemyCannonDescr{500, 50, 1, 50, 0}, CVector()};

// A short list reads as value-initialised past its end. For example, with two start points, unit 2
// gets a zero vector and starts at 0 0.
template <class T> T ValueAt(const std::vector<T>& values, size_t index)
{
    return index < values.size() ? values[index] : T();
}

// The position on the curve at the parameter; the unit's own position when
// the curve has no path (a troop without such a curve).
CVector CurvePosition(const CCurve& curve, float t, const CSimpleUnit& unit)
{
    CVector at(unit.GetX(), unit.GetY());
    curve.GetPosition(t, at.x, at.y);
    return at;
}

// The troop's unit type as the start check names it.
std::string UnitTypeName(const CTroopDescr& troop)
{
    return "unit type GID=" + std::to_string(troop.unit_GID) + " Type=" + std::to_string(troop.unit_type) +
           " of 'Settings/Enemies.xml'";
}

// Runs `step`, which makes units of the troop's type or changes their state:
// what it throws (a picture that does not load, a type that is not there) is
// thrown on naming the type, so the player learns what to mend. A processor
// fault keeps its kind for the reporter.
template <typename Step> void NamingUnitType(const CTroopDescr& troop, Step&& step)
{
    try {
        step();
    } catch (const win32_exception&) {
        // A processor fault is passed on unchanged, without the type name added to its text.
        throw;
    } catch (const std::exception& e) {
        // The new message puts the unit type's name before the original text.
        throw std::runtime_error(ErrorText(UnitTypeName(troop), ExceptionText(e)));
    }
}

} // namespace

CUnitsTroop::~CUnitsTroop() = default;

bool CUnitsTroop::Create(CUnitFactories* factories, CRendererKeeper* keeper, const CTroopDescr& desc)
{
    // Units keep a pointer to this copy (SetTroopDesc), so it must stay in place while they exist.
    Descr = desc;
    _factories = factories;
    _ren_keeper = keeper;
    _slow_mode = false;
    _arrange_index = 0;
    // The count is capped, so a larger troop in the file makes at most kMaxUnits units.
    Descr.nUnitCount = std::min(Descr.nUnitCount, kMaxUnits);
    if (!CHECK_NULL_POINTER(factories))
        throw std::runtime_error("Unit creation failed!");

    // A negative GID or Type turns into a huge unsigned value and fails the factories' existence
    // check. That error is rethrown with the type's name.
    NamingUnitType(Descr,
                   [&] { factories->GetUnitDesc(_unit_desc, unsigned(Descr.unit_GID), unsigned(Descr.unit_type)); });
    // There is one pack per phase in the order appear, dance, attack. BuildUnits gives all three
    // to every unit.
    _cannon_packs.assign(3, {});
    BuildCannonPack(Descr.cannons_appear, _unit_desc.cannons[CANNONS_APPEAR], _cannon_packs[0]);
    BuildCannonPack(Descr.cannons_dance, _unit_desc.cannons[CANNONS_DANCE], _cannon_packs[1]);
    BuildCannonPack(Descr.cannons_attack, _unit_desc.cannons[CANNONS_ATTACK], _cannon_packs[2]);

    _initial_health = 0.0f;
    LogAssertCheck(!Descr.StateMap.empty(), "!Descr.StateMap.empty()", __FILE__, __LINE__);
    LogAssertCheck(!_unit_desc.states.empty(), "!_unit_desc.states.empty()", __FILE__, __LINE__);
    // Every state the map switches to is there before any unit is made.
    if (const std::string* missing = MissingState(Descr, _unit_desc)) {
        GetLog().Print(LOG_ERROR, "Error: Invalid unit state %s!", platform::QuotedName(*missing).c_str());
        throw std::runtime_error(ErrorText(UnitTypeName(Descr), "Unit creation failed!"));
    }
    // The state map is ordered by tick, so the earliest entry names the state the units start in.
    const std::string initial = Descr.StateMap.empty() ? std::string() : Descr.StateMap.begin()->second;
    const auto initial_state = _unit_desc.states.find(initial);

    // Start points name the units' centres; the picture's halves are whole pixels.
    int half_w = 0;
    int half_h = 0;
    if (!_unit_desc.states.begin()->second.graphics.empty()) {
        const BaseGraphics& first = _unit_desc.states.begin()->second.graphics.front();
        // Integer halves: a picture 33 pixels wide gives 16.
        half_w = first.width / 2;
        half_h = first.height / 2;
    }

    const unsigned count = Descr.nUnitCount;
    _units.clear();
    try {
        BuildUnits(initial, initial_state->second);
    } catch (...) {
        // The units made so far leave their batches and registries.
        ReleaseUnits();
        // Units that were already made are released before the error goes on, so no half-built
        // troop is left behind.
        throw;
    }

    if (count > 0) {
        // Unit 0's curve is used as the template: it takes the cached curve and the mirror flags.
        CCurve& appear = _units[0]->GetAppearCurve();
        appear = CurveCache::Get(Descr.appear_curve);
        appear.SetMirrorX(Descr.curve_inv_x);
        appear.SetMirrorY(Descr.curve_inv_y);
        if (Descr.start_points.size() < count)
            GetLog().Print(LOG_ERROR, "Error: troop of %u units has %u start points; the others start at 0 0!", count,
                           unsigned(Descr.start_points.size()));
        // The loop counts down so unit 0, the template, is built last. Each other unit copies it
        // while it is still unbuilt.
        for (unsigned i = count; i-- > 0;) {
            const CVector start = ValueAt(Descr.start_points, i);
            if (i != 0)
                _units[i]->GetAppearCurve() = appear;
            // The start point is the centre, so the path begins at the top-left. For example,
            // start 200 100 with a 64×48 picture builds from 168 76.
            _units[i]->GetAppearCurve().BuildPath(start.x - float(half_w), start.y - float(half_h));
        }
    }
    _arrange_curves.clear();
    for (const std::string& name : Descr.arrange_curves)
        _arrange_curves.push_back(CurveCache::Get(name));

    if (!CHECK_ZERO_VALUE(count, "Invalid Zero Value (CUnitsTroop::Create)")) {
        // With zero units, the bonus unit is 0, because the modulo below needs a nonzero count.
        _bonus_unit = 0;
    } else {
        // For example, a random value of 17 with 5 units makes unit 2 carry the bonus.
        _bonus_unit = unsigned(GameRandom().Rand()) % count;
        if (Descr.bonus_type != 0)
            EnemyBonusCarrierCreated(Descr.bonus_type);
    }

    _cycle = 0;
    // The troop timer starts from the game tick, and StartCycle(true) reads it at once.
    _timer.SetTicks(GameTick());
    StartCycle(true);
    return true;
}

void CUnitsTroop::BuildUnits(const std::string& initial, const UnitStateDesc& state)
{
    for (unsigned i = 0; i < Descr.nUnitCount; ++i) {
        CSimpleUnit* unit = nullptr;
        NamingUnitType(Descr, [&] {
            // Kept at once, so that a unit failing half-way is released with the others.
            _units.emplace_back(_factories->CreateUnit(unsigned(Descr.unit_GID), unsigned(Descr.unit_type)));
            unit = _units.back().get();
            unit->SetRendererKeeper(_ren_keeper);
            unit->SetTroopDesc(&Descr);
            unit->SetState(initial, state);
        });
        // Every unit gets all three phase packs, in phase order.
        for (const auto& pack : _cannon_packs)
            unit->AddCannonPack(pack);
        if (EnemyIsGroundLevel())
            unit->EnableShadow();
        // Only unit 0 asks the curve cache; the other units copy its attack curve.
        unit->GetAttackCurve() = i == 0 ? CurveCache::Get(Descr.attack_curve) : _units[0]->GetAttackCurve();
        // This sum is the whole troop's health at creation.
        _initial_health += unit->GetHealth();
    }
}

EnemyShootParams CUnitsTroop::GetCannonParams(int type) const
{
    // Lookup order: the troop's own parameters, then the unit type's, then the default.
    if (const auto troop = Descr.shoot_params.find(type); troop != Descr.shoot_params.end())
        return troop->second;
    if (const auto unit = _unit_desc.shoot_params.find(type); unit != _unit_desc.shoot_params.end())
        return unit->second;
    return kDefaultShootParams;
}

void CUnitsTroop::BuildCannonPack(const std::vector<int>& troop_list, const std::vector<int>& type_list,
                                  std::vector<EnemyCannonPack>& out) const
{
    out.clear();
    // A non-empty troop list replaces the unit type's list entirely; the two are not merged.
    std::vector<int> types = !troop_list.empty() ? troop_list : type_list;
    // A phase without cannons still has a pack: one cannon without a weapon.
    if (types.empty())
        types.push_back(-1);
    for (int type : types) {
        const EnemyShootParams params = GetCannonParams(type);
        EnemyCannonPack pack;
        pack.cannon = CEnemyCannonKeeper::Instance()->GetCannon(type);
        pack.timer.SetDesc(params.timing);
        pack.point = params.point;
        out.push_back(std::move(pack));
    }
}

unsigned CUnitsTroop::ArrangeCount() const
{
    // A negative count reads as 0, and the shortest list limits it. For example, arrange_count 4
    // with 3 points, 4 speeds and 2 dance times gives 2.
    size_t count = size_t(std::max(Descr.arrange_count, 0));
    count = std::min({count, Descr.arrange_points.size(), Descr.arrange_speeds.size(), Descr.dance_times.size()});
    return unsigned(count);
}

int CUnitsTroop::AttackDelay(unsigned i) const
{
    return ValueAt(Descr.attack_delays, i);
}

int CUnitsTroop::EndDelay(unsigned arrange, unsigned i) const
{
    // A missing row or a missing entry means no end delay.
    return arrange < Descr.end_delays.size() ? ValueAt(Descr.end_delays[arrange], i) : 0;
}

float CUnitsTroop::FirstPictureHeight() const
{
    if (_unit_desc.states.empty() || _unit_desc.states.begin()->second.graphics.empty())
        return 0.0f;
    return float(_unit_desc.states.begin()->second.graphics.front().height);
}

void CUnitsTroop::StartCycle(bool first)
{
    ++_cycle;
    // A negative cycles_count reads as a huge number: the troop cycles for ever.
    _active = _cycle <= uint32_t(Descr.cycles_count);
    if (first)
        _before_appear = true;
    if (!_active) {
        HideUnits();
        return;
    }
    const uint32_t now = _timer.GetTicks();
    for (unsigned i = 0; i < _units.size(); ++i) {
        CSimpleUnit& unit = *_units[i];
        // On the first cycle, now + (main_delay - now) wraps to main_delay, an absolute tick on
        // the troop timer. Later cycles wait cycle_delay from now. Each unit is then staggered by
        // appear_distance: with main_delay 1000 and distance 30, unit 2 wakes at 1060.
        const uint32_t wait = first ? uint32_t(Descr.main_delay) - now : uint32_t(Descr.cycle_delay);
        unit.SetWakeTick(now + wait + uint32_t(Descr.appear_distance) * i);
        unit.SetPhase(PHASE_WAITING);
        // The unit is placed on the appear curve's first point and, when a look mode is set,
        // turned toward the point after it.
        const CVector start = CurvePosition(unit.GetAppearCurve(), 0.0f, unit);
        const CVector next = CurvePosition(unit.GetAppearCurve(), 1.0f, unit);
        unit.SetStartPosition(start.x, start.y);
        if (Descr.look_mode_appear != LOOK_NONE)
            unit.SetTargetAngle(DirectionAngle(next.x - start.x, next.y - start.y), true);
    }
    SetArrange(0);
}

void CUnitsTroop::SetArrange(unsigned index)
{
    // With no formations, nothing is set; StepAppear then sends units straight to the await phase.
    if (index >= ArrangeCount())
        return;
    const std::vector<CVector>& points = Descr.arrange_points[index];
    for (unsigned i = 0; i < _units.size(); ++i) {
        CSimpleUnit& unit = *_units[i];
        const CVector place = ValueAt(points, i);
        // Formation points are centres, converted here to each unit's top-left corner.
        unit.SetFormationPoint(place.x - unit.GetWidth() / 2.0f, place.y - unit.GetHeight() / 2.0f);
        unit.SetArrangeSpeed(Descr.arrange_speeds[index]);
    }
    _arrange_index = index;
    // Resetting the arrival count lets StepArrange tell when all units have reached the new
    // formation.
    _arranged_count = 0;
}

void CUnitsTroop::Move()
{
    // Inactive troops neither move nor change state.
    if (!_active)
        return;
    MoveUnits();
    // The state map is applied after movement, on every step from main_delay onward.
    ApplyStateMap();
}

void CUnitsTroop::FireEvents(CSimpleUnit& unit)
{
    // Events keep no state, so each one is checked again on every step for this unit.
    for (CUnitEvent& event : _unit_desc.events)
        event.Fire(&unit);
}

void CUnitsTroop::MoveUnits()
{
    const uint32_t now = _timer.GetTicks();
    for (unsigned i = 0; i < _units.size(); ++i) {
        CSimpleUnit& unit = *_units[i];
        if (!unit.IsHittable())
            FireEvents(unit);
        switch (unit.GetPhase()) {
        case PHASE_WAITING:
        case PHASE_APPEAR:
            StepAppear(i, now);
            break;
        case PHASE_ARRANGE:
            StepArrange(i, now);
            break;
        case PHASE_AWAIT:
            StepAwait(i, now);
            break;
        case PHASE_ATTACK:
            StepAttack(i);
            break;
        default:
            break;
        }
    }
    // When every unit has reached PHASE_GONE, the next cycle starts; all_of makes an empty troop
    // count as gone.
    if (AllUnitsInPhase(PHASE_GONE))
        StartCycle(false);
}

void CUnitsTroop::StepAppear(unsigned i, uint32_t now)
{
    CSimpleUnit& unit = *_units[i];
    // Cannons are started on every step spent in the appear phase.
    if (unit.GetPhase() == PHASE_APPEAR)
        unit.StartCannons();
    // Unit i waits for its tick and for the unit before it to be `distance`
    // path points along.
    const bool spaced = i == 0 || unit.GetPhase() == PHASE_APPEAR ||
                        std::fabs(_units[i - 1]->GetProgress() - unit.GetProgress()) >= float(Descr.appear_distance);
    if (unit.GetWakeTick() > now || !spaced)
        return;
    // Once any unit starts moving, CollideWithHero stops skipping this troop.
    _before_appear = false;
    if (unit.GetPhase() == PHASE_WAITING)
        unit.SetPhase(PHASE_APPEAR);

    const CCurve& curve = unit.GetAppearCurve();
    const float points = float(curve.GetPathPointCount());
    // An empty appear path ends at once rather than holding the unit for ever.
    if (unit.GetProgress() < points || points == 0.0f) {
        const CVector at = CurvePosition(curve, unit.GetProgress(), unit);
        unit.MoveTo(at.x, at.y);
        unit.AddProgress(unit.GetSpeedFactor() * Descr.appear_curve_speed);
        // In synchro mode, followers end their appear as soon as unit 0 leaves the appear phase,
        // wherever they are on the path.
        const bool ended = points <= unit.GetProgress() ||
                           (Descr.synchro && i != 0 && _units[0]->GetPhase() != PHASE_APPEAR);
        if (ended) {
            // With no formations, the unit holds where its appear path ended for its attack delay.
            // Otherwise it moves on to arranging with its cannons stopped.
            if (ArrangeCount() == 0) {
                unit.SetWakeTick(now + uint32_t(AttackDelay(i)));
                unit.SetFormationPoint(at.x, at.y);
                unit.SetPhase(PHASE_AWAIT);
            } else {
                unit.StopCannons();
                unit.SetPhase(PHASE_ARRANGE);
            }
        }
    }
    if (unit.GetPhase() == PHASE_APPEAR)
        ShootUnit(i);
}

void CUnitsTroop::StepArrange(unsigned i, uint32_t now)
{
    CSimpleUnit& unit = *_units[i];
    const CCurve& path = unit.GetArrangeCurve();
    const CVector at = CurvePosition(path, unit.GetProgress(), unit);
    unit.MoveTo(at.x, at.y);
    // The arrange path's samples already carry the speed.
    unit.AddProgress(unit.GetSpeedFactor());
    // At the end of the arrange path, the unit takes the await curve of the current formation,
    // restarts its cannons from progress 0, waits kFormationWait and counts as arrived.
    if (float(path.GetPathPointCount()) <= unit.GetProgress()) {
        // An index without an arrange curve is logged, and the unit keeps its earlier await curve.
        if (LogZeroValueCheck(_arrange_index < _arrange_curves.size(), "Await curve error!", __FILE__, __LINE__))
            unit.GetAwaitCurve() = _arrange_curves[_arrange_index];
        unit.StopCannons();
        unit.SetPhase(PHASE_AWAIT);
        unit.StartCannons();
        unit.SetProgress(0.0f);
        unit.SetWakeTick(now + kFormationWait);
        ++_arranged_count;
    }
    if (_arranged_count != _units.size())
        return;
    // The formation is complete: it dances for its time, then each unit waits
    // its end delay (or, after the last formation, its attack delay).
    const unsigned count = ArrangeCount();
    // Post-increment: done is the formation just completed. With two formations, finishing
    // formation 0 uses end delays from row 0 and moves to formation 1. Finishing formation 1 makes
    // the index 2, so attack delays apply.
    const unsigned done = _arrange_index++;
    const uint32_t dance = uint32_t(ValueAt(Descr.dance_times, done));
    for (unsigned k = 0; k < _units.size(); ++k) {
        const int extra = _arrange_index < count ? EndDelay(done, k) : AttackDelay(k);
        _units[k]->SetWakeTick(now + dance + uint32_t(extra));
    }
    if (_arrange_index < count)
        SetArrange(_arrange_index);
}

void CUnitsTroop::StepAwait(unsigned i, uint32_t now)
{
    CSimpleUnit& unit = *_units[i];
    // Only a wake tick that has already passed ends the wait.
    if (unit.GetWakeTick() < now) {
        unit.StopCannons();
        // If formations remain, the unit arranges again; otherwise it attacks with its cannons
        // restarted.
        if (_arrange_index < ArrangeCount()) {
            unit.SetPhase(PHASE_ARRANGE);
        } else {
            unit.SetPhase(PHASE_ATTACK);
            unit.StartCannons();
        }
        return;
    }
    const CCurve& curve = unit.GetAwaitCurve();
    // The await curve loops: progress goes back to 0 at its end.
    if (float(curve.GetPathPointCount()) <= unit.GetProgress())
        unit.SetProgress(0.0f);
    CVector at = CurvePosition(curve, unit.GetProgress(), unit);
    // A follow speed of -999 turns following off. For example, with follow 3, a centre at 100 and
    // the hero at 200, the centre moves to 103. Within 3 pixels of the hero, it stays.
    const int follow = platform::TruncateToInt(_unit_desc.follow_user_speed);
    if (follow != -999) {
        // The unit slides toward the hero's x; the curve moves it vertically only.
        float centre = unit.GetX() + unit.GetWidth() / 2.0f;
        const float hero = EnemyHeroCenterX();
        if (std::fabs(centre - hero) > float(follow))
            centre += centre < hero ? float(follow) : -float(follow);
        at.x = centre - unit.GetWidth() / 2.0f;
    }
    unit.MoveTo(at.x, at.y);
    unit.AddProgress(unit.GetSpeedFactor() * Descr.arrange_curve_speed);
    ShootUnit(i);
}

void CUnitsTroop::StepAttack(unsigned i)
{
    CSimpleUnit& unit = *_units[i];
    // Method 0 follows the attack curve and method 1 dives at the hero. Any other value leaves the
    // unit in place, shooting.
    if (Descr.attack_method == 0) {
        const CCurve& curve = unit.GetAttackCurve();
        const float points = float(curve.GetPathPointCount());
        if (points == 0.0f) {
            // No attack path: the unit is done at once instead of hovering for ever.
            unit.SetPhase(PHASE_GONE);
        } else if (unit.GetProgress() < points) {
            const CVector at = CurvePosition(curve, unit.GetProgress(), unit);
            unit.MoveTo(at.x, at.y);
            unit.AddProgress(unit.GetSpeedFactor() * Descr.attack_curve_speed);
            if (points <= unit.GetProgress())
                unit.SetPhase(PHASE_GONE);
        }
    } else if (Descr.attack_method == 1) {
        const float screen_height = GetGameLinks().playfield.screen_height;
        CVector dive(EnemyHeroCenterX() - unit.GetX(), screen_height + kDiveAimBelow - unit.GetY());
        // The dive moves a fixed distance per step toward a point below the hero. For example, a
        // speed of 10 gives 10 pixels per step, or 2 in slow mode.
        dive = Normalized(dive) * (Descr.attack_user_speed / (_slow_mode ? kSlowDiveDivisor : 1.0f));
        unit.MoveBy(dive.x, dive.y);
        if (unit.GetY() > screen_height + kDiveEndBelow + FirstPictureHeight())
            unit.SetPhase(PHASE_GONE);
    }
    if (unit.GetPhase() == PHASE_ATTACK)
        ShootUnit(i);
}

bool CUnitsTroop::ApplyStateMap()
{
    // t is the number of game ticks since main_delay, taken in 64 bits so the subtraction cannot
    // overflow. Before main_delay, no state is applied.
    const int64_t t = int64_t(GameTick()) - Descr.main_delay;
    if (t <= 0)
        return false;
    // The entry with the greatest tick below t: an entry at K applies from K + 1 on.
    auto entry = Descr.StateMap.lower_bound(t > INT32_MAX ? INT32_MAX : int(t));
    // No entry lies below t, so there is no state to apply.
    if (entry == Descr.StateMap.begin()) {
        GetLog().Print(LOG_ERROR, "Error: invalid state map!");
        return false;
    }
    --entry;
    const auto state = _unit_desc.states.find(entry->second);
    if (state == _unit_desc.states.end()) {
        GetLog().Print(LOG_ERROR, "Error: Invalid unit state %s!", platform::QuotedName(entry->second).c_str());
        return false;
    }
    NamingUnitType(Descr, [&] {
        // Only live units not already in the state are switched, so SetState is not repeated on
        // every step.
        for (auto& unit : _units)
            if (!unit->isDead() && unit->GetStateName() != entry->second)
                unit->SetState(entry->second, state->second);
    });
    return true;
}

void CUnitsTroop::Update()
{
    // The troop clock stands still while the game is paused.
    if (!IsGamePaused())
        _timer.Update();
    if (!_active)
        return;
    for (unsigned i = 0; i < _units.size(); ++i) {
        _units[i]->Update();
        // A unit found dying is handed to KillUnit in the same update.
        if (_units[i]->isDying())
            KillUnit(i);
    }
}

void CUnitsTroop::Render()
{
    if (!_active)
        return;
    for (auto& unit : _units)
        unit->Render();
}

void CUnitsTroop::ShootUnit(unsigned i)
{
    if (i < _units.size() && !_units[i]->isDead())
        _units[i]->Shoot();
}

void CUnitsTroop::KillUnit(unsigned i)
{
    if (!LogAssertCheck(i < _units.size(), "num < Descr.nUnitCount", __FILE__, __LINE__))
        return;
    CSimpleUnit& unit = *_units[i];
    unit.Die();
    float x = 0.0f;
    float y = 0.0f;
    unit.GetCenter(0, x, y);
    // Only the unit chosen in Create drops the troop's bonus, at its centre.
    if (Descr.bonus_type != 0 && i == _bonus_unit)
        EnemyDropBonus(unit.GetX() + unit.GetWidth() / 2.0f, unit.GetY() + unit.GetHeight() / 2.0f, Descr.bonus_type);
    // Every cannon of every pack is told that this unit died.
    for (auto& pack : _cannon_packs)
        for (EnemyCannonPack& cannon : pack)
            if (cannon.cannon != nullptr)
                cannon.cannon->OnShooterDie(&unit);
    // Ground units on a ground level leave a crater at the centre of part 0.
    if (EnemyIsGroundLevel() && _unit_desc.ground_unit)
        EnemyAddCrater(x, y, _unit_desc.crater_type);
}

bool CUnitsTroop::DamageUnit(unsigned i, float damage, const CPolygon* polygon)
{
    if (!LogAssertCheck(i < _units.size(), "num < Descr.nUnitCount", __FILE__, __LINE__))
        return false;
    CSimpleUnit& unit = *_units[i];
    // Dead or dying units take no damage. A hit that brings health to 0 or below kills the unit at
    // once.
    if (unit.isDead() || unit.isDying() || !unit.Damage(damage, polygon))
        return false;
    if (unit.GetHealth() <= 0.0f)
        KillUnit(i);
    return true;
}

bool CUnitsTroop::DamageUnitPart(unsigned i, int part, float damage, const CPolygon* polygon)
{
    if (!LogAssertCheck(i < _units.size(), "unit_num < Descr.nUnitCount", __FILE__, __LINE__))
        return false;
    CSimpleUnit& unit = *_units[i];
    // Dead or dying units take no damage. A hit on a part that brings health to 0 or below kills
    // the unit at once.
    if (unit.isDead() || unit.isDying() || !unit.DamagePart(part, damage, polygon))
        return false;
    if (unit.GetHealth() <= 0.0f)
        KillUnit(i);
    return true;
}

bool CUnitsTroop::HitUnits(float damage, const CPolygon* polygon)
{
    bool hit = false;
    // Each hittable unit is tried, so one polygon can damage several units in one call.
    for (unsigned i = 0; i < _units.size(); ++i)
        if (IsUnitHittable(i) && DamageUnit(i, damage, polygon))
            hit = true;
    return hit;
}

bool CUnitsTroop::CollideWithHero(float& user_damage)
{
    // No collision happens before any unit has appeared, for ground units, or for an inactive
    // troop.
    if (!_active || _before_appear || _unit_desc.ground_unit)
        return false;
    const CPolygon* ship = EnemyHeroPolygon();
    if (ship == nullptr || !HitUnits(kCollisionDamage, ship))
        return false;
    // user_damage is written only when some unit was hit.
    user_damage = _unit_desc.user_damage;
    return true;
}

bool CUnitsTroop::IsUnitHittable(unsigned i)
{
    return i < _units.size() && _units[i]->IsHittable();
}

bool CUnitsTroop::IsTargetValid(unsigned i, int part)
{
    return i < _units.size() && _units[i]->IsTargetable(part);
}

bool CUnitsTroop::GetTargetPos(unsigned i, int part, float& x, float& y)
{
    if (i >= _units.size() || _units[i]->isDead() || !_units[i]->IsTargetable(part))
        return false;
    return _units[i]->GetCenter(part, x, y);
}

bool CUnitsTroop::GetTargetAngle(unsigned i, int part, float& angle)
{
    return i < _units.size() && _units[i]->GetAngle(part, angle);
}

int CUnitsTroop::CollectTargets(std::vector<CUnitCoords>& out)
{
    int total = 0;
    for (unsigned i = 0; i < _units.size(); ++i) {
        if (!IsUnitHittable(i))
            continue;
        const size_t before = out.size();
        _units[i]->CollectTargets(out);
        // Each new target is tagged with its unit's index so it can be resolved later.
        for (size_t k = before; k < out.size(); ++k)
            out[k]._ref.UnitNumber = int(i);
        total += int(out.size() - before);
    }
    return total;
}

bool CUnitsTroop::IsFinished()
{
    if (!_active || _unit_desc.passive || _units.empty())
        return true;
    const CSimpleUnit& first = *_units[0];
    // A first unit about to wake within kAppearLookAhead ticks keeps the troop unfinished.
    if (first.GetPhase() == PHASE_WAITING && first.GetWakeTick() < GameTick() + kAppearLookAhead)
        return false;
    for (unsigned i = 0; i < _units.size(); ++i)
        if (IsUnitHittable(i))
            return false;
    return true;
}

bool CUnitsTroop::IsDone()
{
    if (!_active || _unit_desc.passive)
        return true;
    // The troop is done once every unit is dead or gone; passive or inactive troops always count
    // as done.
    return std::all_of(_units.begin(), _units.end(),
                       [](const auto& unit) { return unit->isDead() || unit->GetPhase() == PHASE_GONE; });
}

bool CUnitsTroop::AllUnitsInPhase(int phase) const
{
    return std::all_of(_units.begin(), _units.end(), [phase](const auto& unit) { return unit->GetPhase() == phase; });
}

void CUnitsTroop::SetSlowMode(bool on)
{
    // A troop without units has no clock speed to take from them.
    if (_slow_mode == on || _units.empty())
        return;
    _slow_mode = on;
    for (auto& unit : _units)
        unit->SetSlowMode(on);
    // The troop clock takes unit 0's speed factor after the units have switched mode.
    _timer.SetSlowdownFactor(GetSpeedFactor(0));
}

float CUnitsTroop::GetSpeedFactor(unsigned i) const
{
    // A bad index throws instead of reading past the units.
    LogAssertOrThrow(i < _units.size(), "index < (size_t)Descr.nUnitCount", __FILE__, __LINE__);
    return _units[i]->GetSpeedFactor();
}

void CUnitsTroop::Pause()
{
    for (auto& unit : _units)
        unit->Pause();
}

void CUnitsTroop::Resume()
{
    for (auto& unit : _units)
        unit->Resume();
}

int CUnitsTroop::GetKilledCount() const
{
    return int(std::count_if(_units.begin(), _units.end(), [](const auto& unit) { return unit->isDead(); }));
}

float CUnitsTroop::GetHealth() const
{
    float health = 0.0f;
    // This sums the current health of all units.
    for (const auto& unit : _units)
        health += unit->GetHealth();
    return health;
}

void CUnitsTroop::HideUnits()
{
    for (auto& unit : _units)
        unit->HideSprite();
}

void CUnitsTroop::ReleaseUnits()
{
    for (auto& unit : _units) {
        if (unit) {
            // Release runs before the unit is destroyed, so it first leaves its batches and
            // registries.
            unit->Release();
            unit.reset();
        }
    }
    _units.clear();
}
