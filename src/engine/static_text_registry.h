// The registry of static texts: every text whose glyphs were laid out once and
// are kept for drawing registers here for its whole life, so that one call
// after a change of language marks all of them for printing again. The text
// classes live above the engine; they take part by implementing
// IStaticTextEntry and registering themselves on construction and
// unregistering on destruction. The registry owns none of them.
#pragma once

#include <vector>

class IStaticTextEntry {
public:
    // The laid-out text no longer matches what its owner wants shown.
    virtual void MarkDirty() = 0;

protected:
    ~IStaticTextEntry() = default;
};

// Every registered text, each once, in order of registration.
std::vector<IStaticTextEntry*>& GetStaticTextRegistry();

// Appends a text that is not null and not yet registered.
void RegisterStaticText(IStaticTextEntry* text);
bool IsStaticTextRegistered(const IStaticTextEntry* text);
// Removes the text; nothing when it is not registered.
void UnregisterStaticText(IStaticTextEntry* text);
// Marks every registered text dirty; the registry itself does not change.
void InvalidateStaticTexts();
