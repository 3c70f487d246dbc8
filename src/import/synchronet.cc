// Synchronet's command shells are JavaScript programs (exec/default.js,
// mods/*.js): what a key does there is code, which no reader can take for
// data. The shells glymora writes (definitions/synchronet.cc) are the one
// kind read: a menu for exec/load/shell_lib.js's loop, shell.menu, whose
// command table names each key's message, script text and script file
// (shell_lib.js:653-740).
#include <string>
#include <utility>

#include "ascii/ascii.h"
#include "charset/cp437.h"
#include "charset/utf8.h"
#include "import/read.h"
#include "import/reading.h"
#include "import/value.h"

namespace glymora {

namespace {

// Shells nest a few levels; deeper is no shell of glymora's.
constexpr int kShellDepth = 8;

bool name_char(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
         c == '$';
}

int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The tokens of a JavaScript file as far as shell.menu needs them: names,
// strings (their bytes, escapes decoded), one character else.
struct Lexer {
  std::string_view bytes;
  size_t at = 0;
  size_t line = 1;

  enum class Kind { end, name, string, mark };
  struct Token {
    Kind kind = Kind::end;
    std::string text{};
    size_t line = 0;
    bool is(char c) const { return kind == Kind::mark && text.size() == 1 && text[0] == c; }
  };

  void skip() {
    while (at < bytes.size()) {
      const char c = bytes[at];
      if (c == '\n') ++line;
      if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
        ++at;
      } else if (bytes.substr(at, 2) == "//") {
        while (at < bytes.size() && bytes[at] != '\n') ++at;
      } else if (bytes.substr(at, 2) == "/*") {
        const size_t end = bytes.find("*/", at + 2);
        const size_t stop = end == std::string_view::npos ? bytes.size() : end + 2;
        for (; at < stop; ++at) line += bytes[at] == '\n';
      } else {
        return;
      }
    }
  }

  // A JavaScript escape's byte or character: code page 437 bytes, since
  // the shell's strings print as those (src/sbbs3/js_console.cpp:2823).
  void escape(std::string& out) {
    const char c = at < bytes.size() ? bytes[at++] : '\\';
    static constexpr std::string_view kFrom = "nrtbfv0", kTo{"\n\r\t\b\f\v\0", 7};
    if (const size_t k = kFrom.find(c); k != std::string_view::npos) {
      out += kTo[k];
      return;
    }
    const size_t digits = c == 'x' ? 2 : c == 'u' ? 4 : 0;
    unsigned value = 0;
    bool hex = digits > 0 && at + digits <= bytes.size();
    for (size_t k = 0; hex && k < digits; ++k) {
      const int d = hex_value(bytes[at + k]);
      hex = d >= 0;
      value = value * 16 + static_cast<unsigned>(d < 0 ? 0 : d);
    }
    if (!hex) {
      out += c;
      return;
    }
    at += digits;
    if (value < 0x100)
      out += static_cast<char>(value);
    else
      append_utf8(out, static_cast<char32_t>(value));
  }

