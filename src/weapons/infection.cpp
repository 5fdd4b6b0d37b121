// An infection on one unit: placement, ageing, damage and spreading.
#include "weapons/infection.h"

#include <cstdint>

#include "engine/log_file.h"
#include "weapons/cannon.h"
#include "weapons/game_links.h"

CInfection::CInfection(const InfectionDesc& desc) : _desc(desc), _sprite(std::make_unique<C2DObject>())
{
    // Made like a bullet, so a "default" animation cuts its frames and every
    // frame carries the polygon the damage and touch tests need.
    BaseShellDesc look;
    look.graphics = desc.graphics;
    CAnimation animation;
    CreateBulletAnimation(look, &animation);
    const float w = float(desc.graphics.width);
    const float h = float(desc.graphics.height);
    _sprite->LoadRenderer(desc.graphics.texture.c_str());
    // Out of sight until it is placed on its unit.
    _sprite->SetRect(-w, -h, w, h, &animation);
    _born_at = GameTick();
}

CInfection::~CInfection()
{
    _sprite->ReleaseRenderer();
}

void CInfection::Render()
{
    IEnemyTargets* enemies = GetGameLinks().enemies;
    float x = 0;
    float y = 0;
    if (enemies != nullptr && enemies->GetTargetPos(_target, x, y)) {
        _sprite->SetPosition(x - float(_desc.graphics.width / 2), y - float(_desc.graphics.height / 2));
        float angle = 0;
        if (::LogVerifyCheck(enemies->GetTargetAngle(_target, angle),
                             "Game->GetEnemies()->GetTargetAngle( _target, angle )", __FILE__, __LINE__)) {
            _sprite->SetAngle(angle);
        }
    }
    _sprite->Render();
}

bool CInfection::IsExpired() const
{
    const uint32_t now = GameTick();
    ::LogAssertCheck(now >= _born_at, "Game->GetTimer() >= _born_at", __FILE__, __LINE__);
    // Compared in 64 bits: a negative lifetime ends at once, not never.
    return int64_t(now - _born_at) > int64_t(_desc.ttl);
}

bool CInfection::IsAlive() const
{
    if (!_desc.explode) {
        IEnemyTargets* enemies = GetGameLinks().enemies;
        if (enemies == nullptr || !enemies->IsTargetValid(_target)) {
            return false;
        }
    }
    return !IsExpired();
}

bool CInfection::Spread(CUnitRef& out)
{
    IEnemyTargets* enemies = GetGameLinks().enemies;
    if (enemies == nullptr) {
        return false;
    }
    const CPolygon* polygon = _sprite->GetPolygon();
    enemies->DamageTarget(_target, _desc.damage, polygon);
    if (!_desc.chain_infection) {
        return false;
    }
    std::vector<CUnitCoords> targets;
    enemies->GetTargets(targets);
    for (const CUnitCoords& target : targets) {
        if (!(target._ref == _target) && enemies->DamageTarget(target._ref, 0, polygon)) {
            out = target._ref;
            return true;
        }
    }
    return false;
}
