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

// Where each board keeps its files under the folder it is installed in
// (--bbs-dir), from its installer and the code that reads them.
//
// Synchronet's installer copies ctrl/, exec/ and text/ into it (sbbs
// install/install-sbbs.mk:205-216); mods/ stands beside them
// (ctrl/main.ini:54, mods=../mods/ from ctrl/; src/sbbs3/scfglib1.c:242),
// looked in first for menus, in mods/text/menu/ (src/sbbs3/
// prntfile.cpp:628-636, 744-746), and for a command shell mods/CODE.js
// (src/sbbs3/main.cpp:4611-4617); glymora's art stands in a folder of its
// own there, so that the stock shell's menus stay its own
// (definitions/synchronet.cc, kArtFolder).
constexpr Installation kSynchronetFolders[] = {
    {.markers = {"ctrl/", "exec/", "text/"}, .art = "mods/text/menu/glymora/", .menus = "mods/"},
    {},
};
// A new WWIV has data/, gfiles/ and menus/ (wwivconfig/newinit.cpp:96-100);
// a menu set is menus/<set>/, its menus beside its art (sdk/menus/
// menu.cpp:104-108, common/printfile.cpp:81-115), the stock set wwiv
// (install/menus/wwiv/).
constexpr Installation kWwivFolders[] = {
    {.markers = {"data/", "gfiles/", "menus/"},
     .art = "menus/wwiv/",
     .menus = "menus/wwiv/",
     .theme_art = "menus/{theme}/",
     .theme_menus = "menus/{theme}/"},
    {},
};
// ENiGMA½ looks art up in the caller's theme, art/themes/<theme>/, then in
// art/general/ (core/theme.js:484-544); oputil.js config new makes
// config/menus/ for the menu files (core/oputil/oputil_config.js:240,
// 278-284), whose includes are joined to that folder
// (core/config_loader.js:260). A block's "@userModule:NAME" is loaded
// from paths.mods (core/menu_util.js:79-90), mods/ beside core/
// (core/config_default.js:190).
constexpr Installation kEnigmaFolders[] = {
    {.markers = {"core/", "art/general/", "config/menus/"},
     .art = "art/general/",
     .menus = "config/menus/",
     .theme_art = "art/themes/{theme}/",
     .modules = "mods/"},
    {},
};
// From Mystic 1.12 A44 each theme is themes/<theme>/ with its text/ and
// menus/ (wiki.mysticbbs.com/doku.php?id=themes, Theme Structure); 1.10 A38
// installs data/, text/ and menus/ (mystic/install.pas:579-581), a theme's
// other folders in its configuration only.
constexpr Installation kMysticFolders[] = {
    {.version = "1.12 A44 and later",
     .markers = {"data/", "themes/"},
     .art = "themes/default/text/",
     .menus = "themes/default/menus/",
     .theme_art = "themes/{theme}/text/",
     .theme_menus = "themes/{theme}/menus/"},
    {.version = "1.10", .markers = {"data/", "text/", "menus/"}, .art = "text/", .menus = "menus/"},
    {},
};
// PCBoard installs \PCB with GEN\ and MAIN\ (crates/doc/pcbdocs/
// INSTALL.DOC:190-200 in mkrueger/icy_board); the board's menu is
// GEN\BRDM, a .MNU beside a display file in its place (CUSTBBS.DOC:515-516,
// 1059).
constexpr Installation kPcboardFolders[] = {
    {.markers = {"GEN/", "MAIN/"}, .art = "GEN/", .menus = "GEN/"},
    {},
};
// A new Icy Board has main/ and art/ (crates/icbsetup/src/create/
// mod.rs:110-111) and its first conference in conferences/main/, whose
// users' menu is conferences/main/brdm (:331-337); a .mnu beside it runs in
// its place (crates/icy_board_engine/src/icy_board/state/
// menu_runner.rs:146-155).
constexpr Installation kIcyboardFolders[] = {
    {.markers = {"main/", "art/", "conferences/main/"},
     .art = "conferences/main/",
     .menus = "conferences/main/"},
    {},
};
// Talisman keeps its art in gfiles/ and its strings in data/
// (talismanbbs.com/docs: G-Files, Customizing Strings); it reads menus
// from the Menus Path of talisman.ini (talismanbbs.org/docs/menus), taken
// here as menus/: its source is not public.
constexpr Installation kTalismanFolders[] = {
    {.markers = {"gfiles/", "data/"}, .art = "gfiles/", .menus = "menus/"},
    {},
};

