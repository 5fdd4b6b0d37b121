// The renderer cache: a list of batches with use counts, in creation order.
#include "sprites/renderer_keeper.h"

#include <algorithm>

CRendererKeeper::~CRendererKeeper()
{
    // Every batch is cleared and deleted with the keeper, whatever its use count.
    ReleaseAll();
}

CTexturedRectsList* CRendererKeeper::GetRenderer(const std::string& texture_name)
{
    // Linear search by exact name, so there is one entry per distinct spelling.
    for (RendererDesc& desc : _renderers) {
        if (desc.texture_name == texture_name) {
            ++desc.use_count;
            return desc.renderer.get();
        }
    }
    auto batch = std::make_unique<CTexturedRectsList>();
    // The load result is not checked; the batch is kept either way.
    batch->LoadTexture(texture_name.c_str());
    // The pointer is taken before the unique_ptr is moved into the vector.
    CTexturedRectsList* result = batch.get();
    _renderers.push_back(RendererDesc{texture_name, std::move(batch), 1});
    return result;
}

bool CRendererKeeper::ReleaseRenderer(CTexturedRectsList* batch)
{
    const auto found = std::find_if(_renderers.begin(), _renderers.end(),
                                    [batch](const RendererDesc& desc) { return desc.renderer.get() == batch; });
    // Null never matches a held batch, so it returns false like an unknown one.
    if (batch == nullptr || found == _renderers.end()) {
        return false;
    }
    if (--found->use_count < 1) {
        Drop(found);
    }
    return true;
}

void CRendererKeeper::Drop(std::vector<RendererDesc>::iterator entry)
{
    // Clear runs while the batch still exists, before erase destroys it.
    entry->renderer->Clear();
    _renderers.erase(entry);
}

void CRendererKeeper::ReleaseAll()
{
    while (!_renderers.empty()) {
        Drop(_renderers.begin());
    }
}

void CRendererKeeper::RenderAll()
{
    for (RendererDesc& desc : _renderers) {
        desc.renderer->Render();
    }
}
