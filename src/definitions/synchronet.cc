// Synchronet: a JavaScript command shell, mods/<name>.js, on the shell
// library the stock shell uses (exec/default.js:14). Synchronet runs
// mods/<CODE>.js for a shell whose internal code is CODE, ignoring case
// (src/sbbs3/main.cpp:4611-4617).
#include <utility>

#include "definitions/generators.h"
#include "message/message.h"
#include "screen/places.h"

namespace glymora {

namespace {

// What each action evaluates inside exec/load/shell_lib.js's menu loop,
// whose scope holds these functions (shell_lib.js:653-740).
constexpr Command kCommands[] = {
    {Action::goodbye, "logoff(false)"},             // shell_lib.js:498-519
    {Action::files, "list_files()"},                // shell_lib.js:353-362
    {Action::download, "download_files()"},         // shell_lib.js:562-570
    {Action::upload, "upload_file()"},              // shell_lib.js:521-544
    {Action::messages, "bbs.scan_subs(SCAN_NEW)"},  // exec/default.js:54
    {Action::post, "bbs.post_msg()"},               // exec/default.js:59
    {Action::mail, "bbs.email_sec()"},              // exec/default.js:43
    {Action::doors, "bbs.xtrn_sec()"},              // exec/default.js:71
    {Action::who, "bbs.whos_online()"},             // exec/default.js:70
    {Action::users, "bbs.list_users(UL_ALL)"},      // exec/default.js:67
    {Action::settings, "bbs.user_config()"},        // exec/default.js:42
    {Action::chat, "page_sysop()"},                 // shell_lib.js:645-650
    {Action::info, "main_info()"},                  // shell_lib.js:241-271
    {Action::feedback, "send_feedback()"},          // shell_lib.js:640-643
    {Action::lastcallers, "bbs.list_logons()"},     // shell_lib.js:339
    {Action::back, "exit()"},                       // ends this shell: the calling menu goes on
    // A menu of its own file, run by the loop's "exec" (shell_lib.js:727-734)
    // as a nested script, which its "back" ends (js_global.cpp:947-970).
    {Action::menu, "exec"},
    // An external program by its internal code (js_bbs.cpp:5194-5196),
    // through the shell's door() (door_script).
    {Action::door, "door"},
};

std::string_view why_none(Action) { return "it keeps text files, exec/default.js:47"; }

// A string prints as code page 437 bytes unless P_UTF8 says otherwise
// (src/sbbs3/sbbsdefs.h:693, js_console.cpp:2823).
constexpr Quoting kQuote = {.format = Format::javascript, .encoding = TextEncoding::cp437};

// A key not set up prints that it is, a command table's msg
// (synchronet_menu), as import/synchronet.cc reads it back.
bool placeholder(std::string_view command, std::string_view data) {
  return command == "msg" && data == "\r\n" + std::string(kNotSetUp) + "\r\n";
}

// A raw line is the eval as written.
constexpr BoardCommands kBoard = {.name = "synchronet",
                                  .commands = kCommands,
                                  .raw = RawForm::whole,
                                  .why_none = why_none,
                                  .placeholder = placeholder};

// The art's folder under text/menu/, one of glymora's own as the stock
// shells' menu sets have theirs (exec/obv-2.js:33, text/menu/obv-2/):
// the stock shell shows the menu "main" (exec/default.js:23), looked up
// in mods/text/menu/ first (src/sbbs3/prntfile.cpp:728-746), and glymora's
// main.ans there would be its screen too. The folder --board=list names
// (names/boards.cc).
constexpr std::string_view kArtFolder = "glymora/";

// door(): bbs.exec_xtrn ends the shell with an error for a code the board
// has no program for (js_bbs.cpp:1400-1411), where the caller should get
// the placeholder's words and the menu back, and the sysop a line in the
// log (main.cpp:1312). xtrn_area.prog holds every program by its code
// (js_xtrn_area.cpp:424-427), which the board keeps lower-cased
// (load_cfg.c:344); exec_xtrn checks the caller may run it
// (xtrn_sec.cpp:1275-1279).
std::string door_script() {
  return "shell.door = function (code) {\n"
         "\tif (xtrn_area.prog[code] !== undefined)\n"
         "\t\treturn bbs.exec_xtrn(code);\n"
         "\tlog(LOG_WARNING, \"glymora: no external program \" + code + \" for \" + "
         "shell.menu.file);\n"
         "\tconsole.print(" +
         kQuote.text("\r\n" + std::string(kNotSetUp) + "\r\n") +
         ");\n"
         "\treturn false;\n"
         "};\n";
}

// An internal code holds at most this many characters (sbbsdefs.h:91).
constexpr size_t kCodeLength = 16;

// The lightbar: each choice's label cell where the art draws it, and where
// the cursor keys lead. The loop shows the art after every key and then
// evaluates menu.eval (shell_lib.js:658-667), which lights the current
// cell with the console's methods (src/sbbs3/js_console.cpp: gotoxy 2905,
// attributes 439, print 2821, pushxy/popxy 2894-2900). The cursor keys
// reach menu.nav as exec/load/key_defs.js:8-11 names them; the loop
// evaluates a nav entry and starts again at the top, clearing the screen
// and showing the whole menu (shell_lib.js:698-701, 658-663), so the bar
// reads the cursor keys that follow itself (console.getkey, 2725) and
// repaints only the cell it leaves and the one it lights. Enter, or any
// other key, goes back to the loop through console.ungetstr (2750): Enter
// as the lit choice's key, which the loop runs as if it had been typed.
std::string lightbar_script(const MenuFacts& menu) {
  std::vector<size_t> shown(menu.items.size(), 0);
  size_t count = 0;
  for (size_t k = 0; k < menu.items.size(); ++k)
    if (menu.items[k].placed) shown[k] = count++;
  std::string items;
  auto hex = [](uint8_t attr) { return "0x" + hex_digits(attr); };
  for (const DefinedItem& item : menu.items) {
    if (!item.placed) continue;
    items += "\t\t{ key: " + kQuote.text(std::string(1, item.key)) +
             ", x: " + std::to_string(item.column) + ", y: " + std::to_string(item.row) +
             ", text: " + kQuote.text(item.cell) + ", normal: " + hex(kLabelAttr) +
             ", lit: " + hex(kHighlightAttr) + ",\n\t\t  up: " + std::to_string(shown[item.up]) +
             ", down: " + std::to_string(shown[item.down]) +
             ", left: " + std::to_string(shown[item.left]) +
             ", right: " + std::to_string(shown[item.right]) + " },\n";
  }
  return "shell.lightbar = {\n"
         "\tcurrent: 0,\n"
         "\titems: [\n" +
         items +
         "\t],\n"
         // Over the art only: an expert sees no menu file (shell_lib.js:659),
         // a terminal without ANSI no cursor moves; there Enter does nothing,
         // as in the stock shell (exec/default.js:84).
         "\tshown: function () {\n"
         "\t\treturn !(user.settings & USER_EXPERT) && console.term_supports(USER_ANSI);\n"
         "\t},\n"
         "\tpaint: function (index, lit) {\n"
         "\t\tvar item = this.items[index], attr = console.attributes;\n"
         "\t\tconsole.pushxy();\n"
         "\t\tconsole.gotoxy(item.x, item.y);\n"
         "\t\tconsole.attributes = lit ? item.lit : item.normal;\n"
         "\t\tconsole.print(item.text);\n"
         "\t\tconsole.attributes = attr;\n"
         "\t\tconsole.popxy();\n"
         "\t},\n"
         "\tshow: function () {\n"
         "\t\tif (this.shown())\n"
         "\t\t\tthis.paint(this.current, true);\n"
         "\t},\n"
         "\tkeys: function (move) {\n"
         "\t\tvar moves = { \"\\x1e\": \"up\", \"\\x0a\": \"down\", \"\\x1d\": \"left\", "
         "\"\\x06\": \"right\", \"\\r\": \"enter\" };\n"
         "\t\tif (!this.shown())\n"
         "\t\t\treturn;\n"
         "\t\twhile (move != \"enter\") {\n"
         "\t\t\tvar to = this.items[this.current][move];\n"
         "\t\t\tif (to != this.current) {\n"
         "\t\t\t\tthis.paint(this.current, false);\n"
         "\t\t\t\tthis.paint(to, true);\n"
         "\t\t\t\tthis.current = to;\n"
         "\t\t\t}\n"
         // What the loop does before it reads a key (shell_lib.js:666).
         "\t\t\tbbs.nodesync();\n"
         "\t\t\tvar key = console.getkey(K_UPPER);\n"
         "\t\t\tmove = moves[key];\n"
         "\t\t\tif (move === undefined) {\n"
         "\t\t\t\tconsole.ungetstr(key);\n"
         "\t\t\t\treturn;\n"
         "\t\t\t}\n"
         "\t\t}\n"
         "\t\tconsole.ungetstr(this.items[this.current].key);\n"
         "\t},\n"
         "};\n"
         "shell.menu.eval = \"lightbar.show()\";\n"
         "shell.menu.nav = {\n"
         "\t\"\\x1e\": { eval: \"lightbar.keys('up')\" },\n"
         "\t\"\\x0a\": { eval: \"lightbar.keys('down')\" },\n"
         "\t\"\\x1d\": { eval: \"lightbar.keys('left')\" },\n"
         "\t\"\\x06\": { eval: \"lightbar.keys('right')\" },\n"
         "\t\"\\r\": { eval: \"lightbar.keys('enter')\" },\n"
         "};\n";
}

Definition synchronet_menu(const MenuFacts& menu, bool lightbar) {
  Definition def;
  std::string commands;
  std::string help_key = "?";
  // A message alone prints and goes back to the prompt (default.js:80).
  const std::string placeholder =
      "{ msg: " + kQuote.text("\r\n" + std::string(kNotSetUp) + "\r\n") + " }";
  bool doors = false;
  for (const DefinedItem& item : menu.items) {
    if (item.key == '?') help_key.clear();
    const Resolved r = resolve(item, kBoard);
    if (!r.warning.empty()) def.warnings.push_back(r.warning);
    std::string entry;
    const bool door = !r.placeholder && item.action == Action::door;
    if (door && r.data.size() > kCodeLength) {
      def.warnings.push_back(
          placeholder_for(item, "door " + r.data + ": Synchronet's internal codes are at most " +
                                    std::to_string(kCodeLength) + " characters (sbbsdefs.h:91)"));
      entry = placeholder;
    } else if (r.placeholder) {
      entry = placeholder;
    } else if (item.action == Action::menu) {
      entry = "{ exec: " + kQuote.text(ascii_lower(r.data) + ".js") + " }";
    } else if (door) {
      doors = true;
      entry = "{ eval: " + kQuote.text("door(" + kQuote.text(ascii_lower(r.data)) + ")") + " }";
    } else {
      entry = "{ eval: " + kQuote.text(r.command) + " }";
    }
    // The loop reads keys upper-cased (shell_lib.js:671).
    commands += "\t\t" + kQuote.text(std::string(1, item.key)) + ": " + entry + ",\n";
  }
  std::string out = "// " + std::string(kUnhashed) +
                    "\n"
                    "// Synchronet command shell for the menu " +
                    kQuote.comment(menu.art) + " (mods/text/menu/" + std::string(kArtFolder) +
                    kQuote.comment(menu.art) + ".*): SCFG > Command Shells, internal code " +
                    kQuote.comment(ascii_upper(menu.name)) +
                    ".\n"
                    "\"use strict\";\n"
                    "require(\"sbbsdefs.js\", \"K_UPPER\");\n"
                    "require(\"nodedefs.js\", \"NODE_MAIN\");\n"
                    "var shell = load({}, \"shell_lib.js\");\n"
                    // The loop compares every key with help_key before the
                    // commands (shell_lib.js:705-712): ? redraws the menu,
                    // unless the menu binds ? itself.
                    "shell.help_key = " +
                    kQuote.text(help_key) +
                    ";\n"
                    "shell.menu = {\n"
                    "\tfile: " +
                    kQuote.name(std::string(kArtFolder) + menu.art) +
                    ",\n"
                    "\tcls: true,\n"
                    "\tnode_action: NODE_MAIN,\n"
                    "\tprompt: " +
                    kQuote.text("\r\n" + menu.title + ": ") +
                    ",\n"
                    "\tcommand: {\n" +
                    commands +
                    "\t},\n"
                    // The loop reads menu.nav for every key (shell_lib.js:698).
                    "\tnav: {},\n"
                    "};\n" +
                    (doors ? door_script() : std::string()) +
                    (lightbar ? lightbar_script(menu) : std::string()) + "shell.menu_loop();\n";
  def.files.push_back({ascii_lower(menu.name) + ".js", sign(std::move(out)), false, false});
  return def;
}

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

Definition synchronet_definition(const MenuFacts& menu) { return synchronet_menu(menu, false); }

Definition synchronet_lightbar(const MenuFacts& menu) {
  // The bar's show and cursor keys read its current item: there must be one.
  if (any_placed(menu)) return synchronet_menu(menu, true);
  Definition def = synchronet_menu(menu, false);
  def.warnings.push_back(std::string(kNothingToLight) +
                         "; the shell is the one without a lightbar");
  return def;
}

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

const BoardCommands& synchronet_commands() { return kBoard; }

}  // namespace glymora