// From each board's own documentation and sources; see GLYMORA.DOC.
// Synchronet shows NAME.<cols>col.<ext> to a caller of exactly that width
// (sbbs src/sbbs3/prntfile.cpp:751-754). WWIV shows NAME.<n>.<ext> for the
// largest n up to the caller's width, but only beside NAME.<ext>
// (wwiv common/printfile.cpp:47-50,58-77, with the caller's screen width
// at 99-111): an 80-column caller would get
// NAME.40.ans, so the 80-column screen goes to NAME.80.ans as well.
constexpr Board kBoards[] = {
    {.name = "synchronet",
     .title = "Synchronet",
     .rip = ".rip",
     .ans = ".ans",
     .txt = ".asc",
     .where = "mods/text/menu/glymora/",
     .ans40 = ".40col.ans",
     .txt40 = ".40col.asc",
     .hot_spots = true,
     .builtins = kSynchronetKeys,
     .prompt = "a command shell's prompt",
     // The menu loop's line end after the art (exec/load/shell_lib.js:668,
     // CR LF: src/sbbs3/terminal.h:261-273), then the prompt glymora writes:
     // a line end and the title (src/definitions/synchronet.cc).
     .prompt_rows = 3,
     .installations = kSynchronetFolders},
    // Mystic prints glymora's footer after the art, with the plain menu and
    // the lightbar (mystic/bbs_menus.pas:534-535, 1061-1062), and the footer
    // starts with |CR, a line end (bbs_io.pas:642, 524-528). Its screen goes
    // to the next row at once after column 80 (mdl/m_output_linux.pas:
    // 474-480), as SyncTERM's does: the row after the art, then the
    // prompt's. On such a screen the board's bytes for a frame down to row
    // 24 scrolled it up a row and drew the lightbar's bars a row too low.
    // Its standard menu takes the keys #32 to #126 only (bbs_menus.pas:
    // 627-628); the lightbar grid tries every other key too (:1218-1219).
    {.name = "mystic",
     .title = "Mystic",
     .ans = ".ans",
     .txt = ".asc",
     .where = "the theme's text folder",
     .prompt = "its menu prompt",
     .lightbar_owns_keys = true,
     .ascii_keys = true,
     .prompt_rows = 2,
     .installations = kMysticFolders},
    // WWIV would show a SAUCE record as text.
    {.name = "wwiv",
     .title = "WWIV",
     .ans = ".ans",
     .txt = ".msg",
     .takes_sauce = false,
     .where = "menus/wwiv/",
     .ans40 = ".40.ans",
     .txt40 = ".40.msg",
     .ans80 = ".80.ans",
     .txt80 = ".80.msg",
     .builtins = kWwivKeys,
     .prompt = "its menu prompt",
     // A caller with hot keys is read keys from ! to ~ only
     // (bbs/mmkey.cpp:79, from bbs/menus/mainmenu.cpp:188-201).
     .ascii_keys = true,
     // A line end after each line of the art (common/printfile.cpp:204-205,
     // CR LF: common/output.cpp:185-193), then main.pro of the menu set,
     // three lines in the stock set (install/menus/wwiv/main.pro, read up
     // to .end. at bbs/menus/mainmenu.cpp:156-168, shown at :318).
     .prompt_rows = 4,
     .installations = kWwivFolders},
    // The stock prompt menuCommand the plain menu names
    // (misc/menu_templates/main.in.hjson:1384-1397) is MNUPRMT.ANS, two
    // lines (art/themes/luciano_blocktronics/MNUPRMT.ANS), drawn from the
    // row after the art (core/menu_module.js:163-165: the art's height is
    // where its parser stands, core/art.js:455, which wraps at the last
    // column, core/ansi_escape_parser.js:137-146). The lightbar's form has
    // no prompt.
    {.name = "enigma",
     .title = "ENiGMA\xC2\xBD",
     .ans = ".ans",
     .utf8 = ".utf8ans",
     .where = "art/themes/THEME/ or art/general/",
     .prompt_rows = 2,
     .lightbar_prompt_rows = 1,
     .installations = kEnigmaFolders},
    // PCBoard-style menus name their display files by path.
    {.name = "pcboard",
     .title = "PCBoard",
     .upper = true,
     .rip = "R",
     .ans = "G",
     .txt = "",
     .where = "the display-file folder",
     .builtins = kPcboardMenuKeys,
     .prompt = "its menu prompt",
     .art_by_path = true,
     // glymora's .MNU names no prompt, so PCBoard's own from PCBTEXT, one
     // line (doc/PCBoard_Filespec/MNUSPEC.DOC:49-51 in mkrueger/icy_board).
     .prompt_rows = 1,
     .installations = kPcboardFolders},
    // Icy Board names a menu's display file from its own folder
    // (crates/icy_board_engine/src/icy_board/mod.rs:266-290); its own
    // menu (--lightbar) finds its commands before the board's letters
    // (crates/icy_board_engine/src/icy_board/state/menu_runner.rs:114-129).
    {.name = "icyboard",
     .title = "Icy Board",
     .rip = "r",
     .ans = "g",
     .txt = "",
     .where = "the conference's folder",
     .builtins = kPcboardKeys,
     .prompt = "the conference prompt",
     .art_by_path = true,
     .lightbar_owns_keys = true,
     // At the conference prompt no line end comes before the one line of
     // the command prompt (crates/icboard/src/bbs/mod.rs:285-313;
     // fresh_line, state/mod.rs:3600-3605, prints none once its screen's
     // cursor has wrapped past the art's last column, as icy_engine wraps
     // at once: icy_tools crates/icy_engine/src/screen.rs:452-463,
     // terminal_state.rs:241). Its own menu (--lightbar) prints glymora's
     // prompt, a line end and the title (src/definitions/icyboard.cc),
     // where the art left the cursor (state/menu_runner.rs:88, 95, 753).
     .prompt_rows = 1,
     .lightbar_prompt_rows = 2,
     .installations = kIcyboardFolders},
    // glymora's menu names no prompt, and Talisman's source is not public:
    // its own prompt, taken as one line.
    {.name = "talisman",
     .title = "Talisman",
     .ans = ".ans",
     .txt = ".asc",
     .where = "gfiles/",
     .prompt_rows = 1,
     .installations = kTalismanFolders},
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
    if (ascii_equal_ignoring_case(name, board.name)) return &board;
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
