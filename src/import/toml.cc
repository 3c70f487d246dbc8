// TOML as the boards' menus use it (toml.io, TOML 1.0): [tables] and
// [[arrays of tables]], dotted keys, basic and literal strings and their
// multi-line forms, integers, floats, booleans, arrays and inline tables;
// and what TOML 1.1 adds to those, which newer readers take: inline tables
// over several lines, \e and \xHH. Dates and times, which no menu holds,
// are refused with a message. The file is UTF-8 throughout.
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "charset/utf8.h"
#include "import/scan.h"
#include "import/value.h"

namespace glymora {

namespace {

using Kind = Value::Kind;

bool blank(unsigned char c) { return c == ' ' || c == '\t'; }
bool bare(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' ||
         c == '-';
}
bool digit(char c) { return c >= '0' && c <= '9'; }
// What neither a string nor a comment holds as it is: tab aside, C0 and DEL.
bool control(unsigned char c) { return (c < 0x20 && c != '\t') || c == 0x7F; }

Value made(Kind kind, size_t line) {
  Value value;
  value.kind = kind;
  value.line = line;
  return value;
}

// A table's place: the names that lead to it from the root, each ended by
// kEnd, and for a table of an array its count after kCount: bytes no name
// holds, since the file is UTF-8. An inline table's place is its count.
constexpr char kEnd = '\xff', kCount = '\xfe';

// Digits of a base, single underscores between them: "1_000", "ff".
bool digits_of(std::string_view text, bool (*is_digit)(char)) {
  if (text.empty() || text.front() == '_' || text.back() == '_') return false;
  for (size_t k = 0; k < text.size(); ++k)
    if (text[k] == '_' ? text[k + 1] == '_' : !is_digit(text[k])) return false;
  return true;
}
bool decimal(char c) { return digit(c); }
bool hex(char c) { return digit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }
bool octal(char c) { return c >= '0' && c <= '7'; }
bool binary(char c) { return c == '0' || c == '1'; }

// An integer or a float as TOML writes them.
bool toml_number(std::string_view text) {
  if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'o' || text[1] == 'b'))
    return digits_of(text.substr(2), text[1] == 'x' ? hex : text[1] == 'o' ? octal : binary);
  if (!text.empty() && (text[0] == '+' || text[0] == '-')) text.remove_prefix(1);
  if (text == "inf" || text == "nan") return true;
  const size_t point = text.find_first_of(".eE");
  const std::string_view whole = text.substr(0, point);
  if (!digits_of(whole, decimal) || (whole.size() > 1 && whole[0] == '0')) return false;
  if (point == std::string_view::npos) return true;
  std::string_view rest = text.substr(point);
  if (rest[0] == '.') {
    const size_t e = rest.find_first_of("eE");
    if (!digits_of(rest.substr(1, e == std::string_view::npos ? e : e - 1), decimal)) return false;
    rest = e == std::string_view::npos ? std::string_view() : rest.substr(e);
  }
  if (rest.empty()) return true;
  rest.remove_prefix(1);
  if (!rest.empty() && (rest[0] == '+' || rest[0] == '-')) rest.remove_prefix(1);
  return digits_of(rest, decimal);
}

struct Toml {
  Scan& scan;
  Value root = made(Kind::object, 1);
  std::vector<std::string> current{};  // the table the key/value lines fill
  // Where each member is in its table, by the table's place and its name.
  std::unordered_map<std::string, size_t> index{};
  size_t inline_tables = 0;
  // Tables and arrays by their place, for what TOML allows once: a header's table, or one a dotted
  // key made in an earlier table's lines (pending until the next header);
  // an inline table's or an array's whole value, which nothing adds to.
  std::set<std::string> headed{}, pending{}, whole{};

