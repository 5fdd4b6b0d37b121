// A label shown centred on the playfield that grows in from one pixel high,
// stays opaque for `duration` frames and fades out over 26 more: the
// "GameOver" message, the base of the level-start message, and short
// notices printed elsewhere on the screen (SetPosition), which may stand on
// a dark band (SetBand). The band is a white square of the common textures
// tinted dark, drawn before the letters.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "gameplay/game_screen_parts.h"

class C2DObject;

class CGameMessage {
public:
    // The band's colour, its opacity while the message is opaque, and how
    // far it reaches past the letters' box on each side.
    static constexpr uint32_t kBandColor = 0x060A14;
    static constexpr unsigned kBandAlpha = 0xD0;
    static constexpr float kBandMarginX = 10.0f;
    static constexpr float kBandMarginY = 3.0f;

    // Labels are printed through `labels`, which must outlive the message.
    explicit CGameMessage(ILabelPrinter& labels);
    virtual ~CGameMessage();
    CGameMessage(const CGameMessage&) = delete;
    CGameMessage& operator=(const CGameMessage&) = delete;

    // Advances one frame; true when the message is over or not running.
    virtual bool Update();
    // Prints the label in the current style.
    virtual void Render();
    // Stops the message; the duration goes back to 80 frames.
    virtual void Reset();
    virtual void Show(const std::string& label);
    // A message showing stays opaque for its duration from now on, without
    // growing in again; nothing for one that is over.
    void Prolong()
    {
        if (_visible)
            _index = 0;
    }
    virtual void SetDuration(int frames) { _duration = frames; }
    virtual bool IsVisible() const { return _visible; }
    const std::string& GetLabel() const { return _label; }
    // Draws with the message's own style, then advances; true when over.
    virtual bool Process();

    void SetLabelPrinter(ILabelPrinter& labels) { _labels = &labels; }
    // With the band on, a translucent dark band lies behind the letters of
    // a centred label, grows in and fades with them: they read over any
    // picture, a white cloud too. Off by default.
    void SetBand(bool band) { _band_on = band; }
    // Where the label is printed instead of the playfield's middle: at the
    // height y, and at x or else the playfield's centre.
    void SetPosition(std::optional<float> x, float y)
    {
        _x = x;
        _y = y;
    }

protected:
    float X() const;
    float Y() const;

    ILabelPrinter* _labels;
    std::string _label;
    bool _visible = false;
    std::vector<int> _alpha;
    int _index = 0;
    int _height = 0;
    LabelStyle _style;
    int _duration = 80;

private:
    void SetStyleAlpha(int alpha);
    // Draws the band behind the label as it is printed this frame.
    void RenderBand();

    std::optional<float> _x;
    std::optional<float> _y;
    bool _band_on = false;
    // Made at the band's first drawing, on the device of that moment, and
    // dropped when the message ends: no texture is held between messages.
    std::unique_ptr<C2DObject> _band;
};

// The "StartingLevel" message, printed with the level number.
class CLevelStartMessage final : public CGameMessage {
public:
    using CGameMessage::CGameMessage;
    using CGameMessage::Show;

    void Render() override;
    void Show(const std::string& label, int level_number);

private:
    int _level_number = 0;
};
