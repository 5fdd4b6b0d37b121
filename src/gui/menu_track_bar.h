// A horizontal or vertical slider over an integer range ("TRACKBAR"): an
// arrow button at each end steps the value, the thumb follows the pointer
// while the left mouse button (or joystick button 10) is held over the track,
// a row of back tiles fills the track, and a caption may name the value. The
// arrows report to the bar, the bar reports every set or change of its value
// or range to its own holder (OnValueChanged). The list box builds its
// scroll bar from it.
//
// Kinds, Settings\controls.xml, kind 0 first:
//   <TrackBars><TrackBar texture="..." orientation="HORIZONTAL|VERTICAL">
//     <LeftButton width= height= tex_normal="l t r b" tex_hover="l t r b"/>
//     <RightButton .../>                 (top and bottom arrow of a vertical bar)
//     <Thumb width= height= tex_normal= tex_hover= mg_left= mg_right=/>   optional
//     <Back width= height= tex_rect= mg_top= mg_left= mg_right=/>         optional
//   </TrackBar></TrackBars>
// mg_left and mg_right of the back are margins along the bar, mg_top across
// it, in both orientations. Every kind starts with the range 0..100, step 1.
//
// Element keys besides placement and flags: kind="n", and
//   <Captions dis_x= dis_y=><Caption text="ALIAS"/>...</Captions>
// where caption i names the value min + i and is printed at the offset.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "gui/base_control.h"
#include "gui/control_kinds.h"
#include "gui/event_holder.h"

class CBaseMenuButton;
class CTexturedRectsList;

namespace GUI {

struct TrackBarButtonDesc {
    int width = 0;
    int height = 0;
    FLOAT_RECT tex_normal;
    FLOAT_RECT tex_hover;
};

struct TrackBarThumbDesc : TrackBarButtonDesc {
    int mg_left = 0;
    int mg_right = 0;
};

struct TrackBarBackDesc {
    int width = 0;
    int height = 0;
    FLOAT_RECT tex_rect;
    int mg_top = 0;
    int mg_left = 0;
    int mg_right = 0;
};

struct TrackBarGraphicsDesc {
    TrackBarButtonDesc left_button;
    TrackBarButtonDesc right_button;
    TrackBarThumbDesc thumb;
    TrackBarBackDesc back;
    std::string texture;
    bool has_thumb = false;
    bool has_back = false;
};

struct TrackBarDesc {
    TrackBarGraphicsDesc graphics;
    int min = 0;
    int max = 100;
    int step = 1;
    int orientation = ORIENT_HORIZONTAL;
    CVector caption_offset;
    std::vector<std::string> captions;
};

TrackBarGraphicsDesc ReadTrackBarGraphics(const CXMLNode& kind);

} // namespace GUI

class CMenuTrackBar : public CBaseControl, public CEventHolder {
public:
    // Joystick button that drags the thumb (the joystick's IsDown type).
    static constexpr int kJoystickButton = 10;

    explicit CMenuTrackBar(CEventHolder* holder);
    ~CMenuTrackBar() override;

    // Reads every track bar kind of the kinds file; the first bar made reads
    // them when start-up did not.
    static void LoadKinds();
    static const std::vector<GUI::TrackBarDesc>& GetKinds() { return _kinds_desc; }

    void ProcessInput() override;
    void OnMove() override;
    void Load(const CXMLNode& node) override;
    void Render(bool no_input) override;
    // The arrows' presses: one step down or up, when the step stays in range.
    void OnPress(CBaseControl* control) override;

    // A bar made in code. A kind that does not exist is logged and the bar
    // gets no pictures: it draws its caption only and takes no drag.
    void Create(const FLOAT_RECT& rect, unsigned track_bar_kind);
    // Clamped into the range; the holder hears of it even when nothing changed.
    void SetValue(int value);
    // The range and step are stored as given (the value is not clamped), and
    // the holder hears of it.
    void SetMax(int value);
    void SetMin(int value);
    void SetStep(int value);
    void AddCaption(const std::string& alias);
    void ClearCaptions();
    size_t GetCaptionCount() const { return _desc.captions.size(); }
    int GetValue() const { return _value; }
    int GetMin() const { return _min; }
    int GetMax() const { return _max; }
    int GetStep() const { return _step; }
    bool IsVertical() const { return _desc.orientation == GUI::ORIENT_VERTICAL; }
    bool IsThumbHover() const { return _thumb_hover; }
    // The logical-screen coordinate along the bar of the thumb's leading edge.
    float GetThumbPosition() const { return _thumb_position; }
    // The quads of the back tiles and the thumb (null before Load or Create).
    CTexturedRectsList* GetRenderer() const { return _batch.get(); }
    CBaseMenuButton* GetLeftArrow() const { return _left.get(); }
    CBaseMenuButton* GetRightArrow() const { return _right.get(); }

private:
    // Copies the kind, or an empty one (logged) when there is no such kind.
    void SelectKind(unsigned kind);
    void Init();
    void UpdateThumb();
    void Changed();
    // Axis origin, extent and pointer coordinate along the bar.
    float AxisOrigin() const { return IsVertical() ? _y : _x; }
    float AxisExtent() const { return IsVertical() ? _height : _width; }

    static std::vector<GUI::TrackBarDesc> _kinds_desc;
    static bool _kinds_loaded;

    GUI::TrackBarDesc _desc;
    std::unique_ptr<CBaseMenuButton> _left;
    std::unique_ptr<CBaseMenuButton> _right;
    std::unique_ptr<CTexturedRectsList> _batch;
    bool _thumb_hover = false;
    // The button went down over the track and is still held.
    bool _dragging = false;
    float _thumb_position = 0.0f;
    int _max = 100;
    int _min = 0;
    int _value = 0;
    int _step = 1;
    int _arrow_length = 0;
};
