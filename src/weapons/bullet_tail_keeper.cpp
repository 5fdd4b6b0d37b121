// Trails of a gun's bullets: sprite emission and lent emitters.
#include "weapons/bullet_tail_keeper.h"

#include <algorithm>

#include "engine/log_file.h"
#include "platform/escaped_text.h"
#include "sprites/particles_sys.h"
#include "weapons/explosion_manager.h"
#include "weapons/game_links.h"

namespace {

CVector CentreOf(const CParticle& p)
{
    return {p.GetX() + p.GetWidth() / 2, p.GetY() + p.GetHeight() / 2};
}

} // namespace

CBulletTailKeeper::~CBulletTailKeeper()
{
    ClearTail();
}

void CBulletTailKeeper::Create(CParticlesSys* gun, const TailDesc& desc)
{
    _gun = gun;
    _desc = desc;
    _last_emit = 0;
    // An emitter name makes a particle-effect tail whatever the sprite fields hold; those fields
    // are then not checked.
    _is_pyro = !desc.emitter.empty();
    // Returning here leaves no CBulletTail, so Update never emits and Emit stops at its check.
    if (_is_pyro || desc.density == 0 || desc.frequency == 0 || desc.ttl == 0 || desc.graphics.texture.empty()) {
        return;
    }
    // Only a warning: the tail is still made, and Emit then adds no random spread.
    if (desc.range <= 0) {
        GetLog().Print(LOG_WARNING, "Tail of %s has range %d: its sprites are not spread.",
                       platform::QuotedName(desc.graphics.texture).c_str(), desc.range);
    }
    _tail = std::make_unique<CBulletTail>();
    _tail->Create(desc);
}

void CBulletTailKeeper::Render()
{
    if (_tail) {
        _tail->Render();
    }
    if (_is_pyro) {
        if (explosion::IExplosionManager* manager = GetGameLinks().explosions) {
            manager->RenderEmitters(_emitters);
        }
    }
}

void CBulletTailKeeper::Update()
{
    if (_tail) {
        _tail->Update();
        const uint32_t now = GameTick();
        // Ticks are unsigned, so the difference survives the counter wrapping. The strict compare
        // makes frequency 5 emit every 6 ticks, and a negative frequency counts as 0, which emits
        // every tick.
        if (now - _last_emit > uint32_t(std::max(_desc.frequency, 0))) {
            Emit();
            _last_emit = now;
        }
    } else if (_is_pyro) {
        SyncEmitters();
    }
}

void CBulletTailKeeper::RestartClock()
{
    _last_emit = GameTick();
}

void CBulletTailKeeper::ClearTail()
{
    if (_tail) {
        _tail->Clear();
        _tail.reset();
    }
}

void CBulletTailKeeper::Emit()
{
    if (!LOG_ASSERT(_tail != NULL) || _gun == nullptr) {  // NOLINT: the logged text
        return;
    }
    const int range = _desc.range;
    for (unsigned i = 0; i < _gun->getParticleCount(); ++i) {
        const CParticle& bullet = *_gun->GetParticle(i);
        const CVector centre = CentreOf(bullet);
        for (int n = 0; n < _desc.density; ++n) {
            float x = centre.x + 0.5f + _desc.dis_x;
            if (range > 0) {
                // With a non-negative draw, range 10 gives offsets from -5 to +4 and range 7 gives
                // offsets from -3 to +3.
                x += float(GameRand() % range) - float(range / 2);
            }
            if (!_tail->AddTailParticle(x, centre.y + _desc.dis_y, bullet.GetAngle())) {
                // A full tail ends the whole puff: the remaining bullets get no sprites this time.
                return; // the tail is full
            }
        }
    }
}

void CBulletTailKeeper::SyncEmitters()
{
    explosion::IExplosionManager* manager = GetGameLinks().explosions;
    if (manager == nullptr || _gun == nullptr) {
        return;
    }
    // Forgetting these ids first keeps the count below from including emitters the manager no
    // longer holds.
    std::erase_if(_emitters, [manager](explosion::EmitterId id) { return !manager->IsLentHere(id); });
    const size_t bullets = _gun->getParticleCount();
    while (_emitters.size() < bullets) {
        // New emitters start at (0, 0) and are placed by the loop below in the same call.
        _emitters.push_back(manager->AddEmitter(_desc.emitter.c_str(), 0, 0));
    }
    // Surplus emitters leave from the back, so the match is by position, not by bullet: when a
    // middle bullet dies, each later bullet takes the emitter of the slot it moved into.
    while (_emitters.size() > bullets) {
        manager->RemoveEmitter(_emitters.back());
        _emitters.pop_back();
    }
    for (size_t i = 0; i < bullets; ++i) {
        const CVector centre = CentreOf(*_gun->GetParticle(unsigned(i)));
        manager->SetEmitterPos(_emitters[i], centre.x, centre.y);
    }
}
