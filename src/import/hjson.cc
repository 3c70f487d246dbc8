// HJSON as the npm hjson package reads it (lib/hjson-parse.js, the reader
// ENiGMA½ parses its menus with, core/config_cache.js:63-70): the file
// read as UTF-8 with U+FFFD for what is not, comments, keys without
// quotes, strings without quotes to the line's end, ''' strings, commas
// optional, and the root's braces optional.
#include <charconv>
#include <string>
#include <system_error>

#include "charset/utf8.h"
#include "import/scan.h"
#include "import/value.h"

namespace glymora {

namespace {

bool punctuator(unsigned char c) {
  return c == '{' || c == '}' || c == '[' || c == ']' || c == ',' || c == ':';
}

// What JavaScript's trim() removes: its white space and line ends.
bool js_space(char32_t c) {
  return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0xA0 || c == 0x1680 ||
         (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F ||
         c == 0x3000 || c == 0xFEFF;
}

std::string js_trim(std::string_view text) {
  while (!text.empty()) {
    const Utf8Char c = next_utf8(text);
    if (c.length == 0 || !js_space(c.code_point)) break;
    text.remove_prefix(c.length);
  }
  for (size_t end = text.size(); end > 0;) {
    size_t start = end - 1;
    while (start > 0 && (static_cast<unsigned char>(text[start]) & 0xC0) == 0x80) --start;
    const Utf8Char c = next_utf8(text.substr(start, end - start));
    if (c.length == 0 || !js_space(c.code_point)) break;
    text = text.substr(0, start);
    end = start;
  }
  return std::string(text);
}

bool digit(char c) { return c >= '0' && c <= '9'; }

// Whether a quoteless value is a number (lib/hjson-common.js,
// tryParseNumber): JSON's digits, but a point without digits after it
// allowed, and blanks after; one that a double cannot hold is Infinity,
// which is none. Its length without the blanks, or 0.
size_t hjson_number(std::string_view text) {
  size_t k = 0;
  auto at = [&] { return k < text.size() ? text[k] : '\0'; };
  if (at() == '-') ++k;
  const size_t first = k;
  while (digit(at())) ++k;
  const size_t whole = k - first;
  // One digit, or several that do not start with 0.
  if (whole == 0 || (whole > 1 && text[first] == '0')) return 0;
  if (at() == '.')
    for (++k; digit(at());) ++k;
  bool negative_exponent = false;
  if (at() == 'e' || at() == 'E') {
    ++k;
    negative_exponent = at() == '-';
    if (at() == '-' || at() == '+') ++k;
    const size_t from = k;
    while (digit(at())) ++k;
    if (k == from) return 0;  // NaN
  }
  const size_t end = k;
  while (k < text.size() && static_cast<unsigned char>(text[k]) <= ' ') ++k;
  if (k != text.size()) return 0;
  double number = 0;
  const auto read = std::from_chars(text.data(), text.data() + end, number);
  // Out of range: too small is 0, too large Infinity.
  const bool finite = read.ec != std::errc::result_out_of_range || negative_exponent ||
                      (whole == 1 && text[first] == '0');
  return finite ? end : 0;
}

struct Hjson {
  Scan& scan;

  void white() {
    while (scan.more()) {
      while (scan.more() && scan.peek() <= ' ') scan.advance();
      if (scan.peek() == '#' || (scan.peek() == '/' && scan.peek(1) == '/')) {
        while (scan.more() && scan.peek() != '\n') scan.advance();
      } else if (scan.peek() == '/' && scan.peek(1) == '*') {
        scan.advance(2);
        while (scan.more() && !(scan.peek() == '*' && scan.peek(1) == '/')) scan.advance();
        scan.advance(2);
      } else {
        break;
      }
    }
  }

  // How far `at` is from the start of its line, in UTF-16 units as the
  // package counts it.
  size_t column(size_t at) const {
    size_t start = at;
    while (start > 0 && scan.bytes[start - 1] != '\n') --start;
    size_t units = 0;
    for (size_t k = start; k < at; ++k) {
      const auto c = static_cast<unsigned char>(scan.bytes[k]);
      units += (c & 0xC0) == 0x80 ? 0 : c >= 0xF0 ? 2 : 1;
    }
    return units;
  }

  // A ''' string: its lines without the indent of its first quote, its
  // carriage returns and its last line end.
  bool multiline(std::string& out, size_t indent, size_t line) {
    auto skip_indent = [&] {
      for (size_t skip = indent;
           skip > 0 && scan.more() && scan.peek() <= ' ' && scan.peek() != '\n'; --skip)
        scan.advance();
    };
    while (scan.more() && scan.peek() <= ' ' && scan.peek() != '\n') scan.advance();
    if (scan.more() && scan.peek() == '\n') {
      scan.advance();
      skip_indent();
    }
    for (int quotes = 0;;) {
      if (!scan.more()) return scan.fail_at(line, "a ''' string that does not end");
      const char c = static_cast<char>(scan.peek());
      scan.advance();
      if (c == '\'') {
        if (++quotes < 3) continue;
        if (!out.empty() && out.back() == '\n') out.pop_back();
        return true;
      }
      out.append(static_cast<size_t>(quotes), '\'');
      quotes = 0;
      if (c == '\n') {
        out += '\n';
        skip_indent();
      } else if (c != '\r') {
        out += c;
      }
    }
  }

  bool quoted(std::string& out, bool multiline_allowed) {
    const char quote = static_cast<char>(scan.peek());
    const size_t line = scan.line, start = scan.at;
    scan.advance();
    for (;;) {
      if (!scan.more()) return scan.fail_at(line, "a string that does not end");
      const char c = static_cast<char>(scan.peek());
      if (c == '\n' || c == '\r') return scan.fail("a line end inside a quoted string");
      scan.advance();
      if (c == quote) {
        if (multiline_allowed && quote == '\'' && out.empty() && scan.more() &&
            scan.peek() == '\'') {
          scan.advance();
          return multiline(out, column(start), line);
        }
        return true;
      }
      if (c != '\\') {
        out += c;
        continue;
      }
      static constexpr std::string_view kFrom = "\"'\\/bfnrt", kTo = "\"'\\/\b\f\n\r\t";
      const size_t k = scan.more() ? kFrom.find(static_cast<char>(scan.peek())) : kFrom.npos;
      if (k != kFrom.npos) {
        out += kTo[k];
        scan.advance();
      } else if (scan.more() && scan.peek() == 'u') {
        scan.advance();
        if (!read_utf16_escape(scan, out)) return false;
      } else {
        return scan.fail("an unknown escape after a backslash: " + shown_byte(scan));
      }
    }
  }

  bool key(std::string& name) {
    if (scan.peek() == '"' || scan.peek() == '\'') return quoted(name, false);
    size_t blank_at = std::string::npos;  // where the name's first blank came
    for (;; scan.advance()) {
      if (!scan.more()) return scan.fail("the file ends where a key was expected");
      const unsigned char c = scan.peek();
      if (c == ':') {
        if (name.empty()) return scan.fail("':' without a key before it");
        if (blank_at != std::string::npos && blank_at != name.size())
          return scan.fail("a blank inside a key, which quotes would hold");
        return true;
      }
      if (c <= ' ') {
        if (blank_at == std::string::npos) blank_at = name.size();
      } else if (punctuator(c)) {
        return scan.fail(shown_byte(scan) + " where a key was expected");
      } else {
        name += static_cast<char>(c);
      }
    }
  }

  // A value without quotes: a string to the line's end, unless it is
  // true, false, null or a number before a comma, a bracket or a comment.
  bool quoteless(Value& out) {
    if (punctuator(scan.peek()) && scan.more())
      return scan.fail(shown_byte(scan) + " where a value was expected");
    const size_t start = scan.at;
    bool checked = false;
    for (;;) {
      if (scan.more()) scan.advance();
      const unsigned char c = scan.peek();
      const bool end = !scan.more() || c == '\r' || c == '\n';
      if (!end && !(c == ',' || c == '}' || c == ']' || c == '#' ||
                    (c == '/' && (scan.peek(1) == '/' || scan.peek(1) == '*'))))
        continue;
      // Once a value has not been one of those before such a mark, the
      // mark is in it, and it can be none of them.
      const std::string_view text = scan.bytes.substr(start, scan.at - start);
      if (!checked) {
        checked = true;
        const std::string trimmed = js_trim(text);
        if ((trimmed == "true" && text[0] == 't') || (trimmed == "false" && text[0] == 'f')) {
          out.kind = Value::Kind::boolean;
          out.flag = trimmed == "true";
          return true;
        }
        if (trimmed == "null" && text[0] == 'n') return true;
        const size_t number = text[0] == '-' || digit(text[0]) ? hjson_number(text) : 0;
        if (number > 0) {
          out.kind = Value::Kind::number;
          out.text = std::string(text.substr(0, number));
          return true;
        }
      }
      if (end) {
        out.kind = Value::Kind::string;
        out.text = js_trim(text);
        return true;
      }
    }
  }

  bool value(Value& out, int depth) {
    white();
    out.line = scan.line;
    const unsigned char c = scan.peek();
    if (!scan.more()) {
      // What the package makes of a value the file ends before: "".
      out.kind = Value::Kind::string;
      return true;
    }
    if ((c == '{' || c == '[') && depth >= kMaxDepth)
      return scan.fail("nested deeper than " + std::to_string(kMaxDepth) + " levels");
    if (c == '{') return object(out, true, depth);
    if (c == '[') return array(out, depth);
    if (c == '"' || c == '\'') {
      out.kind = Value::Kind::string;
      return quoted(out.text, true);
    }
    return quoteless(out);
  }

  bool array(Value& out, int depth) {
    out.kind = Value::Kind::array;
    const size_t line = scan.line;
    scan.advance();
    white();
    while (scan.more()) {
      if (scan.peek() == ']') {
        scan.advance();
        return true;
      }
      out.elements.emplace_back();
      if (!value(out.elements.back(), depth + 1)) return false;
      white();
      if (scan.peek() == ',' && scan.more()) {
        scan.advance();
        white();
      }
    }
    return scan.fail_at(line, "an array without its closing ']'");
  }

  bool object(Value& out, bool braces, int depth) {
    out.kind = Value::Kind::object;
    Members members{out};
    const size_t line = scan.line;
    if (braces) scan.advance();
    white();
    while (scan.more()) {
      if (braces && scan.peek() == '}') {
        scan.advance();
        return true;
      }
      std::string name;
      if (!key(name)) return false;
      white();
      if (scan.peek() != ':' || !scan.more())
        return scan.fail("':' expected after the key, not " + shown_byte(scan));
      scan.advance();
      Value member;
      if (!value(member, depth + 1)) return false;
      members.set(std::move(name), std::move(member));
      white();
      if (scan.peek() == ',' && scan.more()) {
        scan.advance();
        white();
      }
    }
    return braces ? scan.fail_at(line, "an object without its closing '}'") : true;
  }

  bool trailing() {
    white();
    return !scan.more() || scan.fail("more after the file's value: " + shown_byte(scan));
  }
};

}  // namespace

Parsed parse_hjson(std::string_view bytes) {
  const std::string text = lenient_utf8(bytes);
  Scan scan{text};
  Hjson hjson{scan};
  Parsed parsed;
  hjson.white();
  parsed.root.line = scan.line;
  const unsigned char c = scan.peek();
  if (scan.more() && (c == '{' || c == '[')) {
    if (hjson.value(parsed.root, 0)) hjson.trailing();
  } else if (!hjson.object(parsed.root, false, 0) || !hjson.trailing()) {
    // No object without braces: a single value, or the object's error.
    const std::string first = scan.error;
    scan = Scan{text};
    parsed.root = {};
    if (!hjson.value(parsed.root, 0) || !hjson.trailing()) scan.error = first;
  }
  if (scan.failed()) parsed = {.root = {}, .error = scan.error};
  return parsed;
}

}  // namespace glymora