  void blanks() {
    while (blank(scan.peek()) && scan.more()) scan.advance();
  }
  bool newline() const { return scan.peek() == '\n' || scan.at_text("\r\n"); }
  bool comment() {
    for (; scan.more() && !newline(); scan.advance())
      if (control(scan.peek()))
        return scan.fail("a control character inside a comment, which TOML does not allow");
    return true;
  }
  // Blanks, line ends and comments, inside an array or an inline table.
  bool space() {
    for (;;) {
      blanks();
      if (scan.peek() == '#') {
        if (!comment()) return false;
      } else if (newline()) {
        scan.advance(scan.peek() == '\r' ? 2 : 1);
      } else {
        return true;
      }
    }
  }

  bool escape(std::string& out, bool multiline) {
    scan.advance();  // the backslash
    const unsigned char c = scan.peek();
    if (multiline && (blank(c) || newline())) {
      // A backslash that ends its line: the line end and the blanks after it go.
      blanks();
      if (!newline()) return scan.fail("a backslash before blanks that do not end the line");
      while (scan.more() && (blank(scan.peek()) || newline())) scan.advance();
      return true;
    }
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
    if ((code >= 0xD800 && code < 0xE000) || code > 0x10FFFF)
      return scan.fail("an escape that is no Unicode character");
    append_utf8(out, static_cast<char32_t>(code));
    return true;
  }

  // A string in "" or '', or their multi-line forms in """ and '''.
  bool string(std::string& out) {
    const char quote = static_cast<char>(scan.peek());
    const std::string triple(3, quote);
    const bool multiline = scan.at_text(triple);
    const size_t line = scan.line;
    scan.advance(multiline ? 3 : 1);
    if (multiline && newline()) scan.advance(scan.peek() == '\r' ? 2 : 1);
    for (;;) {
      if (!scan.more()) return scan.fail_at(line, "a string that does not end");
      const auto c = static_cast<char>(scan.peek());
      if (c == quote && !multiline) {
        scan.advance();
        return true;
      }
      if (c == quote && scan.at_text(triple)) {
        // Up to two quotes more before the last three are the string's.
        size_t quotes = 3;
        while (quotes < 5 && scan.peek(quotes) == static_cast<unsigned char>(quote)) ++quotes;
        out.append(quotes - 3, quote);
        scan.advance(quotes);
        return true;
      }
      if (c == '\\' && quote == '"') {
        if (!escape(out, multiline)) return false;
        continue;
      }
      if (newline()) {
        if (!multiline) return scan.fail("a line end inside a one-line string");
      } else if (control(static_cast<unsigned char>(c))) {
        return scan.fail("a control character inside a string, which TOML escapes");
      }
      out += c;
      scan.advance();
    }
  }

  // A key: bare words and quoted strings, joined by dots.
  bool key(std::vector<std::string>& parts) {
    for (;;) {
      blanks();
      std::string part;
      if (scan.peek() == '"' || scan.peek() == '\'') {
        if (scan.at_text("\"\"\"") || scan.at_text("'''"))
          return scan.fail("a key in a multi-line string");
        if (!string(part)) return false;
      } else {
        while (bare(scan.peek()) && scan.more()) {
          part += static_cast<char>(scan.peek());
          scan.advance();
        }
        if (part.empty()) return scan.fail("a key expected, not " + shown_byte(scan));
      }
      parts.push_back(std::move(part));
      if (parts.size() + current.size() > static_cast<size_t>(kMaxDepth))
        return scan.fail("nested deeper than " + std::to_string(kMaxDepth) + " levels");
      blanks();
      if (scan.peek() != '.') return true;
      scan.advance();
    }
  }

  // A table's member by name, found at once however many it has.
  Value* find(Value& table, const std::string& id, const std::string& name) {
    const auto found = index.find(id + name);
    return found == index.end() ? nullptr : &table.members[found->second].value;
  }
  Value& add(Value& table, const std::string& id, const std::string& name, Value value) {
    index[id + name] = table.members.size();
    table.members.push_back({name, std::move(value)});
    return table.members.back().value;
  }

