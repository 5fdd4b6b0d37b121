// The lightning tree: building, aiming, drawing and striking.
#include "weapons/lightning_cannon.h"

#include <algorithm>
#include <cmath>

#include "engine/log_file.h"
#include "weapons/cannon.h"
#include "weapons/game_links.h"
#include "weapons/shooter.h"

namespace {
// The aim of a branch with no unit to strike: straight up, off the screen.
constexpr float kAboveScreen = -100.0f;

// Uses FastDistance on the component differences; only the nearest-first ordering and the
// emit-distance test use it.
float DistanceBetween(const CVector& a, const CVector& b)
{
    return FastDistance(a.x - b.x, a.y - b.y);
}

// A picture made the way bullets are: "default" cuts frames side by side,
// other names load the animation file.
CAnimation PictureAnimation(const BaseGraphics& graphics)
{
    BaseShellDesc look;
    look.graphics = graphics;
    CAnimation animation;
    CreateBulletAnimation(look, &animation);
    return animation;
}
} // namespace

// The lists and the head exist from construction; Init recreates them only after Clear has dropped
// them.
CLightningCannon::CLightningCannon()
    : _edges(std::make_unique<CTexturedRectsList>()),
      _sparks(std::make_unique<CTexturedRectsList>()),
      _base_emitter(std::make_unique<CParticle>())
{
}

CLightningCannon::~CLightningCannon()
{
    CLightningCannon::Clear();
}

// Init rebuilds the tree from scratch: the root is level 0, its children level 1 and so on, so 3
// levels of 2 children make 1 + 2 + 4 = 7 emitters unless kMaxEmitters cuts the tree. The owner is
// ignored.
void CLightningCannon::Init(const LightningDesc& desc, int /*owner*/)
{
    _desc = desc;
    _active = false;
    _flicker = true;
    if (!_edges) {
        _edges = std::make_unique<CTexturedRectsList>();
        _sparks = std::make_unique<CTexturedRectsList>();
        _base_emitter = std::make_unique<CParticle>();
    }
    _edges->LoadTexture(desc.edge_graphics.texture.c_str());
    _sparks->LoadTexture(desc.emitter_graphics.texture.c_str());
    _base_emitter->LoadRenderer(desc.graphics.texture.c_str());
    _edge_ani = PictureAnimation(desc.edge_graphics);
    _spark_ani = PictureAnimation(desc.emitter_graphics);
    // Clearing first lets Init run again on the same cannon without old emitters staying in the
    // map.
    _emitters.clear();
    _capped = false;
    Grow(NewEmitter(0, nullptr), 1);
    if (_capped) {
        GetLog().Print(LOG_WARNING, "Lightning: a tree of %d levels of %d children is cut to %d emitters.",
                       desc.levels, desc.child_count, int(kMaxEmitters));
    }
}

// The multimap keyed by level owns every emitter; the returned pointer stays valid until the map
// is cleared, and the child keeps its parent pointer.
CLightningEmitter* CLightningCannon::NewEmitter(int level, CLightningEmitter* parent)
{
    auto emitter = std::make_unique<CLightningEmitter>(parent);
    CLightningEmitter* made = emitter.get();
    _emitters.emplace(level, std::move(emitter));
    return made;
}

// Builds depth first: each child's whole subtree is made before the child is attached to its
// parent, so the emitters of one level enter the map in that depth-first order, which GetLevel and
// AssignTargets follow.
void CLightningCannon::Grow(CLightningEmitter* emitter, int level)
{
    // `levels` of 0 or less is a tree of the root alone, as 1 is.
    if (level >= _desc.levels) {
        return;
    }
    ::LogAssertCheck(emitter->GetChildCount() == 0, "_children.empty()", __FILE__, __LINE__);
    for (int c = 0; c < _desc.child_count; ++c) {
        // The cap is checked before every child; once it is reached, each enclosing loop meets it
        // at its next check and returns too, since the map never shrinks here.
        if (_emitters.size() >= kMaxEmitters) {
            _capped = true;
            return;
        }
        CLightningEmitter* child = NewEmitter(level, emitter);
        Grow(child, level + 1);
        emitter->AddChild(child);
    }
}

