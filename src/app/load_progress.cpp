// The plain loading screen: picture, turning overlay and label.
#include "app/load_progress.h"

#include "engine/engine_core.h"
#include "gui/language_keeper.h"
#include "sprites/2d_object.h"

namespace {

// One angle for every loading screen of the run.
float g_overlay_angle = 0.0f;

} // namespace

BaseGraphics CLoadProgress::DefaultGraphics()
{
    BaseGraphics graphics;
    graphics.texture = "Textures\\Common\\128.tga";
    graphics.width = 128;
    graphics.height = 128;
    graphics.tex_rect = FLOAT_RECT(0.0f, 0.0f, 128.0f, 128.0f);
    graphics.color = 0xFFFFFFFFu;
    return graphics;
}

CLoadProgress::CLoadProgress()
{
    Create(DefaultGraphics());
}

CLoadProgress::~CLoadProgress()
{
    // Each sprite's renderer is released before its object is destroyed, and a sprite that was
    // never made is skipped.
    for (std::unique_ptr<C2DObject>* sprite : {&_picture, &_overlay}) {
        if (*sprite)
            (*sprite)->ReleaseRenderer();
        sprite->reset();
    }
}

float CLoadProgress::GetOverlayAngle()
{
    return g_overlay_angle;
}

void CLoadProgress::Create(const BaseGraphics& graphics)
{
    // Without a core the screen is laid out for 800 by 600.
    const int width = g_EngineCore ? g_EngineCore->GetScreenWidth() : 800;
    const int height = g_EngineCore ? g_EngineCore->GetScreenHeight() : 600;
    // Integer halves centre the picture: on a 1024 by 768 screen a 128 by 128 picture lands at
    // 448, 320.
    const float x = float(width / 2 - graphics.width / 2);
    const float y = float(height / 2 - graphics.height / 2);

    _picture = std::make_unique<C2DObject>();
    _picture->Create(x, y, graphics);
    _overlay = std::make_unique<C2DObject>();
    _overlay->SetRectTex(x, y, float(graphics.width), float(graphics.height), FLOAT_RECT(0.0f, 0.0f, 128.0f, 128.0f));
    _overlay->LoadRenderer("Textures\\Common\\128_shadow.tga");
    g_overlay_angle = 0.0f;

    // Both reset callbacks are set to null, so a device reset calls none that were set earlier.
    if (g_EngineCore) {
        g_EngineCore->SetCallback(IEngineCore::CCB_BEFORE_RESET, nullptr);
        g_EngineCore->SetCallback(IEngineCore::CCB_AFTER_RESET, nullptr);
    }
    // The label sits 100 pixels below the screen's centre, below the picture.
    if (CLanguageKeeper* labels = GetLanguageKeeper())
        labels->PrintLabelTo(_label, float(width / 2), float(height / 2 + 100), "Loading");
}

void CLoadProgress::SetPosition(float x, float y)
{
    // Moves nothing unless both sprites exist.
    if (_picture && _overlay) {
        _picture->SetPosition(x, y);
        _overlay->SetPosition(x, y);
    }
}

void CLoadProgress::Update()
{
    _picture->Render();
    _overlay->Render();
    // The frame shows the angle of the step before.
    _overlay->SetAngle(g_overlay_angle);
    // The angle grows by 22.5 a step and is never wrapped: after 16 steps it reads 360.
    g_overlay_angle += kTurnPerStep;
    _label.Render();
}

void CLoadProgress::Step()
{
    // Without a core, or when BeginFrame fails, nothing is drawn and the angle does not move.
    if (!g_EngineCore || !g_EngineCore->BeginFrame())
        return;
    g_EngineCore->Clear(0);
    Update();
    g_EngineCore->EndFrame();
}
