// The names each BBS package looks its display files up by, and which of
// the three files it shows.
#pragma once

#include <string>
#include <string_view>

namespace glymora {

struct Board {
  const char* name;
  bool upper;  // the base name upper-cased; lower-cased otherwise
  // What follows the base name for each file; nullptr where the package
  // never shows that file.
  const char* rip;
  const char* ans;
  const char* txt;
  const char* utf8;
  bool takes_sauce;   // a SAUCE record after the screen is not shown as text
  const char* where;  // the folder it reads them from
};

// Synchronet, Mystic, WWIV, ENiGMA½, PCBoard-style boards and Talisman.
const Board* find_board(std::string_view name);
// One line for each: its name and what it is given for MAIN.DAT.
std::string board_list();

// The output names for a base path (folders kept as they are); an empty
// name is a file that is not written.
struct OutputNames {
  std::string rip, ans, txt, utf8;
  std::string rip_picture, ans_picture;  // NAME.RIP.png, NAME.ANS.png
};
OutputNames output_names(const std::string& base_path, const Board* board = nullptr);

}  // namespace glymora
