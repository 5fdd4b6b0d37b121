// The plain OpenGL program the drawing layer and the sprite batches are
// measured against: 10,000 textured 32x32 quads a frame, written into a vertex
// buffer each frame and drawn with one indexed call, alpha blending, texture
// times colour, linear filtering, clamped addressing, straight into the
// window; it waits for the frame to finish (glFinish) so the rasteriser is
// measured. RunComparedWithPlainOpenGL runs every registered benchmark,
// interleaved, and prints one benchmark's frame rate and main-thread CPU time
// a frame against this program's. Whatever is compared with it draws the
// same texture (TextureTexels) and colours (QuadColor).
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <SDL.h>
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include "platform/render_system.h"

namespace plain_gl {

constexpr int kQuads = 10000;
constexpr float kSize = 32.0f;

inline std::vector<uint32_t> TextureTexels()
{
    std::vector<uint32_t> texels(32 * 32);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            texels[y * 32 + x] = uint32_t(((x + y) * 8) & 0xFF) << 24 | uint32_t(x * 8) << 16 | uint32_t(y * 8) << 8 | 0x80;
    return texels;
}

// The colour of quad q: white, a little less blue for some, three quarters opaque.
inline uint32_t QuadColor(int q)
{
    return 0xC0FFFFFF - uint32_t(q % 64);
}

inline std::vector<uint16_t> QuadIndices()
{
    std::vector<uint16_t> indices;
    for (int q = 0; q < kQuads; ++q) {
        const auto b = uint16_t(4 * q);
        indices.insert(indices.end(), {b, uint16_t(b + 1), uint16_t(b + 2), uint16_t(b + 3), uint16_t(b + 2),
                                       uint16_t(b + 1)});
    }
    return indices;
}

// The quads of one frame, moving a little every frame, in the sprite vertex
// layout (x, y, z, ARGB, u, v); positions already in screen pixels.
inline void WriteQuads(platform::SpriteVertex* out, int frame)
{
    for (int q = 0; q < kQuads; ++q) {
        const float x = std::fmod(float(q * 37 + frame), 800.0f - kSize) - 0.5f;
        const float y = std::fmod(float(q * 53) + float(q % 7) * float(frame), 600.0f - kSize) - 0.5f;
        const uint32_t color = QuadColor(q);
        out[4 * q + 0] = {x, y, 0, color, 0, 0};
        out[4 * q + 1] = {x + kSize, y, 0, color, 1, 0};
        out[4 * q + 2] = {x, y + kSize, 0, color, 0, 1};
        out[4 * q + 3] = {x + kSize, y + kSize, 0, color, 1, 1};
    }
}

// An OpenGL device of the drawing layer on a hidden 800x600 window, with the
// engine's fixed 2D states.
struct LayerDevice {
    std::unique_ptr<platform::IRenderSystem> system;
    std::unique_ptr<platform::IMainWindow> window;
    std::unique_ptr<platform::IRenderDevice> device;

