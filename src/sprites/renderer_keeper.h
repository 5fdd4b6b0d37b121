// Shared sprite batches by texture name: every sprite of one owner that uses
// the same texture is drawn by one batch and one draw call. Each owner (a
// background layer, the explosions, the enemies) keeps a keeper of its own;
// its sprites join the batches with C2DObject::SetSharedRenderer.
//
// Names are compared exactly as given: two spellings of one path give two
// batches over the one texture that the texture cache shares between them.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "sprites/textured_rects_list.h"

class CRendererKeeper {
public:
    struct RendererDesc {
        std::string texture_name;
        std::unique_ptr<CTexturedRectsList> renderer;
        // GetRenderer calls not yet matched by a release.
        int use_count = 1;
    };

    CRendererKeeper() = default;
    ~CRendererKeeper();
    CRendererKeeper(const CRendererKeeper&) = delete;
    CRendererKeeper& operator=(const CRendererKeeper&) = delete;

    // The batch of the name with one more use, or a new one on that texture
    // (also when the texture does not load: that batch draws nothing).
    CTexturedRectsList* GetRenderer(const std::string& texture_name);
    // One use less; the last one deletes the batch. False for a batch that is
    // not held here. Objects still registered in a deleted batch are cut off
    // from it: they draw nothing and never touch it again.
    bool ReleaseRenderer(CTexturedRectsList* batch);
    // Deletes every batch, whatever its use count.
    void ReleaseAll();
    // Draws every batch in the order their names were first asked for.
    void RenderAll();

    size_t GetCount() const { return _renderers.size(); }

private:
    void Drop(std::vector<RendererDesc>::iterator entry);

    std::vector<RendererDesc> _renderers;
};
