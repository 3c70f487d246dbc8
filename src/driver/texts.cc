#include "driver/texts.h"

namespace glymora {

#define GLYMORA_NAME "glymora " GLYMORA_VERSION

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
    "  -o, --output-dir=DIR  write the outputs into DIR instead\n"
    "  -b, --board=NAME      the names that BBS package looks up, only the\n"
    "                        files it shows; --board=list names them\n"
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
    "  glymora --board synchronet -o /sbbs/mods/text/menu/glymora MAIN.DAT\n"
    "  glymora --watch MAIN.DAT      edit in one window, see it in another\n"
    "\n"
    "Exit codes: 0 the menus were written; 1 a menu does not fit the RIP\n"
    "screen and nothing was written for it; 2 no datafile, a datafile that\n"
    "cannot be opened or read, an output that cannot be created or written,\n"
    "or a usage error. With several datafiles, the highest of their codes.\n";

const std::string_view kTryHelp =
    "Usage: glymora [OPTION]... DATAFILE...\nTry 'glymora --help' for more information.\n";

const std::string_view kClosingBanner =
    "\n" GLYMORA_NAME
    " - RIP, ANSI and ASCII menus for bulletin boards\n"
    "Made by the Glymora project.\n"
    "\n"
    "The manual is GLYMORA.DOC, beside the examples in share/doc/glymora,\n"
    "and the manual page: man glymora\n"
    "Thank you for using glymora.\n";

const std::string_view kVersion = GLYMORA_NAME "\n";

}  // namespace glymora
