// The face every gun shows its owner: fire interval, bullet count, the
// per-frame update, clearing, pausing and the test that lets a killable
// bullet take an enemy shot. Guns are held by shared pointers to this.
#pragma once

class CPolygon;
class IShooter;

class IBaseCannon {
public:
    IBaseCannon() = default;
    virtual ~IBaseCannon() = default;
    IBaseCannon(const IBaseCannon&) = delete;
    IBaseCannon& operator=(const IBaseCannon&) = delete;

    // Fire interval in ticks.
    virtual int GetFrequency() = 0;
    virtual void SetFrequency(int ticks) = 0;
    virtual int GetBulletCount() = 0;
    // One frame: draw, hit-test and (unless the game is paused) move.
    virtual void Update() = 0;
    // Every bullet gone and the texture released.
    virtual void Clear() = 0;
    // Every bullet gone; the texture stays.
    virtual void ClearBullets() = 0;
    virtual void SetShooter(IShooter* /*shooter*/) {}
    virtual void OnShooterDie(IShooter* /*shooter*/) {}
    virtual void Pause() = 0;
    virtual void Resume() = 0;
    // An enemy shot with this polygon meets one of the gun's killable
    // bullets, which takes the hit; true when one did.
    virtual bool HitTest(float damage, const CPolygon* polygon) = 0;
    // The game's clock starts again with every level: the next shot waits a
    // full interval from now, as it would from a gun made now. A gun that
    // kept the last level's tick would fire early or late, so a level would
    // play differently after another one than at the start of a game.
    virtual void RestartFireClock() {}
};
