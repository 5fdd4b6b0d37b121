// Frame rate of the drawing layer against the plain OpenGL program of
// plain_gl_quads.h doing the same work: 10,000 textured 32x32 quads a frame.
// The layer draws offscreen and presents through its gamma pass. At the end
// the two frame rates and their ratio are printed.
//
// Run headless: SDL_VIDEODRIVER=offscreen (the default here) on Mesa.
#include <benchmark/benchmark.h>

#include "plain_gl_quads.h"

namespace {

using namespace plain_gl;

void ThroughTheLayer(benchmark::State& state)
{
    using namespace platform;
    LayerDevice layer;
    if (!layer.Open(state)) {
        return;
    }
    IRenderDevice* device = layer.device.get();

    TexturePtr texture;
    device->CreateTexture(32, 32, 1, PixelFormat::A8R8G8B8, &texture);
    LockedRect locked;
    texture->LockRect(0, &locked, nullptr, 0);
    const auto texels = TextureTexels();
    std::memcpy(locked.bits, texels.data(), texels.size() * 4);
    texture->UnlockRect(0);

    BufferPtr vertices, indices;
    device->CreateVertexBuffer(kQuads * 4 * sizeof(SpriteVertex), &vertices);
    device->CreateIndexBuffer(kQuads * 6 * 2, &indices);
    uint8_t* data = nullptr;
    indices->Lock(0, 0, &data, 0);
    const auto index_data = QuadIndices();
    std::memcpy(data, index_data.data(), index_data.size() * 2);
    indices->Unlock();

    int frame = 0;
    for (auto _ : state) {
        device->Clear(0xFF000000);
        device->BeginScene();
        vertices->Lock(0, 0, &data, 0);
        WriteQuads(reinterpret_cast<SpriteVertex*>(data), frame++);
        vertices->Unlock();
        device->SetTexture(0, texture);
        device->SetStreamSource(0, vertices, sizeof(SpriteVertex));
        device->SetIndices(indices, 0);
        if (!Succeeded(device->DrawIndexedPrimitive(PrimitiveType::TriangleList, 0, kQuads * 4, 0, kQuads * 2))) {
            state.SkipWithError("draw refused");
            break;
        }
        device->EndScene();
        device->Present();
        glFinish();
    }
    state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}

} // namespace

BENCHMARK(ThroughTheLayer)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0)->Repetitions(5);
BENCHMARK(PlainOpenGL)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0)->Repetitions(5);

int main(int argc, char** argv)
{
    return RunComparedWithPlainOpenGL(argc, argv, "ThroughTheLayer", "drawing layer");
}
