// The sign on screen that PrintScreen saved no picture, in the player's
// language: "ScreenshotNotKept" in a run whose save folder keeps nothing,
// "ScreenshotFailed" when the picture could not be written. A short message
// (CGameMessage) on its dark band, at a place of its owner's choosing, so it
// reads over whatever lies there; the menu and the game each hold one and
// run it once a frame, after their own drawing. The
// engine core takes the picture at the end of a frame, so the sign shows
// from the next one.
#pragma once

#include <optional>

#include "gameplay/game_message.h"

class CScreenshotNotice {
public:
    // Frames the sign stays before it fades: about two seconds of the
    // menu's 10 ms frames.
    static constexpr int kFrames = 200;
    static constexpr const char* kNotKept = "ScreenshotNotKept";
    static constexpr const char* kFailed = "ScreenshotFailed";

    // `labels` must outlive the notice; the label is printed at the height
    // y, centred at x or else on the playfield.
    CScreenshotNotice(ILabelPrinter& labels, std::optional<float> x, float y);

    void SetLabelPrinter(ILabelPrinter& labels) { _message.SetLabelPrinter(labels); }
    // Moves the sign: centred at x (or on the playfield), its middle at y.
    void SetPosition(std::optional<float> x, float y) { _message.SetPosition(x, y); }
    // Takes the engine core's word on the last frames' PrintScreen presses,
    // shows the sign for one that saved nothing (a sign up already stays up
    // for its whole time again), and draws it while it lasts.
    void Process();
    bool IsVisible() const { return _message.IsVisible(); }

private:
    CGameMessage _message;
};
