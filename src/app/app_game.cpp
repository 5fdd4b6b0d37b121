/*
 * Forwards each IAppGame call unchanged to the c3DGame it holds by reference and returns that
 * object's result. The adapter keeps no state of its own, so the referenced game must outlive it.
 * The order of calls is whatever the application object uses; nothing here checks it.
 */
#include "app/app_game.h"

#include "gameplay/c3d_game.h"

bool CGameAdapter::Init() { return _game.Init(); }
bool CGameAdapter::Destroy() { return _game.Destroy(); }
void CGameAdapter::GetNewGameState(GameStateDesc& out) { _game.GetNewGameState(out); }
bool CGameAdapter::setGameState(const GameStateDesc& in) { return _game.setGameState(in); }
bool CGameAdapter::getGameState(GameStateDesc& out) { return _game.getGameState(out); }
void CGameAdapter::StartGameTimer() { _game.StartGameTimer(); }
// All four arguments pass through as given; a null level is handed on as it is.
bool CGameAdapter::InitLevel(CLevelDescr* level, bool last_level, unsigned episodes_left, bool demo)
{
    return _game.InitLevel(level, last_level, episodes_left, demo);
}
int CGameAdapter::MessageLoop() { return _game.MessageLoop(); }
void CGameAdapter::DestroyLevel() { _game.DestroyLevel(); }
int CGameAdapter::GetEpisode() { return _game.GetEpisode(); }
int CGameAdapter::GetLevel() { return _game.GetLevel(); }
int CGameAdapter::GetScore() { return _game.GetScore(); }
unsigned CGameAdapter::GetGameTime() { return _game.GetGameTime(); }
void CGameAdapter::EndGame() { _game.EndGame(); }
void CGameAdapter::StartEpisode(const CEpisodeDescr& episode) { _game.StartEpisode(episode); }
void CGameAdapter::StopEpisodeTimer() { _game.StopEpisodeTimer(); }
