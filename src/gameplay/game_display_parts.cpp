// Bonuses, display, counters, effects and music as parts of the game; see
// game_display_parts.h.
#include "gameplay/game_display_parts.h"

#include <algorithm>

#include "engine/engine_core.h"
#include "engine/sound_keeper.h"
#include "gameplay/bonus_container.h"
#include "gameplay/bonus_world.h"
#include "gameplay/c3d_game.h"
#include "gameplay/game_hero.h"
#include "gameplay/game_music.h"
#include "gameplay/game_panels.h"
#include "gameplay/game_values.h"
#include "gameplay/game_parts.h"
#include "gameplay/hud_game.h"
#include "gameplay/score_counter.h"
#include "gameplay/screen_fader.h"
#include "gameplay/screen_shaker.h"
#include "gameplay/stopwatch.h"
#include "gui/language_keeper.h"
#include "profiles/user_profiles.h"

namespace {

// Null when no engine core exists, so every sound use below checks it first; the music gets the
// function itself and looks the keeper up at each call.
ISoundKeeper* SoundKeeper()
{
    return g_EngineCore ? g_EngineCore->GetSoundKeeper() : nullptr;
}

// The bonus container's view of the game: hero calls are skipped when `_hero` is null, but the
// primary cannon type is read from the game's own hero.
class CGameBonusWorld final : public IBonusWorld {
public:
    CGameBonusWorld(c3DGame& game, CGameHero* hero) : _game(game), _hero(hero) {}

    unsigned GetTimer() override { return _game.GetTimer(); }
    // 600 stands as the height when there is no engine core.
    int ScreenHeight() override { return g_EngineCore ? g_EngineCore->GetScreenHeight() : 600; }
    bool IsHeroActive() override { return _game.IsHeroActive(); }
    C2DObject* GetHeroObject() override { return _hero ? _hero->GetObject() : nullptr; }
    PrimaryCannonType GetHeroPrimary() override { return _game.GetHero()->GetPrimaryCannonType(); }
    PrimaryCannonType GetMaxPowerUp() override { return _game.GetMaxPowerUp(); }
    void ApplyBonus(int type, int amount) override
    {
        if (_hero)
            _hero->ApplyBonus(unsigned(type), amount);
    }
    void SetShield(bool on) override
    {
        if (_hero)
            _hero->SetShield(on);
    }
    void StartShieldBlink() override
    {
        if (_hero)
            _hero->StartShieldBlink();
    }
    void SetExtraCannon(int type) override
    {
        if (_hero)
            _hero->SetExtraCannon(type);
    }
    void SetSlowMode(bool on) override { _game.GetEnemies()->SetSlowMode(on); }
    void ShowInfoPage(int page, bool forced) override { _game.ShowInfoPage(page, forced); }
    void LoadSample(const std::string& alias) override
    {
        if (ISoundKeeper* sound = SoundKeeper())
            sound->LoadSample(alias);
    }
    void PlaySample(const std::string& alias) override
    {
        // An empty alias plays nothing, so bonuses without a sound need no case of their own.
        if (ISoundKeeper* sound = SoundKeeper(); sound && !alias.empty())
            sound->PlaySample(alias);
    }

private:
    c3DGame& _game;
    CGameHero* _hero;
};

// The display's view of the game: game values come from c3DGame, the hero's weapon numbers from
// `_hero`, which read 0 while it is null.
class CGameHud final : public IHudGame {
public:
    CGameHud(c3DGame& game, CGameHero* hero) : _game(game), _hero(hero) {}

