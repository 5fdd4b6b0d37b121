// The static-text registry; see static_text_registry.h.
#include "engine/static_text_registry.h"

#include <algorithm>

std::vector<IStaticTextEntry*>& GetStaticTextRegistry()
{
    // Built on first call, so texts constructed while globals are still being initialised find the
    // registry ready.
    static std::vector<IStaticTextEntry*> registry;
    return registry;
}

void RegisterStaticText(IStaticTextEntry* text)
{
    // The duplicate check keeps each text once, so a single unregister removes it; the search is
    // linear in the registry size.
    if (text && !IsStaticTextRegistered(text))
        GetStaticTextRegistry().push_back(text);
}

bool IsStaticTextRegistered(const IStaticTextEntry* text)
{
    const auto& registry = GetStaticTextRegistry();
    return std::find(registry.begin(), registry.end(), text) != registry.end();
}

void UnregisterStaticText(IStaticTextEntry* text)
{
    auto& registry = GetStaticTextRegistry();
    const auto found = std::find(registry.begin(), registry.end(), text);
    if (found != registry.end())
        registry.erase(found);
}

void InvalidateStaticTexts()
{
    // MarkDirty must not register or unregister texts, since either would change this vector while
    // the loop walks it.
    for (IStaticTextEntry* text : GetStaticTextRegistry())
        text->MarkDirty();
}
