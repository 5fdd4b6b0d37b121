// What the hero asks of the game around it: time and state, the steering
// controller, lives and score, sounds, the explosion of its death and the
// units it touches. The game object answers through CHeroWorld; tests plug
// in a fake.
#pragma once

#include <string>

class IHeroWorld {
public:
    virtual ~IHeroWorld() = default;
    virtual unsigned GetTimer() = 0;
    virtual bool IsPaused() = 0;
    // Neither dying nor game over.
    virtual bool IsHeroActive() = 0;
    virtual bool IsGroundLevel() = 0;
    virtual float GetPlayerRank() = 0;
    virtual int ScreenWidth() = 0;
    virtual int ScreenHeight() = 0;
    // The ship target of this tick and putting the controller back.
    virtual float GetControllerX() = 0;
    virtual float GetControllerY() = 0;
    virtual void SetControllerPosition(int x, int y) = 0;
    virtual void LoseLife() = 0;
    virtual void AddLife() = 0;
    virtual void AddScore(int points) = 0;
    // The hero exploded: the dying state and the screen shake.
    virtual void OnHeroDeath() = 0;
    virtual void CreateExplosion(const std::string& name, float x, float y) = 0;
    // Units touching the ship take their damage; true with the ship's damage
    // filled in when one did.
    virtual bool CollideWithHero(float& damage) = 0;
    virtual void LoadSample(const std::string& alias) = 0;
    virtual void PlaySample(const std::string& alias) = 0;
};
