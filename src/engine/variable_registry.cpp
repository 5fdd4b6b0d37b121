// Named variables refreshed from a description node (see variable_registry.h).
#include "engine/variable_registry.h"

#include <stdexcept>
#include <utility>

namespace {

[[noreturn]] void ThrowNotRegistered(const std::string& name)
{
    throw std::runtime_error("Variable " + name + " not registered!");
}

} // namespace

bool CVariableRegistry::Insert(const std::string& name, std::any initial)
{
    if (initial.type() == typeid(const char*)) {
        const char* text = std::any_cast<const char*>(initial);
        initial = std::string(text != nullptr ? text : "");
    }
    return _variables.emplace(name, std::move(initial)).second;
}

void CVariableRegistry::Set(const std::string& name, std::any value)
{
    Find(name).second = std::move(value);
}

CVariableRegistry::Map::value_type& CVariableRegistry::Find(const std::string& name)
{
    const auto found = _variables.find(name);
    if (found == _variables.end()) {
        ThrowNotRegistered(name);
    }
    return *found;
}

const CVariableRegistry::Map::value_type& CVariableRegistry::Find(const std::string& name) const
{
    const auto found = _variables.find(name);
    if (found == _variables.end()) {
        ThrowNotRegistered(name);
    }
    return *found;
}
