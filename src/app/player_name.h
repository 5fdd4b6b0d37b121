// The rule for a new player's name: valid UTF-8, no control characters, not
// empty and at most as many letters as the name entry's field takes (its
// max_text_length in Dialogs.xml, the one place that sets the length), so a
// name that can be typed is never refused for its length.
#pragma once

#include <cstddef>
#include <string>

bool IsAcceptablePlayerName(const std::string& name, std::size_t max_letters);
