// Feeds arbitrary bytes to the animation-file reader through the XML wrapper
// (a document the wrapper cannot parse is its own business and is skipped).
// A loaded animation is stepped and placed on a quad: the current frame must
// always be one of its frames.
#include <cstdlib>

#include "engine/xml_file.h"
#include "fuzz_scratch.h"
#include "sprites/animation.h"
#include "sprites/textured_rect.h"

namespace {

void CheckFrame(const CAnimation& animation)
{
    if (animation.GetCurrentFrame() < 0 || animation.GetCurrentFrame() >= animation.GetFrameCount()) {
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    CFuzzScratch::Create("animation");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CXMLFile xml;
    if (!xml.TryLoad(CFuzzScratch::Write("input.xml", data, size).string())) {
        return 0;
    }
    CAnimation animation;
    if (!animation.Load(xml, "fuzz")) {
        return 0;
    }
    CheckFrame(animation);
    CTexturedRect quad;
    quad.SetRect(FLOAT_RECT(10, 20, 42, 52), &animation);
    quad.SetTextureSize(64, 64);
    quad.SetAngle(30);
    for (int tick = 0; tick < 64; ++tick) {
        quad.Animate();
        quad.GetVertices();
        quad.GetPolygon()->IsPointInside(26, 36);
        CheckFrame(*quad.GetAnimation());
    }
    return 0;
}
