// The explosion manager: descriptions, sprite and particle-effect explosions,
// lent emitters and the process-wide holder.
#include "weapons/explosion.h"

#include <algorithm>
#include <exception>

#include "engine/engine_helpers.h"
#include "engine/error_text.h"
#include "engine/log_file.h"
#include "engine/xml_file.h"
#include "platform/escaped_text.h"
#include "platform/float_to_int.h"
#include "sprites/2d_object.h"
#include "sprites/pyro_effect_player.h"
#include "sprites/renderer_keeper.h"
#include "weapons/content_limits.h"
#include "weapons/game_links.h"
#include "weapons/slivers.h"

namespace {

// A lent id: the lending manager's generation in the high half, the effect
// player's id in the low half. Generations count from 1 and a run never
// makes 2^32 managers, so an id of an earlier manager is never taken for
// one of a later manager's. The player never hands out 0xFFFFFFFF, so
// kNoEmitter names nothing either.
constexpr unsigned kGenerationShift = 32;
// The low 32 bits of an id. PlayerId masks with it to recover the effect player's own id.
constexpr uint64_t kPlayerIdMask = (uint64_t(1) << kGenerationShift) - 1;

// Each call returns one more than the previous call, starting at 1. Each manager built in a run
// takes one of these values. The counter lives for the whole process, so it keeps counting across
// ReleaseExplosionManager.
uint64_t NextGeneration()
{
    static uint64_t last = 0;
    return ++last;
}

// The holder behind GetExplosionManager. Resetting it runs the manager's destructor, and with it
// Release.
std::unique_ptr<CExplosion> g_ExplosionManager;

// Explosions larger than this (a few screens) are cut to it, so that the
// random stretch stays within an int.
constexpr int kMaxSize = 4096;

// A description already in range is left untouched. An out-of-range one is logged once, then each
// side is clamped separately: for example, 5000 by -3 becomes 4096 by 0.
void CapSize(const std::string& alias, BaseGraphics& graphics)
{
    if (graphics.width <= kMaxSize && graphics.height <= kMaxSize && graphics.width >= 0 && graphics.height >= 0) {
        return;
    }
    GetLog().Print(LOG_WARNING, "Explosion %s: size %dx%d cut to 0..%d.", platform::QuotedName(alias).c_str(),
                   graphics.width,
                   graphics.height, kMaxSize);
    graphics.width = std::clamp(graphics.width, 0, kMaxSize);
    graphics.height = std::clamp(graphics.height, 0, kMaxSize);
}

// The description's animation, played once. Without an animation file the
// explosion shows its texture rectangle for one tick.
void LoadAnimation(ExplDesc& desc)
{
    if (desc.graphics.animation_file.empty()) {
        desc.animation.Init(true, 1);
        desc.animation.AddFrame(desc.graphics.tex_rect, nullptr);
    } else {
        desc.animation.Load(desc.graphics.animation_file);
    }
    // Both branches set the animation to play once. RemoveFinished drops a sprite as soon as its
    // animation reaches the last frame index.
    desc.animation.SetAnimateOnce(true);
}

} // namespace

// The generation is taken at construction, before anything is loaded. This means every id the
// manager ever lends carries it.
CExplosion::CExplosion() : _generation(NextGeneration()) {}

CExplosion::~CExplosion()
{
    Release();
}

// The player and the renderer keeper are made before LoadDesc runs. LoadDesc asks the keeper for
// each sprite explosion's batch, and it skips that step when there is no keeper.
void CExplosion::Load(const std::string& desc_file, const char* library)
{
    _player = std::make_unique<Pyro::CEffectPlayer>();
    // A library that does not load leaves every effect without particles;
    // the player has said why.
    _player->Init(library);
    _renderers = std::make_unique<CRendererKeeper>();
    LoadDesc(desc_file);
}

