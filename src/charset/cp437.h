// Code page 437, the PC's character set: as Unicode, as UTF-8, and as the
// ASCII shown where only ASCII can be.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// Its users read and write UTF-8 too.
#include "charset/utf8.h"

namespace glymora {

// The Unicode code point of a code page 437 byte; 0x00 is NUL.
char32_t cp437_code_point(uint8_t ch);
// The byte of code page 437's upper half (0x80 to 0xFF) that shows this
// character, or 0 when the upper half has none.
uint8_t cp437_byte(char32_t code_point);
// The same letter in the other case where code page 437 has both (é É,
// ü Ü, ...), or the byte itself.
uint8_t cp437_other_case(uint8_t ch);
// What ASCII shows for a byte: an ASCII byte is itself; a letter its base
// letter (é e, Ü U, ß ss, æ ae); a sign its nearest ASCII (½ 1/2, box lines
// + - |, shades #).
std::string_view ascii_letters(uint8_t ch);
std::string to_ascii(std::string_view cp437);

// A code page 437 text as UTF-8: the bytes from 0x80 up become their
// characters; ASCII, and so every escape sequence, stays.
std::string cp437_to_utf8(std::string_view bytes);

}  // namespace glymora
