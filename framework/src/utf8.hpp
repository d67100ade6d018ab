// A small UTF-8 decoder for text layout: validation once when a text is made, then
// decoding without checks when it is drawn.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

namespace framework::utf8 {

// The byte offset of the first malformed sequence (overlong forms, surrogates and
// values above U+10FFFF included), or none when the whole string is valid.
std::optional<std::size_t> first_invalid(std::string_view text);

// Decodes the code point at `pos` of a valid string and moves `pos` past it.
char32_t next(std::string_view text, std::size_t& pos);

} // namespace framework::utf8
