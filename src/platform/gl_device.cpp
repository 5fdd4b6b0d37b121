// The OpenGL 3.3 core device; see gl_device.h.
//
// Mapping of the layer's model onto OpenGL:
//  - positions go through world * view * projection as row vectors; the
//    matrices are uploaded as they are, which OpenGL reads as the transpose,
//    so the shader multiplies matrix * column vector;
//  - the layer's pixel centres lie at whole coordinates, OpenGL's at halves:
//    the vertex shader moves every vertex half a pixel right and down;
//  - the offscreen framebuffer's row 0 is the bottom of the screen, so screen
//    copies are turned over;
//  - depth clamping replaces the clipping on z that the layer never does;
//  - the framebuffer keeps alpha at 1 (writes to alpha are masked), as a
//    screen without alpha channel reads.
#include "platform/gl_device.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <map>

#include <SDL.h>
#include <dlfcn.h>
#include <epoxy/gl.h>
#include <link.h>

#include "platform/gl_programs.h"
#include "platform/letterbox.h"
#include "platform/pixel_codec.h"
#include "platform/sdl_main_window.h"

namespace platform {

namespace {

// Every module loaded so far (the display driver's among them, which the
// context just brought in) stays loaded for the rest of the process: SDL
// closes the display at exit and the driver would otherwise be unloaded
// before the leak check, leaving its own allocations without a module name
// for the suppressions to match.
int KeepModule(dl_phdr_info* info, size_t, void*)
{
    if (info->dlpi_name && info->dlpi_name[0] != '\0')
        dlopen(info->dlpi_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
    return 0;
}

void KeepLoadedModules()
{
    static const bool kept = (dl_iterate_phdr(KeepModule, nullptr), true);
    (void)kept;
}


// Shared by the device and every resource it made: resources outliving the
// device (or its context) must not touch OpenGL any more.
// They also clear the device's memory of what was last bound when they go,
// since a new resource may take the address of a freed one.
struct GlLife {
    bool alive = true;
    const void* vertex_buffer = nullptr;
    const void* index_buffer = nullptr;
};

class CGlTexture : public CMemoryTexture {
public:
    CGlTexture(uint32_t width, uint32_t height, uint32_t levels, PixelFormat format, std::shared_ptr<GlLife> life)
        : CMemoryTexture(width, height, levels, format), _life(std::move(life))
    {
        glGenTextures(1, &_name);
        glBindTexture(GL_TEXTURE_2D, _name);
        for (uint32_t level = 0; level < levels; ++level)
            glTexImage2D(GL_TEXTURE_2D, GLint(level), GL_RGBA8, GLsizei(LevelWidth(level)),
                         GLsizei(LevelHeight(level)), 0, GL_BGRA, GL_UNSIGNED_BYTE, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_BASE_LEVEL, 0);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, GLint(levels - 1));
    }

    ~CGlTexture() override
    {
        if (_life->alive)
            glDeleteTextures(1, &_name);
    }

    // Binds the texture to unit 0 after sending the levels written since the last draw.
    void Bind()
    {
        glBindTexture(GL_TEXTURE_2D, _name);
        for (uint32_t level = 0; level < GetLevelCount(); ++level) {
            if (!TakeChangedLevel(level))
                continue;
            const uint32_t width = LevelWidth(level), height = LevelHeight(level);
            std::vector<uint8_t> converted;
            const uint8_t* pixels = LevelBytes(level).data();
            if (Format() != PixelFormat::A8R8G8B8) {
                converted = DecodeLevelToBgra(Format(), width, height, LevelBytes(level));
                pixels = converted.data();
            }
            glTexSubImage2D(GL_TEXTURE_2D, GLint(level), 0, 0, GLsizei(width), GLsizei(height), GL_BGRA,
                            GL_UNSIGNED_BYTE, pixels);
        }
    }

private:
    std::shared_ptr<GlLife> _life;
    GLuint _name = 0;
};

class CGlBuffer : public CMemoryBuffer {
public:
    CGlBuffer(BufferKind kind, uint32_t bytes, std::shared_ptr<GlLife> life)
        : CMemoryBuffer(kind, bytes), _life(std::move(life))
    {
        glGenBuffers(1, &_name);
        // The copy target leaves the vertex array's bindings alone.
        glBindBuffer(GL_COPY_WRITE_BUFFER, _name);
        glBufferData(GL_COPY_WRITE_BUFFER, bytes, Bytes().data(), GL_DYNAMIC_DRAW);
    }

