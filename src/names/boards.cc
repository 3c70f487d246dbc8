#include "names/names.h"

#include "ascii/ascii.h"

#include <algorithm>
#include <iterator>

#include "ascii/ascii.h"

namespace glymora {

namespace {

// PCBoard's commands at the conference prompt, where its BRDM display file
// is shown (doc/pcbdocs/MAINCMDS.DOC:1185-4592 in mkrueger/icy_board); Icy
// Board, which shows the menu as a display file there, answers the same
// letters (crates/icy_board_engine/src/icy_board/
// state/mod.rs:1284-1315). ? and H are help in every PCBoard menu
// (CUSTBBS.DOC:456).
constexpr BuiltinKey kPcboardKeys[] = {
    {'A', "abandon conference", "abandon|conference"},
    {'B', "bulletins", "bulletin"},
    {'C', "comment to the sysop", "comment|feedback|sysop"},
    {'D', "download a file", "download"},
    {'E', "enter a message", "enter|post|write"},
    {'F', "file directories", "file"},
    {'G', "goodbye", "goodbye|bye|log"},
    {'H', "help", "help"},
    {'?', "help", "help"},
    {'I', "initial welcome", "welcome|news|info"},
    {'J', "join a conference", "join|conference"},
    {'K', "kill a message", "kill|delete"},
    {'L', "locate a file name", "locate|find|search"},
    {'M', "graphics mode", "graphic|colo"},
    {'N', "new file scan", "new"},
    {'O', "operator page", "page|operator|sysop|chat"},
    {'P', "page length", "length"},
    {'Q', "quick message scan", "quick|scan"},
    {'R', "read messages", "read|message"},
    {'S', "script questionnaires", "script|question|survey"},
    {'T', "transfer protocol", "protocol|transfer"},
    {'U', "upload a file", "upload"},
    {'V', "view settings", "view|setting|stat"},
    {'W', "write user information", "write|setting|info"},
    {'X', "expert mode", "expert"},
    {'Y', "your personal mail", "mail"},
    {'Z', "zippy directory scan", "zippy|search|scan"},
    {'\0', nullptr, nullptr},
};
// In a PCBoard .MNU menu the options take the keys, but for help and the
// menu itself, which every menu keeps (doc/pcbdocs/CUSTBBS.DOC:450-464).
constexpr BuiltinKey kPcboardMenuKeys[] = {
    {'?', "the menu's help", ""},
    {'H', "the menu's help", ""},
    {'\0', nullptr, nullptr},
};
// A command shell on Synchronet's shell_lib.js reads ; as a typed command
// and / as the first of two keys (exec/load/shell_lib.js:674-690).
constexpr BuiltinKey kSynchronetKeys[] = {
    {';', "a typed command", ""},
    {'/', "the first of two keys", ""},
    {'\0', nullptr, nullptr},
};
// WWIV reads / as the first of two keys in every menu
// (bbs/menus/mainmenu.cpp:201-202).
constexpr BuiltinKey kWwivKeys[] = {
    {'/', "the first of two keys", ""},
    {'\0', nullptr, nullptr},
};

// From each package's own documentation and sources; see GLYMORA.DOC.
// Synchronet shows NAME.<cols>col.<ext> to a caller of exactly that width
// (sbbs src/sbbs3/prntfile.cpp:751-754). WWIV shows NAME.<n>.<ext> for the
// largest n up to the caller's width, but only beside NAME.<ext>
// (wwiv common/printfile.cpp:47-50,58-77, with the caller's screen width
// at 99-111): an 80-column caller would get
// NAME.40.ans, so the 80-column screen goes to NAME.80.ans as well.
constexpr Board kBoards[] = {
    {.name = "synchronet",
     .rip = ".rip",
     .ans = ".ans",
     .txt = ".asc",
     .where = "mods/text/menu/glymora/",
     .ans40 = ".40col.ans",
     .txt40 = ".40col.asc",
     .hot_spots = true,
     .builtins = kSynchronetKeys,
     .prompt = "a command shell's prompt"},
    {.name = "mystic", .ans = ".ans", .txt = ".asc", .where = "the theme's text folder"},
    // WWIV would show a SAUCE record as text.
    {.name = "wwiv",
     .ans = ".ans",
     .txt = ".msg",
     .takes_sauce = false,
     .where = "menus/wwiv/",
     .ans40 = ".40.ans",
     .txt40 = ".40.msg",
     .ans80 = ".80.ans",
     .txt80 = ".80.msg",
     .builtins = kWwivKeys,
     .prompt = "its menu prompt"},
    {.name = "enigma",
     .ans = ".ans",
     .utf8 = ".utf8ans",
     .where = "art/themes/THEME/ or art/general/"},
    // PCBoard-style menus name their display files by path.
    {.name = "pcboard",
     .upper = true,
     .rip = "R",
     .ans = "G",
     .txt = "",
     .where = "the display-file folder",
     .builtins = kPcboardMenuKeys,
     .prompt = "its menu prompt",
     .art_by_path = true},
    // Icy Board names a menu's display file from its own folder
    // (crates/icy_board_engine/src/icy_board/mod.rs:266-290); its own
    // menu (--lightbar) finds its commands before the board's letters
    // (crates/icy_board_engine/src/icy_board/state/menu_runner.rs:114-129).
    {.name = "icyboard",
     .rip = "r",
     .ans = "g",
     .txt = "",
     .where = "the conference's folder",
     .builtins = kPcboardKeys,
     .prompt = "the conference prompt",
     .art_by_path = true,
     .lightbar_owns_keys = true},
    {.name = "talisman", .ans = ".ans", .txt = ".asc", .where = "gfiles/"},
};

constexpr Board kDefault = {.rip = ".RIP",
                            .ans = ".ANS",
                            .txt = ".TXT",
                            .utf8 = ".UTF8.ANS",
                            .ans40 = ".40.ANS",
                            .txt40 = ".40.TXT"};

}  // namespace

std::span<const Board> boards() { return kBoards; }

const Board* find_board(std::string_view name) {
  for (const Board& board : kBoards)
    if (name == board.name) return &board;
  return nullptr;
}

std::string board_list() {
  std::string list;
  for (const Board& board : kBoards) {
    const OutputNames names = output_names("MAIN", &board);
    list += board.name;
    list.append(12 - std::string_view(board.name).size(), ' ');
    for (const std::string* name : {&names.rip, &names.ans, &names.txt})
      if (!name->empty()) list += *name + " ";
    list += "in ";
    list += board.where;
    list += '\n';
  }
  return list;
}

OutputNames output_names(const std::string& base_path, const Board* board) {
  const Board& b = board ? *board : kDefault;
  const size_t start = name_start(base_path);
  const std::string base =
      base_path.substr(0, start) +
      (board ? (b.upper ? ascii_upper(std::string_view(base_path).substr(start))
                        : ascii_lower(std::string_view(base_path).substr(start)))
             : base_path.substr(start));
  auto name = [&](const char* suffix) { return suffix ? base + suffix : std::string(); };
  OutputNames names;
  names.rip = name(b.rip);
  names.ans = name(b.ans);
  names.txt = name(b.txt);
  names.utf8 = name(b.utf8);
  names.rip_picture = base + ".RIP.png";
  names.ans_picture = base + ".ANS.png";
  names.lightbar_picture = base + ".LIGHTBAR.png";
  names.ans40 = name(b.ans40);
  names.txt40 = name(b.txt40);
  names.ans40_picture = base + ".40.ANS.png";
  if (!board) names.utf8_40 = base + ".40.UTF8.ANS";
  names.ans80 = name(b.ans80);
  names.txt80 = name(b.txt80);
  return names;
}

}  // namespace glymora
