// What the settings keeper needs of the language list: find a language by
// its Windows primary language id and make one current. The text layer's
// language keeper offers both; the program hands it to the settings keeper
// at start-up (CGameStateKeeper::SetLanguageSelector), so this library does
// not depend on the text layer.
#pragma once

class ILanguageSelector {
public:
    virtual ~ILanguageSelector() = default;

    // Index of the first language with that primary id; -1 when none has it.
    virtual int FindLanguage(int primary_id) = 0;
    // Loads the language of that index (a bad index falls back to language 0)
    // and returns the index of the language now in effect, -1 when none is.
    virtual int SelectLanguage(unsigned index) = 0;
};
