// What the player's weapons need of the game beyond GameLinks: the ship they
// are mounted on (its centre is the firing point of the primary gun, and it
// is the shooter of every bullet the slots fire) and the game's mission
// counter of shots fired and its demonstration flag. The hero and the game
// fill these at level start; empty links give a ship at (0, 0), no counting
// and no demonstration.
#pragma once

class IShooter;

class IPlayerShip {
public:
    virtual float GetCenterX() const = 0;
    virtual float GetCenterY() const = 0;
    virtual IShooter* GetShooter() = 0;

protected:
    ~IPlayerShip() = default;
};

class IPlayerGame {
public:
    // The mission statistics: shots the player fired.
    virtual void AddShots(int count) = 0;
    // A demonstration is playing or being recorded.
    virtual bool IsDemo() const = 0;

protected:
    ~IPlayerGame() = default;
};

struct PlayerLinks {
    IPlayerShip* ship = nullptr;
    IPlayerGame* game = nullptr;
};

void SetPlayerLinks(const PlayerLinks& links);
const PlayerLinks& GetPlayerLinks();
