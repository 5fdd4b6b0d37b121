// Static screens of pictures and labels.
#include "app/static_screen.h"

#include "app/texture_rect.h"
#include "engine/base_graphics.h"
#include "engine/xml_file.h"
#include "gui/control_kinds.h"
#include "gui/language_keeper.h"
#include "sprites/2d_object.h"
#include "sprites/animation_cache.h"

// The animation cache lives as long as the screen; Release and Create leave it in place.
CStaticScreen::CStaticScreen() : _animations(CreateAnimationCache()) {}

CStaticScreen::~CStaticScreen()
{
    // Renderers are released before the sprites are deleted.
    Release();
}

namespace {

// Where a label or picture goes, in screen pixels.
CVector ReadPlace(const CXMLNode& node)
{
    // Read as whole numbers, then turned into floats.
    return CVector(float(node.GetAttributeInt("pos_x", 0, -kMaxGraphicsSize, kMaxGraphicsSize)),
                   float(node.GetAttributeInt("pos_y", 0, -kMaxGraphicsSize, kMaxGraphicsSize)));
}

} // namespace

ComplexLabelDesc CStaticScreen::ReadLabelDesc(const CXMLNode& node)
{
    ComplexLabelDesc label;
    label.text = node.GetAttribute("text", "");
    label.pos = ReadPlace(node);
    return label;
}

ComplexImageDesc CStaticScreen::ReadImageDesc(const CXMLNode& node)
{
    ComplexImageDesc image;
    node.ReadContentName("texture", image.texture);
    node.ReadContentName("ani_file", image.ani_file);
    image.width = node.GetAttributeInt("width", 0, -kMaxGraphicsSize, kMaxGraphicsSize);
    image.height = node.GetAttributeInt("height", 0, -kMaxGraphicsSize, kMaxGraphicsSize);
    image.pos = ReadPlace(node);
    // Degrees; more than ten turns either way is no picture's angle.
    image.angle = CAngle(node.GetAttributeFloat("angle", 0.0f, -3600.0f, 3600.0f));
    return image;
}

void CStaticScreen::ReadObjects(const CXMLNode& node, StaticScreenDesc& desc)
{
    // Cleared first, so desc holds only this node's objects; its name is left as it was.
    desc.labels.clear();
    desc.images.clear();
    const CXMLNodeList objects = node.SelectNodes("Object", GUI::kMaxControls);
    for (int i = 0; i < objects.GetCount(); ++i) {
        const CXMLNode object = objects[i];
        // An Object without a type reads as empty and is skipped like any unknown type.
        const std::string type = object.GetAttribute("type", "");
        if (type == "label")
            desc.labels.push_back(ReadLabelDesc(object));
        else if (type == "image")
            desc.images.push_back(ReadImageDesc(object));
    }
}

// The screen's name stays empty here, since ReadObjects reads only labels and pictures.
void CStaticScreen::Load(const CXMLNode& node)
{
    StaticScreenDesc desc;
    ReadObjects(node, desc);
    Create(desc);
}

void CStaticScreen::Create(const StaticScreenDesc& desc)
{
    // Sprites of an earlier build would otherwise be lost undrawn.
    Release();
    // The sprites are built from the stored copy, one per picture in listed order.
    _desc = desc;
    for (const ComplexImageDesc& image : _desc.images) {
        auto sprite = std::make_unique<C2DObject>();
        if (image.ani_file.empty()) {
            // No animation: the whole texture, one still frame.
            sprite->SetRectTex(image.pos.x, image.pos.y, float(image.width), float(image.height),
                               WholeTextureRect(image.texture));
        } else {
            const CAnimation animation = _animations->GetAnimation(image.ani_file);
            // The sprite takes its rect from the cached animation.
            sprite->SetRect(image.pos.x, image.pos.y, float(image.width), float(image.height), &animation);
        }
        // The texture is loaded whether or not an animation sets the rect.
        sprite->LoadRenderer(image.texture.c_str());
        sprite->SetAngle(image.angle.Get());
        _sprites.push_back(std::move(sprite));
    }
}

void CStaticScreen::Render()
{
    // Pictures in list order, then every label, so labels lie over pictures; without a language
    // keeper no label is printed.
    for (const std::unique_ptr<C2DObject>& sprite : _sprites)
        sprite->Render();
    CLanguageKeeper* labels = GetLanguageKeeper();
    for (const ComplexLabelDesc& label : _desc.labels) {
        if (labels)
            labels->PrintLabel(label.pos.x, label.pos.y, label.text);
    }
}

void CStaticScreen::Release()
{
    // _desc is kept, so Render after Release still prints the labels, with no pictures.
    for (std::unique_ptr<C2DObject>& sprite : _sprites)
        sprite->ReleaseRenderer();
    _sprites.clear();
}
