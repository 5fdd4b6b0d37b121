// The background of a level or of the menu: a stack of tile layers read from
// a BackgroundDesc. Layers below the description's top_layer are the low
// layers, drawn before the world; the others are drawn after it. Each group
// draws through one renderer keeper, so a frame costs one draw per texture of
// the group, however many tiles it holds. Craters from Settings\Craters.xml
// join the first low layer and scroll with it.
//
// Tile catalogue, Settings\TileBase.xml (group_id and id count from 0 in file
// order):
//   <TileBase><Group><Object angle="0" emitter="">
//     <graphics texture=... width=... height=... color=... tex_rect=.../>
//   </Object></Group></TileBase>
// Crater catalogue, Settings\Craters.xml (the type counts from 0):
//   <Craters><Crater random_angle="1"><graphics .../></Crater></Craters>
#pragma once

#include <memory>
#include <vector>

#include "enemies/crater_maker.h"
#include "engine/base_graphics.h"
#include "gameplay/back_layer.h"
#include "gameplay/background_desc.h"
#include "gameplay/game_world_parts.h"
#include "sprites/renderer_keeper.h"

struct CraterDesc {
    BaseGraphics graphics;
    bool random_angle = false;
};

class CBackground final : public IGameBackground, public ICraterMaker {
public:
    // Reads the crater catalogue. Emitter tiles borrow their emitters from
    // the source (by default the program's explosion manager).
    explicit CBackground(EmitterSource emitters = DefaultEmitters());
    ~CBackground() override;
    CBackground(const CBackground&) = delete;
    CBackground& operator=(const CBackground&) = delete;

    // Builds the layers of the description as they stand at the tick (tiles
    // that came into play earlier are already on their way), reading
    // Settings\TileBase.xml, and advances every tile once.
    void Create(const BackgroundDesc& desc, int tick) override;
    void Destroy() override;
    // Draw one group of layers at the tick; when not paused, advance it a tick.
    void RenderLowLayers(bool not_paused, int tick) override;
    void RenderHighLayers(bool not_paused, int tick) override;
    void AddCrater(float x, float y, int type) override;

    const std::vector<std::unique_ptr<CBackLayer>>& GetLowLayers() const { return _layers_low; }
    const std::vector<std::unique_ptr<CBackLayer>>& GetHighLayers() const { return _layers_high; }
    size_t GetCraterTypeCount() const { return _craters.size(); }

    static EmitterSource DefaultEmitters();

private:
    static void RenderGroup(CRendererKeeper* keeper, std::vector<std::unique_ptr<CBackLayer>>& layers,
                            bool not_paused, int tick);

    EmitterSource _emitters;
    std::unique_ptr<CRendererKeeper> _keeper_low;
    std::unique_ptr<CRendererKeeper> _keeper_high;
    std::vector<std::unique_ptr<CBackLayer>> _layers_low;
    std::vector<std::unique_ptr<CBackLayer>> _layers_high;
    std::vector<CraterDesc> _craters;
};
