// Plain ASCII text rules every folder uses: letter case, as boards and
// file systems compare names (bytes past 0x7F are never letters here), and
// a text file's lines.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace glymora {

constexpr char ascii_lower(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}
constexpr char ascii_upper(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}
std::string ascii_lower(std::string_view text);
std::string ascii_upper(std::string_view text);
// Whether two texts are equal but for the case of ASCII letters.
bool ascii_equal_ignoring_case(std::string_view a, std::string_view b);

// The lines of a text, without their LF or CR LF ends; a last line without
// an end counts too, an empty text has none.
std::vector<std::string_view> text_lines(std::string_view bytes);

}  // namespace glymora
