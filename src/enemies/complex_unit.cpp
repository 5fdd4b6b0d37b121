// Complex units; see complex_unit.h.
#include "enemies/complex_unit.h"

#include <cstdlib>

#include "enemies/complex_unit_part.h"
#include "enemies/enemy_cannon.h"
#include "enemies/enemy_links.h"
#include "engine/engine_helpers.h"
#include "engine/log_file.h"
#include "platform/float_to_int.h"
#include "engine/startup_options.h"
#include "gui/menu_progress_bar.h"
#include "sprites/2d_object.h"
#include "sprites/renderer_keeper.h"
#include "weapons/game_links.h"

namespace {

// The health bar of the whole unit: 300 x 13 pixels at the top of the playfield.
constexpr float kTopBarHalfWidth = 150.0f;
// Top 10 and bottom 23 make the bar 13 pixels high.
constexpr float kTopBarTop = 10.0f;
constexpr float kTopBarBottom = 23.0f;

} // namespace

CComplexUnit::CComplexUnit() = default;

CComplexUnit::~CComplexUnit()
{
    // Health pointers are released before the owned parts are destroyed; parts already reset by
    // Release are skipped.
    for (auto& part : _parts)
        if (part)
            part->ReleaseHealthPointer();
}

void CComplexUnit::Init(const ComplexUnitDesc& desc)
{
    // The renderer keeper must exist before the parts, which each take a batch from it by their
    // texture; Render draws them all through it.
    _ren_cache = std::make_unique<CRendererKeeper>();
    CSimpleUnit::Init(desc);
    _cdesc = desc;
    for (const ComplexPartDesc& part : desc.parts)
        if (part.bonus != 0)
            EnemyBonusCarrierCreated(part.bonus);
    _dying_sequence = false;
    _last_explosion_done = false;
    _died = false;

    // Init expects no parts yet; leftovers are logged and dropped.
    LogAssertCheck(_parts.empty(), "_parts.empty()", __FILE__, __LINE__);
    _parts.clear();
    for (const ComplexPartDesc& part_desc : desc.parts) {
        auto part = std::make_unique<CComplexUnitPart>();
        part->Init(part_desc);
        part->SetRenderer(_ren_cache->GetRenderer(part_desc.graphics.texture));
        _parts.push_back(std::move(part));
    }
    // -999 means no lowest part is known; IsHittable then skips its playfield test.
    _lowest_part = -999;
    // Links need every part made, since a parent index may point forward.
    LinkParts();

    // The factory makes no unit without its basis part.
    _basis = size_t(desc.basis_z_order) < _parts.size() ? _parts[size_t(desc.basis_z_order)].get() : nullptr;
    // A basis index beyond the parts leaves _basis null, logged and thrown.
    if (!CHECK_NULL_POINTER(_basis))
        throw std::runtime_error("Unit creation error!");
    // The update order hangs from the basis, so it is built only once _basis is set.
    BuildUpdateOrder();

    // The stand-in the troop moves has the basis part's size and pivot.
    const float w = float(desc.graphics.width);
    const float h = float(desc.graphics.height);
    _obj->SetRect(-w, -h, w, h, nullptr);
    _obj->SetPivot(desc.rotate_point.x, desc.rotate_point.y);

    LoadGameSample(desc.die_sample.c_str());
    // -999 means the unit has no top bar.
    if (desc.health_indicator_kind != -999) {
        const float c = float(g_PlayfieldCenter);
        _top_bar = MakeUnitHealthBar(desc.health_indicator_kind,
                                     FLOAT_RECT(c - kTopBarHalfWidth, kTopBarTop, c + kTopBarHalfWidth, kTopBarBottom));
        if (_top_bar) {
            // The bar starts full at the summed health, truncated: 250.7 gives a maximum of 250.
            _top_bar->setMax(platform::TruncateToInt(GetHealth()));
            _top_bar->setPos(_top_bar->getMax());
        }
    }
}

