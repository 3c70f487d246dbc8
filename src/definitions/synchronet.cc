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

// Bulletins' reason is bulletins' alone: another action the table lacks
// gets no word about text files.
std::string_view why_none(Action action) {
  return action == Action::bulletins ? "the stock shell keeps text files there, exec/default.js:47"
                                     : "none among the shell library's and the bbs object's";
}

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

// Names Synchronet runs or loads by name from mods/ before exec/: a shell
// mods/NAME.js of one of them would run in place of the board's own.
struct BoardName {
  std::string_view name, what;
};
constexpr std::string_view kModule =
    "Synchronet's own module of that name, looked for in mods/ before exec/ "
    "(src/sbbs3/exec.cpp:863-880)";
constexpr std::string_view kShell =
    "Synchronet's stock command shell of that code, looked for in mods/ before exec/ "
    "(src/sbbs3/main.cpp:4611-4624)";
constexpr std::string_view kLibrary =
    "the library of that name glymora's shells load, looked for in the shell's own folder, "
    "mods/, first (src/sbbs3/js_global.cpp:582-590)";
constexpr BoardName kBoardNames[] = {
    // Its loadable modules by default (src/sbbs3/scfglib1.c:316-348) and
    // as its stock ctrl/main.ini sets them (:65-133); logoff, logout and
    // the others left empty run nothing.
    {"logon", kModule},
    {"newuser_prompts", kModule},
    {"newuser_info", kModule},
    {"newuser", kModule},
    {"user_settings", kModule},
    {"login", kModule},
    {"email_sec", kModule},
    {"msglist", kModule},
    {"text_sec", kModule},
    {"chat_sec", kModule},
    {"automsg", kModule},
    {"userlist", kModule},
    {"nodelist", kModule},
    {"privatemsg", kModule},
    {"logonlist", kModule},
    {"xtrn_sec", kModule},
    {"prextrn", kModule},
    {"postxtrn", kModule},
    {"batchxfer", kModule},
    {"tempxfer", kModule},
    {"uselect_tree", kModule},
    {"uselect", kModule},
    // The stock command shells (ctrl/main.ini:135-170).
    {"default", kShell},
    {"simple", kShell},
    {"wwiv", kShell},
    {"pcboard", kShell},
    {"wildcat", kShell},
    {"major", kShell},
    {"renegade", kShell},
    {"obv-2", kShell},
    {"lbshell", kShell},
    // What the shell loads (its own lines below; exec/load/shell_lib.js:
    // 8-9, 610, 678; sbbsdefs.js:20-24).
    {"shell_lib", kLibrary},
    {"sbbsdefs", kLibrary},
    {"nodedefs", kLibrary},
    {"smbdefs", kLibrary},
    {"userdefs", kLibrary},
    {"cga_defs", kLibrary},
    {"key_defs", kLibrary},
    {"gettext", kLibrary},
    {"userprops", kLibrary},
    {"str_cmds", kLibrary},
};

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
// repaints only the cell it leaves and the one it lights. Enter, or a
// choice's key the bar reads, runs that choice as the loop runs a key
// (shell_lib.js:669, 702-704, 722-735), the loop evaluating the choice's
// eval where it evaluates its own: the menu the loop would draw first is
// on the screen already, and the loop's redraw after the command brings
// it back. A key the menu does not bind goes back to the loop as it came
// (console.ungetstr, 2750).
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
         "\t\t\treturn \"\";\n"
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
         "\t\t\tif (move === undefined)\n"
         "\t\t\t\treturn this.run(key);\n"
         "\t\t}\n"
         // A telnet client in binary mode ends Enter with LF, which the
         // board passes on then (src/sbbs3/main.cpp:1709-1721) as the key
         // down (sbbsdefs.h:595); a NUL getkey passes over itself
         // (getkey.cpp:79). A key typed ahead stays for the command.
         "\t\tvar next = console.inkey(K_NONE, 100);\n"
         "\t\tif (next && next != \"\\n\")\n"
         "\t\t\tconsole.ungetstr(next);\n"
         "\t\treturn this.run(this.items[this.current].key);\n"
         "\t},\n"
         // The loop's steps for a key of its command table, the choice's
         // eval left for the loop's scope, where its names are.
         "\trun: function (key) {\n"
         "\t\tvar command = shell.menu.command[key];\n"
         "\t\tif (command === undefined) {\n"
         "\t\t\tconsole.ungetstr(key);\n"
         "\t\t\treturn \"\";\n"
         "\t\t}\n"
         "\t\tconsole.print(key);\n"
         "\t\tbbs.log_key(key, true);\n"
         "\t\tconsole.newline();\n"
         "\t\tconsole.line_counter = 0;\n"
         "\t\tif (command.msg)\n"
         "\t\t\tconsole.print(command.msg);\n"
         "\t\tif (command.exec) {\n"
         "\t\t\tvar script = system.mods_dir + command.exec;\n"
         "\t\t\tif (!file_exists(script))\n"
         "\t\t\t\tscript = system.exec_dir + command.exec;\n"
         "\t\t\tjs.exec(script, {});\n"
         "\t\t}\n"
         "\t\treturn command.eval || \"\";\n"
         "\t},\n"
         "};\n"
         "shell.menu.eval = \"lightbar.show()\";\n"
         "shell.menu.nav = {\n"
         "\t\"\\x1e\": { eval: \"eval(lightbar.keys('up'))\" },\n"
         "\t\"\\x0a\": { eval: \"eval(lightbar.keys('down'))\" },\n"
         "\t\"\\x1d\": { eval: \"eval(lightbar.keys('left'))\" },\n"
         "\t\"\\x06\": { eval: \"eval(lightbar.keys('right'))\" },\n"
         "\t\"\\r\": { eval: \"eval(lightbar.keys('enter'))\" },\n"
         "};\n";
}

Definition synchronet_menu(const MenuFacts& menu, bool lightbar) {
  Definition def;
  const std::string file = ascii_lower(menu.name) + ".js";
  for (const BoardName& taken : kBoardNames)
    if (ascii_lower(menu.name) == taken.name) {
      refuse(def, file,
             "mods/" + file + " would run in place of " + std::string(taken.what) +
                 ": name the menu otherwise");
      return def;
    }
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
  def.files.push_back({file, sign(std::move(out)), false, false});
  return def;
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

const BoardCommands& synchronet_commands() { return kBoard; }

}  // namespace glymora
