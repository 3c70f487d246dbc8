#include "ansi/sauce.h"

#include <cstdint>
#include <cstdio>

#include "charset/cp437.h"
#include "screen/screen.h"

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

}  // namespace

std::string sauce_text(std::string_view utf8, std::string& why) {
  std::string out;
  for (size_t at = 0; at < utf8.size();) {
    const Utf8Char ch = next_utf8(utf8.substr(at));
    if (ch.length == 0) {
      why = "is not UTF-8";
      return {};
    }
    at += ch.length;
    const auto point = static_cast<unsigned long>(ch.code_point);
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
    const uint8_t found = cp437_byte(ch.code_point);
    if (found == 0) {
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
  number(out, kScreenRows, 2);
  number(out, 0, 4);  // TInfo3 and TInfo4
  out += '\0';        // no comment block
  out += '\0';        // flags: no iCE colours, letter spacing and aspect ratio left to the viewer
  field(out, "IBM VGA", 22, '\0');
  return out;
}

}  // namespace glymora
