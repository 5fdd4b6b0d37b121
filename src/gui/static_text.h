// A text laid out once and kept as glyph quads: the language keeper copies a
// printed label into it and its owner draws it every frame with one call.
// Every static text is listed in the engine's static-text registry for its
// whole life (copies included), so a change of language can mark all of them
// dirty; owners that find their text dirty print it again.
#pragma once

#include "engine/static_text_registry.h"
#include "sprites/textured_rects_list.h"

class CStaticText final : public CTexturedRectsList, public IStaticTextEntry {
public:
    CStaticText();
    // A copy is a static text of its own: registered, and dirty until its
    // owner prints into it.
    CStaticText(const CStaticText& other);
    // Takes the other's quads; this text stays registered once and dirty.
    CStaticText& operator=(const CStaticText& other);
    ~CStaticText();

    // Copies the font's batch (quads deep, texture shared) and marks the text
    // clean. A null batch fails a check that throws; the text is unchanged.
    void Assign(const CTexturedRectsList* renderer);
    void Render() { CTexturedRectsList::Render(); }
    // Moves every quad so that the first one starts at (x, y); returns the
    // number of quads (0 moves nothing).
    int MoveTo(float x, float y);
    void SetAlpha(int alpha);
    // Whether the text was dirty; it is clean afterwards.
    bool TestAndClearDirty();

    void MarkDirty() override { _dirty = true; }

private:
    bool _dirty = true;
};
