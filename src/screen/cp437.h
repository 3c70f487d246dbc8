// Code page 437, the PC's character set, as Unicode.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace glymora {

// The Unicode code point of a code page 437 byte; 0x00 is NUL.
char32_t cp437_code_point(uint8_t ch);
// Appends the byte's character as UTF-8.
void append_utf8(std::string& out, char32_t code_point);
// A code page 437 text as UTF-8: the bytes from 0x80 up become their
// characters; ASCII, and so every escape sequence, stays.
std::string cp437_to_utf8(std::string_view bytes);

}  // namespace glymora