    // False (and the benchmark skipped) when no device can be made.
    bool Open(benchmark::State& state)
    {
        using namespace platform;
        std::string error;
        system = CreateOpenGLRenderSystem(&error);
        PresentParameters parameters;
        parameters.vsync = false;
        if (!system || !Succeeded(system->CreateMainWindow({"bench", {0, 0, 800, 600}, false}, &window)) ||
            !Succeeded(system->CreateDevice(0, DeviceType::Hardware, *window, parameters, &device))) {
            state.SkipWithError(("no OpenGL device: " + error + (system ? system->LastErrorText() : "")).c_str());
            return false;
        }
        D3DXMATRIX m;
        device->SetTransform(TransformKind::World, *D3DXMatrixTranslation(&m, -400, -300, 0));
        device->SetTransform(TransformKind::View, *D3DXMatrixScaling(&m, 1, -1, 1));
        device->SetTransform(TransformKind::Projection, *D3DXMatrixOrthoLH(&m, 800, 600, 1.0f, -1.0f));
        device->SetRenderState(RenderState::ZEnable, 0);
        device->SetRenderState(RenderState::Lighting, 0);
        device->SetRenderState(RenderState::Clipping, 0);
        device->SetRenderState(RenderState::AlphaBlendEnable, 1);
        device->SetRenderState(RenderState::SrcBlend, BlendSrcAlpha);
        device->SetRenderState(RenderState::DestBlend, BlendInvSrcAlpha);
        for (auto s : {TextureStageState::AddressU, TextureStageState::AddressV})
            device->SetTextureStageState(0, s, AddressClamp);
        for (auto s : {TextureStageState::MagFilter, TextureStageState::MinFilter})
            device->SetTextureStageState(0, s, FilterLinear);
        device->SetTextureStageState(0, TextureStageState::AlphaOp, OpModulate);
        device->SetVertexFormat(kSpriteVertexFormat);
        return true;
    }
};

inline const char* const kPlainVertexShader = R"(#version 330 core
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec4 a_color;
layout(location = 2) in vec2 a_uv;
out vec4 v_color;
out vec2 v_uv;
void main()
{
    gl_Position = vec4((a_position.x + 0.5) / 400.0 - 1.0, 1.0 - (a_position.y + 0.5) / 300.0, 0.5, 1.0);
    v_color = a_color;
    v_uv = a_uv;
}
)";

inline const char* const kPlainFragmentShader = R"(#version 330 core
in vec4 v_color;
in vec2 v_uv;
uniform sampler2D u_texture;
out vec4 o_color;
void main() { o_color = texture(u_texture, v_uv) * v_color; }
)";

// A shader that failed to compile, or a program that failed to link, would
// draw nothing and look fast: either ends the benchmark with the driver's text.
inline GLuint Shader(GLenum kind, const char* source, std::string& error)
{
    const GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint compiled = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
    if (compiled != GL_TRUE) {
        char text[1024] = {};
        glGetShaderInfoLog(shader, sizeof text, nullptr, text);
        error += std::string(kind == GL_VERTEX_SHADER ? "vertex" : "fragment") + " shader: " + text;
    }
    return shader;
}

inline bool Linked(GLuint program, std::string& error)
{
    GLint linked = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    if (linked == GL_TRUE)
        return true;
    char text[1024] = {};
    glGetProgramInfoLog(program, sizeof text, nullptr, text);
    error += std::string("link: ") + text;
    return false;
}

