// Named variables refreshed from a description node (see variable_registry.h).
#include "engine/variable_registry.h"

#include <limits>
#include <stdexcept>
#include <utility>

#include "engine/xml_file.h"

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

void CVariableRegistry::Load(const CXMLNode& node)
{
    if (!node.IsValid()) {
        return;
    }
    for (auto& [name, value] : _variables) {
        // The current value is the default, so a missing attribute keeps it.
        const std::type_info& type = value.type();
        if (type == typeid(int)) {
            // The registry gives no meaning to its numbers: any int, and any
            // finite float (not a number or an infinity keeps the value).
            value = node.GetAttributeInt(name, std::any_cast<int>(value), std::numeric_limits<int>::min(),
                                         std::numeric_limits<int>::max());
        } else if (type == typeid(float)) {
            value = node.GetAttributeFloat(name, std::any_cast<float>(value), -std::numeric_limits<float>::max(),
                                           std::numeric_limits<float>::max());
        } else if (type == typeid(bool)) {
            value = node.GetAttributeBool(name, std::any_cast<bool>(value));
        } else if (type == typeid(std::string)) {
            value = node.GetAttribute(name, std::any_cast<const std::string&>(value));
        }
    }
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
