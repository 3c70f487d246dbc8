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

#include "import/scan.h"
#include "import/value.h"

namespace glymora {

namespace {

using Kind = Value::Kind;

bool bare(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' ||
         c == '-';
}
bool digit(char c) { return c >= '0' && c <= '9'; }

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

struct Toml {
  Scan& scan;
  Value root = made(Kind::object, 1);
  std::vector<std::string> current{};  // the table the key/value lines fill
  // Where each member is in its table, by the table's place and its name.
  std::unordered_map<std::string, size_t> index{};
  size_t inline_tables = 0;
  // Tables and arrays by their place, for what TOML allows once: a
  // header's table, or one a dotted key made in an earlier table's lines
  // (pending until the next header); an inline table's or an array's whole
  // value, which nothing adds to.
  std::set<std::string> headed{}, pending{}, whole{};

  void blanks() {
    while (toml_blank(scan.peek()) && scan.more()) scan.advance();
  }
  bool newline() const { return toml_newline(scan); }
  bool comment() {
    for (; scan.more() && !newline(); scan.advance())
      if (toml_control(scan.peek()))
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

  // A key: bare words and quoted strings, joined by dots.
  bool key(std::vector<std::string>& parts) {
    for (;;) {
      blanks();
      std::string part;
      if (scan.peek() == '"' || scan.peek() == '\'') {
        if (scan.at_text("\"\"\"") || scan.at_text("'''"))
          return scan.fail("a key in a multi-line string");
        if (!toml_string(scan, part)) return false;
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
      // An array of tables is given by its headers, as a table by its own.
      const std::string given = id + parts[k] + kEnd;
      if (!(at = descend(*at, parts[k], value.line, id))) return false;
      if (!document) continue;
      if (headed.count(given) != 0)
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
      return toml_string(scan, out.text);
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