    ~CGlBuffer() override
    {
        const void* self = static_cast<const CMemoryBuffer*>(this);
        if (_life->vertex_buffer == self)
            _life->vertex_buffer = nullptr;
        if (_life->index_buffer == self)
            _life->index_buffer = nullptr;
        if (_life->alive)
            glDeleteBuffers(1, &_name);
    }

    GLuint Name() const { return _name; }

protected:
    void OnWritten(uint32_t offset, uint32_t size) override
    {
        glBindBuffer(GL_COPY_WRITE_BUFFER, _name);
        if (offset == 0 && size == Size()) // a whole rewrite lets the driver drop the old storage
            glBufferData(GL_COPY_WRITE_BUFFER, size, Bytes().data(), GL_DYNAMIC_DRAW);
        else
            glBufferSubData(GL_COPY_WRITE_BUFFER, offset, size, Bytes().data() + offset);
    }

private:
    std::shared_ptr<GlLife> _life;
    GLuint _name = 0;
};

const char* const kSpriteVertexShader = R"(#version 330 core
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec4 a_color;
layout(location = 2) in vec2 a_uv;
uniform mat4 u_transform;
uniform vec2 u_pixel_offset;
out vec4 v_color;
out vec2 v_uv;
void main()
{
    vec4 p = u_transform * vec4(a_position, 1.0);
    p.xy += u_pixel_offset * p.w;
    gl_Position = p;
    v_color = a_color;
    v_uv = a_uv;
}
)";

// The fragment stage is built per combination of stage operations, given as
// macros before this text, so each program does only its own arithmetic.
// Operations: 1 disable, 2 first argument, 3 second, 4 product, 5 doubled
// product, 6 sum. Arguments: 2 the texture, anything else the vertex colour.
const char* const kSpriteFragmentShader = R"(
in vec4 v_color;
in vec2 v_uv;
uniform sampler2D u_texture;
out vec4 o_color;
#define ARG(which) ((which) == 2 ? tex : v_color)
#define COMBINE(op, a, b) ((op) == 2 ? (a) : (op) == 3 ? (b) : (op) == 4 ? (a) * (b) : \
    (op) == 5 ? clamp(2.0 * (a) * (b), 0.0, 1.0) : (op) == 6 ? clamp((a) + (b), 0.0, 1.0) : v_color)
void main()
{
#if HAS_TEXTURE
    vec4 tex = texture(u_texture, v_uv);
#else
    vec4 tex = vec4(1.0);
#endif
    o_color = vec4(COMBINE(COLOR_OP, ARG(COLOR_ARG1), ARG(COLOR_ARG2)).rgb,
                   COMBINE(ALPHA_OP, ARG(ALPHA_ARG1), ARG(ALPHA_ARG2)).a);
}
)";

GLenum BlendFactorToGl(uint32_t factor)
{
    switch (factor) {
    case BlendZero: return GL_ZERO;
    case BlendOne: return GL_ONE;
    case BlendSrcColor: return GL_SRC_COLOR;
    case BlendInvSrcColor: return GL_ONE_MINUS_SRC_COLOR;
    case BlendSrcAlpha: return GL_SRC_ALPHA;
    case BlendInvSrcAlpha: return GL_ONE_MINUS_SRC_ALPHA;
    case BlendDestAlpha: return GL_DST_ALPHA;
    case BlendInvDestAlpha: return GL_ONE_MINUS_DST_ALPHA;
    case BlendDestColor: return GL_DST_COLOR;
    case BlendInvDestColor: return GL_ONE_MINUS_DST_COLOR;
    default: return GL_ONE;
    }
}

