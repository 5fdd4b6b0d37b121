// The enemies plugged into the game; see game_enemies.h.
#include "gameplay/game_enemies.h"

#include "enemies/enemy_cannon.h"
#include "enemies/shoot_timer.h"
#include "engine/file_opener.h"
#include "engine/log_file.h"
#include "engine/startup_options.h"
#include "gameplay/c3d_game.h"
#include "gameplay/game_hero.h"
#include "gameplay/game_parts.h"
#include "gameplay/level_descr.h"
#include "profiles/difficulty_list.h"
#include "sprites/2d_object.h"

namespace {

// The current difficulty, or null when the list has none.
const DifficultyDesc* CurrentDifficulty(const c3DGame& game, DifficultyDesc& out)
{
    // An empty list gives null and leaves `out` untouched; an index past the end reads the last
    // entry, e.g. index 5 with 3 entries reads entry 2.
    if (g_difficulties.GetCount() == 0)
        return nullptr;
    const unsigned last = g_difficulties.GetCount() - 1;
    out = g_difficulties.GetDifficulty(game.GetDifficulty() > last ? last : game.GetDifficulty());
    return &out;
}

} // namespace

CGameEnemies::CGameEnemies(c3DGame& game, CGameHero* hero) : _game(game), _hero(hero) {}

CGameEnemies::~CGameEnemies()
{
    // Each link is cleared only if it still points at this object, so links another part has since
    // taken over stay; the craters link is kept.
    GameLinks links = GetGameLinks();
    if (links.clock == this)
        links.clock = nullptr;
    if (links.enemies != nullptr && links.enemies == _container.get())
        links.enemies = nullptr;
    SetGameLinks(links);
    const EnemyLinks& mine = GetEnemyLinks();
    if (mine.game == this)
        SetEnemyLinks(EnemyLinks{nullptr, nullptr, nullptr, mine.craters});
    // The aim target's lambda holds this object's pointer, so it is dropped with it.
    SetEnemyAimTarget(nullptr);
}

uint32_t CGameEnemies::GetTimer() const
{
    return _game.GetTimer();
}

bool CGameEnemies::IsPaused() const
{
    return _game.IsPaused();
}

void CGameEnemies::LoadLevel(const CLevelDescr& level)
{
    // The container is made at the first level; when the file is missing `_container` stays null,
    // every later call falls back to its default, and the next LoadLevel looks for the file again.
    if (!_container) {
        if (!ContentExists("Settings\\Enemies.xml")) {
            GetLog().Print(LOG_ERROR, "Error: can't find file: 'Settings\\Enemies.xml', the level has no enemies!");
            return;
        }
        _container = std::make_unique<CEnemiesContainer>();
        GameLinks links = GetGameLinks();
        links.enemies = _container.get();
        SetGameLinks(links);
    }
    DifficultyDesc difficulty;
    // The cannon factor is set before the level's cannons load; with no difficulties the factor
    // set earlier stays.
    if (CurrentDifficulty(_game, difficulty))
        SetEnemyCannonFactor(difficulty.enemy_cannon_factor);
    _container->LoadLevel(level.troops, level.enemy_cannons, g_StartTick);
}

void CGameEnemies::Clear()
{
    if (_container)
        _container->Clear();
}

void CGameEnemies::Update()
{
    if (_container)
        _container->Update();
}

void CGameEnemies::Render()
{
    if (_container)
        _container->Render();
}

bool CGameEnemies::AreTroopsFinished()
{
    // No container counts as troops finished, so a level without enemies can still end.
    return !_container || _container->AreTroopsFinished();
}

int CGameEnemies::GetLevelLength()
{
    return _container ? _container->GetLevelLength() : 1;
}

int CGameEnemies::GetAppearedCount(unsigned tick)
{
    return _container ? _container->GetAppearedCount(tick) : 0;
}

int CGameEnemies::GetKilledCount()
{
    return _container ? _container->GetKilledCount() : 0;
}

int CGameEnemies::GetVisibleHealth()
{
    return _container ? _container->GetVisibleHealth() : 0;
}

int CGameEnemies::GetResumePosition()
{
    // Without a container the game resumes from its current tick.
    return _container ? _container->GetResumePosition() : int(_game.GetTimer());
}

void CGameEnemies::Pause()
{
    if (_container)
        _container->Pause();
}

void CGameEnemies::Resume()
{
    if (_container)
        _container->Resume();
}

bool CGameEnemies::CollideWithHero(float& damage)
{
    return _container && _container->CollideWithHero(damage);
}

void CGameEnemies::SetSlowMode(bool on)
{
    if (_container)
        _container->SetSlowMode(on);
}

bool CGameEnemies::IsGroundLevel() const
{
    return _game.IsGroundLevel();
}

float CGameEnemies::GetEnemyHealthFactor() const
{
    DifficultyDesc difficulty;
    return CurrentDifficulty(_game, difficulty) ? difficulty.enemy_health_factor : 1.0f;
}

void CGameEnemies::AddScore(int points)
{
    _game.AddScore(points);
}

void CGameEnemies::AddBonus(float x, float y, int type)
{
    _game.AddBonus(x, y, type);
}

void CGameEnemies::OnBonusCarrierCreated(int type)
{
    _game.OnBonusCarrierCreated(type);
}

float CGameEnemies::GetCenterX() const
{
    // Without a hero the enemies aim at the playfield's centre column.
    return _hero ? _hero->GetCenterX() : float(g_PlayfieldCenter);
}

float CGameEnemies::GetCenterY() const
{
    // Without a hero the centre's y is the bottom edge of the screen.
    return _hero ? _hero->GetCenterY() : GetGameLinks().playfield.screen_height;
}

const CPolygon* CGameEnemies::GetShipPolygon()
{
    C2DObject* ship = _hero ? _hero->GetObject() : nullptr;
    if (ship == nullptr)
        return nullptr;
    // The outline follows the ship's last move only once brought up to date.
    ship->Update();
    return ship->GetPolygon();
}

CGameEnemies* AddEnemyParts(c3DGame& game, GameParts& parts)
{
    auto* hero = dynamic_cast<CGameHero*>(parts.hero.get());
    auto enemies = std::make_unique<CGameEnemies>(game, hero);
    CGameEnemies* made = enemies.get();
    parts.enemies = std::move(enemies);

    // The one object serves the enemies as game, bonus dropper and hero; the craters link set
    // earlier is carried over.
    SetEnemyLinks(EnemyLinks{made, made, made, GetEnemyLinks().craters});
    GameLinks links = GetGameLinks();
    // A clock another part set first is kept.
    if (links.clock == nullptr) {
        links.clock = made;
        SetGameLinks(links);
    }
    // The target is read at each call, so cannons aim at where the ship is when they fire.
    SetEnemyAimTarget([made] { return CVector(made->GetCenterX(), made->GetCenterY()); });
    return made;
}
