// One tile of a background layer: a sprite from the tile catalogue (or a
// particle emitter lent by the explosion manager) that comes into play at a
// game tick, scrolls down (or left) at its layer's speed, repeats its passes
// over the scrolling area, and may turn and pulse its transparency.
//
// While a pass ends, a second image of the sprite (the wrap copy) shows the
// tile coming in again one area height above (or one width to the right);
// once the sprite is far enough out, it jumps to the copy and the copy is
// parked out of sight. Sprites are drawn by their keeper's shared batches.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/base_graphics.h"
#include "engine/game_math.h"
#include "gameplay/background_desc.h"
#include "sprites/2d_object.h"
#include "weapons/explosion_manager.h"

class CXMLFile;
class CRendererKeeper;

// Where a background finds the emitters of its emitter tiles; may give null.
using EmitterSource = std::function<explosion::IExplosionManager*()>;

// The game tick the backgrounds are at: one value for every background of the
// program, set by CBackground::Create and by every draw.
int GetBackgroundTick();
void SetBackgroundTick(int tick);

class CBackLayerObject {
public:
    explicit CBackLayerObject(EmitterSource emitters = {});
    ~CBackLayerObject();
    CBackLayerObject(const CBackLayerObject&) = delete;
    CBackLayerObject& operator=(const CBackLayerObject&) = delete;

    // A tile of the level: the catalogue's object with the tile's overrides,
    // placed on its current pass when it came into play before the
    // background's tick. False (logged) for a tile the catalogue lacks.
    bool Create(const CXMLFile& catalogue, CRendererKeeper* keeper, const BackLayerDesc& layer,
                const BackLayerObjectDesc& tile, const FLOAT_RECT& area);
    // A plain sprite scrolling down from (x, y) with no further passes (a
    // crater). False (logged) without a keeper.
    bool CreateSprite(float x, float y, float angle, const BaseGraphics& graphics, CRendererKeeper* keeper,
                      float speed, const FLOAT_RECT& area);

    void Activate();
    void Finish();
    // One tick: activation, movement, turning and the alpha pulse.
    void Update();
    void Move();
    void SetZ(float z);
    void RenderEmitter();
    // Leaves the keeper's batch (before the keeper goes).
    void ReleaseSprite();

    bool IsActive() const { return _active; }
    bool IsFinished() const { return _finished; }
    int GetRemainingPasses() const { return _passes; }
    // The tile's sprite and wrap copy; null for an emitter tile.
    const C2DObject* GetSprite() const { return _object.get(); }
    const C2DObject* GetWrapCopy() const { return _copy_visible ? &_copy : nullptr; }

private:
    bool MakeSprite(float x, float y, CRendererKeeper& keeper);
    void ParkCopy();
    void CatchUp();
    void MoveEmitter(float dx, float dy);
    void MoveSprite(float dx, float dy);
    void TurnAndPulse();
    // The larger side of the picture, in whole pixels.
    int LargestSide() const;
    // The edge past which a sprite jumps back to its wrap copy.
    float JumpEdge() const;
    float Extent() const { return _horizontal ? _area.Width() : _area.Height(); }
    explosion::IExplosionManager* Emitters() const;

    EmitterSource _emitters;
    bool _active = false;
    bool _finished = false;
    bool _static = false;
    int _horizontal = 0;
    int _passes = 0;
    FLOAT_RECT _area;
    float _y = 0.0f;
    float _x = 0.0f;
    bool _has_emitter = false;
    bool _emitter_running = false;
    explosion::EmitterId _emitter_id = explosion::kNoEmitter;
    std::string _emitter_name;
    std::unique_ptr<C2DObject> _object;
    C2DObject _copy;
    bool _copy_visible = false;
    BaseGraphics _graphics;
    BackLayerObjectDesc _desc;
    float _speed = 0.0f;
    CAngle _rotation;
    float _alpha = 255.0f;
    float _alpha_step = 0.0f;
};