const CLightningEmitter* CLightningCannon::GetRoot() const
{
    // Null once Clear has emptied the map.
    auto it = _emitters.find(0);
    return it != _emitters.end() ? it->second.get() : nullptr;
}

std::vector<const CLightningEmitter*> CLightningCannon::GetLevel(int level) const
{
    std::vector<const CLightningEmitter*> out;
    auto range = _emitters.equal_range(level);
    for (auto it = range.first; it != range.second; ++it) {
        out.push_back(it->second.get());
    }
    return out;
}

bool CLightningCannon::Shoot(float x, float y, float vx, float vy)
{
    // One discharge at a time: false while one is active or after Clear dropped the head.
    if (_active || !_base_emitter) {
        return false;
    }
    CAnimation ani;
    ::LogVerifyCheck(CreateBulletAnimation(_desc, &ani), "CreateBulletAnimation(_desc, &ani)", __FILE__, __LINE__);
    const int w = _desc.graphics.width;
    const int h = _desc.graphics.height;
    // The head is centred on (x, y), its halves cut by integer division; its speed is kept for
    // Update's moves.
    _base_emitter->SetRect(x - float(w / 2), y - float(h / 2), float(w), float(h), &ani);
    _base_emitter->speed_x = vx;
    _base_emitter->speed_y = vy;
    _started_at = GameTick();
    _active = true;
    // One hit is counted per discharge, at firing, whatever it later strikes.
    if (GetGameLinks().stats != nullptr) {
        GetGameLinks().stats->AddHits(1);
    }
    return true;
}

bool CLightningCannon::IsTargeted(const CUnitCoords& target) const
{
    // Checks every emitter, the root included.
    for (const auto& [level, emitter] : _emitters) {
        if (emitter->GetTarget()._ref == target._ref) {
            return true;
        }
    }
    return false;
}

void CLightningCannon::RemoveBelow(std::vector<CUnitCoords>& candidates, float y) const
{
    // Larger y is lower on screen, so this keeps only units level with or above y.
    std::erase_if(candidates, [y](const CUnitCoords& c) { return c._pos.y > y; });
}

void CLightningCannon::RemoveTargeted(std::vector<CUnitCoords>& candidates) const
{
    std::erase_if(candidates, [this](const CUnitCoords& c) { return IsTargeted(c); });
}

