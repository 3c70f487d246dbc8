#include "ansi/sauce.h"

#include <cstdint>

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

std::string sauce_record(const SauceFields& fields, size_t file_size) {
  std::string out = "\x1A";
  out += "SAUCE00";
  field(out, fields.title, 35);
  field(out, fields.author, 20);
  field(out, fields.group, 20);
  field(out, fields.date, 8);
  number(out, static_cast<uint32_t>(file_size), 4);
  out += '\x01';       // data type: character
  out += '\x01';       // file type: ANSi
  number(out, 80, 2);  // columns
  number(out, 25, 2);  // rows
  number(out, 0, 4);   // TInfo3 and TInfo4
  out += '\0';         // no comment block
  out += '\0';         // flags: no iCE colours, letter spacing and aspect ratio left to the viewer
  field(out, "IBM VGA", 22, '\0');
  return out;
}

}  // namespace glymora
