// The command line: options (POSIX conventions, GNU long forms) before,
// between or after the datafiles, as GNU tools take them; "--" ends the
// options.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace glymora {

struct Options {
  bool help = false;
  bool version = false;
  bool quiet = false;  // no banners, no preview, no key
  bool check = false;  // read and diagnose, write nothing; quiet as well
  bool watch = false;  // make the menu again at every save
  std::string output_dir;
  std::string bbs_dir;        // the board's installation folder: each file where it reads it
  std::string theme;          // with bbs_dir: the theme (or WWIV menu set) whose folders get them
  std::string board;          // a board's names, or "list", in any case, as typed
  bool cp437 = false;         // datafiles may hold every letter code page 437 has
  bool utf8 = false;          // also the ANS screen in UTF-8
  bool sauce = false;         // a SAUCE record after the ANS screen
  bool png = false;           // pictures of the ANS and RIP screens
  bool hot_spots = true;      // clickable labels where the board makes them
  std::string author, group;  // for the SAUCE record
  std::string layout;         // the layout's name; empty for the classic one
  bool lightbar = false;      // the board's menu with a bar the cursor keys move
  std::string import_board;   // --import: the board whose menu files the arguments are
  std::vector<std::string> datafiles;
  std::string error;  // a usage error, as the one line to print; empty when none
};

Options parse_options(const std::vector<std::string>& args);
// Whether the line asks for the list of boards (--board=list).
bool lists_boards(const Options& options);
// The first rule of the options that the line breaks, as the one line of
// its usage error; none when the run can go ahead. The named board and
// layout must exist and go together, the SAUCE fields fit the record.
std::optional<std::string> check_options(const Options& options);

}  // namespace glymora