GLenum AddressToGl(uint32_t address)
{
    switch (address) {
    case AddressMirror: return GL_MIRRORED_REPEAT;
    case AddressClamp: return GL_CLAMP_TO_EDGE;
    default: return GL_REPEAT;
    }
}

GLenum MinFilterToGl(uint32_t min_filter, uint32_t mip_filter)
{
    const bool linear = min_filter == FilterLinear;
    switch (mip_filter) {
    case FilterPoint: return linear ? GL_LINEAR_MIPMAP_NEAREST : GL_NEAREST_MIPMAP_NEAREST;
    case FilterLinear: return linear ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_LINEAR;
    default: return linear ? GL_LINEAR : GL_NEAREST;
    }
}

GLenum PrimitiveToGl(PrimitiveType type)
{
    switch (type) {
    case PrimitiveType::PointList: return GL_POINTS;
    case PrimitiveType::LineList: return GL_LINES;
    case PrimitiveType::LineStrip: return GL_LINE_STRIP;
    case PrimitiveType::TriangleList: return GL_TRIANGLES;
    case PrimitiveType::TriangleStrip: return GL_TRIANGLE_STRIP;
    case PrimitiveType::TriangleFan: return GL_TRIANGLE_FAN;
    }
    return GL_TRIANGLES;
}

// Reads `width` x `height` BGRA pixels from the bound read framebuffer at
// (x, y) into a top-row-first screen copy with opaque alpha.
//
// The driver is waited for first. Mesa's software renderer drawing on threads
// (llvmpipe of Mesa 22.3.6) lets glReadPixels of the offscreen framebuffer
// return before that framebuffer's drawing is done when frames went one after
// the other and the screen was just drawn to the window: squares of 64 x 64
// pixels then come back black, half drawn or from an earlier frame.
// tools/gl_thread_check shows it with plain OpenGL calls. A copy is rare
// (screenshots, tests), so the wait costs nothing worth keeping the fault for.
void ReadPixelsTopDown(int x, int y, int width, int height, ScreenCopy* copy)
{
    copy->width = uint32_t(width);
    copy->height = uint32_t(height);
    copy->format = PixelFormat::X8R8G8B8;
    copy->pitch = width * 4;
    std::vector<uint8_t> bottom_up(size_t(copy->pitch) * height);
    glFinish();
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glReadPixels(x, y, width, height, GL_BGRA, GL_UNSIGNED_BYTE, bottom_up.data());
    copy->bits.resize(bottom_up.size());
    for (int row = 0; row < height; ++row)
        std::memcpy(&copy->bits[size_t(row) * copy->pitch], &bottom_up[size_t(height - 1 - row) * copy->pitch],
                    size_t(copy->pitch));
    for (size_t i = 3; i < copy->bits.size(); i += 4)
        copy->bits[i] = 0xFF;
}

} // namespace

struct GlSpriteProgram {
    GLuint name = 0;
    GLint u_transform = -1, u_pixel_offset = -1;
    uint64_t transform_version = 0; // of the transform last uploaded
};

// Everything OpenGL the device owns, and what it last set, so draws change
// only what differs.
struct GlObjects {
    std::shared_ptr<GlLife> life = std::make_shared<GlLife>();
    // One sprite program per combination of texture presence and stage operations.
    using ProgramKey = std::array<int, 7>;
    std::map<ProgramKey, GlSpriteProgram> sprite_programs;
    const GlSpriteProgram* current_program = nullptr;
    uint64_t transform_version = 1;
    D3DXMATRIX combined;
    GLuint present_program = 0;
    GLuint vao = 0, present_vao = 0;
    GLuint framebuffer = 0, screen = 0, ramp = 0, sampler = 0;
    uint32_t width = 0, height = 0;
    int max_texture = 0;