  Token next() {
    skip();
    Token token{.line = line};
    if (at >= bytes.size()) return token;
    const char c = bytes[at++];
    if (c == '"' || c == '\'') {
      token.kind = Kind::string;
      while (at < bytes.size() && bytes[at] != c && bytes[at] != '\n') {
        if (bytes[at++] == '\\')
          escape(token.text);
        else
          token.text += bytes[at - 1];
      }
      if (at < bytes.size() && bytes[at] == c) ++at;
      return token;
    }
    token.kind = name_char(c) ? Kind::name : Kind::mark;
    token.text = std::string(1, c);
    while (token.kind == Kind::name && at < bytes.size() && name_char(bytes[at]))
      token.text += bytes[at++];
    return token;
  }
};

// An object literal as a value tree: strings and names as strings,
// objects and arrays of them. False where it is more than that.
bool literal(Lexer& lexer, const Lexer::Token& first, Value& out, int depth) {
  out.line = first.line;
  if (first.kind == Lexer::Kind::string || first.kind == Lexer::Kind::name) {
    out.kind = Value::Kind::string;
    out.text = first.text;
    return true;
  }
  const bool object = first.is('{');
  if ((!object && !first.is('[')) || depth >= kShellDepth) return false;
  out.kind = object ? Value::Kind::object : Value::Kind::array;
  const char close = object ? '}' : ']';
  for (Lexer::Token token = lexer.next(); !token.is(close); token = lexer.next()) {
    Value value;
    std::string name;
    if (object) {
      if (token.kind != Lexer::Kind::string && token.kind != Lexer::Kind::name) return false;
      name = token.text;
      if (!lexer.next().is(':')) return false;
      token = lexer.next();
    }
    if (!literal(lexer, token, value, depth + 1)) return false;
    if (object)
      out.members.push_back({std::move(name), std::move(value)});
    else
      out.elements.push_back(std::move(value));
    const Lexer::Token after = lexer.next();
    if (after.is(close)) break;
    if (!after.is(',')) return false;
  }
  return true;
}

// The object given to shell.menu, where the file sets it.
bool shell_menu(std::string_view bytes, Value& menu) {
  Lexer lexer{bytes};
  Lexer::Token a, b, c;
  for (Lexer::Token d = lexer.next(); d.kind != Lexer::Kind::end; d = lexer.next()) {
    if (a.kind == Lexer::Kind::name && a.text == "shell" && b.is('.') &&
        c.kind == Lexer::Kind::name && c.text == "menu" && d.is('='))
      return literal(lexer, lexer.next(), menu, 0) && menu.kind == Value::Kind::object;
    a = std::move(b);
    b = std::move(c);
    c = std::move(d);
  }
  return false;
}

// The prompt glymora writes: a new line, the title, ": ".
std::string title_of(std::string prompt) {
  if (prompt.starts_with("\r\n")) prompt.erase(0, 2);
  if (prompt.ends_with(": ")) prompt.resize(prompt.size() - 2);
  return cp437_to_utf8(prompt);
}

// What an eval or exec runs, as the board's rows hold it
// (definitions/synchronet.cc): an eval as its text, but a door() as the
// door's code; a script file by its name without .js. The board keeps
// codes lower-cased and takes them in any case (src/sbbs3/load_cfg.c:344);
// SCFG shows them in capitals, as NAME.KEYS has them.
ReadCommand command_of(std::string_view field, const std::string& text) {
  if (field == "exec")
    return {.command = "exec",
            .data = text.ends_with(".js") ? text.substr(0, text.size() - 3) : text};
  Lexer lexer{text};
  const Lexer::Token name = lexer.next();
  if (name.kind == Lexer::Kind::name && name.text == "door" && lexer.next().is('(')) {
    const Lexer::Token code = lexer.next();
    if (code.kind == Lexer::Kind::string && lexer.next().is(')') &&
        lexer.next().kind == Lexer::Kind::end)
      return {.command = "door", .data = ascii_upper(code.text)};
  }
  return {.command = text};
}

// One key of the command table: what the loop does for it, in its order,
// when the caller passes its ars (shell_lib.js:722-737).
void read_command(const std::string& key, const Value& entry, ReadMenu& menu) {
  ReadItem item{.line = entry.line, .key = cp437_to_utf8(key)};
  if (const Value* msg = entry.find("msg"))
    item.commands.push_back({.command = "msg", .data = cp437_to_utf8(msg->text)});
  for (const char* field : {"eval", "exec"})
    if (const Value* value = entry.find(field))
      item.commands.push_back(command_of(field, value->text));
  item.access = entry.string_of("ars");
  if (entry.find("args"))
    warn(menu, entry.line, "key '" + item.key + "': its script's arguments are not carried over");
  menu.items.push_back(std::move(item));
}

}  // namespace

ReadResult read_synchronet(std::string_view bytes, std::string_view file_name) {
  if (!written_by_glymora(bytes))
    return {.error =
                "a stock command shell is a program, not data: glymora reads only the "
                "shells it wrote, which carry its glymora-hash: line"};
  Value shell;
  if (!shell_menu(bytes, shell))
    return {.error = "no shell.menu as glymora writes it: the shell has been changed"};
  ReadMenu menu{.name = name_without(file_name, ".js"),
                .title = title_of(shell.string_of("prompt")),
                .art = shell.string_of("file")};
  if (const Value* commands = shell.find("command");
      commands && commands->kind == Value::Kind::object)
    for (const auto& [key, entry] : commands->members)
      if (entry.kind == Value::Kind::object) read_command(key, entry, menu);
  return {.menus = {std::move(menu)}};
}

}  // namespace glymora
