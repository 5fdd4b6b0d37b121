// The OpenGL 3.3 core device. It draws into an offscreen framebuffer of the
// back-buffer size (the 800x600 logical screen); Present scales that into the
// window at the size it has that moment, letterboxed, looks every colour up in
// the gamma ramp on the way, and swaps. Screen copies read the offscreen
// framebuffer, so they never show the gamma. States are applied lazily at each
// draw and only when they changed. While the window has not the focus, the
// program draws no frames: after each pump of events in which the window was
// exposed or resized then, the last picture is presented again, fitted to the
// window's size.
#pragma once

#include <array>
#include <memory>
#include <string>

#include "platform/event_pump.h"
#include "platform/render_device_base.h"

namespace platform {

class CSdlMainWindow;
struct GlObjects;
struct GlSpriteProgram;

class CGlDevice : public CRenderDeviceBase, private IEventListener {
public:
    // Makes an OpenGL 3.3 core context on the window; null when that or the
    // device's own GL objects cannot be made (`error` says why).
    static std::unique_ptr<CGlDevice> Create(CSdlMainWindow& window, const PresentParameters& parameters,
                                             std::string* error);
    ~CGlDevice() override;

    RenderCode TestCooperativeLevel() override { return RenderCode::Ok; }
    RenderCode Reset(const PresentParameters& parameters) override;
    RenderCode Clear(uint32_t argb) override;
    RenderCode Present() override;
    RenderCode SetGammaRamp(const GammaRamp& ramp) override;
    RenderCode CreateTexture(uint32_t width, uint32_t height, uint32_t levels, PixelFormat format,
                             TexturePtr* texture) override;
    RenderCode CreateVertexBuffer(uint32_t bytes, BufferPtr* buffer) override;
    RenderCode CreateIndexBuffer(uint32_t bytes, BufferPtr* buffer) override;
    RenderCode CopyScreen(ScreenCopy* copy) override;
    uint64_t GetAvailableTextureMem() const override;

    // The pixels Present would show, read back from the window's framebuffer
    // (its letterboxed part, scaled as presented, top row first, X8R8G8B8).
    RenderCode ReadPresented(ScreenCopy* copy);
    // "renderer / vendor / version" of the context.
    std::string RendererText() const;
    int MaxTextureSize() const;

protected:
    RenderCode ExecuteDraw(const DrawCall& draw) override;

private:
    CGlDevice(CSdlMainWindow& window, const PresentParameters& parameters);
    bool Init(std::string* error);
    // The program for texture presence and stage operations, built on first use.
    GlSpriteProgram* SpriteProgramFor(const std::array<int, 7>& key, std::string* error);
    void DrawPresentPass();
    void OnEvent(const SDL_Event&) override {}
    void OnPumpFinished() override;

    CSdlMainWindow& _window;
    void* _context = nullptr;
    std::unique_ptr<GlObjects> _gl;
};

} // namespace platform
