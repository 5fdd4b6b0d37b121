// The explosion manager itself: explosion descriptions by alias, the running
// sprite explosions (a frame animation played once at a random stretch and
// angle, with a burst of slivers that hurt nobody), the running particle-effect
// explosions, and the effect player whose emitters it lends out.
//
// Settings\Explosions.xml:
//   <Explosions>
//     <Explosion alias="Men">
//       <graphics texture="Textures\Explosions\fire.tga" width="96" height="96">
//         <animation file="Textures\Explosions\fire.xml"/>
//       </graphics>
//       <Slivers count="8-12" speed="3-6" ttl="20-40"> ...shell keys... </Slivers>
//     </Explosion>
//     <Explosion alias="Explosion_Big" is_pyro="1"/>
//   </Explosions>
// A particle-effect explosion's alias names the library's emitter; its
// graphics and slivers play no part. An alias given twice keeps its first
// description.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/base_graphics.h"
#include "sprites/animation.h"
#include "weapons/explosion_manager.h"
#include "weapons/slivers_desc.h"

class C2DObject;
class CRendererKeeper;
class CSlivers;
namespace Pyro {
class CEffectPlayer;
}

struct ExplDesc {
    BaseGraphics graphics;
    bool is_pyro = false;
    SliversDesc slivers;
    CAnimation animation;
};

class CExplosion final : public explosion::IExplosionManager {
public:
    static constexpr const char* kDescFile = "Settings\\Explosions.xml";
    static constexpr const char* kEffectLibrary = "Textures\\Pyro\\PyroDemo.pyro";
    // Running sprite explosions and sliver bursts beyond which new ones are
    // refused: explosions whose slivers die into explosions of their own
    // would otherwise multiply without end.
    static constexpr size_t kMaxSprites = 1024;
    static constexpr size_t kMaxBursts = 512;

    CExplosion();
    ~CExplosion() override;

    // The effect library, the batches and the descriptions. A missing or
    // broken description file ends the program, as every description file does.
    void Load(const std::string& desc_file = kDescFile, const char* library = kEffectLibrary);
    void LoadDesc(const std::string& desc_file);
    void Release();

    void Clear() override;
    void CreateExplosion(const char* alias, float x, float y) override;
    void Update() override;

    explosion::EmitterId AddEmitter(const char* name, float x, float y) override;
    void SetEmitterPos(explosion::EmitterId id, float x, float y) override;
    void MoveEmitter(explosion::EmitterId id, float dx, float dy) override;
    bool GetEmitterPos(explosion::EmitterId id, float& x, float& y) override;
    bool EmitterExists(explosion::EmitterId id) override;
    void RemoveEmitter(explosion::EmitterId id) override;
    void RenderEmitters(const std::vector<explosion::EmitterId>& ids) override;
    void RenderEmitter(explosion::EmitterId id) override;
    bool IsLentHere(explosion::EmitterId id) const override;

    size_t GetSpriteCount() const { return _sprites.size(); }
    size_t GetBurstCount() const { return _slivers.size(); }
    size_t GetPyroCount() const { return _pyro_ids.size(); }
    const C2DObject* GetSprite(size_t i) const { return _sprites[i].get(); }
    CSlivers* GetBurst(size_t i) { return _slivers[i].get(); }
    const ExplDesc* FindDesc(const std::string& alias) const;

private:
    void CreateSpriteExplosion(const ExplDesc& desc, float x, float y);
    void RemoveFinished();
    // The effect player's id behind a lent id of this manager; false for
    // ids of another manager.
    bool PlayerId(explosion::EmitterId id, uint32_t& player_id) const;

    std::unique_ptr<Pyro::CEffectPlayer> _player;
    std::unique_ptr<CRendererKeeper> _renderers;
    std::map<std::string, ExplDesc> _descs;
    std::vector<std::unique_ptr<C2DObject>> _sprites;
    std::vector<std::unique_ptr<CSlivers>> _slivers;
    std::vector<uint32_t> _pyro_ids;
    uint64_t _generation = 0;
    bool _limit_logged = false;
};
