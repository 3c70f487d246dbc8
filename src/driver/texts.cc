/*
 * Holds the program's fixed wording as views over string literals, which live as long as the
 * process, so a caller may keep a view without owning anything. The name and version, and the
 * opening and closing lines of the farewell, are macros because adjacent literals join only at
 * compile time. The one function picks between the ready-made farewell and one built around a
 * manual page path. The header has to be included here: its extern declarations give these const
 * objects external linkage, and without them each would be private to this file and other files
 * would not link.
 */
#include "driver/texts.h"

namespace glymora {

// GLYMORA_VERSION has to expand to a string literal, or the joining fails to compile. The start
// banner, the closing head and the version text all take the name from here, so they cannot
// disagree.
#define GLYMORA_NAME "glymora " GLYMORA_VERSION

// The first literal goes on in the same output line as the name, so it starts with a space and not
// a newline.
const std::string_view kStartBanner = GLYMORA_NAME
    " - menu maker for bulletin boards, from the Glymora project\n"
    "\n         This utility will create menus for"
    "\n          Computer Bulletin Board Services.\n"
    "\n       Makes RIP, ANSI and ASCII (TXT) screens.\n";

const std::string_view kUsage =
    "\n------------------------------------------------\n"
    "\nUsage:  GLYMORA datafile\n"
    "\nPlease read the documentation file GLYMORA.DOC\n"
    "\n------------------------------------------------\n\n";

// Typed by hand, so a changed option, limit or exit code has to be changed here too. Long options
// start at column 6 and descriptions at column 24, also on continuation lines. The gravest exit
// code is not the highest number: by the stated order, datafiles ending in 1 and 3 give 3, and
// those ending in 3 and 2 give 2.
const std::string_view kHelp =
    "glymora [OPTION]... DATAFILE...\n"
    "\n"
    "The datafile: line 1 is the menu colour (RIP colours 0-15), line 2 the\n"
    "title, then three lines for each menu choice: a key line whose second\n"
    "character is the hotkey, as in (F), the label and the description.\n"
    "At most 16 choices fit the RIP screen; 36 with --layout=large.\n"
    "\n"
    "NAME.RIP, NAME.ANS and NAME.TXT are written beside the datafile NAME.DAT.\n"
    "Several datafiles are made in turn.\n"
    "\n"
    "With --board the files get the names that board looks up, and its own menu\n"
    "definition goes beside them: main.mnu.json (WWIV), main.hjson (ENiGMA),\n"
    "main.js (Synchronet), main.toml (Talisman), MAIN.MNU (PCBoard), main.mnu\n"
    "(Mystic; Icy Board with --lightbar). Each hotkey does what NAME.KEYS beside\n"
    "the datafile says, a key and an action a line; a key without one gets a\n"
    "placeholder that says the choice is not set up yet:\n"
    "  F menu FILES          the menu made from FILES.DAT\n"
    "  G goodbye             also back, files, messages, mail, doors, who, ...\n"
    "  W raw wwiv WHO        the board's own command, for that board only\n"
    "GLYMORA.DOC, MENU DEFINITIONS, has every action and each board's commands.\n"
    "\n"
    "  -o, --output-dir=DIR  write the outputs into DIR instead\n"
    "  -b, --board=NAME      the names that BBS package looks up, only the\n"
    "                        files it shows, and its menu definition;\n"
    "                        --board=list names them\n"
    "      --bbs-dir=DIR     with --board: DIR is where that board is installed;\n"
    "                        each file goes where the board reads it there, and\n"
    "                        the run ends with what is left to do\n"
    "      --theme=NAME      with --bbs-dir: the folders of that theme (ENiGMA,\n"
    "                        Mystic 1.12) or menu set (WWIV)\n"
    "      --cp437           keep the letters beyond ASCII that code page 437\n"
    "                        has: a datafile in UTF-8, else in its bytes\n"
    "      --no-hotspots     with --board synchronet, labels not clickable\n"
    "      --utf8            also the ANS screen in UTF-8 (NAME.UTF8.ANS;\n"
    "                        with --board, only enigma's main.utf8ans)\n"
    "      --sauce           a SAUCE record after the ANS screen, with\n"
    "      --author=NAME, --group=NAME\n"
    "  -p, --png             also pictures: NAME.ANS.png and NAME.RIP.png\n"
    "      --layout=NAME     classic (the default); large: up to 36 choices,\n"
    "                        two to a row with label and description up to 32;\n"
    "                        narrow: also 40-column screens, NAME.40.ANS and\n"
    "                        NAME.40.TXT\n"
    "      --lightbar        with --board: the board's menu with a bar that the\n"
    "                        cursor keys move over the art, Enter choosing\n"
    "      --import=BOARD    read that board's menu files, or folders of them,\n"
    "                        into NAME.DAT and NAME.KEYS (GLYMORA.DOC, IMPORTING);\n"
    "                        with -o DIR, -q and -n only\n"
    "  -q, --quiet           no banners, no preview, no key: for scripts\n"
    "  -n, --check           read and diagnose only; write nothing\n"
    "  -w, --watch           make the menu again each time the datafile is\n"
    "                        saved; q ends\n"
    "  -h, --help            this text\n"
    "  -V, --version         the version\n"
    "\n"
    "  glymora MAIN.DAT              make MAIN.RIP, MAIN.ANS and MAIN.TXT\n"
    "  glymora -q *.DAT              every menu of the board, quietly\n"
    "  glymora -n *.DAT              check them all\n"
    "  glymora --board synchronet --bbs-dir /sbbs MAIN.DAT FILES.DAT\n"
    "                                the board's menus, each file in its place\n"
    "  glymora --watch MAIN.DAT      edit in one window, see it in another\n"
    "  glymora --import wwiv /wwiv/menus/wwiv\n"
    "                                a board's own menus as datafiles\n"
    "\n"
    "Exit codes: 0 the menus were written; 1 a menu does not fit the RIP\n"
    "screen and nothing was written for it; 2 no datafile, a datafile that\n"
    "cannot be opened or read, an output that cannot be created or written,\n"
    "or a usage error; 3 a menu was written, but the board keeps a definition\n"
    "glymora did not write, so its keys are not those NAME.KEYS names. With\n"
    "several datafiles, the gravest of their codes: 2, then 3, then 1.\n";

// Repeats the first line of kHelp after "Usage: "; a change to the synopsis belongs in both.
const std::string_view kTryHelp =
    "Usage: glymora [OPTION]... DATAFILE...\nTry 'glymora --help' for more information.\n";

// A macro and not a string_view, since only a literal can merge with the literals after it, as
// both closings below need.
#define GLYMORA_CLOSING_HEAD                           \
  "\n" GLYMORA_NAME                                    \
  " - RIP, ANSI and ASCII menus for bulletin boards\n" \
  "Made by the Glymora project.\n"                     \
  "\n"
// The final newline matters: print_closing prints the board report directly after the banner.
#define GLYMORA_CLOSING_TAIL "Thank you for using glymora.\n"

// The wording for an installed program, whose page man finds by name.
const std::string_view kClosingBanner = GLYMORA_CLOSING_HEAD
    "The manual is GLYMORA.DOC, beside the examples in share/doc/glymora,\n"
    "and the manual page: man glymora\n" GLYMORA_CLOSING_TAIL;

// Returns an owned string because the page is known only at run time. For "./glymora.1" the last
// but one line reads "and the manual page: man ./glymora.1"; the slash makes man open that file
// instead of searching for a name.
std::string closing_banner(std::string_view manual_page) {
  // A string_view does not turn into a std::string implicitly, hence the explicit copy.
  if (manual_page.empty()) return std::string(kClosingBanner);
  // The literals join before any + is applied, leaving literal + string + literal. The page is
  // made a std::string first because a literal and a string_view have no + between them.
  return GLYMORA_CLOSING_HEAD
         "The manual is GLYMORA.DOC, beside the examples in the source tree,\n"
         "and the manual page: man " +
         std::string(manual_page) + "\n" GLYMORA_CLOSING_TAIL;
}

const std::string_view kVersion = GLYMORA_NAME "\n";

}  // namespace glymora