void CExplosion::LoadDesc(const std::string& desc_file)
{
    CXMLFile file(desc_file);
    // The map is emptied first, so a reload replaces the old descriptions instead of merging with
    // them. Only the first kMaxKinds Explosion elements are read.
    _descs.clear();
    const CXMLNodeList nodes = file.SelectNodes("//Explosions/Explosion", content_limits::kMaxKinds);
    for (int i = 0; i < nodes.GetCount(); ++i) {
        const CXMLNode node = nodes.GetNode(i);
        ExplDesc desc;
        const std::string alias = node.GetAttribute("alias", "");
        desc.graphics = ReadBaseGraphics(node);
        CapSize(alias, desc.graphics);
        // Any nonzero is_pyro marks a particle-effect explosion. For those, no slivers, animation
        // or batch are set up, and CreateExplosion hands the alias to the effect player.
        desc.is_pyro = node.GetAttributeInt("is_pyro", 0) != 0;
        if (!desc.is_pyro) {
            desc.slivers = ReadSliversDesc(node.SelectNode("Slivers"));
            // Explosion debris is for show: it hurts neither side.
            desc.slivers.owner_type = -1;
            LoadAnimation(desc);
            // The batch is fetched here so that its texture is loaded at start. The returned
            // pointer is not kept; CreateSpriteExplosion asks for it again.
            if (_renderers && !desc.graphics.texture.empty()) {
                _renderers->GetRenderer(desc.graphics.texture);
            }
        }
        // emplace leaves an existing key as it is, so a repeated alias keeps the description read
        // first.
        _descs.emplace(alias, std::move(desc));
    }
}

// Sprites are detached in Clear before the keeper releases its batches. Every step checks for null
// first, so a second call finds nothing to shut down or release.
void CExplosion::Release()
{
    if (_player) {
        _player->Shutdown();
        _player.reset();
    }
    Clear();
    if (_renderers) {
        _renderers->ReleaseAll();
        _renderers.reset();
    }
    _pyro_ids.clear();
}

void CExplosion::Clear()
{
    // Each sprite is detached from its shared batch before the vector destroys it.
    for (auto& sprite : _sprites) {
        sprite->DetachRenderer();
    }
    _sprites.clear();
    _slivers.clear();
}

const ExplDesc* CExplosion::FindDesc(const std::string& alias) const
{
    const auto found = _descs.find(alias);
    // Returns null for an unknown alias. The pointer is good only until LoadDesc empties the map.
    return found != _descs.end() ? &found->second : nullptr;
}

void CExplosion::CreateExplosion(const char* alias, float x, float y)
{
    // A null or empty alias returns quietly. An unknown alias, by contrast, is logged as an error.
    if (alias == nullptr || *alias == '\0') {
        return;
    }
    const ExplDesc* desc = FindDesc(alias);
    if (desc == nullptr) {
        GetLog().Print(LOG_ERROR, "Explosion alias not found: %s", platform::QuotedName(alias).c_str());
        return;
    }
    if (!desc->is_pyro) {
        CreateSpriteExplosion(*desc, x, y);
        return;
    }
    if (!_player) {
        return;
    }
    try {
        // The player's bare id goes into _pyro_ids. These are the manager's own effects and are
        // never lent: Update draws them, and RemoveFinished drops them once the player no longer
        // knows them.
        _pyro_ids.push_back(_player->AddEmitter(alias, platform::TruncateToInt(x), platform::TruncateToInt(y)));
    } catch (const std::exception& e) {
        GetLog().Print(LOG_ERROR, "Explosion %s: %s", platform::QuotedName(alias).c_str(), ExceptionText(e).c_str());
    }
}

