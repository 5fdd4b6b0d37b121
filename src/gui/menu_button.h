// The push button of every dialog ("BUTTON"): a frame of a button kind from
// the kinds file, an optional caption printed by label alias and optional
// glyph pictures (normal, hover, pressed, disabled). While the pointer is over
// it, the caption and glyph colours fade towards the kind's hover colour, one
// ramp step a frame, and back when it leaves; it plays "btn_enter" when the
// pointer enters. Input and focus are those of CBaseMenuButton. A glyph with
// collision polygons makes the button answer only over the glyph's shape.
//
// Element keys besides placement and flags:
//   kind="n"  (index into the button kinds, default 0)
//   <Caption label="ALIAS" dis_x= dis_y=/>  caption offset from the top-left
//                                           corner, default the button's centre
//   <Glyph dis_x= dis_y=><graphics .../></Glyph>  and optionally
//   <GlyphDisabled>, <GlyphHover>, <GlyphPressed>, each with <graphics>;
//   all glyphs lie at the Glyph's offset.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/base_graphics.h"
#include "gui/base_menu_button.h"
#include "gui/control_kinds.h"
#include "gui/language_keeper.h"

namespace GUI {

// A button kind: the frame, and the fade of the caption on hover.
struct ButtonDesc {
    FrameDesc frame;
    int hover_ani_steps = 20;
    uint32_t hover_end_color = 0xFFFFFFFFu;
};

} // namespace GUI

class CMenuButton : public CBaseMenuButton {
public:
    static constexpr uint32_t kDisabledCaptionColor = 0x808080;
    // The longest hover fade a kind may ask for, in frames: ten seconds of
    // menu frames.
    static constexpr int kMaxHoverSteps = 1000;

    explicit CMenuButton(CEventHolder* holder);
    ~CMenuButton() override;

    // Reads every button kind of the kinds file in file order (kind 0 first);
    // the first button made reads them when start-up did not. False, with a
    // failed check, when the file holds none.
    static bool LoadKinds();
    static const std::vector<GUI::ButtonDesc>& GetKinds() { return _kinds_desc; }

    void MouseEnter() override;
    void MouseLeave() override;
    void SetPosition(float x, float y) override;
    void Load(const CXMLNode& node) override;
    void Render(bool no_input) override;
    void Press() override;
    void Release() override;
    // The rectangle, and the current glyph's polygon when it has polygons.
    bool HitTest() override;

    // A button made in code: kind 0, no glyph, a caption at its centre.
    void Create(int x, int y, int width, int height, const std::string& caption_alias);
    // Draws the button as another kind from now on (a page control's tab
    // while its page is open): its frame, and the caption's fade, which goes
    // on from where it stands. An unknown kind is logged and kind 0 taken.
    void SetKind(int kind);
    int GetKind() const { return _kind_index; }
    // A new alias takes effect at the next render, coloured from the start of
    // the ramp (the ramps keep the colours they were built with).
    void SetCaption(const std::string& alias);
    std::string GetCaption() const { return _caption_alias; }

    // The colours that the caption and the glyph are drawn with now.
    uint32_t GetCaptionColor() const;
    uint32_t GetGlyphColor() const;
    // The glyph drawn now (null when the button has none).
    const C2DObject* GetCurrentGlyph() const { return IsEnabled() ? _glyph.get() : _glyph_disabled.get(); }

    // A ramp of steps + 1 colours from `from` to `to`. Steps below 1 make no
    // fade: the ramp is from, to (logged).
    static void BuildHoverRamp(uint32_t from, uint32_t to, int steps, std::vector<uint32_t>& ramp);

private:
    void SelectKind(int kind);
    std::shared_ptr<C2DObject> MakeGlyph(const CXMLNode& element) const;
    void SetCurrentGlyph(const std::shared_ptr<C2DObject>& glyph);
    void PrepareHoverRamps();
    void DrawGlyph();
    void DrawCaption();

    static std::vector<GUI::ButtonDesc> _kinds_desc;
    static bool _kinds_loaded;

    int _caption_step = 0;
    int _glyph_step = 0;
    std::vector<uint32_t> _caption_ramp;
    std::vector<uint32_t> _glyph_ramp;
    CLanguageKeeper::TextDescEx _caption_label;
    GUI::ButtonDesc _kind;
    int _kind_index = 0;
    std::string _caption_alias;
    CVector _caption_offset;
    bool _has_caption = false;
    BaseGraphics _glyph_graphics;
    CVector _glyph_offset;
    bool _has_glyph = false;
    std::shared_ptr<C2DObject> _glyph;
    std::shared_ptr<C2DObject> _glyph_normal;
    std::shared_ptr<C2DObject> _glyph_pressed;
    std::shared_ptr<C2DObject> _glyph_hover;
    std::shared_ptr<C2DObject> _glyph_disabled;
    std::shared_ptr<CTexturedRectsList> _frame_batch;
    CLanguageKeeper* _keeper = nullptr;
};
