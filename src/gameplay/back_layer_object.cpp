// Tiles of the background layers; see back_layer_object.h.
#include "gameplay/back_layer_object.h"

#include <algorithm>
#include <cmath>

#include "engine/log_file.h"
#include "engine/xml_file.h"
#include "sprites/animation.h"
#include "sprites/renderer_keeper.h"
#include "weapons/content_limits.h"
#include "weapons/explosion_manager.h"

namespace {

// Shared by every tile: Update and CatchUp compare it with each tile's activates_at.
int g_background_tick = 0;

} // namespace

int GetBackgroundTick()
{
    return g_background_tick;
}

void SetBackgroundTick(int tick)
{
    g_background_tick = tick;
}

CBackLayerObject::CBackLayerObject(EmitterSource emitters) : _emitters(std::move(emitters)) {}

CBackLayerObject::~CBackLayerObject()
{
    ReleaseSprite();
}

explosion::IExplosionManager* CBackLayerObject::Emitters() const
{
    // The source is asked each time, so a manager made anew is the one used; an empty source gives
    // null and every emitter call is skipped.
    return _emitters ? _emitters() : nullptr;
}

bool CBackLayerObject::Create(const CXMLFile& catalogue, CRendererKeeper* keeper, const BackLayerDesc& layer,
                              const BackLayerObjectDesc& tile, const FLOAT_RECT& area)
{
    _desc = tile;
    _speed = layer.speed;
    _area = area;
    _static = layer.is_static;
    _horizontal = layer.horizontal;
    // A tile with cycles 1 makes a single pass; cycles 0 gives -1, a count the decrements never
    // bring to 0, so the tile repeats without end.
    _passes = tile.cycles - 1;
    _active = _finished = false;

    // Negative indices are refused like missing ones: the lists are never
    // read outside their bounds.
    const CXMLNodeList groups = catalogue.SelectNodes("//TileBase/Group", content_limits::kMaxKinds);
    if (tile.group_id < 0 || groups.GetCount() <= tile.group_id) {
        GetLog().Print(LOG_ERROR, "ERROR: Background Tile group_id=%d Doesn't exist!", tile.group_id);
        return false;
    }
    const CXMLNodeList objects = groups.GetNode(tile.group_id).SelectNodes("Object", content_limits::kMaxKinds);
    if (tile.id < 0 || objects.GetCount() <= tile.id) {
        GetLog().Print(LOG_ERROR, "ERROR: Background Tile group_id=%d and id=%d Doesn't exist!", tile.group_id,
                       tile.id);
        return false;
    }
    const CXMLNode object = objects.GetNode(tile.id);
    _graphics = ReadBaseGraphics(object);
    _rotation.Set(object.GetAttributeFloat("angle", 0.0f, -content_limits::kMaxDegrees, content_limits::kMaxDegrees));

    // -999 in a tile's width, height, angle or color keeps the catalogue's value.
    if (tile.width != -999)
        _graphics.width = tile.width;
    if (tile.height != -999)
        _graphics.height = tile.height;
    // A flip swaps the texture coordinates, so the image is mirrored without changing the tile's
    // size.
    if (tile.flip_x)
        std::swap(_graphics.tex_rect.left, _graphics.tex_rect.right);
    if (tile.flip_y)
        std::swap(_graphics.tex_rect.top, _graphics.tex_rect.bottom);
    if (tile.angle != -999.0f)
        _rotation.Set(tile.angle);
    if (tile.color != -999)
        _graphics.color = static_cast<uint32_t>(tile.color);

    _x = float(tile.pos_x);
    _y = float(tile.pos_y);
    // Known before the catch-up, so that a tile that came into play earlier
    // starts its emitter when it is activated there.
    _emitter_name = object.GetAttribute("emitter", "");
    _has_emitter = !_emitter_name.empty();
    // The catch-up runs before MakeSprite so the sprite is made at the caught-up position; static
    // tiles keep their written position.
    if (!_static)
        CatchUp();

    // A tile with an emitter gets no sprite, and one without a keeper gets none either but still
    // counts as created.
    if (!_has_emitter && keeper && !MakeSprite(_x, _y, *keeper))
        return false;
    // Static tiles are active at once; moving ones are activated by CatchUp or later by Update.
    if (_static)
        Activate();
    _copy_visible = false;
    _alpha = tile.alpha_max;
    // The step starts negative, so the pulse first fades down from alpha_max.
    _alpha_step = -std::fabs(tile.alpha_speed);
    return true;
}

