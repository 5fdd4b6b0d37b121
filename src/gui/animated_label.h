// A label printed every frame while its character height swings between two
// bounds: the pulsing prompt of the loading screens. It prints through the
// language keeper's style override and holds no resources of its own.
#pragma once

#include <string>

#include "gui/language_keeper.h"

class CAnimatedLabel {
public:
    // start -1 takes the label's own height as the lower bound; the height
    // swings up to start + range by step per drawn frame.
    void Init(float x, float y, const std::string& alias, float start, float range, float step);
    // Prints the label at the current height, then steps.
    void Draw();
    // Moves the height one step, turning at the bounds (not clamped).
    bool Step();

    float GetHeight() const { return _height; }

private:
    CLanguageKeeper::TextDescEx _style;
    float _x = 0.0f;
    float _y = 0.0f;
    float _min_height = 0.0f;
    float _max_height = 0.0f;
    float _height_step = 0.0f;
    float _height = 0.0f;
    std::string _alias;
};
