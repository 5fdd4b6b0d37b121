// The curve cache; see curve_cache.h.
#include "enemies/curve_cache.h"

#include <map>

namespace {

std::map<std::string, CCurve>& Curves()
{
    // Built on first use and kept for the rest of the run.
    static std::map<std::string, CCurve> curves;
    return curves;
}

} // namespace

// Keyed by the full path, so each name is read once; the caller gets its own copy.
CCurve CurveCache::Get(const std::string& name)
{
    if (name.empty())
        return CCurve();
    const std::string file = "Curves\\" + name;
    auto found = Curves().find(file);
    if (found == Curves().end()) {
        CCurve curve;
        curve.Load(file);
        found = Curves().emplace(file, curve).first;
    }
    return found->second;
}

size_t CurveCache::GetCount()
{
    return Curves().size();
}