inline void PlainOpenGL(benchmark::State& state)
{
    SDL_InitSubSystem(SDL_INIT_VIDEO);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_Window* window = SDL_CreateWindow("plain", 0, 0, 800, 600, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    SDL_GLContext context = window ? SDL_GL_CreateContext(window) : nullptr;
    if (!context) {
        state.SkipWithError(SDL_GetError());
        if (window)
            SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return;
    }
    SDL_GL_SetSwapInterval(0);

    std::string error;
    const GLuint program = glCreateProgram();
    const GLuint vs = Shader(GL_VERTEX_SHADER, kPlainVertexShader, error);
    const GLuint fs = Shader(GL_FRAGMENT_SHADER, kPlainFragmentShader, error);
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    if (!error.empty() || !Linked(program, error)) {
        state.SkipWithError(error.c_str());
        glDeleteShader(vs);
        glDeleteShader(fs);
        glDeleteProgram(program);
        SDL_GL_DeleteContext(context);
        SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return;
    }
    glUseProgram(program);

    GLuint texture = 0, vao = 0, buffers[2] = {};
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    const auto texels = TextureTexels();
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 32, 32, 0, GL_BGRA, GL_UNSIGNED_BYTE, texels.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);

    glGenVertexArrays(1, &vao);
    glBindVertexArray(vao);
    glGenBuffers(2, buffers);
    const auto index_data = QuadIndices();
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers[1]);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(index_data.size() * 2), index_data.data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ARRAY_BUFFER, buffers[0]);
    const GLsizei stride = sizeof(platform::SpriteVertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(0));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE, stride, reinterpret_cast<const void*>(12));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(16));
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glViewport(0, 0, 800, 600);

    std::vector<platform::SpriteVertex> vertices(kQuads * 4);
    int frame = 0;
    for (auto _ : state) {
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        WriteQuads(vertices.data(), frame++);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertices.size() * stride), vertices.data(), GL_DYNAMIC_DRAW);
        glDrawElements(GL_TRIANGLES, kQuads * 6, GL_UNSIGNED_SHORT, nullptr);
        SDL_GL_SwapWindow(window);
        glFinish();
    }
    state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);

    glDeleteBuffers(2, buffers);
    glDeleteVertexArrays(1, &vao);
    glDeleteTextures(1, &texture);
    glDeleteShader(vs);
    glDeleteShader(fs);
    glDeleteProgram(program);
    SDL_GL_DeleteContext(context);
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// Keeps the frame rate of every run and prints the comparison at the end.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    // `subject` is the benchmark function compared, `label` its line's name.
    RatioReporter(std::string subject, std::string label) : _subject(std::move(subject)), _label(std::move(label)) {}

    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.error_occurred || run.run_type != Run::RT_Iteration)
                continue;
            const auto found = run.counters.find("fps");
            if (found == run.counters.end())
                continue;
            _fps[run.run_name.function_name].push_back(found->second.value);
            // The main thread's processor time per frame, in milliseconds (the
            // benchmarks report in that unit): on a software rasteriser the
            // frame rate is mostly the rasteriser's, the CPU time is ours.
            _cpu_ms[run.run_name.function_name].push_back(run.GetAdjustedCPUTime());
        }
    }

    void PrintComparison() const
    {
        const auto median = [](std::vector<double> values) {
            std::sort(values.begin(), values.end());
            return values.empty() ? 0.0 : values[values.size() / 2];
        };
        const auto layer = _fps.find(_subject), plain = _fps.find("PlainOpenGL");
        if (layer == _fps.end() || plain == _fps.end())
            return;
        const double layer_fps = median(layer->second), plain_fps = median(plain->second);
        const double layer_cpu = median(_cpu_ms.at(_subject)), plain_cpu = median(_cpu_ms.at("PlainOpenGL"));
        std::printf("\n%d textured 32x32 quads a frame (median of %zu runs each):\n", kQuads, layer->second.size());
        std::printf("  %-14s: %8.2f frames/s, %7.3f ms main-thread CPU a frame\n", _label.c_str(), layer_fps,
                    layer_cpu);
        std::printf("  plain OpenGL  : %8.2f frames/s, %7.3f ms main-thread CPU a frame\n", plain_fps, plain_cpu);
        std::printf("  ratio         : %8.1f %% frame rate, %6.1f %% CPU a frame\n",
                    plain_fps > 0 ? 100.0 * layer_fps / plain_fps : 0.0,
                    plain_cpu > 0 ? 100.0 * layer_cpu / plain_cpu : 0.0);
    }

private:
    std::string _subject;
    std::string _label;
    std::map<std::string, std::vector<double>> _fps;
    std::map<std::string, std::vector<double>> _cpu_ms;
};

// Several short repetitions of each benchmark, interleaved at random, so a
// machine whose load changes during the run weighs on all alike; medians are
// compared. Headless by default (SDL's offscreen driver).
inline int RunComparedWithPlainOpenGL(int argc, char** argv, const std::string& subject, const std::string& label)
{
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    std::vector<char*> arguments(argv, argv + argc);
    char interleave[] = "--benchmark_enable_random_interleaving=true";
    arguments.insert(arguments.begin() + 1, interleave);
    int count = int(arguments.size());
    benchmark::Initialize(&count, arguments.data());
    RatioReporter reporter(subject, label);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintComparison();
    benchmark::Shutdown();
    return 0;
}

} // namespace plain_gl
