#include "ansi/sauce.h"

#include <cstdint>
#include <cstdio>

#include "screen/cp437.h"

namespace glymora {

namespace {

// A fixed-width character field: the text, cut, then `fill` to the width.
void field(std::string& out, const std::string& text, size_t width, char fill = ' ') {
  out.append(text, 0, width);
  if (text.size() < width) out.append(width - text.size(), fill);
}

// Little-endian, as the record's numbers are.
void number(std::string& out, uint32_t value, int bytes) {
  for (int k = 0; k < bytes; ++k) out += static_cast<char>((value >> (8 * k)) & 0xFF);
}

// The next character of UTF-8 text, or -1 for bytes that are not UTF-8.
long next_code_point(std::string_view text, size_t& at) {
  const auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
  const unsigned char first = byte(at);
  const int length = first < 0x80       ? 1
                     : first >> 5 == 6  ? 2
                     : first >> 4 == 14 ? 3
                     : first >> 3 == 30 ? 4
                                        : 0;
  if (length == 0 || at + static_cast<size_t>(length) > text.size()) return -1;
  long point = length == 1 ? first : first & (0x7F >> length);
  for (int k = 1; k < length; ++k) {
    const unsigned char next = byte(at + static_cast<size_t>(k));
    if (next >> 6 != 2) return -1;
    point = point << 6 | (next & 0x3F);
  }
  static constexpr long kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
  if (point < kLeast[length] || point > 0x10FFFF || (point >= 0xD800 && point <= 0xDFFF)) return -1;
  at += static_cast<size_t>(length);
  return point;
}

}  // namespace

std::string sauce_text(std::string_view utf8, std::string& why) {
  std::string out;
  for (size_t at = 0; at < utf8.size();) {
    const long point = next_code_point(utf8, at);
    if (point < 0) {
      why = "is not UTF-8";
      return {};
    }
    char name[64];
    if (point < 0x20 || (point >= 0x7F && point < 0xA0)) {
      std::snprintf(name, sizeof name, "holds the control character U+%04lX", point);
      why = name;
      return {};
    }
    if (point < 0x7F) {
      out += static_cast<char>(point);
      continue;
    }
    // Only the upper half: below 0x80 code page 437's pictures are
    // control bytes to a terminal.
    int found = -1;
    for (int byte = 0x80; byte <= 0xFF && found < 0; ++byte)
      if (cp437_code_point(static_cast<uint8_t>(byte)) == static_cast<char32_t>(point))
        found = byte;
    if (found < 0) {
      std::snprintf(name, sizeof name, "holds U+%04lX, which code page 437 lacks", point);
      why = name;
      return {};
    }
    out += static_cast<char>(found);
  }
  return out;
}

bool epoch_seconds(std::string_view text, long long& seconds) {
  constexpr long long kLast = 253402300799;  // 9999-12-31 23:59:59 UTC
  if (text.empty() || text.size() > 12) return false;
  long long value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + (c - '0');
  }
  if (value > kLast) return false;
  seconds = value;
  return true;
}

std::string sauce_record(const SauceFields& fields, size_t file_size, int columns) {
  std::string out = "\x1A";
  out += "SAUCE00";
  field(out, fields.title, 35);
  field(out, fields.author, 20);
  field(out, fields.group, 20);
  field(out, fields.date, 8);
  number(out, static_cast<uint32_t>(file_size), 4);
  out += '\x01';  // data type: character
  out += '\x01';  // file type: ANSi
  number(out, static_cast<uint32_t>(columns), 2);
  number(out, 25, 2);  // rows
  number(out, 0, 4);   // TInfo3 and TInfo4
  out += '\0';         // no comment block
  out += '\0';         // flags: no iCE colours, letter spacing and aspect ratio left to the viewer
  field(out, "IBM VGA", 22, '\0');
  return out;
}

}  // namespace glymora
