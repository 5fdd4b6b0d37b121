// Draws every enemy type of a content folder's Enemies.xml on the game's
// dark screen, so their look can be judged without flying a level:
//   enemy_preview <data folder> <output.tga>
// Each type shows its first state's picture twice, unturned (as it flies
// down the screen) and turned by 35 degrees with its shadow, in GID order;
// a complex unit shows its parts docked at their places on the basis part.
// Runs headless with SDL_VIDEODRIVER=offscreen.
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "enemies/unit_factories.h"
#include "enemies/unit_factory.h"
#include "engine/d3d_device.h"
#include "engine/screenshot.h"
#include "sprites/2d_object.h"
#include "sprites/sprite_device.h"

namespace {

// Pictures wrap before reaching kGap from the right edge of an 800-pixel screen.
constexpr float kScreenWidth = 800.0f;
constexpr float kGap = 14.0f;

// Lays pictures out in rows from the top left.
class Rows {
public:
    // If a picture would cross the right margin, it starts a new row below the tallest picture so
    // far. Example: at _x 700 a 100-wide picture gives 800 > 786, so _x becomes 14 and _y grows by
    // _row + 14.
    CVector Place(float w, float h)
    {
        if (_x + w > kScreenWidth - kGap) {
            _x = kGap;
            _y += _row + kGap;
            _row = 0;
        }
        // The returned point is the picture's top left; the next picture starts kGap after its
        // right edge.
        const CVector at(_x, _y);
        _x += w + kGap;
        _row = std::max(_row, h);
        return at;
    }

private:
    float _x = kGap;
    float _y = kGap;
    float _row = 0;
};

// Shadowed sprites cast their shadow 8 to the right and 20 up.
std::unique_ptr<C2DObject> Sprite(const BaseGraphics& graphics, float x, float y, float angle, bool shadow)
{
    auto sprite = std::make_unique<C2DObject>();
    sprite->Create(x, y, graphics);
    sprite->SetAngle(angle);
    if (shadow) {
        sprite->EnableShadow();
        sprite->SetShadowOffset(8, -20);
    }
    return sprite;
}

} // namespace

int main(int argc, char** argv)
{
    // Wrong arguments exit with 2, and a missing device exits with 1.
    if (argc != 3) {
        std::cerr << "usage: enemy_preview <data folder> <output.tga>\n";
        return 2;
    }
    // The output path is made absolute before the working directory moves into the data folder, so
    // a relative path still means the caller's folder.
    const std::filesystem::path output = std::filesystem::absolute(argv[2]);
    std::filesystem::current_path(argv[1]);
    CDirect3D d3d;
    CRenderDevice render;
    if (!d3d.Create() || !render.Init(d3d.GetDirect3D(), true)) {
        std::cerr << "enemy_preview: no OpenGL device\n";
        return 1;
    }
    SetSpriteDeviceSource([&render] { return render.GetDevice(); });
    {
        // The factories and sprites live in this block, so they are destroyed before the sprite
        // device source is cleared.
        CUnitFactories factories;
        factories.Load();
        std::vector<std::unique_ptr<C2DObject>> sprites;
        Rows rows;
        for (unsigned gid = 0; gid < factories.GetFactoryCount(); ++gid) {
            CBaseUnitFactory& factory = *factories.GetFactory(gid);
            for (unsigned type = 0; type < factory.GetCount(); ++type) {
                // The factory at GID 3 is treated as the complex-unit factory, and its units are
                // drawn as assembled parts.
                if (gid == 3) {
                    const ComplexUnitDesc& unit = static_cast<CUnitKindFactory<ComplexUnitDesc>&>(factory).Get(type);
                    const BaseGraphics& basis = unit.graphics;
                    const CVector at = rows.Place(float(basis.width), float(basis.height));
                    const CVector centre(at.x + float(basis.width) / 2, at.y + float(basis.height) / 2);
                    for (const ComplexPartDesc& part : unit.parts) {
                        const BaseGraphics& g = part.graphics;
                        // The part whose parent is -999 is drawn at the centre, unturned. Every
                        // other part sits at its bind point around the centre, turned by its angle
                        // plus 270.
                        const CVector place = part.parent == -999 ? CVector() : part.bind_point;
                        sprites.push_back(Sprite(g, centre.x + place.x - float(g.width) / 2,
                                                 centre.y + place.y - float(g.height) / 2,
                                                 part.parent == -999 ? 0.0f : part.angle.Get() + 270, false));
                    }
                    std::cout << factory.GetSection() << " " << type << " at " << at.x << " " << at.y << "\n";
                    continue;
                }
                UnitDesc desc;
                factories.GetUnitDesc(desc, gid, type);
                // Each state draws its first picture twice, once plain and once turned with a
                // shadow.
                for (const auto& [id, state] : desc.states) {
                    const BaseGraphics& g = state.graphics.front();
                    for (int turned = 0; turned < 2; ++turned) {
                        const CVector at = rows.Place(float(g.width), float(g.height));
                        sprites.push_back(Sprite(g, at.x, at.y, turned ? 35.0f : 0.0f, turned != 0));
                    }
                    std::cout << factory.GetSection() << " " << type << " " << id << "\n";
                }
            }
        }
        platform::IRenderDevice& device = *render.GetDevice();
        device.Clear(0xFF101828);
        device.BeginScene();
        render.SetDefaultStates();
        device.SetVertexFormat(platform::kSpriteVertexFormat);
        // Sprites are drawn in the order they were made, so later rows paint over earlier ones
        // where they overlap.
        for (auto& sprite : sprites)
            sprite->Render();
        device.EndScene();
        platform::ScreenCopy screen;
        device.CopyScreen(&screen);
        const std::vector<uint8_t> bytes = EncodeScreenshot(screen);
        std::ofstream(output, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        std::cout << "wrote " << output.string() << "\n";
    }
    SetSpriteDeviceSource(nullptr);
    return 0;
}
