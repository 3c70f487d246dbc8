// TOML's scalars: strings in their four forms, with their escapes, and
// the words of integers and floats (toml.io, TOML 1.0: "String",
// "Integer", "Float"), with \e and \xHH as TOML 1.1 adds them.
#include <string>

#include "charset/utf8.h"
#include "import/scan.h"

namespace glymora {

namespace {

bool digit(char c) { return c >= '0' && c <= '9'; }

// Digits of a base, single underscores between them: "1_000", "ff".
bool digits_of(std::string_view text, bool (*is_digit)(char)) {
  // Refusing an underscore at the back also keeps the look at text[k + 1] below inside the text.
  if (text.empty() || text.front() == '_' || text.back() == '_') return false;
  for (size_t k = 0; k < text.size(); ++k)
    if (text[k] == '_' ? text[k + 1] == '_' : !is_digit(text[k])) return false;
  return true;
}
bool decimal(char c) { return digit(c); }
bool hex(char c) { return digit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }
bool octal(char c) { return c >= '0' && c <= '7'; }
bool binary(char c) { return c == '0' || c == '1'; }

// Starts on the backslash and appends what the escape stands for to `out`; toml_string calls it
// only for double-quoted strings.
bool escape(Scan& scan, std::string& out, bool multiline) {
  scan.advance();  // the backslash
  const unsigned char c = scan.peek();
  if (multiline && (toml_blank(c) || toml_newline(scan))) {
    // A backslash that ends its line: the line end and the blanks after it go.
    while (toml_blank(scan.peek()) && scan.more()) scan.advance();
    if (!toml_newline(scan)) return scan.fail("a backslash before blanks that do not end the line");
    while (scan.more() && (toml_blank(scan.peek()) || toml_newline(scan))) scan.advance();
    return true;
  }
  // The two strings pair by position: 'e', at index 7, gives the byte 0x1B.
  static constexpr std::string_view kFrom = "btnfr\"\\e", kTo = "\b\t\n\f\r\"\\\x1b";
  const size_t k = scan.more() ? kFrom.find(static_cast<char>(c)) : kFrom.npos;
  if (k != kFrom.npos) {
    out += kTo[k];
    scan.advance();
    return true;
  }
  const int digits = c == 'u' ? 4 : c == 'U' ? 8 : c == 'x' ? 2 : 0;
  if (digits == 0 || !scan.more())
    return scan.fail("an unknown escape after a backslash: " + shown_byte(scan));
  scan.advance();
  uint32_t code = 0;
  if (!read_hex(scan, digits, code)) return false;
  // Surrogates are refused even in pairs, unlike read_utf16_escape. Eight digits can also pass
  // U+10FFFF, the last code point.
  if ((code >= 0xD800 && code < 0xE000) || code > 0x10FFFF)
    return scan.fail("an escape that is no Unicode character");
  // \xHH names a code point, not a raw byte: \xE9 is appended as the two bytes C3 A9.
  append_utf8(out, static_cast<char32_t>(code));
  return true;
}

}  // namespace

// Checks only the form and converts nothing, so size is no limit. Prefixed bases are tried before
// a sign is dropped, so "+0x1F" fails as a decimal.
bool toml_number(std::string_view text) {
  if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'o' || text[1] == 'b'))
    return digits_of(text.substr(2), text[1] == 'x' ? hex : text[1] == 'o' ? octal : binary);
  if (!text.empty() && (text[0] == '+' || text[0] == '-')) text.remove_prefix(1);
  if (text == "inf" || text == "nan") return true;
  // "6.02e-23" splits at index 1: "6" is the whole part, "02" the fraction and "23" the exponent
  // once its sign is dropped.
  const size_t point = text.find_first_of(".eE");
  const std::string_view whole = text.substr(0, point);
  // "0" and "0.5" pass here, "01" does not; the exponent has no such rule, so "1e06" is a float.
  if (!digits_of(whole, decimal) || (whole.size() > 1 && whole[0] == '0')) return false;
  if (point == std::string_view::npos) return true;
  std::string_view rest = text.substr(point);
  if (rest[0] == '.') {
    const size_t e = rest.find_first_of("eE");
    // `e` counts from the point, so the fraction has e - 1 characters; "1." and "1.e5" fail on an
    // empty one.
    if (!digits_of(rest.substr(1, e == std::string_view::npos ? e : e - 1), decimal)) return false;
    rest = e == std::string_view::npos ? std::string_view() : rest.substr(e);
  }
  if (rest.empty()) return true;
  rest.remove_prefix(1);
  if (!rest.empty() && (rest[0] == '+' || rest[0] == '-')) rest.remove_prefix(1);
  return digits_of(rest, decimal);
}

// The cursor must be on the opening quote. Text is appended to `out`, which may hold a part of it
// on failure.
bool toml_string(Scan& scan, std::string& out) {
  const char quote = static_cast<char>(scan.peek());
  const std::string triple(3, quote);
  const bool multiline = scan.at_text(triple);
  const size_t line = scan.line;
  scan.advance(multiline ? 3 : 1);
  if (multiline && toml_newline(scan)) scan.advance(scan.peek() == '\r' ? 2 : 1);
  for (;;) {
    if (!scan.more()) return scan.fail_at(line, "a string that does not end");
    const auto c = static_cast<char>(scan.peek());
    if (c == quote && !multiline) {
      scan.advance();
      return true;
    }
    // Five quotes at the end of a """ string give two to the text and three to the close; a sixth
    // is left for the caller.
    if (c == quote && scan.at_text(triple)) {
      // Up to two quotes more before the last three are the string's.
      size_t quotes = 3;
      while (quotes < 5 && scan.peek(quotes) == static_cast<unsigned char>(quote)) ++quotes;
      out.append(quotes - 3, quote);
      scan.advance(quotes);
      return true;
    }
    if (c == '\\' && quote == '"') {
      if (!escape(scan, out, multiline)) return false;
      continue;
    }
    // Tested before the control characters, since CR and LF are among them: a CRLF is kept as both
    // bytes, a CR alone is refused.
    if (toml_newline(scan)) {
      if (!multiline) return scan.fail("a line end inside a one-line string");
    } else if (toml_control(static_cast<unsigned char>(c))) {
      return scan.fail("a control character inside a string, which TOML escapes");
    }
    out += c;
    scan.advance();
  }
}

}  // namespace glymora