// A moving tile starts just outside the area's top (or right) edge. One that
// came into play before the background's tick is moved on by the ticks it
// has been moving and put on the pass it is on by now; one whose passes are
// all over by then is finished at once. An area without extent has no
// passes to count: its tiles start plainly.
void CBackLayerObject::CatchUp()
{
    const int largest = LargestSide();
    if (_horizontal)
        _x = _area.right;
    else
        _y = _area.top - float(largest);
    const int tick = GetBackgroundTick();
    const float extent = Extent();
    // Written as negations so that a NaN extent also leads to the plain start.
    if (!(_desc.activates_at < tick) || !(extent > 0.0f))
        return;
    // Vertical example: top 0, speed 2, largest side 100, activated 100 ticks ago: moved 200,
    // position 0 + 200 - 100 = 100.
    const double moved = (double(tick) - double(_desc.activates_at)) * double(_speed);
    double position = _horizontal ? double(_area.right) - moved + largest : double(_area.top) + moved - largest;
    const double edge = JumpEdge();
    const double beyond = _horizontal ? edge - position : position - edge;
    // Emitter tiles never wrap, and a tile with no passes left just keeps moving.
    if (beyond > 0.0 && _passes != 0 && !_has_emitter) {
        // Beyond 200 with an extent of 800 gives floor(0.25) + 1 = 1 wrap: the position goes back
        // by 800 and a tile with 3 passes left has 2.
        double wraps = std::floor(beyond / extent) + 1.0;
        // A negative count means endless passes, so the wraps are not limited and the count is
        // left as it is.
        if (_passes > 0)
            wraps = std::min(wraps, double(_passes));
        position += (_horizontal ? wraps : -wraps) * extent;
        if (_passes > 0)
            _passes -= int(wraps);
    }
    if (_horizontal)
        _x = float(position);
    else
        _y = float(position);
    // A sprite is over once it is a whole largest side past the edge, an emitter at the edge
    // itself, as MoveSprite and MoveEmitter test.
    const double end = _horizontal ? double(_area.left) - (_has_emitter ? 0 : largest)
                                   : double(_area.bottom) + (_has_emitter ? 0 : largest);
    const bool over = _horizontal ? position < end : position > end;
    // Marked active as well, so Update never activates it and no emitter is started.
    if (_passes == 0 && over) {
        _active = true;
        _finished = true;
        return;
    }
    Activate();
}

bool CBackLayerObject::MakeSprite(float x, float y, CRendererKeeper& keeper)
{
    CAnimation animation;
    // Without an animation file, or when it fails to load, the sprite shows the single frame of
    // tex_rect.
    if (_graphics.animation_file.empty() || !animation.Load(_graphics.animation_file)) {
        animation.Init(true, 5);
        animation.AddFrame(_graphics.tex_rect, nullptr);
    }
    _object = std::make_unique<C2DObject>();
    _object->SetRect(x, y, float(_graphics.width), float(_graphics.height), &animation);
    _object->SetSharedRenderer(keeper.GetRenderer(_graphics.texture));
    // The low 24 bits are the color and the top byte the alpha: 0x80FF0000 gives color 0xFF0000
    // and alpha 128.
    _object->SetColor(_graphics.color & 0xFFFFFFu, 4);
    _object->SetAlpha(_graphics.color >> 24, 4);
    _object->SetAngle(_rotation.Get());
    // Only a tile that wraps needs the copy that shows its next pass.
    if (_passes != 0 && !_static) {
        // The copy joins the sprite's batch.
        _copy = *_object;
        ParkCopy();
    }
    return true;
}

bool CBackLayerObject::CreateSprite(float x, float y, float angle, const BaseGraphics& graphics,
                                    CRendererKeeper* keeper, float speed, const FLOAT_RECT& area)
{
    if (!CHECK_NULL_POINTER(keeper))
        return false;
    _graphics = graphics;
    _area = area;
    _passes = 0;
    _horizontal = 0;
    _rotation.Set(angle);
    // MakeSprite's result is not checked; the shown code always returns true.
    MakeSprite(x, y, *keeper);
    _active = true;
    _speed = speed;
    return true;
}

void CBackLayerObject::ParkCopy()
{
    _copy.SetPosition(_area.left - float(_graphics.width), _area.top - float(_graphics.height));
    _copy_visible = false;
}

void CBackLayerObject::Activate()
{
    _active = true;
    if (!_has_emitter)
        return;
    if (explosion::IExplosionManager* manager = Emitters()) {
        _emitter_id = manager->AddEmitter(_emitter_name.c_str(), _x, _y);
        // kNoEmitter means the effect was not made, and every later emitter call is skipped.
        _emitter_running = _emitter_id != explosion::kNoEmitter;
    }
}

void CBackLayerObject::Finish()
{
    _finished = true;
    if (_emitter_running) {
        if (explosion::IExplosionManager* manager = Emitters())
            manager->RemoveEmitter(_emitter_id);
        _emitter_running = false;
    }
}

void CBackLayerObject::Update()
{
    if (_finished)
        return;
    if (!_active) {
        if (unsigned(GetBackgroundTick()) < unsigned(_desc.activates_at))
            return;
        Activate();
    }
    // The move comes first, so rotation and alpha are set on the position of this tick.
    Move();
    if (_object)
        TurnAndPulse();
}

