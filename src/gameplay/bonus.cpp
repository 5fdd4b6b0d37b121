// One bonus on the screen; see bonus.h.
#include "gameplay/bonus.h"

#include <stdexcept>

#include "engine/log_file.h"
#include "gameplay/bonus_world.h"
#include "platform/escaped_text.h"
#include "sprites/2d_object.h"
#include "sprites/animation_cache.h"
#include "sprites/polygon.h"

namespace {

CAnimationCache& Animations()
{
    // Built on first use and shared by every bonus and by WarmBonusAnimation.
    static const std::unique_ptr<CAnimationCache> cache = CreateAnimationCache();
    return *cache;
}

// The sprite's animation: the file's, or one still frame of the texture
// rectangle when the description names no file. A named file that cannot be
// read is missing content and throws.
CAnimation SpriteAnimation(const BaseGraphics& graphics)
{
    if (graphics.animation_file.empty()) {
        CAnimation still;
        still.Init(true, 5);
        // A single frame of the texture rectangle with no polygon.
        still.AddFrame(graphics.tex_rect, nullptr);
        return still;
    }
    CAnimation animation = Animations().GetAnimation(graphics.animation_file);
    // An animation with no frames is treated as one that could not be read.
    if (animation.GetFrameCount() == 0)
        throw std::runtime_error("bonus animation " + platform::QuotedName(graphics.animation_file) +
                                 " cannot be read");
    return animation;
}

// Starts just off the top-left corner of the screen; the first update
// places it on its path.
void SetUpSprite(C2DObject& sprite, const BaseGraphics& graphics)
{
    const CAnimation animation = SpriteAnimation(graphics);
    const float w = float(graphics.width);
    const float h = float(graphics.height);
    sprite.SetRect(-w, -h, w, h, &animation);
}

// The sprite's outline on the screen: its frame's polygon, or its rectangle
// when the frame has none.
CPolygon Outline(C2DObject& sprite)
{
    sprite.GetVertices();
    if (sprite.GetAnimation()->HasPolygons() && sprite.GetPolygon())
        return *sprite.GetPolygon();
    // Without a frame polygon, the four corners go left-top, left-bottom, right-bottom, right-top.
    const FLOAT_RECT r = sprite.GetRect();
    CPolygon rect;
    rect.SetVertices({{r.left, r.top}, {r.left, r.bottom}, {r.right, r.bottom}, {r.right, r.top}});
    return rect;
}

} // namespace

void WarmBonusAnimation(const std::string& file)
{
    if (!file.empty())
        Animations().GetAnimation(file);
}

CBonus::CBonus(CBonusDescTable& table, IBonusWorld& world)
    : _obj(std::make_unique<C2DObject>()), _back(std::make_unique<C2DObject>()), _table(table), _world(world)
{
}

CBonus::~CBonus()
{
    Release();
}

void CBonus::Create(float x, float y, int type)
{
    // Init runs first so the description and sprites exist. The path is then built from the
    // table's curve starting at (x, y), and _created starts the transform delay.
    Init(type);
    _path.Assign(_table.GetCurve());
    _path.BuildPath(x, y);
    _t = 0.0f;
    _created = _world.GetTimer();
}

void CBonus::Init(int type)
{
    LOG_ASSERT(_obj.get() != NULL);
    _type = type;
    _desc = _table.Get(type, _world.GetTimer());
    // The front sprite's old renderer is dropped before a transform sets up the new type's
    // texture.
    _obj->ReleaseRenderer();
    try {
        SetUpSprite(*_obj, _desc.graphics);
        if (_desc.has_back)
            SetUpSprite(*_back, _desc.back_graphics);
    } catch (...) {
        GetLog().Print(LOG_ERROR, "Error: creating bonus of type %d!", type);
        throw;
    }
    _obj->SetZ(kDepth);
    _obj->LoadRenderer(_desc.graphics.texture.c_str());
    if (_desc.has_back) {
        _back->SetZ(kDepth);
        _back->LoadRenderer(_desc.back_graphics.texture.c_str());
    }
}

bool CBonus::Update()
{
    LOG_ASSERT(_obj.get() != NULL);
    // The subtraction is unsigned. With _created at 100 and a delay of 50, the transform happens
    // at timer 151, since the test is strictly greater. Resetting _created lets a chain of
    // transforms continue, while _t keeps the place on the path.
    if (_desc.transform_to != BonusDesc::kNone &&
        _world.GetTimer() - _created > unsigned(_desc.transform_delay)) {
        Init(_desc.transform_to);
        _created = _world.GetTimer();
    }
    // _t advances half a point per update, so a 40-point path lasts 80 updates.
    if (_t >= float(_path.GetPathPointCount()))
        return true;
    float x = 0.0f, y = 0.0f;
    _path.GetPosition(_t, x, y);
    _obj->SetPosition(x, y);
    // The bonus still moves this update; it is finished once its top reaches the screen height.
    const bool finished = y >= float(_world.ScreenHeight());
    if (_desc.has_back) {
        const FLOAT_RECT rect = _obj->GetRect();
        // The back is centred on the front sprite. A front rect from 100 to 140 gives a centre of
        // 120, so a back 60 wide starts at 90.
        const float cx = (rect.left + rect.right) / 2.0f;
        const float cy = (rect.top + rect.bottom) / 2.0f;
        _back->SetPosition(cx - _back->GetWidth() / 2.0f, cy - _back->GetHeight() / 2.0f);
        // The back turns only while its animation plays, so Pause also stops the turning.
        if (_desc.back_rotate_speed != 0.0f && _back->IsAnimationPlaying()) {
            _back_angle += _desc.back_rotate_speed;
            _back->SetAngle(_back_angle);
        }
    }
    _t += kPathStep;
    return finished;
}

bool CBonus::CheckPickUp()
{
    C2DObject* ship = _world.GetHeroObject();
    // Larger y is lower on the screen: the bonus must be at or below the ship's top.
    if (!ship || _obj->GetY() < ship->GetY())
        return false;
    // The outlines are built only when the hero is active, because of short-circuit evaluation.
    return _world.IsHeroActive() && Outline(*ship).Intersects(Outline(*_obj));
}

void CBonus::Render()
{
    if (_desc.has_back)
        _back->Render();
    _obj->Render();
}

void CBonus::Pause()
{
    _obj->StopAnimation();
    _back->StopAnimation();
}

void CBonus::Resume()
{
    _obj->PlayAnimation();
    _back->PlayAnimation();
}

void CBonus::Release()
{
    if (_obj)
        _obj->ReleaseRenderer();
    if (_back)
        _back->ReleaseRenderer();
}
