// The value trees the readers walk: what JSON, HJSON and TOML files hold,
// each value with the line it starts on, for the warnings.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace glymora {

struct Member;

struct Value {
  enum class Kind { null, boolean, number, string, array, object };
  Kind kind = Kind::null;
  size_t line = 0;              // from 1
  bool flag = false;            // a boolean's value
  std::string text;             // a string's value in UTF-8, or a number as written
  std::vector<Value> elements;  // an array's
  std::vector<Member> members;  // an object's, in file order

  // An object's member by name, or null where there is none.
  const Value* find(std::string_view name) const;
  // A string member's text, or `fallback` where there is none or it is
  // not a string.
  std::string string_of(std::string_view name, std::string_view fallback = "") const;
};

// An object's member. A struct of its own, where a std::pair of a type
// not yet complete is one clang refuses.
struct Member {
  std::string name;
  Value value;
};

// A parsed file, or why it could not be parsed.
struct Parsed {
  Value root;
  std::string error;  // "line N: what was wrong"; empty when parsed
};

// JSON (RFC 8259); HJSON, which takes JSON too: comments, unquoted keys
// and quoteless strings, ''' strings, commas optional, the root's braces
// optional; and the TOML the boards' files use: tables, arrays of tables,
// strings, integers, booleans, arrays and inline tables.
Parsed parse_json(std::string_view bytes);
Parsed parse_hjson(std::string_view bytes);
Parsed parse_toml(std::string_view bytes);

}  // namespace glymora