    // Last applied state; `valid` false forces everything to be set again.
    bool valid = false;
    bool blend = false;
    GLenum src = GL_ONE, dst = GL_ZERO;
    uint32_t cull = 0;
    D3DXMATRIX world, view, projection;
    GLenum wrap_s = 0, wrap_t = 0, min_filter = 0, mag_filter = 0;
    uint32_t stride = 0;
    bool ramp_changed = true;

    ~GlObjects() { life->alive = false; }
};

CGlDevice::CGlDevice(CSdlMainWindow& window, const PresentParameters& parameters)
    : CRenderDeviceBase(parameters), _window(window), _gl(std::make_unique<GlObjects>())
{
    EventPump().AddListener(static_cast<IEventListener*>(this));
}

CGlDevice::~CGlDevice()
{
    EventPump().RemoveListener(static_cast<IEventListener*>(this));
    if (!_context)
        return;
    // The context's objects end with it anyway; they are deleted one by one
    // only where that asks nothing of a window the server lost.
    if (_window.IsGone() && SDL_GL_GetCurrentContext() != _context) {
        _gl.reset();
        SDL_GL_DeleteContext(_context);
        return;
    }
    SDL_GL_MakeCurrent(_window.Handle(), _context);
    for (const auto& [key, program] : _gl->sprite_programs)
        glDeleteProgram(program.name);
    glDeleteProgram(_gl->present_program);
    glDeleteVertexArrays(1, &_gl->vao);
    glDeleteVertexArrays(1, &_gl->present_vao);
    glDeleteFramebuffers(1, &_gl->framebuffer);
    const GLuint textures[] = {_gl->screen, _gl->ramp};
    glDeleteTextures(2, textures);
    glDeleteSamplers(1, &_gl->sampler);
    _gl.reset();
    SDL_GL_DeleteContext(_context);
}

std::unique_ptr<CGlDevice> CGlDevice::Create(CSdlMainWindow& window, const PresentParameters& parameters,
                                             std::string* error)
{
    std::string reason;
    std::unique_ptr<CGlDevice> device(new CGlDevice(window, parameters));
    if (!device->Init(&reason)) {
        if (error)
            *error = reason;
        return nullptr;
    }
    return device;
}

bool CGlDevice::Init(std::string* error)
{
    const PresentParameters& parameters = GetPresentParameters();
    if (parameters.back_buffer_width == 0 || parameters.back_buffer_height == 0) {
        *error = "back buffer of no size";
        return false;
    }
    SetCoreContextAttributes();
    _context = SDL_GL_CreateContext(_window.Handle());
    if (!_context) {
        *error = std::string("OpenGL 3.3 context: ") + SDL_GetError();
        return false;
    }
    KeepLoadedModules();
    if (!parameters.windowed && !_window.SetFullscreen(true, error))
        return false;
    SDL_GL_SetSwapInterval(parameters.vsync ? 1 : 0);

    GlObjects& gl = *_gl;
    gl.present_program = LinkProgram(kPresentVertexShader, kPresentFragmentShader, error);
    // The program of the default stage states is made now, so a driver that
    // cannot build the sprite programs fails here rather than at a draw.
    if (!gl.present_program || !SpriteProgramFor({1, OpModulate, ArgTexture, ArgCurrent, OpSelectArg1, ArgTexture,
                                                   ArgCurrent}, error))
        return false;
    glUseProgram(gl.present_program);
    glUniform1i(glGetUniformLocation(gl.present_program, "u_screen"), 0);
    glUniform1i(glGetUniformLocation(gl.present_program, "u_ramp"), 1);

    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &gl.max_texture);
    glGenVertexArrays(1, &gl.vao);
    glGenVertexArrays(1, &gl.present_vao);
    glGenSamplers(1, &gl.sampler);

    glGenTextures(1, &gl.ramp);
    glBindTexture(GL_TEXTURE_2D, gl.ramp);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 256, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);

    glGenTextures(1, &gl.screen);
    glGenFramebuffers(1, &gl.framebuffer);
    glBindTexture(GL_TEXTURE_2D, gl.screen);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    gl.width = parameters.back_buffer_width;
    gl.height = parameters.back_buffer_height;
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, GLsizei(gl.width), GLsizei(gl.height), 0, GL_BGRA, GL_UNSIGNED_BYTE,
                 nullptr);
    glBindFramebuffer(GL_FRAMEBUFFER, gl.framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, gl.screen, 0);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        *error = "offscreen framebuffer incomplete";
        return false;
    }
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    Clear(0xFF000000);
    if (const GLenum code = glGetError(); code != GL_NO_ERROR) {
        *error = "OpenGL error " + std::to_string(code) + " while setting up";
        return false;
    }
    return true;
}

