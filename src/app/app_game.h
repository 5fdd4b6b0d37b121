// What the application object asks of the game: the operations of the game
// object it drives level by level. CGameAdapter passes them to the program's
// game object; tests drive the application with a scripted game instead.
#pragma once

#include "profiles/game_state_desc.h"

class CEpisodeDescr;
class CLevelDescr;
class c3DGame;

class IAppGame {
public:
    virtual ~IAppGame() = default;
    virtual bool Init() = 0;
    virtual bool Destroy() = 0;
    virtual void GetNewGameState(GameStateDesc& out) = 0;
    virtual bool setGameState(const GameStateDesc& in) = 0;
    virtual bool getGameState(GameStateDesc& out) = 0;
    virtual void StartGameTimer() = 0;
    virtual void StartEpisode(const CEpisodeDescr& episode) = 0;
    virtual bool InitLevel(CLevelDescr* level, bool last_level, unsigned episodes_left, bool demo) = 0;
    virtual int MessageLoop() = 0;
    virtual void DestroyLevel() = 0;
    virtual int GetEpisode() = 0;
    virtual int GetLevel() = 0;
    virtual int GetScore() = 0;
    virtual unsigned GetGameTime() = 0;
    virtual void StopEpisodeTimer() = 0;
    virtual void EndGame() = 0;
};

// The program's game object.
class CGameAdapter final : public IAppGame {
public:
    explicit CGameAdapter(c3DGame& game) : _game(game) {}
    bool Init() override;
    bool Destroy() override;
    void GetNewGameState(GameStateDesc& out) override;
    bool setGameState(const GameStateDesc& in) override;
    bool getGameState(GameStateDesc& out) override;
    void StartGameTimer() override;
    void StartEpisode(const CEpisodeDescr& episode) override;
    bool InitLevel(CLevelDescr* level, bool last_level, unsigned episodes_left, bool demo) override;
    int MessageLoop() override;
    void DestroyLevel() override;
    int GetEpisode() override;
    int GetLevel() override;
    int GetScore() override;
    unsigned GetGameTime() override;
    void StopEpisodeTimer() override;
    void EndGame() override;

private:
    c3DGame& _game;
};
