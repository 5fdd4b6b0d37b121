// The settings keeper chooses languages through the text layer's keeper: the
// language list that the program hands it at start-up.
#pragma once

#include "gui/language_keeper.h"
#include "profiles/language_selector.h"

class CLanguageKeeperSelector final : public ILanguageSelector {
public:
    int FindLanguage(int primary_id) override { return GetLanguageKeeper()->FindLanguage(primary_id); }
    int SelectLanguage(unsigned index) override
    {
        CLanguageKeeper* languages = GetLanguageKeeper();
        languages->SelectLanguage(index);
        return languages->GetSelectedLanguage();
    }
};
