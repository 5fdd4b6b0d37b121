// One layer of a background: its tiles, all scrolling at the layer's speed
// over the scrolling area and drawn by the batches of one renderer keeper
// (the low layers' or the high layers').
#pragma once

#include <memory>
#include <vector>

#include "gameplay/back_layer_object.h"

class CBackLayer {
public:
    explicit CBackLayer(EmitterSource emitters = {}) : _emitters(std::move(emitters)) {}

    // The layer's tiles from the catalogue; tiles the catalogue lacks are
    // logged and left out.
    void Create(const CXMLFile& catalogue, CRendererKeeper* keeper, const BackLayerDesc& desc, const FLOAT_RECT& area);
    // A plain sprite scrolling with the layer (a crater).
    void AddObject(float x, float y, float angle, const BaseGraphics& graphics, CRendererKeeper* keeper);
    // Depths base, base + 0.001, ... in the order of the objects.
    void SetZ(float base);
    void Clear();
    void Update();
    void RenderEmitters();

    const std::vector<std::unique_ptr<CBackLayerObject>>& GetObjects() const { return _objects; }

private:
    EmitterSource _emitters;
    std::vector<std::unique_ptr<CBackLayerObject>> _objects;
    float _speed = 0.0f;
    FLOAT_RECT _area;
    CRendererKeeper* _keeper = nullptr;
};
