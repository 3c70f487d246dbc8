// Code page 437, the PC's character set, as Unicode.
#pragma once

#include <cstdint>
#include <string>

namespace glymora {

// The Unicode code point of a code page 437 byte; 0x00 is NUL.
char32_t cp437_code_point(uint8_t ch);
// Appends the byte's character as UTF-8.
void append_utf8(std::string& out, char32_t code_point);

}  // namespace glymora
