/*
 * Writes strings for the definition files: quoted strings, object keys, comment words and plain
 * line fields. Menu text is taken byte by byte and names character by character as UTF-8, except
 * that in a code page 437 file a name takes the text path. Keys and comments fall back on the
 * quoted name, so escaping is decided in one place. Line fields escape nothing and are returned
 * whole or empty.
 */
#include "definitions/quote.h"

#include <algorithm>

#include "charset/cp437.h"
#include "message/message.h"

namespace glymora {

namespace {

bool control(unsigned char c) { return c < 0x20 || c == 0x7F; }

// An ASCII byte inside double quotes: JSON's escapes, which TOML's basic
// strings, HJSON's quoted strings and JavaScript's strings read alike.
void append_ascii(std::string& out, unsigned char c) {
  switch (c) {
    case '"':
      out += "\\\"";
      return;
    case '\\':
      out += "\\\\";
      return;
    case '\b':
      out += "\\b";
      return;
    case '\f':
      out += "\\f";
      return;
    case '\n':
      out += "\\n";
      return;
    case '\r':
      out += "\\r";
      return;
    case '\t':
      out += "\\t";
      return;
    default:
      break;
  }
  if (control(c)) {
    out += "\\u00";
    out += hex_digits(c);
  } else {
    out += static_cast<char>(c);
  }
}

// A name's UTF-8 as it is, but for what the format cannot hold.
void append_utf8_name(std::string& out, std::string_view bytes, Format format) {
  while (!bytes.empty()) {
    const Utf8Char ch = next_utf8(bytes);
    // A length of 0 marks a byte that begins no character; dropping just that byte keeps the loop
    // moving and resumes reading at the next.
    if (ch.length == 0) {
      out += "\\uFFFD";
      bytes.remove_prefix(1);
      continue;
    }
    if (ch.length == 1)
      append_ascii(out, static_cast<unsigned char>(bytes[0]));
    else if (format == Format::javascript && (ch.code_point == 0x2028 || ch.code_point == 0x2029))
      out += ch.code_point == 0x2028 ? "\\u2028" : "\\u2029";
    else
      out.append(bytes.substr(0, ch.length));
    bytes.remove_prefix(ch.length);
  }
}

bool bare_word(std::string_view bytes, Format format) {
  // all_of holds for an empty range, so without this test an empty key would be written as nothing
  // instead of as "".
  if (bytes.empty() || (format != Format::hjson && format != Format::toml)) return false;
  return std::all_of(bytes.begin(), bytes.end(), [format](char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' ||
           c == '-' || (c == '.' && format == Format::hjson);
  });
}

}  // namespace

std::string Quoting::text(std::string_view cp437) const {
  std::string out = "\"";
  for (const char c : cp437) {
    const auto byte = static_cast<unsigned char>(c);
    // 0x9A becomes U+00DC, written as C3 9C.
    if (byte >= 0x80 && encoding == TextEncoding::utf8)
      append_utf8(out, cp437_code_point(byte));
    else
      append_ascii(out, byte);
  }
  out += '"';
  return out;
}

std::string Quoting::name(std::string_view bytes) const {
  if (encoding == TextEncoding::cp437) return text(bytes);
  std::string out = "\"";
  append_utf8_name(out, bytes, format);
  out += '"';
  return out;
}

std::string Quoting::key(std::string_view bytes) const {
  return bare_word(bytes, format) ? std::string(bytes) : name(bytes);
}

std::string Quoting::comment(std::string_view bytes) const {
  // Its quoted string is the name with every such byte escaped.
  const std::string quoted = name(bytes);
  // Any escape lengthens the string, so only an untouched name is exactly two quotes longer: a,
  // line feed, b is 3 bytes but 6 quoted.
  return quoted.size() == bytes.size() + 2 && quoted.compare(1, bytes.size(), bytes) == 0
             ? std::string(bytes)
             : quoted;
}

bool holds_name(TextEncoding encoding, std::string_view name) {
  if (encoding == TextEncoding::cp437) return true;
  while (!name.empty()) {
    const size_t length = next_utf8(name).length;
    if (length == 0) return false;
    name.remove_prefix(length);
  }
  return true;
}

std::string LineFields::field(std::string_view bytes, std::string_view what) {
  const size_t at = bytes.find_first_of(ends);
  if (at == std::string_view::npos) return std::string(bytes);
  // Later refusals still return empty but leave the first message. An empty field also returns
  // empty, so only refused tells the two apart.
  if (refused.empty()) {
    const char c = bytes[at];
    refused = std::string(what) + " holds " +
              (c == '\n'   ? "a line feed"
               : c == '\r' ? "a carriage return"
               : c == ','  ? "a comma"
                           : "the byte 0x" + hex_digits(static_cast<unsigned char>(c)));
  }
  return {};
}

}  // namespace glymora
