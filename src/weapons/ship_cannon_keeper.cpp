// The ship cannon keeper.
#include "weapons/ship_cannon_keeper.h"

#include "engine/log_file.h"
#include "engine/xml_file.h"
#include "weapons/plasmatron.h"
#include "weapons/ship_cannon_kinds.h"

void CShipCannonKeeper::Init(int owner, std::string shell_base)
{
    // clear before resize makes every entry null even on a second Init, releasing any cannons made
    // earlier.
    _owner = owner;
    _shell_base = std::move(shell_base);
    _kinds.clear();
    _kinds.resize(kShipCannonKinds);
}

std::shared_ptr<CBaseShipCannon> CShipCannonKeeper::CreateCannon(int kind)
{
    std::shared_ptr<CBaseShipCannon> cannon;
    // The index order here fixes what each kind number means for AddShot, SetShooter and GetKind.
    switch (kind) {
    case 0: cannon = std::make_shared<CPlasmatron>(); break;
    case 1: cannon = std::make_shared<CMissileLauncher>(); break;
    case 2: cannon = std::make_shared<CGazonoKosilka>(); break;
    case 3: cannon = std::make_shared<CLaser>(); break;
    case 4: cannon = std::make_shared<CGrenadeThrower>(); break;
    case 5: cannon = std::make_shared<CLightning>(); break;
    default:
        GetLog().Print(LOG_ERROR, "Error: Creating a cannon of invalid type %d!", kind);
        return nullptr;
    }
    // A missing file is logged by the reader; the kind then has no shells.
    CXMLFile file;
    // The file is loaded afresh for every kind created. TryLoad's result is not checked here.
    file.TryLoad(_shell_base);
    cannon->LoadShells(_owner, file);
    // This applies the stored rapid-fire setting, so a kind created late matches the others.
    cannon->SetRapidFire(_rapid_fire);
    return cannon;
}

void CShipCannonKeeper::AddShot(int kind, const PGShotDesc& shot)
{
    // Before Init, or after Clear, the vector is empty, so every kind is rejected here.
    if (!IsKind(kind)) {
        GetLog().Print(LOG_ERROR, "Error: trying to add shot to invalid cannon #%d", kind);
        return;
    }
    auto& entry = _kinds[size_t(kind)];
    // A kind is created on its first shot, and its shots are reset before the first one is added.
    // A failed creation leaves the entry null, so the next AddShot tries again.
    if (!entry) {
        entry = CreateCannon(kind);
        if (!entry) {
            return;
        }
        entry->ResetShots();
    }
    entry->AddShot(shot);
}

bool CShipCannonKeeper::Fire(float x, float y, const CVector& direction)
{
    bool fired = false;
    // kind.Fire is evaluated before `|| fired`, so every kind still fires after another has
    // succeeded. Swapping the operands would short-circuit.
    ForEachKind([&](CBaseShipCannon& kind) { fired = kind.Fire(x, y, direction) || fired; });
    return fired;
}

void CShipCannonKeeper::Update()
{
    bool lost_control = false;
    ForEachKind([&](CBaseShipCannon& kind) {
        kind.UpdateAll();
        if (!kind.IsControlShotAlive()) {
            lost_control = true;
        }
    });
    // Every kind is updated before any timers are reset, so the reset happens once, after all
    // kinds have moved this frame.
    if (lost_control) {
        ForEachKind([](CBaseShipCannon& kind) { kind.ResetFireTimers(); });
    }
}

bool CShipCannonKeeper::HitTest(float damage, const CPolygon* polygon)
{
    bool hit = false;
    // The call comes before `|| hit`, so every kind is tested even after a hit is found.
    ForEachKind([&](CBaseShipCannon& kind) { hit = kind.HitTest(damage, polygon) || hit; });
    return hit;
}

void CShipCannonKeeper::SetShooter(int kind, IShooter* shooter)
{
    if (!IsKind(kind)) {
        GetLog().Print(LOG_ERROR, "Error: trying to SetShooter to invalid cannon #%d", kind);
        return;
    }
    // A kind not yet created ignores the shooter, and it is not stored for later.
    if (_kinds[size_t(kind)]) {
        _kinds[size_t(kind)]->SetShooter(shooter);
    }
}

void CShipCannonKeeper::OnShooterDie(int kind, IShooter* shooter)
{
    if (!IsKind(kind)) {
        GetLog().Print(LOG_ERROR, "Error: trying to OnShooterDie to invalid cannon #%d", kind);
        return;
    }
    if (_kinds[size_t(kind)]) {
        _kinds[size_t(kind)]->OnShooterDie(shooter);
    }
}

void CShipCannonKeeper::ClearBullets()
{
    ForEachKind([](CBaseShipCannon& kind) { kind.ClearBullets(); });
}

void CShipCannonKeeper::RestartFireClocks()
{
    ForEachKind([](CBaseShipCannon& kind) { kind.RestartFireClocks(); });
}

void CShipCannonKeeper::SetRapidFire(bool on)
{
    // The setting is stored first, for kinds that CreateCannon makes afterwards.
    _rapid_fire = on;
    ForEachKind([on](CBaseShipCannon& kind) { kind.SetRapidFire(on); });
}

void CShipCannonKeeper::ResetShots()
{
    ForEachKind([](CBaseShipCannon& kind) { kind.ResetShots(); });
}

void CShipCannonKeeper::Pause()
{
    ForEachKind([](CBaseShipCannon& kind) { kind.Pause(); });
}

void CShipCannonKeeper::Resume()
{
    ForEachKind([](CBaseShipCannon& kind) { kind.Resume(); });
}

void CShipCannonKeeper::Clear()
{
    _kinds.clear();
}

CBaseShipCannon* CShipCannonKeeper::GetKind(int kind) const
{
    // Unlike SetShooter, an out-of-range kind is not logged.
    return IsKind(kind) ? _kinds[size_t(kind)].get() : nullptr;
}
