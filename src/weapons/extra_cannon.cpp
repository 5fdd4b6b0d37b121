// The extra cannon.
#include "weapons/extra_cannon.h"

#include "engine/log_file.h"
#include "engine/xml_file.h"
#include "weapons/content_limits.h"
#include "sprites/animation.h"
#include "weapons/cannon.h"

// _files must be set before LoadDesc reads weapon_user, and the descriptions must exist before
// CreateCannon picks one of them.
void CExtraCannon::Init(int type, const WeaponFiles& files)
{
    _files = files;
    CreateKeeper();
    LoadDesc();
    CreateCannon(type);
}

int CExtraCannon::LoadDesc()
{
    CXMLFile xml(_files.weapon_user);
    // LoadDesc appends rather than replaces. The assertion checks that no descriptions were read
    // before, so it runs once per cannon.
    LOG_ASSERT(_cannon_desc.empty());
    const CXMLNodeList types = xml.SelectNodes("//WeaponUser/ExtraWeapon", content_limits::kMaxKinds);
    // A file with no ExtraWeapon elements gives zero types. Every later type other than -999 then
    // switches the cannon off in CreateCannon.
    const int count = types.IsValid() ? types.GetCount() : 0;
    for (int t = 0; t < count; ++t) {
        const CXMLNode node = types[t];
        CannonDesc desc;
        desc.shots = ReadShotList(node.SelectNode("Shots"));
        // Each element is drawn with the cannon every frame.
        const CXMLNodeList elts = node.SelectNodes("GraphElts/Elt", content_limits::kMaxParts);
        for (int e = 0; elts.IsValid() && e < elts.GetCount(); ++e) {
            GraphElement element;
            element.graphics = ReadBaseGraphics(elts[e]);
            using content_limits::kMaxCoordinate;
            // The offsets default to 0 and are clamped to plus or minus kMaxCoordinate.
            element.dis_x = elts[e].GetAttributeFloat("dis_x", 0, -kMaxCoordinate, kMaxCoordinate);
            element.dis_y = elts[e].GetAttributeFloat("dis_y", 0, -kMaxCoordinate, kMaxCoordinate);
            desc.elements.push_back(element);
        }
        _cannon_desc.push_back(std::move(desc));
    }
    return GetTypeCount();
}

void CExtraCannon::CreateCannon(int type)
{
    _type = type;
    if (type == kNoExtraCannon) {
        return;
    }
    // The unsigned cast folds negative types into this test: -1 becomes 4294967295, which is past
    // the end. -999 has already returned above.
    if (unsigned(type) >= _cannon_desc.size()) {
        GetLog().Print(LOG_WARNING,
                       "Warning: trying to create invalid extra cannon of type #%d. Resetting to last available...",
                       type);
        if (_cannon_desc.empty()) {
            GetLog().Print(LOG_ERROR, "Error: no extra cannon is described; the extra cannon stays off.");
            _type = kNoExtraCannon;
            return;
        }
        // For example, with 3 types, type 7 becomes type 2.
        _type = int(_cannon_desc.size()) - 1;
    }
    const CannonDesc& desc = _cannon_desc[size_t(_type)];
    SetShots(desc.shots);
    // The old sprites are dropped before the new ones are built, so a switch never leaves the
    // previous type's elements on screen.
    ClearGraphics();
    for (const GraphElement& element : desc.elements) {
        const BaseGraphics& g = element.graphics;
        BaseShellDesc look;
        look.graphics = g;
        CAnimation animation;
        CreateBulletAnimation(look, &animation);
        auto sprite = std::make_unique<C2DObject>();
        // Sprites start at the cannon's top-left position without offsets, and are only centred by
        // the next SetPosition.
        sprite->SetRect(_x, _y, float(g.width), float(g.height), &animation);
        sprite->LoadRenderer(g.texture.c_str());
        _sprites.push_back(std::move(sprite));
    }
}

void CExtraCannon::SetPosition(float x, float y)
{
    _x = x;
    _y = y;
    // The position is stored even while inactive, so sprites made later start there.
    if (!IsActive()) {
        return;
    }
    // Sprites and elements are paired by index, up to the shorter of the two lists.
    const auto& elements = _cannon_desc[size_t(_type)].elements;
    for (size_t i = 0; i < _sprites.size() && i < elements.size(); ++i) {
        const GraphElement& e = elements[i];
        // For example, x = 400, dis_x = -30 and width 32 put the left edge at 400 - 30 - 16 = 354,
        // centring the sprite at 370.
        _sprites[i]->SetPosition(x + e.dis_x - float(e.graphics.width / 2), y + e.dis_y - float(e.graphics.height / 2));
    }
}

void CExtraCannon::Update()
{
    if (!IsActive()) {
        return;
    }
    CWeaponSlot::Update();
    for (auto& sprite : _sprites) {
        sprite->Render();
    }
}

bool CExtraCannon::Fire()
{
    // Fires along (0, 1) from the cannon's position. An inactive cannon fires nothing and returns
    // false.
    return IsActive() && _keeper->Fire(_x, _y, CVector(0, 1));
}

void CExtraCannon::Reset()
{
    // Bullets in flight are cleared first, then the cannon is switched off.
    ClearBullets();
    SetType(kNoExtraCannon);
}