RenderCode CGlDevice::Reset(const PresentParameters& parameters)
{
    if (parameters.back_buffer_width == 0 || parameters.back_buffer_height == 0 ||
        int(parameters.back_buffer_width) > _gl->max_texture || int(parameters.back_buffer_height) > _gl->max_texture)
        return RenderCode::InvalidCall;
    if (_window.IsGone())
        return RenderCode::Failed;
    if (parameters.windowed == _window.IsFullscreen() && !_window.SetFullscreen(!parameters.windowed, nullptr))
        return RenderCode::Failed;
    if (parameters.back_buffer_width != _gl->width || parameters.back_buffer_height != _gl->height) {
        _gl->width = parameters.back_buffer_width;
        _gl->height = parameters.back_buffer_height;
        glBindTexture(GL_TEXTURE_2D, _gl->screen);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, GLsizei(_gl->width), GLsizei(_gl->height), 0, GL_BGRA,
                     GL_UNSIGNED_BYTE, nullptr);
    }
    SDL_GL_SetSwapInterval(parameters.vsync ? 1 : 0);
    ResetState(parameters);
    ++_gl->transform_version; // the pixel offset follows the back-buffer size
    _gl->valid = false;
    return RenderCode::Ok;
}

RenderCode CGlDevice::Clear(uint32_t argb)
{
    glBindFramebuffer(GL_FRAMEBUFFER, _gl->framebuffer);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glClearColor(float((argb >> 16) & 0xFF) / 255.0f, float((argb >> 8) & 0xFF) / 255.0f,
                 float(argb & 0xFF) / 255.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_FALSE);
    return RenderCode::Ok;
}

RenderCode CGlDevice::SetGammaRamp(const GammaRamp& ramp)
{
    _gl->ramp_changed = true;
    return CRenderDeviceBase::SetGammaRamp(ramp);
}

void CGlDevice::DrawPresentPass()
{
    GlObjects& gl = *_gl;
    if (gl.ramp_changed) {
        // The top byte of each 16-bit entry is the presented 8-bit value.
        uint8_t texels[256 * 4];
        for (int i = 0; i < 256; ++i) {
            texels[i * 4] = uint8_t(Gamma().red[i] >> 8);
            texels[i * 4 + 1] = uint8_t(Gamma().green[i] >> 8);
            texels[i * 4 + 2] = uint8_t(Gamma().blue[i] >> 8);
            texels[i * 4 + 3] = 0xFF;
        }
        glBindTexture(GL_TEXTURE_2D, gl.ramp);
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 256, 1, GL_RGBA, GL_UNSIGNED_BYTE, texels);
        gl.ramp_changed = false;
    }
    // Fitted to the size the window has now, whether or not SDL told of it.
    _window.FollowSize();
    int width = 0, height = 0;
    _window.GetDrawableSize(&width, &height);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glViewport(0, 0, width, height);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    const Letterbox box = ComputeLetterbox(width, height);
    // Letterbox y counts from the top; the window framebuffer's from the bottom.
    glViewport(box.x, height - box.y - box.height, box.width, box.height);
    DrawPresentTriangle(gl.present_program, gl.screen, gl.ramp, gl.present_vao);
    gl.valid = false;
}