void CComplexUnit::LinkParts()
{
    for (size_t k = 0; k < _parts.size(); ++k) {
        const int parent = _cdesc.parts[k].parent;
        // A parent of -999 leaves the part unlinked.
        if (parent == -999)
            continue;
        // The unsigned cast makes a negative index fail the range check too, so only 0 up to
        // count-1 links.
        if (!LogAssertCheck(unsigned(parent) < _cdesc.parts.size(), "(UINT)parent_index < _desc.parts.size()",
                            __FILE__, __LINE__))
            continue;
        CBaseComplexUnitPart* child = _parts[k].get();
        CBaseComplexUnitPart* anchor = _parts[size_t(parent)].get();
        // A part hung below itself would dock to itself for ever.
        if (anchor->IsSelfOrAncestor(child)) {
            GetLog().Print(LOG_ERROR, "Error: complex unit part %d cannot hang on part %d, which hangs on it!", int(k),
                           parent);
            continue;
        }
        child->SetParent(anchor);
        anchor->AddChild(child);
    }
}

void CComplexUnit::BuildUpdateOrder()
{
    _update_order.clear();
    // Depth first in child order; the links are a tree, so every part is met once.
    struct Step {
        CBaseComplexUnitPart* part;
        int depth;
    };
    std::vector<Step> pending;
    // Children are pushed last to first, so they are popped and visited in child order; depth 0 is
    // the basis's direct children.
    for (int i = _basis->GetChildCount(); i-- > 0;)
        pending.push_back({_basis->GetChild(i), 0});
    while (!pending.empty()) {
        const Step step = pending.back();
        pending.pop_back();
        // Null children (kept by AddChild) are skipped.
        if (step.part == nullptr)
            continue;
        // The basis itself is never entered, and parts not hanging below it never are either, so
        // MoveTo updates them only through the basis's own Update.
        _update_order.emplace(step.depth, step.part);
        for (int i = step.part->GetChildCount(); i-- > 0;)
            pending.push_back({step.part->GetChild(i), step.depth + 1});
    }
}

std::vector<CBaseComplexUnitPart*> CComplexUnit::GetUpdateOrder() const
{
    std::vector<CBaseComplexUnitPart*> order;
    // The list follows the container's iteration order of the depth keys.
    for (const auto& [depth, part] : _update_order)
        order.push_back(part);
    return order;
}

void CComplexUnit::SetShadowOffset(float dx, float dy)
{
    _obj->SetShadowOffset(dx, dy);
    for (auto& part : _parts)
        part->GetObject()->SetShadowOffset(dx, dy);
}

CTexturedRect* CComplexUnit::GetRect()
{
    return _basis != nullptr ? _basis->GetRect() : _obj.get();
}

C2DObject* CComplexUnit::GetObject()
{
    return _basis != nullptr ? _basis->GetObject() : _obj.get();
}

const CAnimation* CComplexUnit::GetEventAnimation() const
{
    return _basis != nullptr ? _basis->GetObject()->GetAnimation() : CSimpleUnit::GetEventAnimation();
}

void CComplexUnit::Release()
{
    CSimpleUnit::Release();
    for (auto& part : _parts) {
        if (!part)
            continue;
        part->ReleaseHealthPointer();
        // Parts are reset to null here, which is why the destructor and GetHealth skip empty
        // slots.
        part.reset();
    }
    _basis = nullptr;
    _update_order.clear();
}

float CComplexUnit::GetHealth() const
{
    float health = 0.0f;
    for (const auto& part : _parts)
        if (part)
            health += part->GetHealth();
    return health;
}

void CComplexUnit::Die()
{
    // Without an explosion the unit is dead at once; with one, Render sets _dead after dies_at.
    if (!_cdesc.explosion) {
        _dying = false;
        _dead = true;
    }
    // The troop's kill and the end of the dying sequence both end here: the
    // unit explodes, scores and sounds once.
    if (_died)
        return;
    // _died makes the explosion, score, sound and cannon notices happen once, though both the
    // troop and Render call Die.
    _died = true;
    float x = 0.0f;
    float y = 0.0f;
    CSimpleUnit::GetCenter(0, x, y);
    CreateGameExplosion(_cdesc.die_expl.c_str(), x, y);
    EnemyAddScore(_cdesc.score);
    PlayGameSample(_cdesc.die_sample.c_str());
    if (std::vector<EnemyCannonPack>* pack = GetCannonPack())
        for (EnemyCannonPack& cannon : *pack)
            if (cannon.cannon != nullptr)
                cannon.cannon->OnShooterDie(this);
}

