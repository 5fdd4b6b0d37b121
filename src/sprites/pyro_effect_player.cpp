// The effect player: loading, the effect clock and the render calls.
#include "sprites/pyro_effect_player.h"

#include "engine/log_file.h"
#include "platform/clock.h"
#include "platform/escaped_text.h"
#include "sprites/pyro_file.h"
#include "sprites/pyro_library.h"
#include "sprites/pyro_noise.h"
#include "sprites/sprite_device.h"

namespace Pyro {

namespace {

using platform::RenderState;
using platform::TextureStageState;

// These two lists name the states saved in Update and restored in EndRender. Entry i of each list
// pairs with entry i of SavedStates::render and SavedStates::stage.
constexpr std::array<RenderState, 6> kSavedRender = {RenderState::ZEnable,          RenderState::Lighting,
                                                     RenderState::CullMode,         RenderState::AlphaBlendEnable,
                                                     RenderState::SrcBlend,         RenderState::DestBlend};
constexpr std::array<TextureStageState, 6> kSavedStage = {
    TextureStageState::ColorOp,   TextureStageState::ColorArg1, TextureStageState::ColorArg2,
    TextureStageState::AlphaOp,   TextureStageState::AlphaArg1, TextureStageState::AlphaArg2};

// Two render calls less than a millisecond apart wait for the clock; a clock
// that does not move on at all (a stopped test clock) counts as 1 ms.
constexpr int kClockWaits = 5;
// A pause longer than this (a dragged window, a loading screen) advances the
// effects by kPauseStep only.
constexpr float kMaxStep = 0.2f;
// With these values, a 500 ms gap advances the effects by 0.01 s, not 0.5 s.
constexpr float kPauseStep = 0.01f;

} // namespace

bool CEffectPlayer::Init(const char* path)
{
    return Start(path);
}

bool CEffectPlayer::Init()
{
    return Start(nullptr);
}

bool CEffectPlayer::Start(const char* path)
{
    CParticleLibrary* library = GetParticleLibrary();
    // A player joins the shared buffers only once, so calling Init again does not add a second
    // user.
    if (!_holds_buffers) {
        if (!library->CreateBuffers(GetSpriteDevice())) {
            return false;
        }
        _holds_buffers = true;
    }
    if (path != nullptr) {
        CPyroFile file;
        // Another player may be drawing from the library: a file that cannot
        // be opened leaves it as it was.
        if (!file.Open(path)) {
            GetLog().Print(LOG_ERROR, "Pyro: Can't open library file %s.", platform::QuotedName(path).c_str());
            return false;
        }
        // The file is closed whether or not the read succeeded.
        const bool read = library->Read(file);
        file.Close();
        if (!read || !library->CreateTextures(Buffers()->GetDevice())) {
            // If the read or the textures fail, the shared library is emptied, but this player
            // keeps its hold on the buffers.
            library->Clear();
            return false;
        }
    }
    _time = 0;
    // The clock starts from the current tick, so the first Update measures the time since Start.
    _last_tick = platform::Clock().TickMs();
    InitNoise();
    return true;
}

void CEffectPlayer::Shutdown()
{
    CParticleLibrary* library = GetParticleLibrary();
    // Textures are released on every call. The buffers are left only by a player that holds them,
    // so calling Shutdown twice does not take away another player's share.
    library->ReleaseTextures();
    if (!_holds_buffers) {
        return;
    }
    _holds_buffers = false;
    if (!library->ReleaseBuffers()) {
        return;
    }
    // This is reached only when ReleaseBuffers reports true.
    DeleteParticleLibrary();
}

CEffectBuffers* CEffectPlayer::Buffers() const
{
    return &GetParticleLibrary()->Buffers();
}

uint32_t CEffectPlayer::AddEmitter(const char* name, int x, int y)
{
    // The instance records the player's current time as its start, so its curve time begins at 0.
    return _emitters.Add(*GetParticleLibrary(), name, _time, float(x), float(y));
}

void CEffectPlayer::Render(uint32_t id)
{
    // Every Update must be followed by EndRender, which restores the states that Update saved.
    Update();
    _emitters.Render(*Buffers(), _time, id);
    EndRender();
}

void CEffectPlayer::Render(const std::vector<int>& ids)
{
    Update();
    for (int id : ids) {
        // A negative int becomes a very large unsigned id here.
        _emitters.Render(*Buffers(), _time, uint32_t(id));
    }
    EndRender();
}

void CEffectPlayer::RenderAll()
{
    Update();
    _emitters.RenderAll(*Buffers(), _time);
    EndRender();
}

void CEffectPlayer::Update()
{
    platform::IRenderDevice* device = Buffers()->GetDevice();
    // States are saved before the empty check, so EndRender restores them even when there is
    // nothing to advance.
    _saved.valid = false;
    if (device != nullptr) {
        SaveStates(*device);
    }
    if (_emitters.Empty()) {
        return;
    }
    platform::IClock& clock = platform::Clock();
    uint32_t now = clock.TickMs();
    // Unsigned subtraction still gives the right difference when the tick counter wraps around.
    uint32_t elapsed = now - _last_tick;
    for (int wait = 0; elapsed < 1 && wait < kClockWaits; ++wait) {
        platform::SleepMs(1);
        now = clock.TickMs();
        elapsed = now - _last_tick;
    }
    // For example, 16 ms gives dt = 0.016. A clock that never moved gives 0.001. A 250 ms gap
    // exceeds kMaxStep and gives 0.01.
    float dt = float(elapsed < 1 ? 1 : elapsed) / 1000.0f;
    if (dt > kMaxStep) {
        dt = kPauseStep;
    }
    _time += dt;
    _last_tick = now;
    if (device != nullptr) {
        // Depth testing is turned off for the effect draws. ZEnable is one of the saved states, so
        // EndRender turns it back.
        device->SetRenderState(RenderState::ZEnable, 0);
    }
    // Every instance emits and ages its particles before any particle is moved.
    _emitters.Update(_time, dt);
    _emitters.MoveParticles(_time, dt);
}

void CEffectPlayer::EndRender()
{
    // Removal comes after drawing, so an instance that drew a live particle in this call has
    // last_drawn equal to _time and stays.
    _emitters.RemoveDead(_time, kMaxHiddenTime);
    if (platform::IRenderDevice* device = Buffers()->GetDevice()) {
        RestoreStates(*device);
    }
}

void CEffectPlayer::SaveStates(platform::IRenderDevice& device)
{
    for (size_t i = 0; i < kSavedRender.size(); ++i) {
        device.GetRenderState(kSavedRender[i], &_saved.render[i]);
    }
    for (size_t i = 0; i < kSavedStage.size(); ++i) {
        // Only texture stage 0 is saved and restored.
        device.GetTextureStageState(0, kSavedStage[i], &_saved.stage[i]);
    }
    device.GetVertexFormat(&_saved.vertex_format);
    _saved.valid = true;
}

void CEffectPlayer::RestoreStates(platform::IRenderDevice& device)
{
    // Nothing was saved when there was no device at Update. Clearing valid means a second restore
    // changes nothing.
    if (!_saved.valid) {
        return;
    }
    for (size_t i = 0; i < kSavedRender.size(); ++i) {
        device.SetRenderState(kSavedRender[i], _saved.render[i]);
    }
    for (size_t i = 0; i < kSavedStage.size(); ++i) {
        device.SetTextureStageState(0, kSavedStage[i], _saved.stage[i]);
    }
    device.SetVertexFormat(_saved.vertex_format);
    _saved.valid = false;
}

} // namespace Pyro