  // The table a key leads to from `table`, at `id`, made where there is
  // none: the last table of an array of tables there, or none where the
  // key holds a value of another kind. `id` becomes the table's.
  Value* descend(Value& table, const std::string& name, size_t line, std::string& id) {
    Value* found = find(table, id, name);
    if (!found) found = &add(table, id, name, made(Kind::object, line));
    id += name + kEnd;
    if (whole.count(id) != 0) {
      scan.fail_at(line, "'" + name + "' is written whole, and nothing adds to it");
      return nullptr;
    }
    if (found->kind == Kind::array && !found->elements.empty() &&
        found->elements.back().kind == Kind::object) {
      id += kCount + std::to_string(found->elements.size()) + kEnd;
      return &found->elements.back();
    }
    if (found->kind == Kind::object) return found;
    scan.fail_at(line, "'" + name + "' is a value already, not a table");
    return nullptr;
  }

  // Sets a dotted key's value in `table`, at `id`, which it must not hold
  // yet. In the document's own tables, not an inline table's, the tables a
  // dotted key leads through are given by it.
  bool assign(Value& table, const std::vector<std::string>& parts, Value value, std::string id,
              bool document) {
    Value* at = &table;
    for (size_t k = 0; k + 1 < parts.size(); ++k) {
      if (!(at = descend(*at, parts[k], value.line, id))) return false;
      if (!document) continue;
      if (headed.count(id) != 0)
        return scan.fail_at(value.line, "'" + parts[k] + "' is a table given already");
      pending.insert(id);
    }
    if (find(*at, id, parts.back()))
      return scan.fail_at(value.line, "the key '" + parts.back() + "' is given twice");
    if (value.kind == Kind::object || value.kind == Kind::array)
      whole.insert(id + parts.back() + kEnd);
    add(*at, id, parts.back(), std::move(value));
    return true;
  }

  bool value(Value& out, int depth) {
    out.line = scan.line;
    if (depth >= kMaxDepth)
      return scan.fail("nested deeper than " + std::to_string(kMaxDepth) + " levels");
    const unsigned char c = scan.peek();
    if (c == '"' || c == '\'') {
      out.kind = Kind::string;
      return string(out.text);
    }
    if (c == '[') return array(out, depth);
    if (c == '{') return inline_table(out, depth);
    const size_t start = scan.at;
    while (scan.more() &&
           (bare(scan.peek()) || scan.peek() == '+' || scan.peek() == '.' || scan.peek() == ':'))
      scan.advance();
    const std::string_view word = scan.bytes.substr(start, scan.at - start);
    if (word == "true" || word == "false") {
      out.kind = Kind::boolean;
      out.flag = word == "true";
      return true;
    }
    if (toml_number(word)) {
      out.kind = Kind::number;
      out.text = std::string(word);
      return true;
    }
    if (word.size() > 4 && digit(word[0]) && (word[4] == '-' || word[2] == ':'))
      return scan.fail_at(out.line, "a date or a time, which no menu holds");
    scan.at = start;
    return scan.fail("a value expected, not " + shown_byte(scan));
  }

  bool array(Value& out, int depth) {
    out.kind = Kind::array;
    const size_t line = scan.line;
    scan.advance();
    for (;;) {
      if (!space()) return false;
      if (!scan.more()) return scan.fail_at(line, "an array without its closing ']'");
      if (scan.peek() == ']') {
        scan.advance();
        return true;
      }
      Value element;
      if (!value(element, depth + 1)) return false;
      out.elements.push_back(std::move(element));
      if (!space()) return false;
      if (scan.peek() == ',')
        scan.advance();
      else if (scan.peek() != ']' && scan.more())
        return scan.fail("',' or ']' expected, not " + shown_byte(scan));
    }
  }

  bool inline_table(Value& out, int depth) {
    out.kind = Kind::object;
    const size_t line = scan.line;
    const std::string id = kCount + std::to_string(++inline_tables) + kEnd;
    scan.advance();
    for (;;) {
      if (!space()) return false;
      if (!scan.more()) return scan.fail_at(line, "an inline table without its closing '}'");
      if (scan.peek() == '}') {
        scan.advance();
        return true;
      }
      std::vector<std::string> parts;
      if (!key_value(out, parts, depth + 1, id, false)) return false;
      if (!space()) return false;
      if (scan.peek() == ',')
        scan.advance();
      else if (scan.peek() != '}' && scan.more())
        return scan.fail("',' or '}' expected, not " + shown_byte(scan));
    }
  }

