// The rule for a new player's name: valid UTF-8, no control characters, not
// empty and at most kMaxPlayerName letters, so every label that prints a name
// has room for it.
#pragma once

#include <string>

constexpr size_t kMaxPlayerName = 16;

bool IsAcceptablePlayerName(const std::string& name);