void CExplosion::CreateSpriteExplosion(const ExplDesc& desc, float x, float y)
{
    // Both caps are checked together, so a full list refuses the whole explosion, sprite and
    // slivers alike. The warning is logged once per run of refusals, and the next accepted
    // explosion re-arms it.
    if (_sprites.size() >= kMaxSprites || _slivers.size() >= kMaxBursts) {
        if (!_limit_logged) {
            GetLog().Print(LOG_WARNING, "Too many explosions at once (%zu sprites, %zu bursts); new ones are dropped.",
                           _sprites.size(), _slivers.size());
            _limit_logged = true;
        }
        return;
    }
    _limit_logged = false;
    // A missing keeper or an empty texture name gives null. The explosion is then refused with an
    // error before anything is created.
    CTexturedRectsList* batch =
        _renderers && !desc.graphics.texture.empty() ? _renderers->GetRenderer(desc.graphics.texture) : nullptr;
    if (batch == nullptr) {
        GetLog().Print(LOG_ERROR, "Cant get renderer for texture %s!",
                       platform::QuotedName(desc.graphics.texture).c_str());
        return;
    }
    int w = desc.graphics.width;
    int h = desc.graphics.height;
    // Stretched along one axis only, to 81..120 % of its described size.
    const bool stretch_width = GameRand() % 10 < 5;
    // GameRand() % 40 of 0 gives a scale of 1.20, and 39 gives 0.81. For example, a 96-pixel side
    // with 39 becomes TruncateToInt(77.76) = 77.
    const double scale = (120.0 - double(GameRand() % 40)) / 100.0;
    int& side = stretch_width ? w : h;
    side = platform::TruncateToInt(scale * side);

    auto sprite = std::make_unique<C2DObject>();
    // The rectangle is centred with integer halves: a 77-wide sprite at x = 100 starts at 100 - 38
    // = 62. The sprite points at the description's animation, not at a copy of it.
    sprite->SetRect(x - float(w / 2), y - float(h / 2), float(w), float(h), &desc.animation);
    sprite->SetSharedRenderer(batch);
    // A whole-degree angle from 0 to 359.
    sprite->SetAngle(float(GameRand() % 360));
    _sprites.push_back(std::move(sprite));

    // Each sprite explosion starts its own burst at the centre. The two lists are pruned
    // separately, so their lengths can differ.
    auto slivers = std::make_unique<CSlivers>();
    slivers->Init(desc.slivers);
    slivers->Start(x, y);
    _slivers.push_back(std::move(slivers));
}

void CExplosion::Update()
{
    // Bursts started while these update (a fragment dying into an explosion
    // of its own) join the list behind them and move from the next frame on.
    const size_t bursts = _slivers.size();
    // The loop indexes the vector instead of using iterators. This keeps it correct when a burst's
    // update appends to _slivers and the vector reallocates.
    for (size_t i = 0; i < bursts; ++i) {
        _slivers[i]->Update();
    }
    if (_player) {
        // The player's Render takes ints, so the kept ids are copied into a vector<int>.
        const std::vector<int> ids(_pyro_ids.begin(), _pyro_ids.end());
        _player->Render(ids);
    }
    if (_renderers) {
        // Sprite explosions are drawn here through their shared batches, not one by one.
        _renderers->RenderAll();
    }
    // Pruning comes after drawing, so an item that has just ended is still drawn in this frame.
    RemoveFinished();
}

void CExplosion::RemoveFinished()
{
    // A sprite is detached from its batch before it is erased. A one-frame texture explosion is
    // already at its last frame (0), so it lasts a single update.
    std::erase_if(_sprites, [](const std::unique_ptr<C2DObject>& sprite) {
        const CAnimation* animation = sprite->GetAnimation();
        if (animation->GetCurrentFrame() < animation->GetFrameCount() - 1) {
            return false;
        }
        sprite->DetachRenderer();
        return true;
    });
    // A burst goes once its last sliver is gone.
    std::erase_if(_slivers, [](const std::unique_ptr<CSlivers>& burst) { return burst->GetSliverCount() == 0; });
    // An effect goes when the player no longer has its emitter. When there is no player at all,
    // every effect goes.
    std::erase_if(_pyro_ids, [this](uint32_t id) { return !_player || !_player->EmitterExists(id); });
}