RenderCode CGlDevice::Present()
{
    if (_window.IsGone())
        return RenderCode::Ok; // nothing to show it on; the program is on its way out
    DrawPresentPass();
    SDL_GL_SwapWindow(_window.Handle());
    return RenderCode::Ok;
}

void CGlDevice::OnPumpFinished()
{
    // The loops draw nothing while the window has not the focus; what the
    // window system wiped or resized then shows the last picture again.
    if (_context && _window.TakeOwedPicture())
        Present();
}

RenderCode CGlDevice::ReadPresented(ScreenCopy* copy)
{
    if (!copy)
        return RenderCode::InvalidCall;
    if (_window.IsGone())
        return RenderCode::Failed;
    DrawPresentPass();
    int width = 0, height = 0;
    _window.GetDrawableSize(&width, &height);
    const Letterbox box = ComputeLetterbox(width, height);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    ReadPixelsTopDown(box.x, height - box.y - box.height, box.width, box.height, copy);
    return RenderCode::Ok;
}

RenderCode CGlDevice::CopyScreen(ScreenCopy* copy)
{
    if (!copy)
        return RenderCode::InvalidCall;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, _gl->framebuffer);
    ReadPixelsTopDown(0, 0, int(_gl->width), int(_gl->height), copy);
    return RenderCode::Ok;
}

RenderCode CGlDevice::CreateTexture(uint32_t width, uint32_t height, uint32_t levels, PixelFormat format,
                                    TexturePtr* texture)
{
    if (!texture || width == 0 || height == 0 || format == PixelFormat::Unknown)
        return RenderCode::InvalidCall;
    if (int(width) > _gl->max_texture || int(height) > _gl->max_texture)
        return RenderCode::Unsupported;
    const uint32_t full_chain = FullChainLevels(width, height);
    if (levels > full_chain)
        return RenderCode::InvalidCall;
    *texture = std::make_shared<CGlTexture>(width, height, levels == 0 ? full_chain : levels, format, _gl->life);
    return RenderCode::Ok;
}

RenderCode CGlDevice::CreateVertexBuffer(uint32_t bytes, BufferPtr* buffer)
{
    if (!buffer || bytes == 0)
        return RenderCode::InvalidCall;
    *buffer = std::make_shared<CGlBuffer>(BufferKind::Vertex, bytes, _gl->life);
    return RenderCode::Ok;
}

RenderCode CGlDevice::CreateIndexBuffer(uint32_t bytes, BufferPtr* buffer)
{
    if (!buffer || bytes < 2 || bytes % 2 != 0)
        return RenderCode::InvalidCall;
    *buffer = std::make_shared<CGlBuffer>(BufferKind::Index16, bytes, _gl->life);
    return RenderCode::Ok;
}

uint64_t CGlDevice::GetAvailableTextureMem() const
{
    // Drivers that tell their free memory do it through these (in KiB);
    // otherwise textures share the system's memory, as with software renderers.
    GLint kib[4] = {};
    if (epoxy_has_gl_extension("GL_NVX_gpu_memory_info")) {
        glGetIntegerv(0x9049 /* current available video memory */, kib);
        return uint64_t(kib[0]) << 10;
    }
    if (epoxy_has_gl_extension("GL_ATI_meminfo")) {
        glGetIntegerv(0x87FC /* texture free memory */, kib);
        return uint64_t(kib[0]) << 10;
    }
    return uint64_t(SDL_GetSystemRAM()) << 20;
}

std::string CGlDevice::RendererText() const
{
    const auto text = [](GLenum name) {
        const auto* value = reinterpret_cast<const char*>(glGetString(name));
        return std::string(value ? value : "?");
    };
    return text(GL_RENDERER) + " / " + text(GL_VENDOR) + " / " + text(GL_VERSION);
}

