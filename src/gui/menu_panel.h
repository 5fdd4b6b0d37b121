// The framed background of a dialog or of a group of controls ("PANEL"): the
// frame of the one panel kind of the kinds file laid over the control's
// rectangle. With `expand_by_y` it opens by growing in height from the
// height of its corners to its full height about its vertical centre, in
// six steps, one per render. Activate plays the opening again with the
// kind's sound. It takes no input and raises no event.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "gui/base_control.h"
#include "gui/control_kinds.h"

class CTexturedRectsList;

class CMenuPanel : public CBaseControl {
public:
    // Steps of the opening after the collapsed frame.
    static constexpr int kExpandSteps = 6;

    explicit CMenuPanel(CEventHolder* holder);
    ~CMenuPanel() override;

    // Reads the panel kind and its activation sample (`activate_sample`) from
    // the kinds file; the first panel made reads it when start-up did not.
    static void LoadKinds();
    static const GUI::FrameDesc& GetKind() { return _kind; }
    static const std::string& GetActivateSample() { return _activate_sample; }

    void ProcessInput() override {}
    // Moves the frame's quads and the opening's rectangles with the panel.
    void SetPosition(float x, float y) override;
    void Load(const CXMLNode& node) override;
    void Render(bool no_input) override;

    // Plays the opening again from its first frame, with the activation sample.
    void Activate();

    // The batch that holds the frame's quads (null before Load).
    const CTexturedRectsList* GetRenderer() const { return _batch.get(); }
    // The opening's rectangles, the last being the full one.
    const std::vector<FLOAT_RECT>& GetFrames() const { return _frames; }

private:
    static GUI::FrameDesc _kind;
    static std::string _activate_sample;
    static bool _kinds_loaded;

    std::shared_ptr<CTexturedRectsList> _batch;
    std::vector<FLOAT_RECT> _frames;
    size_t _frame_index = 0;
};