    unsigned GetTimer() override { return _game.GetTimer(); }
    bool IsPaused() override { return _game.IsPaused(); }
    bool IsBonusActive(int type) override { return _game.IsBonusActive(type); }
    float GetPlayerRank() override { return _game.GetPlayerRank(); }
    std::string GetRankName(int rank) override
    {
        const unsigned count = g_profiles.GetRankCount();
        if (count == 0)
            return {};
        // Negative ranks read as rank 0 and ranks past the list as the last one; e.g. rank 7 with
        // 5 ranks names rank 4. With no ranks the name is empty.
        return g_profiles.GetRankName(std::min(unsigned(rank < 0 ? 0 : rank), count - 1));
    }
    // Without a selected player (no profile yet) there is no name to show;
    // asking would log an error every frame.
    std::string GetPlayerName() override
    {
        return g_profiles.IsPlayerSelected() ? g_profiles.GetPlayerName(g_profiles.GetActivePlayer()) : std::string();
    }
    int GetLevel() override { return _game.GetLevel(); }
    int GetEpisode() override { return _game.GetEpisode(); }
    int GetDisplayedScore() override { return _game.GetDisplayedScore(); }
    bool IsScoreVisible() override { return _game.IsScoreVisible(); }
    bool IsScoreBlinking() override { return _game.IsScoreBlinking(); }
    int GetLives() override { return _game.GetLives(); }
    float GetLevelProgress() override { return _game.GetLevelProgress(); }
    PrimaryCannonType GetPrimaryCannonType() override { return _game.GetHero()->GetPrimaryCannonType(); }
    int GetPrimaryEnergy(int type) override { return _hero ? _hero->GetPrimaryEnergy(type) : 0; }
    int GetMinPower(int type) override { return _hero ? _hero->GetMinPower(type) : 0; }
    int GetMaxPower(int type) override { return _hero ? _hero->GetMaxPower(type) : 0; }
    int GetBattery() override { return _hero ? _hero->GetBattery() : 0; }
    int GetBatteryCapacity() override { return _hero ? _hero->GetBatteryCapacity() : 0; }
    int GetArmour() override { return _hero ? _hero->GetArmour() : 0; }
    // The capacity comes from the armour object itself, as the hero offers no getter for it.
    int GetArmourCapacity() override { return _hero ? _hero->Armour().GetCapacity() : 0; }
    int GetSelectedSecondary() override { return _game.GetHero()->GetSelectedSecondary(); }
    int GetSecondaryAmmo(int type) override { return _game.GetHero()->GetSecondaryAmmo(type); }
    std::string GetLabelText(const std::string& alias) override { return GetLanguageKeeper()->GetLabel(alias).text; }
    void PrintLabel(float x, float y, const std::string& alias, const GameValue& value) override
    {
        hud::PrintValueLabel(x, y, alias, value);
    }

private:
    c3DGame& _game;
    CGameHero* _hero;
};

// The display as the game object drives it.
class CGamePanelsPart final : public IGamePanels {
public:
    // `_hud` is declared before `_panels`, so it is built first and the panels get a reference to
    // a finished object; swapping the two fields would hand them an unbuilt one.
    CGamePanelsPart(c3DGame& game, CGameHero* hero) : _hud(game, hero), _panels(_hud) {}

    void Load(const CXMLNode& node) override { _panels.Load(node); }
    void ClearControls() override { _panels.ClearControls(); }
    void Render() override { _panels.Render(); }
    void RequestPage(int page, bool forced) override { _panels.RequestPage(page, forced); }

private:
    CGameHud _hud;
    CGamePanels _panels;
};

// The game's messages ("LEVEL 1", the game-over message) and its debug
// counters, printed by the language keeper in the selected language.
class CKeeperLabels final : public ILabelPrinter {
public:
    LabelStyle GetLabelStyle(const std::string& alias) override
    {
        // Asked every frame of a message: a missing label is said once a
        // frame by the print that follows, not twice.
        CLanguageKeeper* keeper = GetLanguageKeeper();
        // A missing label gets the default style here; only the print that follows reports it.
        if (!keeper->HasLabel(alias))
            return {};
        const CLanguageKeeper::TextDescEx label = keeper->GetLabel(alias);
        return {label.height, label.color};
    }
    float GetLabelWidth(const std::string& alias) override
    {
        CLanguageKeeper* keeper = GetLanguageKeeper();
        // A missing label measures 0, so centring code can still place it.
        if (!keeper->HasLabel(alias))
            return 0.0f;
        // The label's text is measured in the label's own style.
        return float(keeper->MeasureText(alias, keeper->GetLabel(alias).text));
    }
    void EnableStyleOverride(bool enable) override { GetLanguageKeeper()->EnableStyleOverride(enable); }
    void SetStyleOverride(const LabelStyle& style) override
    {
        // Only height and colour are taken over; the other fields of the override keep their
        // defaults.
        CLanguageKeeper::TextDescEx desc;
        desc.height = style.height;
        desc.color = style.color;
        GetLanguageKeeper()->SetStyleOverride(desc);
    }
    void PrintLabel(float x, float y, const std::string& alias, int value) override
    {
        GetLanguageKeeper()->PrintLabel(x, y, alias, value);
    }
    void PrintLabel(float x, float y, const std::string& alias, double value) override
    {
        GetLanguageKeeper()->PrintLabel(x, y, alias, value);
    }
};

} // namespace

std::unique_ptr<ILabelPrinter> MakeKeeperLabels()
{
    return std::make_unique<CKeeperLabels>();
}

void AddDisplayParts(c3DGame& game, GameParts& parts, CGameHero* hero)
{
    parts.labels = MakeKeeperLabels();
    auto bonus_world = std::make_shared<CGameBonusWorld>(game, hero);
    // Every container the maker builds shares one bonus world, so each level's container reaches
    // the same game and hero; the lambda's copy of the shared pointer keeps the world alive as
    // long as the maker.
    parts.make_bonuses = [bonus_world] { return std::make_unique<CBonusContainer>(BonusDescs(), bonus_world); };
    parts.panels = std::make_unique<CGamePanelsPart>(game, hero);
    parts.score = std::make_unique<CScoreCounter>();
    parts.game_watch = std::make_unique<CStopwatch>();
    parts.mission_watch = std::make_unique<CStopwatch>();
    parts.fader = std::make_unique<CScreenFader>();
    parts.shaker = std::make_unique<CScreenShaker>();
    // The music reads the enemies' visible health at each call; the lambda holds `game` by
    // reference, so the game must outlive the music part.
    parts.music = std::make_unique<CGameMusic>(SoundKeeper, [&game] { return game.GetEnemies()->GetVisibleHealth(); });
}