bool CExplosion::PlayerId(explosion::EmitterId id, uint32_t& player_id) const
{
    // Refuses kNoEmitter, any id from another generation, and every id when no player exists. For
    // example, generation 2 with player id 7 is 0x0000000200000007; a manager of generation 3 sees
    // a high half of 2 and refuses it.
    if (!_player || id == explosion::kNoEmitter || (id >> kGenerationShift) != _generation) {
        return false;
    }
    player_id = uint32_t(id & kPlayerIdMask);
    return true;
}

bool CExplosion::IsLentHere(explosion::EmitterId id) const
{
    uint32_t player_id = 0;
    // Only the generation and the player's presence are checked. Whether the emitter still runs is
    // what EmitterExists tells.
    return PlayerId(id, player_id);
}

explosion::EmitterId CExplosion::AddEmitter(const char* name, float x, float y)
{
    if (!_player || name == nullptr) {
        return explosion::kNoEmitter;
    }
    try {
        const uint32_t player_id =
            _player->AddEmitter(name, platform::TruncateToInt(x), platform::TruncateToInt(y));
        // Generation 1 with player id 5 gives 0x0000000100000005. A lent id is not added to
        // _pyro_ids, so RemoveFinished never drops it.
        return (_generation << kGenerationShift) | player_id;
    } catch (const std::exception& e) {
        // On an exception, the borrower gets kNoEmitter.
        GetLog().Print(LOG_ERROR, "Emitter %s: %s", platform::QuotedName(name).c_str(), ExceptionText(e).c_str());
        return explosion::kNoEmitter;
    }
}

void CExplosion::SetEmitterPos(explosion::EmitterId id, float x, float y)
{
    // An id that fails PlayerId is ignored. An id that passes is handed to the player even if the
    // player has already dropped that emitter.
    if (uint32_t pid = 0; PlayerId(id, pid)) {
        _player->SetEmitterPos(pid, x, y);
    }
}

void CExplosion::MoveEmitter(explosion::EmitterId id, float dx, float dy)
{
    if (uint32_t pid = 0; PlayerId(id, pid)) {
        _player->MoveEmitter(pid, dx, dy);
    }
}

bool CExplosion::GetEmitterPos(explosion::EmitterId id, float& x, float& y)
{
    uint32_t pid = 0;
    // Short-circuit: x and y are touched only when the id belongs to this manager and the player
    // reports a position.
    return PlayerId(id, pid) && _player->GetEmitterPos(pid, x, y);
}

bool CExplosion::EmitterExists(explosion::EmitterId id)
{
    uint32_t pid = 0;
    return PlayerId(id, pid) && _player->EmitterExists(pid);
}

void CExplosion::RemoveEmitter(explosion::EmitterId id)
{
    if (uint32_t pid = 0; PlayerId(id, pid)) {
        _player->RemoveEmitter(pid);
    }
}

void CExplosion::RenderEmitters(const std::vector<explosion::EmitterId>& ids)
{
    if (!_player) {
        return;
    }
    std::vector<int> own;
    own.reserve(ids.size());
    // Ids of other managers are skipped without a word, so a mixed list draws only this manager's
    // emitters.
    for (explosion::EmitterId id : ids) {
        if (uint32_t pid = 0; PlayerId(id, pid)) {
            own.push_back(int(pid));
        }
    }
    _player->Render(own);
}

void CExplosion::RenderEmitter(explosion::EmitterId id)
{
    if (uint32_t pid = 0; PlayerId(id, pid)) {
        _player->Render(pid);
    }
}

namespace explosion {

IExplosionManager* GetExplosionManager()
{
    // The manager is made on first use, and again after a release, with the default description
    // file and library.
    if (!g_ExplosionManager) {
        g_ExplosionManager = std::make_unique<CExplosion>();
        g_ExplosionManager->Load();
    }
    return g_ExplosionManager.get();
}

void ReleaseExplosionManager()
{
    // The next GetExplosionManager builds a manager with a new generation, so ids from this one
    // name nothing there.
    g_ExplosionManager.reset();
}

} // namespace explosion
