#include "app/headless_game_engine.h"

#include "app/program_start.h"
#include "gui/language_keeper.h"
#include "platform/recording_device.h"
#include "profiles/difficulty_list.h"
#include "sprites/texture_keeper.h"

CHeadlessGameEngine::CHeadlessGameEngine(std::unique_ptr<ISoundKeeper> sound_keeper)
{
    CEngineCore::Services services;
    services.make_render_system = [] {
        // A run of whole levels reads at most the frame it just drew: a
        // record of every frame would grow by gigabytes over one level.
        auto system = std::make_unique<platform::CRecordingRenderSystem>();
        system->KeepLastFrameOnly(true);
        return system;
    };
    services.sound_keeper = std::move(sound_keeper);
    _core = std::make_unique<CEngineCore>(std::move(services));
    if (!_core->Init(true))
        return;
    g_EngineCore = _core.get();
    // Units without their sprites would not fly: textures go on the core's
    // device, the fonts' among them.
    _previous_source = SetSpriteDeviceSource([this] { return _core->GetRenderDevice()->GetDevice(); });
    // Shots and units outside the playfield count as gone: its bounds first.
    ReadPlayfieldBounds();
    // The display's labels take their fonts from the selected language.
    GetLanguageKeeper()->SelectLanguage(0);
    // Scores and enemy guns follow the difficulty played at.
    g_difficulties.Load();
    _ok = true;
}

CHeadlessGameEngine::~CHeadlessGameEngine()
{
    if (!_ok)
        return;
    if (CTextureKeeper* textures = CTextureKeeper::Instance())
        textures->ReleaseAll();
    SetSpriteDeviceSource(_previous_source);
    g_EngineCore = nullptr;
}
