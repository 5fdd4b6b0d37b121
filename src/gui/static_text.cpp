// Static texts and their place in the engine's registry.
#include "gui/static_text.h"

#include "engine/log_file.h"

CStaticText::CStaticText()
{
    // Registration follows the object's lifetime; the destructor removes it again.
    RegisterStaticText(this);
}

CStaticText::CStaticText(const CStaticText& other) : CTexturedRectsList(other), IStaticTextEntry()
{
    // The registry base is built fresh rather than copied, so the copy registers itself and starts
    // dirty.
    RegisterStaticText(this);
}

CStaticText& CStaticText::operator=(const CStaticText& other)
{
    if (this != &other) {
        // Registration is untouched; only the quads are taken, and the text turns dirty.
        CTexturedRectsList::operator=(other);
        _dirty = true;
    }
    return *this;
}

CStaticText::~CStaticText()
{
    UnregisterStaticText(this);
}

void CStaticText::Assign(const CTexturedRectsList* renderer)
{
    // The check throws before any copying, so a failed call leaves the quads as they were.
    LOG_ASSERT_THROW(renderer != nullptr);
    CTexturedRectsList::operator=(*renderer);
    _dirty = false;
}

int CStaticText::MoveTo(float x, float y)
{
    const int count = GetRectCount();
    if (count == 0)
        return 0;
    const CTexturedRect* first = GetRect(0);
    // Shifts by the first quad's offset, so the layout between the quads is kept.
    Move(x - first->GetX(), y - first->GetY());
    return count;
}

void CStaticText::SetAlpha(int alpha)
{
    // A negative alpha becomes 0 instead of wrapping to a huge unsigned value.
    CTexturedRectsList::SetAlpha(unsigned(alpha < 0 ? 0 : alpha));
}

bool CStaticText::TestAndClearDirty()
{
    const bool dirty = _dirty;
    _dirty = false;
    return dirty;
}
