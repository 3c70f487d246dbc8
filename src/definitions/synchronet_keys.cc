// Synchronet: the keys of a command shell's table read back, as far as a
// JavaScript file needs reading for them.
#include <string>
#include <utility>

#include "definitions/generators.h"

namespace glymora {

namespace {

// A letter, a digit or an underscore: a character of a JavaScript name.
bool name_char(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

// A token of a JavaScript file, as far as the key reader needs one: a
// name, a string's text, or one other character.
struct Token {
  enum class Kind { end, name, string, mark } kind = Kind::end;
  std::string text;
  bool is(Kind k, std::string_view t) const { return kind == k && text == t; }
};

// Moves `at` past blanks and comments.
void skip_blanks(std::string_view bytes, size_t& at) {
  while (at < bytes.size()) {
    const char c = bytes[at];
    if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
      ++at;
      continue;
    }
    if (c != '/' || at + 1 >= bytes.size() || (bytes[at + 1] != '/' && bytes[at + 1] != '*'))
      return;
    const std::string_view close = bytes[at + 1] == '/' ? "\n" : "*/";
    const size_t end = bytes.find(close, at + 2);
    at = end == std::string_view::npos ? bytes.size() : end + close.size();
  }
}

// The token at `at`, which it moves past. A string ends at its quote or
// the line's end; a backslash takes the character after it as it is.
Token next_token(std::string_view bytes, size_t& at) {
  skip_blanks(bytes, at);
  if (at >= bytes.size()) return {};
  const char c = bytes[at++];
  if (c == '"' || c == '\'') {
    Token token{Token::Kind::string, {}};
    for (; at < bytes.size() && bytes[at] != c && bytes[at] != '\n'; ++at) {
      if (bytes[at] == '\\' && at + 1 < bytes.size()) ++at;
      token.text += bytes[at];
    }
    if (at < bytes.size()) ++at;
    return token;
  }
  if (!name_char(c)) return {Token::Kind::mark, std::string(1, c)};
  const size_t start = at - 1;
  while (at < bytes.size() && name_char(bytes[at])) ++at;
  return {Token::Kind::name, std::string(bytes.substr(start, at - start))};
}

}  // namespace

std::vector<char> synchronet_keys(std::string_view bytes) {
  // The command table's keys: a one-character string, then a colon, inside
  // the braces after "command:". Strings and comments are read as tokens
  // of their own, so that no text of the menu's (its title in the prompt)
  // is taken for the table or its end.
  using Kind = Token::Kind;
  std::vector<char> keys;
  size_t at = 0;
  Token before, token;
  for (;;) {
    token = next_token(bytes, at);
    if (token.kind == Kind::end) return keys;
    if (before.is(Kind::name, "command") && token.is(Kind::mark, ":")) {
      token = next_token(bytes, at);
      if (token.is(Kind::mark, "{")) break;
    }
    before = std::move(token);
  }
  before = {};
  for (int depth = 1; depth > 0;) {
    token = next_token(bytes, at);
    if (token.kind == Kind::end) break;
    if (token.is(Kind::mark, "{")) ++depth;
    if (token.is(Kind::mark, "}")) --depth;
    if (token.is(Kind::mark, ":") && depth == 1 && before.kind == Kind::string &&
        before.text.size() == 1)
      keys.push_back(before.text[0]);
    before = std::move(token);
  }
  return keys;
}

}  // namespace glymora