void CComplexUnit::Shoot()
{
    // Parts hidden by their dying parent keep no guns either.
    if (_dead || _dying_sequence)
        return;
    for (auto& part : _parts)
        part->Shoot();
}

void CComplexUnit::MoveTo(float x, float y)
{
    // During the dying sequence the unit stays where it was.
    if (_dying_sequence || _basis == nullptr)
        return;
    CSimpleUnit::MoveTo(x, y);
    C2DObject* basis = _basis->GetObject();
    basis->SetPosition(_obj->GetX(), _obj->GetY());
    basis->SetAngle(_obj->GetAngle());

    _basis->Update();
    for (auto& [depth, part] : _update_order)
        part->Update();

    // Example: main_delay 1000 and start_time 300 activate the part once the tick passes 1300; -1
    // never activates it here.
    const int main_delay = pDsr != nullptr ? pDsr->main_delay : 0;
    const int64_t now = int64_t(GameTick());
    for (size_t i = 0; i < _parts.size(); ++i) {
        const int start = _cdesc.parts[i].start_time;
        if (start != -1 && !_parts[i]->IsActive() && int64_t(start) + main_delay < now)
            _parts[i]->SetActive(true);
    }

    _lowest_part = 0;
    // Starting at minus the screen height, any living part wins; the lowest part is the one with
    // the largest bottom y, truncated.
    float reference = -GetGameLinks().playfield.screen_height;
    for (size_t i = 0; i < _parts.size(); ++i) {
        if (_parts[i]->IsDead())
            continue;
        const C2DObject* sprite = _parts[i]->GetObject();
        const float bottom = sprite->GetY() + sprite->GetHeight();
        if (bottom > reference) {
            _lowest_part = int(i);
            reference = float(platform::TruncateToInt(bottom));
        }
    }
}

bool CComplexUnit::Damage(float damage, const CPolygon* polygon)
{
    if (_dying_sequence)
        return false;
    bool hit = false;
    // Every part gets the same damage and polygon; the call reports a hit when any part took one.
    for (size_t i = 0; i < _parts.size(); ++i)
        if (DamagePart(int(i), damage, polygon))
            hit = true;
    // Any dead part clears the lowest part until the next MoveTo finds it again.
    for (const auto& part : _parts)
        if (part->IsDead())
            _lowest_part = -999;
    // The bar follows the health only after a hit.
    if (_top_bar && hit)
        _top_bar->setPos(platform::TruncateToInt(GetHealth()));
    return hit;
}

bool CComplexUnit::DamagePart(int part, float damage, const CPolygon* polygon)
{
    if (_dying_sequence)
        return false;
    // An index outside the parts fails the check before any part is touched.
    LogAssertOrThrow(part >= 0 && size_t(part) < _parts.size(), "target_index < _parts.size()", __FILE__, __LINE__);
    return _parts[size_t(part)]->Damage(damage, polygon);
}

bool CComplexUnit::IsHittable()
{
    if (_dead || _phase == PHASE_WAITING || _phase == PHASE_GONE)
        return false;
    // The unit stops being hittable once its lowest living part's rect is outside the playfield.
    if (_lowest_part != -999 && size_t(_lowest_part) < _parts.size() &&
        IsOutsidePlayfield(_parts[size_t(_lowest_part)]->GetRect()))
        return false;
    return true;
}

bool CComplexUnit::EnableShadow()
{
    for (auto& part : _parts)
        part->GetObject()->EnableShadow();
    return true;
}

void CComplexUnit::StartCannons()
{
    for (auto& part : _parts)
        part->StartCannons();
}

void CComplexUnit::StopCannons()
{
    for (auto& part : _parts)
        part->StopCannons();
}

void CComplexUnit::Pause()
{
    for (auto& part : _parts)
        part->Pause();
}

void CComplexUnit::Resume()
{
    for (auto& part : _parts)
        part->Resume();
}

// States are ignored and always reported as set.
bool CComplexUnit::SetState(const std::string& /*name*/, const UnitStateDesc& /*desc*/)
{
    return true;
}

bool CComplexUnit::IsTargetable(int part)
{
    if (part < 0 || size_t(part) >= _parts.size())
        return false;
    const CBaseComplexUnitPart& p = *_parts[size_t(part)];
    // Only an active, living part with no living destructible child can be a target.
    return p.IsActive() && !p.IsDead() && p.IsKillable();
}