  // key = value, into `table`, which is at `id` (assign).
  bool key_value(Value& table, std::vector<std::string>& parts, int depth, const std::string& id,
                 bool document) {
    if (!key(parts)) return false;
    if (scan.peek() != '=') return scan.fail("'=' expected after a key, not " + shown_byte(scan));
    scan.advance();
    blanks();
    Value item;
    if (!value(item, depth + static_cast<int>(parts.size()))) return false;
    return assign(table, parts, std::move(item), id, document);
  }

  // [table] or [[array of tables]]: where the key/value lines after it go.
  bool header() {
    const size_t line = scan.line;
    const bool array_of_tables = scan.at_text("[[");
    scan.advance(array_of_tables ? 2 : 1);
    std::vector<std::string> parts;
    current.clear();
    headed.merge(pending);
    pending.clear();
    if (!key(parts)) return false;
    const std::string_view close = array_of_tables ? "]]" : "]";
    if (!scan.at_text(close))
      return scan.fail((array_of_tables ? "']]'" : "']'") +
                       std::string(" expected after the table's name, not ") + shown_byte(scan));
    scan.advance(close.size());
    Value* table = &root;
    std::string id;
    for (size_t k = 0; k + 1 < parts.size(); ++k)
      if (!(table = descend(*table, parts[k], line, id))) return false;
    Value* last = find(*table, id, parts.back());
    const bool made_now = !last;
    if (made_now)
      last =
          &add(*table, id, parts.back(), made(array_of_tables ? Kind::array : Kind::object, line));
    id += parts.back() + kEnd;
    if (!made_now && (array_of_tables ? last->kind != Kind::array || headed.count(id) == 0
                                      : last->kind != Kind::object || whole.count(id) != 0))
      return scan.fail_at(line, "'" + parts.back() + "' is a value already, not " +
                                    (array_of_tables ? "an array of tables" : "a table"));
    if (array_of_tables) {
      last->elements.push_back(made(Kind::object, line));
      headed.insert(id);
    } else if (!headed.insert(id).second) {
      std::string name;
      for (const std::string& part : parts) name += (name.empty() ? "" : ".") + part;
      return scan.fail_at(line, "the table [" + name + "] is given twice");
    }
    current = std::move(parts);
    return true;
  }

  // After a line's header or key/value: blanks, a comment, its end.
  bool line_end() {
    blanks();
    if (scan.peek() == '#' && !comment()) return false;
    if (!scan.more()) return true;
    if (!newline()) return scan.fail("more after the line's value: " + shown_byte(scan));
    scan.advance(scan.peek() == '\r' ? 2 : 1);
    return true;
  }

  bool document() {
    for (;;) {
      if (!space()) return false;
      if (!scan.more()) return true;
      if (scan.peek() == '[') {
        if (!header()) return false;
      } else {
        // The current table by its keys from the root, found again for
        // each line: a table made meanwhile may have moved it.
        Value* table = &root;
        std::string id;
        for (const std::string& name : current)
          if (!(table = descend(*table, name, scan.line, id))) return false;
        std::vector<std::string> parts;
        if (!key_value(*table, parts, static_cast<int>(current.size()), id, true)) return false;
      }
      if (!line_end()) return false;
    }
  }
};

}  // namespace

Parsed parse_toml(std::string_view bytes) {
  Parsed parsed;
  parsed.error = not_utf8(bytes);
  if (!parsed.error.empty()) return parsed;
  Scan scan{bytes};
  Toml toml{scan};
  if (toml.document())
    parsed.root = std::move(toml.root);
  else
    parsed.error = scan.error;
  return parsed;
}

}  // namespace glymora
