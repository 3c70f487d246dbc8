// UTF-8 written and read: the one encoder and the one validating decoder
// behind the datafile reader, the SAUCE fields, the keys, the presenter
// and the Windows console.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace glymora {

// What stands for bytes or a code point that are no character.
inline constexpr char32_t kReplacementCharacter = 0xFFFD;

// Appends the character as UTF-8, in 1 to 4 bytes; a surrogate or a value
// beyond U+10FFFF, which UTF-8 cannot hold, as U+FFFD.
void append_utf8(std::string& out, char32_t code_point);

// How many bytes the UTF-8 sequence a lead byte begins takes: 1 for ASCII,
// 0 for a byte that begins none (a continuation byte, C0, C1, F5 to FF).
size_t utf8_length(uint8_t lead);
// The character at the start of UTF-8 bytes; a length of 0 when they do not
// begin with one (cut short, overlong, a surrogate, beyond U+10FFFF).
struct Utf8Char {
  char32_t code_point = 0;
  size_t length = 0;
};
Utf8Char next_utf8(std::string_view bytes);

}  // namespace glymora
