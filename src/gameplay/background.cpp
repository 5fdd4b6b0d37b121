// The background layers and craters; see background.h.
#include "gameplay/background.h"

#include "engine/engine_helpers.h"
#include "engine/log_file.h"
#include "engine/xml_file.h"
#include "weapons/content_limits.h"
#include "weapons/explosion_manager.h"

// The lambda asks for the explosion manager each time it is called, so a layer gets whatever
// manager is current when it needs one rather than the one present at construction.
EmitterSource CBackground::DefaultEmitters()
{
    return [] { return explosion::GetExplosionManager(); };
}

CBackground::CBackground(EmitterSource emitters) : _emitters(std::move(emitters))
{
    CXMLFile catalogue;
    catalogue.Load("Settings\\Craters.xml");
    // At most kMaxKinds craters are read; AddCrater's type indexes this vector in file order.
    const CXMLNodeList craters = catalogue.SelectNodes("//Craters/Crater", content_limits::kMaxKinds);
    for (int i = 0; i < craters.GetCount(); ++i) {
        const CXMLNode crater = craters.GetNode(i);
        _craters.push_back({ReadBaseGraphics(crater), crater.GetAttributeBool("random_angle", false)});
    }
}

CBackground::~CBackground()
{
    Destroy();
}

void CBackground::Create(const BackgroundDesc& desc, int tick)
{
    // A second Create drops the previous layers and keepers before building new ones.
    Destroy();
    // The tick is set before any layer is built so each tile can read it and start already partway
    // along its passes.
    SetBackgroundTick(tick);
    CXMLFile catalogue;
    catalogue.Load("Settings\\TileBase.xml");
    _keeper_low = std::make_unique<CRendererKeeper>();
    _keeper_high = std::make_unique<CRendererKeeper>();
    for (size_t i = 0; i < desc.layers.size(); ++i) {
        // Example with four layers: top_layer 2 makes layers 0 and 1 low. The exact value -999
        // puts every layer high, while any other negative value becomes a huge unsigned number and
        // puts every layer low.
        const bool low = desc.top_layer != -999 && i < unsigned(desc.top_layer);
        CRendererKeeper* keeper = low ? _keeper_low.get() : _keeper_high.get();
        auto layer = std::make_unique<CBackLayer>(_emitters);
        layer->Create(catalogue, keeper, desc.layers[i], desc.bounds_rect);
        // The crater batches come right after the first layer's, so craters
        // lie on the ground and under everything else of the low group.
        if (i == 0)
            for (const CraterDesc& crater : _craters)
                _keeper_low->GetRenderer(crater.graphics.texture);
        layer->SetZ(low ? 0.0f : 0.6f);
        (low ? _layers_low : _layers_high).push_back(std::move(layer));
    }
    // Every layer is advanced once after all are built, low group first.
    for (auto& layer : _layers_low)
        layer->Update();
    for (auto& layer : _layers_high)
        layer->Update();
}

void CBackground::Destroy()
{
    // Layers are cleared before their keepers are released and reset, so tiles leave the keeper's
    // batches before the keeper goes.
    for (auto* layers : {&_layers_low, &_layers_high}) {
        for (auto& layer : *layers)
            layer->Clear();
        layers->clear();
    }
    for (auto* keeper : {&_keeper_low, &_keeper_high}) {
        // Keepers are null before the first Create and after an earlier Destroy, which the
        // destructor also calls.
        if (*keeper)
            (*keeper)->ReleaseAll();
        keeper->reset();
    }
}

void CBackground::RenderGroup(CRendererKeeper* keeper, std::vector<std::unique_ptr<CBackLayer>>& layers,
                              bool not_paused, int tick)
{
    // Every draw sets the shared tick, even when paused.
    SetBackgroundTick(tick);
    if (keeper)
        keeper->RenderAll();
    for (auto& layer : layers)
        layer->RenderEmitters();
    // The update comes after drawing, so each frame shows the state left by the previous update.
    if (not_paused)
        for (auto& layer : layers)
            layer->Update();
}

void CBackground::RenderLowLayers(bool not_paused, int tick)
{
    RenderGroup(_keeper_low.get(), _layers_low, not_paused, tick);
}

void CBackground::RenderHighLayers(bool not_paused, int tick)
{
    RenderGroup(_keeper_high.get(), _layers_high, not_paused, tick);
}

void CBackground::AddCrater(float x, float y, int type)
{
    if (!LOG_ASSERT(!_layers_low.empty()))
        return;
    // The unsigned cast rejects negative types and types past the catalogue in one test; -1
    // becomes a huge value.
    if (unsigned(type) >= _craters.size())
        return;
    const CraterDesc& crater = _craters[size_t(type)];
    const float angle = crater.random_angle ? float(GameRandom().Rand() % 360) : 0.0f;
    // The given point is the crater's centre, and halving is integer: a width of 33 gives 16, so
    // the left edge is x - 16.
    const int half_width = crater.graphics.width / 2;
    const int half_height = crater.graphics.height / 2;
    _layers_low.front()->AddObject(x - float(half_width), y - float(half_height), angle, crater.graphics,
                                   _keeper_low.get());
}
