// A set of named variables, each holding an int, a float, a bool or a text,
// that its owner refreshes all at once from one description node: each
// variable from the attribute of its own name, keeping its value when the
// attribute is missing. A variable comes into being when the owner inserts it
// with an initial value, whose type fixes the variable's type for good.
#pragma once

#include <any>
#include <map>
#include <string>

class CXMLNode;

class CVariableRegistry {
public:
    using Map = std::map<std::string, std::any>;

    // Adds a variable with its initial value (an int, float, bool or
    // std::string; a C string is kept as std::string). Returns false, changing
    // nothing, when the name already exists.
    bool Insert(const std::string& name, std::any initial);

    // Refreshes every variable from the node's attribute of the same name, in
    // name order, each read as its own type (numbers decimal or "0x"
    // hexadecimal; booleans are numbers, so the word true reads false). An
    // invalid node changes nothing; so does a variable of any other type.
    void Load(const CXMLNode& node);

    // Replaces the value of an existing variable. A name that was never
    // inserted throws std::runtime_error("Variable <name> not registered!").
    void Set(const std::string& name, std::any value);
    // The entry of an existing variable; throws as Set for an unknown name.
    Map::value_type& Find(const std::string& name);
    const Map::value_type& Find(const std::string& name) const;

private:
    Map _variables;
};