// Each tick the root is put on the head and the tree is filled level by level: each emitter whose
// parent has a unit takes the nearest remaining unit above that parent within emit_distance, and a
// taken unit leaves the list, so no two emitters share one.
void CLightningCannon::AssignTargets()
{
    if (!::LogAssertCheck(!_emitters.empty(), "!_emitters.empty()", __FILE__, __LINE__)) {
        return;
    }
    CLightningEmitter& root = *_emitters.find(0)->second;
    const CVector head(_base_emitter->GetX() + _base_emitter->GetWidth() / 2,
                       _base_emitter->GetY() + _base_emitter->GetHeight() / 2);
    // The root's aim is the head's centre, under a ref made of -1 parts.
    root.SetTarget(CUnitCoords(CUnitRef(-1, -1, -1), head));

    IEnemyTargets* enemies = GetGameLinks().enemies;
    std::vector<CUnitCoords> candidates;
    if (enemies != nullptr) {
        enemies->GetTargets(candidates);
    }
    RemoveBelow(candidates, head.y);
    // With nothing above the head, the first branch aims straight up off the screen at the
    // shooter's x, or the head's x without a shooter.
    if (candidates.empty() && root.GetChildCount() > 0) {
        const float x = _shooter != nullptr ? _shooter->GetX() : head.x;
        root.GetChild(0)->SetTarget(CUnitCoords(CUnitRef(-1, -1, -1), CVector(x, kAboveScreen)));
    }
    // With hold_target, units already struck are not offered again, and an emitter that holds a
    // unit keeps it.
    if (_desc.hold_target) {
        RemoveTargeted(candidates);
    }
    // Stops early once no candidate is left.
    for (int level = 1; level < _desc.levels && !candidates.empty(); ++level) {
        auto range = _emitters.equal_range(level);
        if (!::LogAssertCheck(range.first != _emitters.end() && range.first != range.second,
                              "range.first != _emitters.end()", __FILE__, __LINE__)) {
            break;
        }
        // m caps how many of the nearest candidates one emitter tries: it starts at the level's
        // size, never exceeds the candidates left and drops by one per assignment. Example: 3
        // emitters and 10 candidates, so the first emitter tries the 3 nearest.
        size_t m = size_t(std::distance(range.first, range.second));
        for (auto it = range.first; it != range.second && !candidates.empty(); ++it) {
            CLightningEmitter& emitter = *it->second;
            const CLightningEmitter* parent = emitter.GetParent();
            // A parent that found no unit has nothing to branch from: its
            // children wait for the next tick.
            if (parent == nullptr || !parent->HaveTarget()) {
                continue;
            }
            const CVector from = parent->GetTarget()._pos;
            // The cut is made on the shared list, so a unit below this parent is gone for the rest
            // of the pass as well.
            RemoveBelow(candidates, from.y);
            m = std::min(m, candidates.size());
            // Sorted far to near, so the nearest sits at the end; the stable sort keeps the list's
            // own order among equal distances.
            std::stable_sort(candidates.begin(), candidates.end(), [&from](const CUnitCoords& a, const CUnitCoords& b) {
                return DistanceBetween(a._pos, from) > DistanceBetween(b._pos, from);
            });
            if (_desc.hold_target && emitter.HaveTarget()) {
                continue;
            }
            // The nearest are at the end.
            for (size_t k = 0; k < m; ++k) {
                // k = 0 is the nearest candidate, k = 1 the next, and so on; the first within
                // emit_distance is taken.
                const size_t n = candidates.size() - 1 - k;
                if (DistanceBetween(candidates[n]._pos, from) <= float(_desc.emit_distance)) {
                    emitter.SetTarget(candidates[n]);
                    // Erasing keeps any later emitter from striking this unit this tick.
                    candidates.erase(candidates.begin() + std::ptrdiff_t(n));
                    --m;
                    break;
                }
            }
        }
    }
}

// Order per tick: refresh which targets still exist, move the head, reassign; draw edges, sparks
// and head; then damage and the lifetime check. When paused only the drawing runs.
void CLightningCannon::Update()
{
    if (!_active || !_base_emitter) {
        return;
    }
    const bool paused = IsGamePaused();
    if (!paused) {
        IEnemyTargets* enemies = GetGameLinks().enemies;
        for (auto& [level, emitter] : _emitters) {
            if (emitter->HaveTarget()) {
                // An emitter whose unit is gone loses its flag, which frees it for reassignment in
                // AssignTargets below and hides its edges and spark.
                emitter->SetHaveTarget(enemies != nullptr && enemies->IsTargetValid(emitter->GetTarget()._ref));
            }
        }
        float dx = _base_emitter->speed_x;
        if (_desc.follow_shooter) {
            // Without its shooter the head keeps its own course.
            if (::LogAssertCheck(_shooter != nullptr, "_shooter != NULL", __FILE__, __LINE__)) {
                // Following puts the head's centre onto the shooter's x in one move: a shooter at
                // 200 with the head's centre at 180 gives dx = 20; the vertical speed is kept.
                dx = _shooter->GetX() - (_base_emitter->GetX() + _base_emitter->GetWidth() / 2);
            }
        }
        _base_emitter->Move(dx, _base_emitter->speed_y);
        AssignTargets();
    }
    PaintEdges();
    PaintEmitters();
    _base_emitter->Render();
    if (!paused) {
        IEnemyTargets* enemies = GetGameLinks().enemies;
        // Damage is dealt through each spark's polygon, so a unit takes the full damage once per
        // spark it touches, every unpaused tick.
        for (int n = 0; enemies != nullptr && n < _sparks->GetRectCount(); ++n) {
            enemies->HitUnits(_desc.damage, _sparks->GetRect(unsigned(n))->GetPolygon());
        }
        // The tick difference is unsigned; the lifetime is compared in 64
        // bits, so a negative one (set in code) ends at the first tick
        // instead of wrapping to a discharge that never ends.
        if (int64_t(GameTick() - _started_at) > int64_t(_desc.bolt_ttl)) {
            _active = false;
        }
    }
}

