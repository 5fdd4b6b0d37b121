// A screen of pictures and labels that takes no input: read from the
// `Object` children of a node, drawn every frame with the labels over the
// pictures.
//
//   <Object type="image" texture="Textures\..." ani_file="..." width="64"
//           height="64" pos_x="10" pos_y="20" angle="90"/>
//   <Object type="label" text="ALIAS" pos_x="400" pos_y="300"/>
//
// Other types are skipped. Positions are whole pixels (the top-left corner of
// a picture); a label prints its alias in the current language. A picture
// without ani_file shows its whole texture.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/game_math.h"

class C2DObject;
class CAnimationCache;
class CXMLNode;

struct ComplexLabelDesc {
    std::string text;
    CVector pos;
};

struct ComplexImageDesc {
    std::string texture;
    std::string ani_file;
    CVector pos;
    int width = 0;
    int height = 0;
    CAngle angle;
};

struct StaticScreenDesc {
    std::string name;
    std::vector<ComplexLabelDesc> labels;
    std::vector<ComplexImageDesc> images;
};

class CStaticScreen {
public:
    CStaticScreen();
    ~CStaticScreen();
    CStaticScreen(const CStaticScreen&) = delete;
    CStaticScreen& operator=(const CStaticScreen&) = delete;

    static void ReadObjects(const CXMLNode& node, StaticScreenDesc& desc);
    static ComplexLabelDesc ReadLabelDesc(const CXMLNode& node);
    static ComplexImageDesc ReadImageDesc(const CXMLNode& node);

    void Load(const CXMLNode& node);
    // Builds the sprites; a screen built before is released first.
    void Create(const StaticScreenDesc& desc);
    void Render();
    void Release();

    const StaticScreenDesc& GetDesc() const { return _desc; }
    size_t GetSpriteCount() const { return _sprites.size(); }

private:
    StaticScreenDesc _desc;
    std::vector<std::unique_ptr<C2DObject>> _sprites;
    std::unique_ptr<CAnimationCache> _animations;
};
