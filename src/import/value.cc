// The value trees, what the parsers share, and JSON as RFC 8259 has it.
#include "import/value.h"

#include <tuple>

#include "charset/utf8.h"
#include "import/scan.h"
#include "message/message.h"

namespace glymora {

// The first match wins, and Members::set keeps names unique. A value that is no object has no
// members and gives null. The pointer goes into `members` and dies when that vector grows.
const Value* Value::find(std::string_view name) const {
  for (const auto& [key, value] : members)
    if (key == name) return &value;
  return nullptr;
}

// The kind is tested because a number keeps its digits in `text` too: for {"a": 1}, "a" gives the
// fallback, not "1".
std::string Value::string_of(std::string_view name, std::string_view fallback) const {
  const Value* value = find(name);
  return value && value->kind == Kind::string ? value->text : std::string(fallback);
}

// The first error stands and later ones are dropped. The result is false so that a reader can fail
// and return in one statement.
bool Scan::fail_at(size_t where, std::string_view what) {
  if (error.empty()) error = "line " + std::to_string(where) + ": " + std::string(what);
  return false;
}

std::string shown_byte(const Scan& scan) {
  if (!scan.more()) return "the end of the file";
  const unsigned char c = scan.peek();
  if (c > ' ' && c < 0x7F) return std::string("'") + static_cast<char>(c) + "'";
  return "the byte 0x" + hex_digits(c);
}

// Most significant digit first: "00e9" takes the value through 0, 0, 0xE and 0xE9. More than eight
// digits would overflow it. On a wrong byte the scan stays there, for the message to name.
bool read_hex(Scan& scan, int digits, uint32_t& value) {
  value = 0;
  for (int k = 0; k < digits; ++k) {
    const unsigned char c = scan.peek();
    uint32_t digit = 0;
    if (c >= '0' && c <= '9')
      digit = c - '0';
    else if (c >= 'a' && c <= 'f')
      digit = c - 'a' + 10u;
    else if (c >= 'A' && c <= 'F')
      digit = c - 'A' + 10u;
    else
      return scan.fail("a hex digit expected in an escape, not " + shown_byte(scan));
    value = value * 16 + digit;
    scan.advance();
  }
  return true;
}

bool read_utf16_escape(Scan& scan, std::string& out) {
  uint32_t unit = 0;
  if (!read_hex(scan, 4, unit)) return false;
  if (unit >= 0xD800 && unit < 0xDC00 && scan.at_text("\\u")) {
    // The second escape is read on a copy. Where it is no low surrogate, or bad hex, the real scan
    // still stands before its backslash, and the caller reads it afresh.
    Scan low = scan;
    low.advance(2);
    uint32_t second = 0;
    if (read_hex(low, 4, second) && second >= 0xDC00 && second < 0xE000) {
      scan = low;
      append_utf8(out,
                  static_cast<char32_t>(0x10000 + ((unit - 0xD800) << 10) + (second - 0xDC00)));
      return true;
    }
  }
  // A lone surrogate has no UTF-8: append_utf8 writes U+FFFD for it.
  append_utf8(out, static_cast<char32_t>(unit));
  return true;
}

std::string not_utf8(std::string_view bytes) {
  size_t line = 1;
  for (size_t at = 0; at < bytes.size();) {
    const size_t length = next_utf8(bytes.substr(at)).length;
    // A length of 0 has to end the loop, as adding it to `at` would go round for ever.
    if (length == 0)
      return "line " + std::to_string(line) + ": the byte 0x" +
             hex_digits(static_cast<unsigned char>(bytes[at])) + " is not UTF-8";
    if (bytes[at] == '\n') ++line;
    at += length;
  }
  return {};
}

std::string lenient_utf8(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  while (!bytes.empty()) {
    const size_t length = next_utf8(bytes).length;
    if (length == 0) {
      append_utf8(out, kReplacementCharacter);
      // One byte goes at a time, so a good character right after a bad byte is kept.
      bytes.remove_prefix(1);
    } else {
      out.append(bytes.substr(0, length));
      bytes.remove_prefix(length);
    }
  }
  return out;
}

void Members::set(std::string name, Value value) {
  // The map gets a copy of the name, which can then still be moved below. It holds an index, good
  // even after the vector reallocates. A repeated name keeps its first place and takes the last
  // value: {"a":1,"b":2,"a":3} gives {a:3,b:2}.
  const auto [found, added] = at.try_emplace(name, object.members.size());
  if (added)
    object.members.push_back({std::move(name), std::move(value)});
  else
    object.members[found->second].value = std::move(value);
}

namespace {

bool json_blank(unsigned char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
bool digit(unsigned char c) { return c >= '0' && c <= '9'; }

// A recursive descent: value() picks a reader by the first byte, and objects and arrays come back
// to it through sequence(). A reader that fails returns false with the error left in the scan.
struct Json {
  Scan& scan;

  void blanks() {
    while (scan.more() && json_blank(scan.peek())) scan.advance();
  }

  bool string(std::string& out) {
    scan.advance();  // the opening quote
    for (;;) {
      if (!scan.more()) return scan.fail("a string that does not end");
      const unsigned char c = scan.peek();
      if (c == '"') {
        scan.advance();
        return true;
      }
      if (c < 0x20) return scan.fail("a control character inside a string, which JSON escapes");
      // Bytes from 0x80 up are copied as they are, since parse_json has already checked the input
      // as UTF-8.
      if (c != '\\') {
        out += static_cast<char>(c);
        scan.advance();
        continue;
      }
      scan.advance();
      const unsigned char e = scan.peek();
      // Paired by index: 'n' is at 5 in kFrom, the line feed at 5 in kTo.
      static constexpr std::string_view kFrom = "\"\\/bfnrt", kTo = "\"\\/\b\f\n\r\t";
      const size_t k = scan.more() ? kFrom.find(static_cast<char>(e)) : std::string_view::npos;
      if (k != std::string_view::npos) {
        out += kTo[k];
        scan.advance();
      } else if (e == 'u' && scan.more()) {
        scan.advance();
        if (!read_utf16_escape(scan, out)) return false;
      } else {
        return scan.fail("an unknown escape after a backslash: " + shown_byte(scan));
      }
    }
  }

  // -?(0|[1-9][0-9]*)(.[0-9]+)?([eE][+-]?[0-9]+)?, kept as written.
  bool number(Value& out) {
    const size_t start = scan.at;
    auto digits = [&] {
      const size_t from = scan.at;
      while (digit(scan.peek())) scan.advance();
      return scan.at > from;
    };
    if (scan.peek() == '-') scan.advance();
    // A leading 0 stands alone: in [01] the number ends after the 0, and sequence() refuses the 1.
    if (scan.peek() == '0')
      scan.advance();
    else if (!digits())
      return scan.fail("a number without digits");
    if (scan.peek() == '.') {
      scan.advance();
      if (!digits()) return scan.fail("a number without digits after its point");
    }
    if (scan.peek() == 'e' || scan.peek() == 'E') {
      scan.advance();
      if (scan.peek() == '+' || scan.peek() == '-') scan.advance();
      if (!digits()) return scan.fail("a number without digits in its exponent");
    }
    out.kind = Value::Kind::number;
    out.text = std::string(scan.bytes.substr(start, scan.at - start));
    return true;
  }

  bool word(Value& out) {
    for (const auto& [text, kind, flag] : {std::tuple{"true", Value::Kind::boolean, true},
                                           std::tuple{"false", Value::Kind::boolean, false},
                                           std::tuple{"null", Value::Kind::null, false}})
      if (scan.at_text(text)) {
        scan.advance(std::string_view(text).size());
        out.kind = kind;
        out.flag = flag;
        return true;
      }
    return scan.fail("a value expected, not " + shown_byte(scan));
  }

  // Elements or members up to the closing bracket, separated by commas.
  template <typename Each>
  bool sequence(char close, Each each) {
    scan.advance();
    blanks();
    if (scan.peek() == static_cast<unsigned char>(close)) {
      scan.advance();
      return true;
    }
    for (;;) {
      if (!each()) return false;
      blanks();
      if (scan.peek() == ',') {
        scan.advance();
        blanks();
        // Back to `each` without a look for the bracket, so the ']' in [1,] is refused as no
        // value.
        continue;
      }
      if (scan.peek() == static_cast<unsigned char>(close)) {
        scan.advance();
        return true;
      }
      return scan.fail(std::string("',' or '") + close + "' expected, not " + shown_byte(scan));
    }
  }

  bool value(Value& out, int depth) {
    blanks();
    out.line = scan.line;
    if (!scan.more()) return scan.fail("a value expected, not the end of the file");
    const unsigned char c = scan.peek();
    // `depth` counts the brackets around this value. With a limit of 64, the 64th opening bracket
    // comes at depth 63 and passes, and the 65th fails. This also bounds the recursion.
    if ((c == '{' || c == '[') && depth >= kMaxDepth)
      return scan.fail("nested deeper than " + std::to_string(kMaxDepth) + " levels");
    if (c == '{') {
      out.kind = Value::Kind::object;
      Members members{out};
      return sequence('}', [&] {
        if (scan.peek() != '"')
          return scan.fail("a member's name in quotes expected, not " + shown_byte(scan));
        std::string name;
        if (!string(name)) return false;
        blanks();
        if (scan.peek() != ':')
          return scan.fail("':' expected after a member's name, not " + shown_byte(scan));
        scan.advance();
        Value member;
        if (!value(member, depth + 1)) return false;
        members.set(std::move(name), std::move(member));
        return true;
      });
    }
    if (c == '[') {
      out.kind = Value::Kind::array;
      return sequence(']', [&] {
        // The element is filled in place. The reference holds because the nested call grows that
        // element's own vectors, not this one.
        out.elements.emplace_back();
        return value(out.elements.back(), depth + 1);
      });
    }
    if (c == '"') {
      out.kind = Value::Kind::string;
      return string(out.text);
    }
    if (c == '-' || digit(c)) return number(out);
    return word(out);
  }
};

}  // namespace

Parsed parse_json(std::string_view bytes) {
  Parsed parsed;
  // Checked before any parsing, so a bad byte near the end is reported ahead of an earlier syntax
  // error.
  parsed.error = not_utf8(bytes);
  if (!parsed.error.empty()) return parsed;
  Scan scan{bytes};
  Json json{scan};
  if (json.value(parsed.root, 0)) {
    json.blanks();
    if (scan.more()) scan.fail("more after the file's value: " + shown_byte(scan));
  }
  // The half-built root is dropped, so a caller gets a tree or an error, not both.
  if (scan.failed()) parsed = {.root = {}, .error = scan.error};
  return parsed;
}

}  // namespace glymora