// The unit's live position when it can be found, otherwise the stored position, as for the root
// and the aim above the screen.
CVector CLightningCannon::TargetPosition(const CLightningEmitter& emitter) const
{
    CVector p = emitter.GetTarget()._pos;
    IEnemyTargets* enemies = GetGameLinks().enemies;
    float x = 0;
    float y = 0;
    if (enemies != nullptr && enemies->GetTargetPos(emitter.GetTarget()._ref, x, y)) {
        p = CVector(x, y);
    }
    return p;
}

void CLightningCannon::Flicker(CTexturedRect* rect)
{
    if (!_flicker) {
        return;
    }
    CAnimation* animation = rect->GetAnimation();
    const int frames = animation->GetFrameCount();
    // rand % (frames - 1) never shows the last frame; one frame has only frame 0.
    animation->SetCurrentFrame(frames > 1 ? GameRand() % (frames - 1) : 0);
}

// Draws one strip per parent and child that both have targets: as long as the distance between
// them and as thick as the edge picture, placed at the child and turned to the branch's angle, so
// a branch of (30, 40) is 50 long.
void CLightningCannon::PaintEdges()
{
    _edges->Reset();
    const float t = float(_desc.edge_graphics.height);
    for (const auto& [level, emitter] : _emitters) {
        if (!emitter->HaveTarget()) {
            continue;
        }
        const CVector p = TargetPosition(*emitter);
        for (size_t k = 0; k < emitter->GetChildCount(); ++k) {
            const CLightningEmitter* child = emitter->GetChild(k);
            if (!::LogAssertCheck(child != nullptr, "child != NULL", __FILE__, __LINE__) || !child->HaveTarget()) {
                continue;
            }
            const CVector c = TargetPosition(*child);
            const CVector branch = p - c;
            const int index = _edges->AddRect(FLOAT_RECT(0, 0, branch.Length(), t), &_edge_ani);
            CTexturedRect* rect = index >= 0 ? _edges->GetRect(unsigned(index)) : nullptr;
            if (!::LogAssertCheck(rect != nullptr, "rect != NULL", __FILE__, __LINE__)) {
                continue;
            }
            rect->SetPosition(c.x - rect->GetWidth() / 2, c.y - t / 2);
            rect->SetPivot(-rect->GetWidth() / 2, 0);
            rect->SetAngle(branch.GetAngle().Get());
            Flicker(rect);
        }
    }
    _edges->Render();
}

void CLightningCannon::PaintEmitters()
{
    _sparks->Reset();
    IEnemyTargets* enemies = GetGameLinks().enemies;
    // Sparks are drawn only on emitters whose unit's position is found, each centred on it, with
    // halves cut by integer division.
    const float hw = float(_desc.emitter_graphics.width / 2);
    const float hh = float(_desc.emitter_graphics.height / 2);
    for (const auto& [level, emitter] : _emitters) {
        float x = 0;
        float y = 0;
        if (!emitter->HaveTarget() || enemies == nullptr || !enemies->GetTargetPos(emitter->GetTarget()._ref, x, y)) {
            continue;
        }
        const int index = _sparks->AddRect(FLOAT_RECT(x - hw, y - hh, x + hw, y + hh), &_spark_ani);
        // A failed AddRect gives a negative index and no spark.
        if (index >= 0) {
            Flicker(_sparks->GetRect(unsigned(index)));
        }
    }
    _sparks->Render();
}

void CLightningCannon::Clear()
{
    // Everything drawn is dropped; Shoot and Update then stop at the missing head until Init
    // recreates it.
    _emitters.clear();
    _edges.reset();
    _sparks.reset();
    if (_base_emitter) {
        _base_emitter->ReleaseRenderer();
        _base_emitter.reset();
    }
    _active = false;
}
