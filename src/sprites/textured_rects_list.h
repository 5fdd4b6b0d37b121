// A batch of sprite quads on one texture: quads it owns and quads registered
// by others, written into one vertex buffer and drawn with one indexed draw
// through an index buffer of 16-bit indices shared by all batches. Leans on
// the texture cache, the drawing layer and the engine's device.
#pragma once

#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/render_device.h"
#include "sprites/textured_rect.h"

class CTexture;

class CTexturedRectsList {
public:
    // 16-bit indices address at most 65,536 vertices: one draw call takes at
    // most this many quads, a larger batch is drawn in several calls.
    static constexpr uint32_t kMaxQuadsPerDraw = 16384;

    CTexturedRectsList();
    // A copy owns copies of the source's quads, shares its texture (one more
    // reference) and draws the same registered quads.
    CTexturedRectsList(const CTexturedRectsList& other);
    CTexturedRectsList& operator=(const CTexturedRectsList& other);
    ~CTexturedRectsList();

    // Takes over one texture reference the caller holds.
    bool Init(platform::IRenderDevice* device, CTexture* texture);
    // Returns the texture held (if any) and takes the named one from the cache
    // on the engine's device; true also when the file failed to load.
    bool LoadTexture(const char* file);
    bool SetTexture(CTexture* texture);
    // A texture with contents is set.
    bool HasTexture() const;
    CTexture* GetTexture() const { return _texture; }
    // Replaces the texture by a grey clone of it.
    bool MakeGrayscale();

    // Returns the texture, drops the owned quads and the vertex buffer.
    void Clear();
    // Drops the owned quads and unregisters every object; texture and vertex
    // buffer stay.
    void Reset();

    // A new owned quad with a copy of the animation; its index.
    int AddRect(const FLOAT_RECT& screen, const CAnimation* animation);
    // A new owned quad showing one texture rectangle (whole texels).
    int AddRect(const FLOAT_RECT& screen, const FLOAT_RECT& tex_rect);
    int AddRect(const RECT& screen, const CAnimation* animation);
    int AddRect(const RECT& screen, const FLOAT_RECT& tex_rect);
    int AddRect(const RECT& screen, const RECT& tex_rect);
    CTexturedRect* GetRect(unsigned num);
    int GetRectCount() const { return int(_tex_rect.size()); }
    bool RemoveRect(unsigned n);
    // Moves the owned quads (not the registered ones).
    void Move(float dx, float dy);

    // Registers a quad owned elsewhere (and its shadow first, when it shows
    // one). Its owner unregisters it before destroying it. A quad registered
    // twice is drawn twice.
    void AddObject(CTexturedRect* p_obj);
    // Removes the first registration of the quad and every one of its shadow,
    // in constant time (amortised); the others keep their drawing order.
    bool RemoveObject(CTexturedRect* p_obj);
    void RemoveAllObjects();
    int GetObjectCount() const { return int(_objects.size() - _holes); }
    // Expires when this batch is destroyed. Objects registered in a batch that
    // somebody else owns hold it, so they never reach a freed batch.
    std::weak_ptr<const void> GetLifetime() const { return _lifetime; }

    void SetColor(uint32_t rgb);
    void SetAlpha(unsigned alpha);
    void SetZ(float z);
    // false freezes the animations: Render no longer steps them.
    void EnableAnimation(bool enable) { _frozen = !enable; }
    // The next Render rebuilds the vertex buffer; needed after a registered
    // quad was changed directly.
    void Invalidate() { _valid = false; }
    void Animate();
    // Writes every quad into the vertex buffer; false when a buffer could not
    // be made or filled (logged).
    bool UpdateBuffers();
    void Render();

private:
    // Owned quads first, then the registered ones: the drawing order.
    template <typename F>
    void ForEachQuad(F f);
    bool EnsureVertexBuffer(uint32_t quads);
    void DrawQuads(uint32_t quads);
    void DrawPolygons();
    void ReturnTexture();
    void CopyFrom(const CTexturedRectsList& other);
    // Takes one registration out of the list, leaving a hole in its place.
    void Unregister(std::unordered_multimap<CTexturedRect*, size_t>::iterator place);
    // Closes the holes, keeping the order of the rest.
    void CloseHoles();

    platform::IRenderDevice* _device = nullptr;
    platform::BufferPtr _vertex_buffer;
    CTexture* _texture = nullptr;
    uint32_t _capacity = 0;
    std::vector<std::unique_ptr<CTexturedRect>> _tex_rect;
    // The registered quads in registration order. A removed one leaves a hole
    // (null) that the walks skip; the holes are closed once they are as many
    // as the quads, so a removal costs no walk over the list.
    std::vector<CTexturedRect*> _objects;
    // The places in _objects of each registered quad (two for a quad
    // registered twice).
    std::unordered_multimap<CTexturedRect*, size_t> _places;
    size_t _holes = 0;
    bool _frozen = false;
    bool _valid = false;
    // Each batch its own, also a copy.
    std::shared_ptr<const int> _lifetime = std::make_shared<const int>(0);
};