bool CComplexUnit::GetCenter(int part, float& x, float& y)
{
    if (part < 0 || size_t(part) >= _parts.size())
        return false;
    const C2DObject* sprite = _parts[size_t(part)]->GetObject();
    x = sprite->GetX() + sprite->GetWidth() / 2.0f;
    y = sprite->GetY() + sprite->GetHeight() / 2.0f;
    return true;
}

bool CComplexUnit::GetAngle(int part, float& degrees)
{
    if (part < 0 || size_t(part) >= _parts.size())
        return false;
    degrees = _parts[size_t(part)]->GetObject()->GetAngle();
    return true;
}

bool CComplexUnit::CollectTargets(std::vector<CUnitCoords>& targets)
{
    const size_t before = targets.size();
    for (size_t i = 0; i < _parts.size(); ++i) {
        float x = 0.0f;
        float y = 0.0f;
        if (IsTargetable(int(i)) && GetCenter(int(i), x, y))
            targets.push_back(
                MakeTargetRecord(CUnitRef(0, 0, int(i)), x, y, platform::TruncateToInt(_parts[i]->GetHealth())));
    }
    // True only when at least one target was added.
    return targets.size() > before;
}

void CComplexUnit::ExplodeSomewhere(const std::string& alias)
{
    const int w = _cdesc.graphics.width;
    const int h = _cdesc.graphics.height;
    float dx = 0.0f;
    float dy = 0.0f;
    // Zero width or height places the explosion at the unit's corner; otherwise it lands at a
    // random offset below the size.
    if (CHECK_ZERO_VALUE(w != 0 && h != 0, "Invalid Zero Value (CComplexUnit::Render)")) {
        dy = float(GameRandom().Rand() % std::abs(h));
        dx = float(GameRandom().Rand() % std::abs(w));
    }
    CreateGameExplosion(alias.c_str(), GetX() + dx, GetY() + dy);
}

void CComplexUnit::StartDyingSequence()
{
    if (!_cdesc.explosion) {
        // The troop kills the unit in its next update.
        _dying = true;
        return;
    }
    _dying_sequence = true;
    // _last_small equals the start, so the first small explosion waits one full gap.
    _dying_start = GameTick();
    _last_small = _dying_start;
    // Its own death took the basis part's sprite out; it burns on screen.
    _basis->SetRenderer(_ren_cache->GetRenderer(_cdesc.graphics.texture));
}

void CComplexUnit::Render()
{
    CSimpleUnit::Render();
    if (_dead || _basis == nullptr)
        return;
    const uint32_t now = GameTick();
    if (_dying_sequence) {
        const uint32_t elapsed = now - _dying_start;
        // A negative last_explosion_at counts as 0 and brings the last explosion on the first
        // frame.
        const uint32_t last_at = uint32_t(std::max(_cdesc.last_explosion_at, 0));
        if (elapsed < last_at) {
            // The difference is taken either way round, so the gap never comes out negative.
            const uint32_t since = now > _last_small ? now - _last_small : _last_small - now;
            if (since > kSmallExplosionGap) {
                ExplodeSomewhere(_cdesc.die_expl_small);
                _last_small = now;
                PlayGameSample(_cdesc.die_sample.c_str());
            }
        } else {
            // A frame skipped over last_explosion_at must not lose the last
            // explosion: it comes on the first frame at or past it.
            if (!_last_explosion_done) {
                _last_explosion_done = true;
                ExplodeSomewhere(_cdesc.die_expl_last);
                Die();
            }
            // Example: last_explosion_at 2000 and dies_at 3000 give small explosions until 2000
            // ticks, the last one then, and death once past 3000.
            if (int64_t(elapsed) > int64_t(_cdesc.dies_at)) {
                SetHealth(0.0f);
                _dying_sequence = false;
                _dead = true;
                return;
            }
        }
    } else if (_basis->IsDead() && !_dying) {
        StartDyingSequence();
    }
    // Parts and the top bar are drawn only while hittable; health pointers are drawn whenever
    // use_pointer is set.
    if (IsHittable()) {
        _ren_cache->RenderAll();
        if (_top_bar)
            _top_bar->Render(false);
    }
    if (_cdesc.use_pointer)
        for (auto& part : _parts)
            part->RenderHealthPointer();
}