void CBackLayerObject::TurnAndPulse()
{
    _object->SetAngle(_rotation.Get());
    if (_copy_visible)
        _copy.SetAngle(_rotation.Get());
    _rotation.Add(_desc.rotate_speed);
    if (_desc.alpha_speed == 0.0f)
        return;
    // The pulse overshoots its bounds by up to one step; the sprite's alpha
    // stays a valid byte.
    const unsigned alpha = unsigned(std::clamp(_alpha, 0.0f, 255.0f));
    _object->SetAlpha(alpha, 4);
    if (_copy_visible)
        _copy.SetAlpha(alpha, 4);
    _alpha += _alpha_step;
    // With min 50, max 200 and step 10, alpha falls 200, 190, ..., 50, 40; at 40 the step turns to
    // +10, and the clamp keeps a byte.
    if (_alpha < _desc.alpha_min || _alpha > _desc.alpha_max)
        _alpha_step = -_alpha_step;
}

void CBackLayerObject::Move()
{
    if (_static)
        return;
    // Vertical tiles move down (+y), horizontal ones left.
    const float dx = _horizontal ? -_speed : 0.0f;
    const float dy = _horizontal ? 0.0f : _speed;
    if (_has_emitter)
        MoveEmitter(dx, dy);
    else if (_object)
        MoveSprite(dx, dy);
}

void CBackLayerObject::MoveEmitter(float dx, float dy)
{
    explosion::IExplosionManager* manager = Emitters();
    if (!_emitter_running || !manager)
        return;
    manager->MoveEmitter(_emitter_id, dx, dy);
    float x = 0.0f;
    float y = 0.0f;
    if (!manager->GetEmitterPos(_emitter_id, x, y)) {
        // The manager no longer has the effect: it died out, as a ground
        // effect with a lifetime of its own does, or the manager was made
        // anew (whose ids the old ones never name). Either way the tile
        // lets it go and is done; there is nothing wrong to log.
        _emitter_running = false;
        _finished = true;
        return;
    }
    // An emitter is done once its position leaves by the left or bottom edge.
    if (_horizontal ? x < _area.left : y > _area.bottom)
        Finish();
}

int CBackLayerObject::LargestSide() const
{
    return std::max(_graphics.width, _graphics.height);
}

float CBackLayerObject::JumpEdge() const
{
    const int largest = LargestSide();
    if (_horizontal) {
        const int edge = int(_area.left);
        // Vertical example: bottom 600, height 600, largest 100 gives 700; a tile larger than the
        // area jumps at the edge itself.
        return float(largest <= _area.Width() ? edge - largest : edge);
    }
    const int edge = int(_area.bottom);
    return float(largest <= _area.Height() ? edge + largest : edge);
}

void CBackLayerObject::MoveSprite(float dx, float dy)
{
    _object->Move(dx, dy);
    const float largest = float(LargestSide());
    const float p = _horizontal ? _object->GetX() : _object->GetY();
    // With bottom 600 and largest 100 the pass ends once y passes 500, when the sprite starts
    // leaving the area.
    const bool pass_ends = _horizontal ? p < _area.left : p > _area.bottom - largest;
    if (!pass_ends)
        return;
    if (_passes == 0) {
        if (_horizontal ? p < _area.left - largest : p > _area.bottom + largest)
            Finish();
        return;
    }
    // The copy trails by one area length, so the next pass enters at the top (or right) while the
    // sprite leaves.
    if (_horizontal)
        _copy.SetPosition(_object->GetX() + _area.Width(), _object->GetY());
    else
        _copy.SetPosition(_object->GetX(), _object->GetY() - _area.Height());
    _copy_visible = true;
    const float edge = JumpEdge();
    // Past the jump edge the sprite takes the copy's place and the copy is parked again: one pass
    // used.
    if (_horizontal ? p < edge : p > edge) {
        _object->SetPosition(_copy.GetX(), _copy.GetY());
        ParkCopy();
        --_passes;
    }
}

void CBackLayerObject::SetZ(float z)
{
    if (!_object)
        return;
    _object->SetZ(z);
    // The copy shares the sprite's depth and batch.
    _copy.SetZ(z);
}

void CBackLayerObject::RenderEmitter()
{
    if (!_emitter_running)
        return;
    if (explosion::IExplosionManager* manager = Emitters())
        manager->RenderEmitter(_emitter_id);
}

void CBackLayerObject::ReleaseSprite()
{
    // Clear and the destructor both call this; after the first call _emitter_running is false, so
    // no emitter is removed twice.
    if (_object)
        _object->DetachRenderer();
    _copy.DetachRenderer();
    if (_emitter_running) {
        if (explosion::IExplosionManager* manager = Emitters())
            if (manager->IsLentHere(_emitter_id))
                manager->RemoveEmitter(_emitter_id);
        _emitter_running = false;
    }
}
