// CPU cost of the sprite batch per quad: every quad moves each frame, so the
// batch recomputes every quad, rewrites its vertex buffer and submits its
// draw. On the recording device (which also copies what it draws) and, for
// the frame rate, on the OpenGL device headless with 10,000 moving 32x32
// sprites against the plain OpenGL program of plain_gl_quads.h, with its
// texture and colours; and the removal of 10,000 sprites in one frame.
//   build/normal/bench/sprite_batch_bench
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "plain_gl_quads.h"
#include "platform/recording_device.h"
#include "sprites/sprite_device.h"
#include "sprites/textured_rect.h"
#include "sprites/textured_rects_list.h"

namespace {

// The shipped orb sheet.
const std::string kTexture = std::string(VANTREL_DATA_DIR) + "/Textures/Sprites/orb.tga";

// n quads of 32x32 spread over the screen, each showing the top left 32x32
// of the texture in the plain program's colour, turned by a few degrees each
// when asked.
void Fill(CTexturedRectsList& batch, int n, bool turned)
{
    batch.EnableAnimation(false);
    for (int i = 0; i < n; ++i) {
        const float x = float((i * 37) % 768);
        const float y = float((i * 53) % 568);
        batch.AddRect(FLOAT_RECT(x, y, x + 32, y + 32), FLOAT_RECT(0, 0, 32, 32));
        CTexturedRect& quad = *batch.GetRect(unsigned(i));
        quad.SetAngle(turned ? float(i % 360) : 0.0f);
        const uint32_t color = plain_gl::QuadColor(i);
        quad.SetColor(color & 0xFFFFFF, 4);
        quad.SetAlpha(color >> 24, 4);
    }
}

// The plain program's texture as a TGA file (32-bit, top row first), so the
// batch on the OpenGL device draws the very texels the plain program does.
std::string WritePlainTexture()
{
    const std::filesystem::path path = std::filesystem::temp_directory_path() /
                                       ("vantrel_bench_" + std::to_string(getpid()) + "_texels.tga");
    uint8_t header[18] = {};
    header[2] = 2;     // uncompressed true colour
    header[12] = 32;   // width
    header[14] = 32;   // height
    header[16] = 32;   // bits a pixel
    header[17] = 0x28; // top row first, 8 bits of alpha
    const auto texels = plain_gl::TextureTexels();
    std::ofstream file(path, std::ios::binary);
    file.write(reinterpret_cast<const char*>(header), sizeof header);
    // ARGB words in memory order are the file's B, G, R, A bytes.
    file.write(reinterpret_cast<const char*>(texels.data()), std::streamsize(texels.size() * 4));
    return path.string();
}

// One frame: every quad moves, the batch rebuilds and draws.
void Frame(CTexturedRectsList& batch, int frame)
{
    const float dx = (frame & 1) ? 1.0f : -1.0f;
    batch.Move(dx, 0);
    batch.Render();
}

// Runs `run` with a batch on the shipped texture, drawn on the recording
// device.
template <typename F>
void OnRecordingDevice(F run)
{
    platform::CRecordingDevice device{platform::PresentParameters{}};
    device.SetVertexFormat(platform::kSpriteVertexFormat);
    device.BeginScene();
    const auto previous = SetSpriteDeviceSource([&device] { return &device; });
    {
        CTexturedRectsList batch;
        batch.LoadTexture(kTexture.c_str());
        run(batch, device);
    }
    SetSpriteDeviceSource(previous);
}

// Runs `frame` on a batch of state.range(0) quads on the recording device
// and reports the time per quad.
template <typename F>
void PerQuad(benchmark::State& state, F frame)
{
    OnRecordingDevice([&](CTexturedRectsList& batch, platform::CRecordingDevice& device) {
        Fill(batch, int(state.range(0)), true);
        int number = 0;
        for (auto _ : state) {
            frame(batch, number++);
            device.ClearRecord();
        }
        state.counters["ns_per_quad"] = benchmark::Counter(
            double(state.iterations() * state.range(0)), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    });
}

// Move, rebuild and draw (the recording device copies every drawn vertex).
void RebuildAndSubmit(benchmark::State& state)
{
    PerQuad(state, Frame);
}
BENCHMARK(RebuildAndSubmit)->Arg(1000)->Arg(10000)->Arg(16384)->Unit(benchmark::kMicrosecond);

// The batch's own work without the device: recompute and write every quad.
void RebuildOnly(benchmark::State& state)
{
    PerQuad(state, [](CTexturedRectsList& batch, int number) {
        batch.Move((number & 1) ? 1.0f : -1.0f, 0);
        batch.UpdateBuffers();
    });
}
BENCHMARK(RebuildOnly)->Arg(1000)->Arg(10000)->Arg(16384)->Unit(benchmark::kMicrosecond);

// 10,000 registered sprites leave their batch in one frame, as when a burst
// of particles dies together, oldest first; the batch then draws what is
// left. Arg: the sprites registered, of which every n / 10,000-th goes (all
// of them, or every other one of 20,000).
void MassRemoval(benchmark::State& state)
{
    constexpr int kRemoved = 10000;
    const int registered = int(state.range(0));
    const int step = registered / kRemoved;
    std::vector<CTexturedRect> sprites(static_cast<size_t>(registered));
    for (int i = 0; i < registered; ++i) {
        const float x = float((i * 37) % 768);
        const float y = float((i * 53) % 568);
        sprites[size_t(i)].SetRect(FLOAT_RECT(x, y, x + 32, y + 32), nullptr);
    }
    OnRecordingDevice([&](CTexturedRectsList& batch, platform::CRecordingDevice& device) {
        batch.EnableAnimation(false);
        for (auto _ : state) {
            state.PauseTiming();
            batch.RemoveAllObjects();
            for (CTexturedRect& sprite : sprites)
                batch.AddObject(&sprite);
            batch.Render();
            device.ClearRecord();
            state.ResumeTiming();
            for (int i = 0; i < registered; i += step)
                batch.RemoveObject(&sprites[size_t(i)]);
            batch.Render();
        }
        state.counters["removed_per_frame"] = kRemoved;
    });
}
BENCHMARK(MassRemoval)->Arg(10000)->Arg(20000)->Unit(benchmark::kMillisecond);

// 10,000 moving 32x32 sprites a frame through one batch on the
// OpenGL device: clear, rebuild, draw, present, wait for the frame.
void SpriteBatchOpenGL(benchmark::State& state)
{
    plain_gl::LayerDevice layer;
    if (!layer.Open(state)) {
        return;
    }
    platform::IRenderDevice& device = *layer.device;
    const auto previous = SetSpriteDeviceSource([&device] { return &device; });
    {
        const std::string texels = WritePlainTexture();
        CTexturedRectsList batch;
        batch.LoadTexture(texels.c_str());
        std::filesystem::remove(texels);
        Fill(batch, plain_gl::kQuads, false); // axis-aligned, as the plain program draws
        int frame = 0;
        for (auto _ : state) {
            device.Clear(0xFF000000);
            device.BeginScene();
            Frame(batch, frame++);
            device.EndScene();
            device.Present();
            glFinish();
        }
        state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    }
    SetSpriteDeviceSource(previous);
}
using plain_gl::PlainOpenGL;
BENCHMARK(SpriteBatchOpenGL)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0)->Repetitions(5);
BENCHMARK(PlainOpenGL)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0)->Repetitions(5);

} // namespace

int main(int argc, char** argv)
{
    return plain_gl::RunComparedWithPlainOpenGL(argc, argv, "SpriteBatchOpenGL", "sprite batch");
}
