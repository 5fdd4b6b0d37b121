// Background layers; see back_layer.h.
#include "gameplay/back_layer.h"

#include "engine/log_file.h"

// Each tile gets its own object sharing the layer's emitter source; a tile whose Create fails is
// dropped and its object destroyed. Objects already in the layer are kept, so a second Create
// appends to them.
void CBackLayer::Create(const CXMLFile& catalogue, CRendererKeeper* keeper, const BackLayerDesc& desc,
                        const FLOAT_RECT& area)
{
    _speed = desc.speed;
    _area = area;
    _keeper = keeper;
    for (const BackLayerObjectDesc& tile : desc.tiles) {
        auto object = std::make_unique<CBackLayerObject>(_emitters);
        if (object->Create(catalogue, keeper, desc, tile, area))
            _objects.push_back(std::move(object));
    }
}

void CBackLayer::AddObject(float x, float y, float angle, const BaseGraphics& graphics, CRendererKeeper* keeper)
{
    auto object = std::make_unique<CBackLayerObject>(_emitters);
    // CreateSprite fails only for a null keeper; the sprite then moves with the layer's speed
    // inside its area.
    if (!object->CreateSprite(x, y, angle, graphics, keeper, _speed, _area)) {
        GetLog().Print(LOG_ERROR, "Error: Unable to add object to background!");
        return;
    }
    _objects.push_back(std::move(object));
}

void CBackLayer::SetZ(float base)
{
    // With base 0.5 and three objects the depths are 0.5, 0.501 and 0.502, in list order.
    for (size_t i = 0; i < _objects.size(); ++i)
        _objects[i]->SetZ(base + float(i) * 0.001f);
}

void CBackLayer::Clear()
{
    // Renderers and emitters are let go before the objects are destroyed.
    for (auto& object : _objects)
        object->ReleaseSprite();
    _objects.clear();
}

void CBackLayer::Update()
{
    for (auto& object : _objects)
        object->Update();
}

void CBackLayer::RenderEmitters()
{
    for (auto& object : _objects)
        object->RenderEmitter();
}
