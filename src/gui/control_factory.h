// Makes a control of the class its `type` keyword names from a `Control`
// element and loads it there.
#pragma once

#include <memory>

class CBaseControl;
class CEventHolder;
class CXMLNode;

// Null for an invalid node (silently) and for a type that no class answers
// (logged). A control whose own keys are bad is still returned, loaded as
// well as its keys allow.
std::unique_ptr<CBaseControl> CreateControl(CEventHolder* holder, const CXMLNode& node);
