/*
 * Feeds small menu files, written inline, to the board readers and compares what each returns with
 * an expected text. A case pairs a reader with a file name, the file's bytes and the dump it
 * should give; check() runs the reader, has support::dump flatten the ReadResult to one string,
 * and compares the two whole. Line numbers, order of items, order of warnings and error wording
 * are therefore all part of what is tested. Each test holds its own table of cases and loops over
 * it, and no state passes from one case to the next.
 */
#include <gtest/gtest.h>

#include <string>

#include "import/read.h"
#include "support/readback.h"

namespace glymora {
namespace {

// One reader's input with the dump it must give. The tables fill it by position, so a field added
// or moved here shifts what the initialisers mean.
struct Case {
  // Names the case in a failure's message; it plays no part in the comparison.
  std::string_view what;
  // A plain function pointer, which works because the readers share one signature: bytes first,
  // then file name. Both parameters are string views, so arguments given the wrong way round still
  // compile.
  ReadResult (*read)(std::string_view, std::string_view);
  // The file name matters where a menu is named by its file: MAIN.MNU gives the menu MAIN. The
  // bytes are built from a literal, which ends at its first NUL, so a case needing a NUL byte
  // would have to give its length.
  std::string file_name, bytes;
  std::string read_back;  // dump()
};

// Compares the whole dump at once, so a warning too many fails a case just as a lost key does.
void check(const Case& c) {
  // The struct holds the file name before the bytes, while the reader takes the bytes first.
  // EXPECT rather than ASSERT lets the remaining cases run, and as they all fail on this same
  // line, the case's name tells them apart.
  EXPECT_EQ(support::dump(c.read(c.bytes, c.file_name)), c.read_back) << c.what;
}

// Small menus in each board's own form, each with what the reader carries
// over and what it warns of.
TEST(Readers, EachBoardsOwnForm) {
  const Case cases[] = {
      {"Talisman: sec_level is the access; a field not read, a menuitem lacking one warned",
       read_talisman, "main.toml",
       "# a menu\n[menu]\ngfile = \"mainmenu\"\nprompt = \"|07Choose: \"\ncolour = 3\n\n"
       "[[menuitem]]\ncommand = \"SUBMENU\"\nhotkey = \"M\"\ndata = \"message\"\nsec_level = 20\n"
       "\n[[menuitem]]\ncommand = \"GOODBYE\"\nhotkey = \"g\"\nextra = true\n"
       "\n[[menuitem]]\ncommand = \"LAST10\"\n\n[[menuitem]]\nhotkey = \"X\"\n",
       "menu main \"\" art mainmenu\n"
       "7 M = SUBMENU(message) access 20\n"
       "13 g = GOODBYE\n"
       "warning 4: its own prompt is not carried over: glymora's menus prompt with the title\n"
       "warning 5: the menu's colour is not carried over\n"
       "warning 16: the menuitem's extra is not carried over\n"
       "warning 18: a menuitem without its hotkey is left out\n"
       "warning 21: a menuitem without its command is left out\n"},
      {"Talisman: no [menu]", read_talisman, "x.toml", "[[menuitem]]\nhotkey = \"A\"\n",
       "error no [menu] table, which every Talisman menu has\n"},
      {"Talisman: TOML's error by its line", read_talisman, "x.toml", "[menu]\ngfile = \n",
       "error line 2: a value expected, not the byte 0x0A\n"},
      {"Icy Board: display without its colours, help, security, every action in order",
       read_icyboard, "main.mnu",
       "title = \"Main Men\xc3\xbc\"\ndisplay_file = \"art/main\"\nhelp_file = \"art/help\"\n"
       "menu_type = \"Lightbar\"\nprompt = \"Command? \"\n"
       "\n[[commands]]\nkeyword = \"F\"\ndisplay = \"@X0F(F)iles   \"\n"
       "lighbar_display = \"@X70(F)iles   \"\nposition = [2, 3]\nhelp = \"File areas\"\n"
       "security = \"10\"\n[[commands.actions]]\ncommand_type = \"FileDirectory\"\n"
       "[[commands.actions]]\ncommand_type = \"DisplayFile\"\nparameter = \"art/files\"\n"
       "trigger = \"Selection\"\n"
       "\n[[commands]]\nkeyword = \"MEM\"\n[[commands.actions]]\n"
       "command_type = { ReadMemorizedMessage = 3 }\n"
       "\n[[commands]]\nkeyword = \"T\"\nauto_run = \"Loop\"\nautorun_time = 60\n"
       "[[commands.actions]]\ncommand_type = \"PrintText\"\nparameter = \"tick\"\n",
       "menu main \"Main Men\xc3\xbc\" art art/main\n"
       "7 F \"(F)iles\" help \"File areas\" = FileDirectory DisplayFile(art/files) access 10\n"
       "21 MEM = ReadMemorizedMessage(3)\n"
       "warning 3: its help file is not carried over\n"
       "warning 5: its own prompt is not carried over: glymora's menus prompt with the title\n"
       "warning 16: key 'F': DisplayFile runs when the bar reaches the key as well, which "
       "glymora's menus do not do\n"
       "warning 26: a command that runs by itself (auto_run Loop) is left out: a menu of "
       "glymora's runs what a key chooses\n"},
      {"Icy Board: no title", read_icyboard, "x.mnu", "[[commands]]\nkeyword = \"A\"\n",
       "error no title, which every Icy Board menu has\n"},
      {"PCBoard: code page 437, prompts, security, a disabled and a broken option", read_pcboard,
       "MAIN.MNU",
       "Hauptmen\x81\r\nC:\\PCB\\MAIN,1,1,0\r\nC:\\PCB\\HELP\\MAIN\r\n2\r\n@X0FYour choice?\r\n"
       ".GER,Ihre Wahl?\r\n6\r\nF,0,0,C:\\PCB\\MNUS\\FILES.MNU\r\nSYSOP,100,5,SYSOP\r\n"
       "\x8e,10,7,R\r\nOLD,0,17,\r\nBAD\r\n",
       "menu MAIN \"Hauptmen\xc3\xbc\" art C:\\PCB\\MAIN\n"
       "8 F = 0(FILES)\n"
       "9 SYSOP = 5(SYSOP) access 100\n"
       "10 \xc3\x84 = 7(R) access 10\n"
       "warning 3: its help file is not carried over\n"
       "warning 5: its own prompts are not carried over: glymora's menus prompt with the title\n"
       "warning 11: option OLD is disabled (type 17): it is left out\n"
       "warning 12: an option line that is not OPT,SEC,TYPE,INFO is left out\n"
       "warning 7: the count says 6 options, the file holds 5\n"},
      {"PCBoard: UTF-8 after its byte order mark, INFO holding commas", read_pcboard, "M.MNU",
       "\xef\xbb\xbfMen\xc3\xbc\nM\n\n0\n1\n\xc3\xa9,0,7,a,b\n\x1a",
       "menu M \"Men\xc3\xbc\" art M\n6 \xc3\xa9 = 7(a,b)\n"},
      {"PCBoard: too short", read_pcboard, "M.MNU", "Title\r\nMAIN\r\n",
       "error no PCBoard menu: it starts with the title, the display file, the help file and "
       "a count of prompts\n"},
      {"PCBoard: no count after the prompts", read_pcboard, "M.MNU", "T\nD\n\n1\nprompt\n",
       "error line 6: no count of options\n"},
      {"Synchronet: glymora's shell, its texts in code page 437", read_synchronet, "main.js",
       "// glymora-hash:0000000000000000\nvar shell = load({}, \"shell_lib.js\");\n"
       "shell.menu = {\n\tfile: \"glymora/main\",\n\tprompt: \"\\r\\nCaf\x82: \",\n"
       "\tcommand: {\n\t\t\"F\": { exec: \"files.js\" },\n"
       "\t\t\"\x82\": { msg: \"\\r\\n\\x82t\x82\\r\\n\", eval: \"bbs.email_sec()\", "
       "ars: \"LEVEL 50\" },\n\t\t'Q': { eval: \"exit()\", args: [ \"a\" ] }, // back\n"
       "\t\t\"L\": { eval: \"door(\\\"lord\\\")\" },\n\t},\n"
       "\tnav: {},\n};\nshell.menu_loop();\n",
       "menu main \"Caf\xc3\xa9\" art glymora/main\n"
       "7 F = exec(files)\n"
       "8 \xc3\xa9 = msg(\r\n\xc3\xa9t\xc3\xa9\r\n) bbs.email_sec() access LEVEL 50\n"
       "9 Q = exit()\n"
       "10 L = door(LORD)\n"
       "warning 9: key 'Q': its script's arguments are not carried over\n"},
      {"Synchronet: a stock shell", read_synchronet, "default.js",
       "load(\"shell_lib.js\");\nwhile (bbs.online) { var k = console.getkey(); }\n",
       "error a stock command shell is a program, not data: glymora reads only the shells it "
       "wrote, which carry its glymora-hash: line\n"},
      {"Synchronet: glymora's shell changed past reading", read_synchronet, "main.js",
       "// glymora-hash:0000000000000000\nshell.menu = build_menu();\n",
       "error no shell.menu as glymora writes it: the shell has been changed\n"},
  };
  for (const Case& c : cases) check(c);
}

// ENiGMA's menu blocks: a hotkey menu's submit entries, a lightbar form's
// items by their data or index, hotkeys and keys of its own, blocks of
// other modules left out.
TEST(Readers, EnigmaBlocks) {
  const Case cases[] = {
      {"hotkey and lightbar menus", read_enigma, "menus.hjson", R"(// a test menu file
{
  menus: {
    mainMenu: {
      desc: Main Menu
      art: MAIN
      prompt: menuCommand
      submit: [
        { value: { command: "F" }, action: "@menu:fileBase" }
        {
          value: { command: "S" }
          action: [ { acs: "SC", action: "@menu:sysop" }, { action: "@menu:denied" } ]
        }
        { value: { command: "BBS" }, action: "@menu:bbsList", extraArgs: { sort: "name" } }
        { value: { command: "DP" }, action: "@menu:doorParty" }
        { value: { command: null }, action: "@menu:other" }
        { value: { command: "X" } }
        { value: { promptValue: 0 }, action: "@menu:yes" }
      ]
    }
    barMenu: {
      desc: Bar
      form: {
        0: {
          VM: {
            mci: {
              VM1: {
                argName: choice
                items: [ { text: "|03Log||in", data: "in" }, "Apply", { text: "Quit" } ]
                hotKeys: { A: 1, N: 1 }
              }
            }
            submit: {
              *: [
                { value: { choice: "in" }, action: "@menu:login" }
                { value: { choice: 1 }, action: "@menu:apply" }
              ]
            }
            actionKeys: [
              { keys: [ "q", "shift + q", "escape" ], action: "@systemMethod:prevMenu" }
            ]
          }
        }
      }
    }
    userList: {
      module: user_list
      submit: [ { value: { command: "Q" }, action: "@systemMethod:prevMenu" } ]
    }
    goodbye: { art: "GOODBYE", next: "@systemMethod:logoff" }
  }
})",
       "menu mainMenu \"Main Menu\" art MAIN\n"
       "9 F = @menu:fileBase\n"
       "10 S = @menu:sysop access SC\n"
       "14 BBS = @menu:bbsList\n"
       "15 DP = @menu:door(Party)\n"
       "warning 12: key 'S': of its 2 actions for callers of each access, the first is "
       "carried over\n"
       "warning 14: key 'BBS': the extraArgs of @menu:bbsList are not carried over\n"
       "warning 16: an entry for any command typed is left out: a datafile's keys are each "
       "its own\n"
       "warning 17: key 'X' has no action: it is left out\n"
       "menu barMenu \"Bar\" art \n"
       "29 L \"Log|in\" = @menu:login\n"
       "29 A \"Apply\" = @menu:apply\n"
       "29 N hidden = @menu:apply\n"
       "40 Q hidden = @systemMethod:prevMenu\n"
       "warning 29: item 'Quit' runs nothing: it is left out\n"
       "warning 40: the key named escape is not carried over\n"
       "warning 29: item 'Log|in' has no key of its own, the bar alone reaches it: it takes L\n"},
      {"glymora's own block, named for its menu", read_enigma, "files.hjson",
       "// glymora-hash:0000000000000000\n{\n  glymoraFiles: {\n    prompt: menuCommand\n"
       "    submit: [\n      { value: { command: \"Q\" }, action: \"@systemMethod:prevMenu\" }\n"
       "    ]\n  }\n}\n",
       "menu files \"\" art \n6 Q = @systemMethod:prevMenu\n"},
      {"HJSON's error by its line", read_enigma, "x.hjson", "{\n  menus: {\n",
       "error line 2: an object without its closing '}'\n"},
      {"no menus", read_enigma, "x.hjson", "[1, 2]",
       "error no menus: an ENiGMA menu file holds its menu blocks there\n"},
      {"no keys", read_enigma, "x.hjson", "menus: {\n  goodbye: { art: \"GOODBYE\" }\n}\n",
       "error no menu block binds a key: none has submit entries for typed commands or a "
       "form's listed items\n"},
  };
  for (const Case& c : cases) check(c);
}

}  // namespace
}  // namespace glymora
