// Frame animation of a sprite: the texture rectangles it shows, a duration per
// frame in ticks, an optional collision polygon per frame and a free order of
// frames (each frame names the one after it). One tick is one drawing of the
// batch that holds the sprite. Read from small XML animation files through the
// XML wrapper; random start frames come from the program's one generator.
#pragma once

#include <string>
#include <vector>

#include "engine/game_math.h"
#include "platform/d3dx_math.h"
#include "sprites/polygon.h"

class CXMLFile;

// Animation file:
//   <Animation speed="3" reverse="0" animate_once="0" start_frame="-999">
//     <Frame tex_rect="l t r b" poly="n x1 y1 ... xn yn" next_frame="i+1" delay="speed"/>
//   </Animation>
// Numbers are split at blanks and commas; integers may be written with "0x".
// poly coordinates are texels relative to the centre of the frame's tex_rect.
class CAnimation {
public:
    struct FrameDesc {
        FLOAT_RECT tex_rect;
        CPolygon polygon;
        int next_frame = 0;
        int delay = 1;
    };

    CAnimation() = default;

    // Empties the frames and starts over with the given playing flag and the
    // delay of frames added from now on.
    bool Init(bool playing, int default_delay);
    bool AddFrame(const RECT& tex_rect, const CPolygon* polygon);
    // The rectangle is truncated to whole texels.
    bool AddFrame(const FLOAT_RECT& tex_rect, const CPolygon* polygon);
    // Reads an animation file. A file without frames or with a frame whose
    // tex_rect is bad fails with a log line and leaves the animation as it was.
    bool Load(const std::string& file);
    // The same from a file already opened; `file` names it in log lines.
    bool Load(const CXMLFile& xml, const std::string& file);

    // One tick; true when the current frame changed.
    bool Update();
    void NextFrame();
    void SetPlaying(bool playing) { _playing = playing; }
    bool IsPlaying() const { return _playing; }
    // Stop on the last frame at the end instead of starting again.
    void SetAnimateOnce(bool once) { _animate_once = once; }
    bool IsAnimateOnce() const { return _animate_once; }
    // Multiplier of every frame's delay.
    void SetRate(float rate) { _rate = rate; }
    void SetCurrentFrame(int index);
    int GetCurrentFrame() const { return _current; }
    // Updates spent in the current frame; 0 right after a frame change.
    int GetFrameTick() const { return _tick; }
    int GetFrameCount() const { return iSprites; }
    bool IsEmpty() const { return _frames.empty(); }
    void Rewind();

    // The current frame's rectangle; a zero rectangle when there are no frames.
    FLOAT_RECT GetTexRect() const;
    void SetTexRect(const FLOAT_RECT& rect);
    // The current frame's polygon; an empty one when there are no frames, so
    // the result is never null.
    CPolygon* GetPolygon();
    const CPolygon* GetPolygon() const;
    bool HasPolygons() const { return _has_polygons; }
    // Without it the frames keep their polygons but none is placed, tested or
    // drawn (a drop shadow shows the frames of its object this way).
    void SetHasPolygons(bool has) { _has_polygons = has; }
    const std::vector<FrameDesc>& GetFrames() const { return _frames; }

    // Scales the frame polygons from texels to the displayed size.
    void FitPolygons(const FLOAT_RECT& displayed);
    void FitPolygons(const RECT& displayed);
    void TransformPolygons(const D3DXMATRIX& matrix);
    void SetPolygonsCenter(float x, float y);

    void Swap(CAnimation& other) noexcept;

private:
    bool ReadFrames(const CXMLFile& xml, const std::string& file);
    const FrameDesc* Current() const;

    bool _has_polygons = false;
    bool _playing = false;
    bool _animate_once = false;
    int _default_delay = 1;
    float _rate = 1.0f;
    int _tick = 0;
    int iSprites = 0;
    int _current = 0;
    std::vector<FrameDesc> _frames;
};