int CGlDevice::MaxTextureSize() const
{
    return _gl->max_texture;
}

GlSpriteProgram* CGlDevice::SpriteProgramFor(const std::array<int, 7>& key, std::string* error)
{
    const auto found = _gl->sprite_programs.find(key);
    if (found != _gl->sprite_programs.end())
        return &found->second;
    char defines[256];
    std::snprintf(defines, sizeof defines,
                  "#version 330 core\n#define HAS_TEXTURE %d\n#define COLOR_OP %d\n#define COLOR_ARG1 %d\n"
                  "#define COLOR_ARG2 %d\n#define ALPHA_OP %d\n#define ALPHA_ARG1 %d\n#define ALPHA_ARG2 %d\n",
                  key[0], key[1], key[2], key[3], key[4], key[5], key[6]);
    const std::string fragment = std::string(defines) + kSpriteFragmentShader;
    GlSpriteProgram program;
    program.name = LinkProgram(kSpriteVertexShader, fragment.c_str(), error);
    if (!program.name)
        return nullptr;
    program.u_transform = glGetUniformLocation(program.name, "u_transform");
    program.u_pixel_offset = glGetUniformLocation(program.name, "u_pixel_offset");
    glUseProgram(program.name);
    glUniform1i(glGetUniformLocation(program.name, "u_texture"), 0);
    _gl->current_program = nullptr;
    return &_gl->sprite_programs.emplace(key, program).first->second;
}

