/*
 * Folds case and splits lines byte by byte, with no locale involved; the string versions run the
 * header's single-character ones over a copy.
 */
#include "ascii/ascii.h"

#include <algorithm>

namespace glymora {

std::string ascii_lower(std::string_view text) {
  std::string out(text);
  std::transform(out.begin(), out.end(), out.begin(), [](char c) { return ascii_lower(c); });
  return out;
}

std::string ascii_upper(std::string_view text) {
  std::string out(text);
  std::transform(out.begin(), out.end(), out.begin(), [](char c) { return ascii_upper(c); });
  return out;
}

bool ascii_equal_ignoring_case(std::string_view a, std::string_view b) {
  // The four-iterator form also compares lengths, so "Files" and "Filesx" differ.
  return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                    [](char x, char y) { return ascii_lower(x) == ascii_lower(y); });
}

// The views point into `bytes`, which must outlive them. A final LF leaves nothing to read, so it
// adds no empty line.
std::vector<std::string_view> text_lines(std::string_view bytes) {
  std::vector<std::string_view> lines;
  while (!bytes.empty()) {
    const size_t end = bytes.find('\n');
    std::string_view line = bytes.substr(0, end);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.push_back(line);
    bytes = end == std::string_view::npos ? std::string_view() : bytes.substr(end + 1);
  }
  return lines;
}

}  // namespace glymora
