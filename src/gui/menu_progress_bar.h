// A framed bar whose filling shows an integer value between a minimum and a
// maximum ("PROGRESS_BAR"). The filling (the indicator) is one picture cut to
// length (LINEAR), one small picture repeated once per step
// (DISCRETE_SINGLE), or a row of different pictures shown one after another
// (DISCRETE_MULTIPLE); a colour map may tint it by the percentage reached.
// With a speed (setSpeed) the shown value chases the value set by setPos by
// that many units a frame. It takes no input and sends no events.
//
// Kinds, Settings\controls.xml, kind 0 first:
//   <ProgressBars><ProgressBar texture= orientation="HORIZONTAL|VERTICAL">FRAME
//     <Indicator type="LINEAR|DISCRETE_SINGLE|DISCRETE_MULTIPLE">
//       <Discrete dis_x= dis_y=><graphics .../></Discrete>...
//       <ColorMap><Stage percentage="30" color="FFFF0000"/>...</ColorMap>
//     </Indicator>
//   </ProgressBar></ProgressBars>
// FRAME as in control_kinds.h. A stage colours every percentage up to its own
// that no lower stage covers; above the highest stage the colour stays.
// Element keys besides placement and flags: kind, min="0", max="100", pos,
// color="FFFFFFFF".
//
// Callers set the range first and the value last: setMax resets the value
// to the minimum.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "engine/base_graphics.h"
#include "gui/base_control.h"
#include "gui/control_kinds.h"

class C2DObject;
class CTexturedRectsList;

namespace GUI {

enum IndicatorType : int { INDICATOR_LINEAR = 0, INDICATOR_DISCRETE_SINGLE = 1, INDICATOR_DISCRETE_MULTIPLE = 2 };
// The type of a keyword; anything else is reported and linear.
int GetIndicatorType(const std::string& keyword);

struct ProgressBarDesc {
    struct IndicatorDiscrete {
        float dis_x = 0.0f;
        float dis_y = 0.0f;
        BaseGraphics graphics;
    };
    struct Indicator {
        int type = INDICATOR_LINEAR;
        std::vector<IndicatorDiscrete> discretes;
        std::map<int, uint32_t> color_map;
    };
    FrameDesc frame;
    int orientation = ORIENT_HORIZONTAL;
    Indicator indicator;
};

ProgressBarDesc ReadProgressBarDesc(const CXMLNode& kind);

} // namespace GUI

class CMenuProgressBar : public CBaseControl {
public:
    explicit CMenuProgressBar(CEventHolder* holder);
    ~CMenuProgressBar() override;

    static void LoadKinds();
    static const std::vector<GUI::ProgressBarDesc>& GetKinds() { return _kinds_desc; }

    void ProcessInput() override {}
    void OnMove() override;
    void Load(const CXMLNode& node) override;
    void Clear() override;
    void Render(bool no_input) override;

    // A bar made in code: shows and enables it with the rectangle and builds
    // the frame; the filling follows the next value setter. A kind that does
    // not exist is logged and the bar draws nothing.
    void SetKind(unsigned kind, const FLOAT_RECT& rect);
    // Clamped into the range; the shown value follows at the speed.
    void setPos(int value);
    void setMin(int value);
    // Also sets the value to the minimum.
    void setMax(int value);
    // Units a frame that the shown value moves; 0 moves it at once.
    void setSpeed(int step) { _step = step; }
    void SetColor(uint32_t argb);
    int getMin() const { return _min_val; }
    int getMax() const { return _max_val; }
    int getPos() const { return _shown; }
    int getTarget() const { return _target; }
    uint32_t GetColor() const { return _color; }
    bool IsVertical() const { return _desc.orientation == GUI::ORIENT_VERTICAL; }
    // Rebuilds the filling for the shown value and recolours it.
    void UpdateIndicator();
    // The leading point of the filling (the control's corner when the kind
    // has no pictures at all).
    CVector GetIndicatorTip() const;

    const CTexturedRectsList* GetFrame() const { return _frame.get(); }
    const std::vector<std::shared_ptr<C2DObject>>& GetIndicatorSprites() const { return _sprites; }

private:
    void SelectKind(unsigned kind);
    void BuildFrame();
    // (shown − min) × length / (max − min): the part of a length the shown
    // value fills, the product taken first so that a whole result is whole.
    double ShareOf(double length) const;
    void UpdateColor();
    void BuildLinear();
    void BuildSingle();
    void BuildMultiple();
    // Tints the sprite with the bar's colour and appends it to the filling.
    void Keep(const std::shared_ptr<C2DObject>& sprite);
    void AddSprite(float x, float y, const BaseGraphics& graphics);

    static std::vector<GUI::ProgressBarDesc> _kinds_desc;
    static bool _kinds_loaded;

    GUI::ProgressBarDesc _desc;
    std::unique_ptr<CTexturedRectsList> _frame;
    std::vector<std::shared_ptr<C2DObject>> _sprites;
    int _step = 0;
    int _min_val = 0;
    int _max_val = 100;
    int _shown = 0;
    int _target = 0;
    uint32_t _color = 0xFFFFFFFFu;
    // Where the frame and filling were laid, so a move shifts them.
    CVector _placed;
};
