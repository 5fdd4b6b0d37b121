// Reading UTF-8 one whole sequence at a time. Every reader of outside text
// below the game (the log, the error box) takes one rule of what a whole
// sequence is: the shortest form of a code point up to U+10FFFF that is no
// surrogate, with all its bytes there. What a reader then does with bytes
// that are none is its own affair. Pure functions over bytes.
#pragma once

#include <cstddef>
#include <string_view>

namespace platform {

struct Utf8Sequence {
    char32_t code = 0;
    size_t length = 0; // bytes; 0 when the bytes there start no whole sequence
};

// The sequence that starts at byte `at` of the text; length 0 (and code 0)
// for a stray continuation byte, a lead byte that starts no sequence, a cut,
// overlong or surrogate sequence, a value above U+10FFFF, or `at` past the
// end.
Utf8Sequence ReadUtf8Sequence(std::string_view text, size_t at);

// True when the bytes are whole sequences throughout.
bool IsUtf8(std::string_view text);

// The length of the text cut to at most `max_bytes` without cutting a whole
// sequence in two. A sequence that the text's end cuts short (the text was
// cut before, as by a bounded buffer) is a letter all the same and is
// dropped whole. Other bytes that start no sequence stand alone and may be
// cut anywhere.
size_t Utf8CutLength(std::string_view text, size_t max_bytes);

} // namespace platform
