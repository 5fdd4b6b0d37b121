// Feeds arbitrary bytes to the sliver burst reader through the XML wrapper
// (a document the wrapper cannot parse is skipped), then fires the burst it
// describes and runs it for a few frames on a recording device, shooting at
// it as a bullet would. Pictures are left out: a burst from a document must
// cost nothing but its own numbers.
#include "engine/xml_file.h"
#include "fuzz_scratch.h"
#include "platform/recording_device.h"
#include "sprites/polygon.h"
#include "sprites/sprite_device.h"
#include "weapons/game_links.h"
#include "weapons/slivers.h"

namespace {

struct FuzzClock : IGameClock {
    uint32_t GetTimer() const override { return tick; }
    bool IsPaused() const override { return false; }
    uint32_t tick = 1;
};

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    CFuzzScratch::Create("slivers");
    static platform::CRecordingDevice device{platform::PresentParameters{}};
    device.SetVertexFormat(platform::kSpriteVertexFormat);
    device.BeginScene();
    SetSpriteDeviceSource([] { return &device; });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CXMLFile xml;
    if (!xml.TryLoad(CFuzzScratch::Write("input.xml", data, size).string())) {
        return 0;
    }
    SliversDesc desc = ReadSliversDesc(xml.SelectNode("/*"));
    desc.shell.graphics.texture.clear();
    desc.shell.tail = TailDesc{};
    if (desc.shell.graphics.animation_file != "default") {
        desc.shell.graphics.animation_file.clear();
    }
    desc.shell.die_expl.clear();
    desc.shell.die_sample.clear();

    static FuzzClock clock;
    GameLinks links;
    links.clock = &clock;
    SetGameLinks(links);
    CSlivers burst;
    burst.Init(desc);
    burst.Start(400, 300);
    CPolygon shot;
    shot.SetVertices({{390, 290}, {410, 290}, {410, 310}, {390, 310}});
    for (int frame = 0; frame < 8; ++frame) {
        ++clock.tick;
        burst.Update();
        burst.HitTest(desc.shell.damage, &shot);
    }
    if (burst.GetSliverCount() > kMaxSlivers) {
        std::abort();
    }
    SetGameLinks(GameLinks{});
    return 0;
}