RenderCode CGlDevice::ExecuteDraw(const DrawCall& draw)
{
    GlObjects& gl = *_gl;
    const bool all = !gl.valid;
    if (all) {
        glBindFramebuffer(GL_FRAMEBUFFER, gl.framebuffer);
        glViewport(0, 0, GLsizei(gl.width), GLsizei(gl.height));
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_FALSE);
        glDisable(GL_DEPTH_TEST);
        glEnable(GL_DEPTH_CLAMP);
        gl.current_program = nullptr;
        glBindVertexArray(gl.vao);
        glBindSampler(0, gl.sampler);
        gl.life->vertex_buffer = gl.life->index_buffer = nullptr;
        gl.valid = true;
    }

    const bool blend = RenderStateValue(RenderState::AlphaBlendEnable) != 0;
    if (all || blend != gl.blend) {
        blend ? glEnable(GL_BLEND) : glDisable(GL_BLEND);
        gl.blend = blend;
    }
    const GLenum src = BlendFactorToGl(RenderStateValue(RenderState::SrcBlend));
    const GLenum dst = BlendFactorToGl(RenderStateValue(RenderState::DestBlend));
    if (all || src != gl.src || dst != gl.dst) {
        glBlendFunc(src, dst);
        gl.src = src;
        gl.dst = dst;
    }
    const uint32_t cull = RenderStateValue(RenderState::CullMode);
    if (all || cull != gl.cull) {
        // The framebuffer is shown the way round OpenGL draws it, so windings
        // seen on the screen are OpenGL's: culling one winding keeps the other.
        if (cull == CullClockwise || cull == CullCounterClockwise) {
            glEnable(GL_CULL_FACE);
            glCullFace(GL_BACK);
            glFrontFace(cull == CullClockwise ? GL_CCW : GL_CW);
        } else {
            glDisable(GL_CULL_FACE);
        }
        gl.cull = cull;
    }

    const D3DXMATRIX& world = Transform(TransformKind::World);
    const D3DXMATRIX& view = Transform(TransformKind::View);
    const D3DXMATRIX& projection = Transform(TransformKind::Projection);
    if (!(world == gl.world) || !(view == gl.view) || !(projection == gl.projection)) {
        D3DXMatrixMultiply(&gl.combined, &world, &view);
        D3DXMatrixMultiply(&gl.combined, &gl.combined, &projection);
        gl.world = world;
        gl.view = view;
        gl.projection = projection;
        ++gl.transform_version;
    }

    const bool has_texture = draw.texture != nullptr;
    const GlObjects::ProgramKey key = {has_texture ? 1 : 0,
                                       int(StageStateValue(0, TextureStageState::ColorOp)),
                                       int(StageStateValue(0, TextureStageState::ColorArg1)),
                                       int(StageStateValue(0, TextureStageState::ColorArg2)),
                                       int(StageStateValue(0, TextureStageState::AlphaOp)),
                                       int(StageStateValue(0, TextureStageState::AlphaArg1)),
                                       int(StageStateValue(0, TextureStageState::AlphaArg2))};
    std::string error;
    GlSpriteProgram* program = SpriteProgramFor(key, &error);
    if (!program)
        return RenderCode::Failed;
    if (program != gl.current_program) {
        glUseProgram(program->name);
        gl.current_program = program;
    }
    if (program->transform_version != gl.transform_version) {
        glUniformMatrix4fv(program->u_transform, 1, GL_FALSE, &gl.combined.m[0][0]);
        glUniform2f(program->u_pixel_offset, 1.0f / float(gl.width), -1.0f / float(gl.height));
        program->transform_version = gl.transform_version;
    }

    if (has_texture) {
        // Bound every draw: a texture is cheap to bind, and binding is when its
        // written levels are sent.
        static_cast<CGlTexture*>(const_cast<CMemoryTexture*>(draw.texture))->Bind();
        const GLenum wrap_s = AddressToGl(StageStateValue(0, TextureStageState::AddressU));
        const GLenum wrap_t = AddressToGl(StageStateValue(0, TextureStageState::AddressV));
        const GLenum min_filter = MinFilterToGl(StageStateValue(0, TextureStageState::MinFilter),
                                                StageStateValue(0, TextureStageState::MipFilter));
        const GLenum mag_filter =
            StageStateValue(0, TextureStageState::MagFilter) == FilterLinear ? GL_LINEAR : GL_NEAREST;
        if (wrap_s != gl.wrap_s || wrap_t != gl.wrap_t || min_filter != gl.min_filter ||
            mag_filter != gl.mag_filter) {
            glSamplerParameteri(gl.sampler, GL_TEXTURE_WRAP_S, GLint(wrap_s));
            glSamplerParameteri(gl.sampler, GL_TEXTURE_WRAP_T, GLint(wrap_t));
            glSamplerParameteri(gl.sampler, GL_TEXTURE_MIN_FILTER, GLint(min_filter));
            glSamplerParameteri(gl.sampler, GL_TEXTURE_MAG_FILTER, GLint(mag_filter));
            gl.wrap_s = wrap_s, gl.wrap_t = wrap_t, gl.min_filter = min_filter, gl.mag_filter = mag_filter;
        }
    }

    if (draw.vertices != gl.life->vertex_buffer || draw.stride != gl.stride) {
        glBindBuffer(GL_ARRAY_BUFFER, static_cast<const CGlBuffer*>(draw.vertices)->Name());
        const auto stride = GLsizei(draw.stride);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(0));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE, stride, reinterpret_cast<const void*>(12));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(16));
        gl.life->vertex_buffer = draw.vertices;
        gl.stride = draw.stride;
    }

    const GLenum mode = PrimitiveToGl(draw.type);
    if (!draw.indices) {
        glDrawArrays(mode, GLint(draw.first), GLsizei(draw.count));
        return RenderCode::Ok;
    }
    if (draw.indices != gl.life->index_buffer) {
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, static_cast<const CGlBuffer*>(draw.indices)->Name());
        gl.life->index_buffer = draw.indices;
    }
    glDrawRangeElementsBaseVertex(mode, draw.min_index, draw.min_index + draw.vertex_count - 1, GLsizei(draw.count),
                                  GL_UNSIGNED_SHORT, reinterpret_cast<const void*>(uintptr_t(draw.first) * 2),
                                  GLint(draw.base_vertex));
    return RenderCode::Ok;
}

} // namespace platform
