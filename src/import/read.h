// A board's menu definition as read back from its own file, before its
// commands are turned back into glymora's actions (import.h): one reader
// per board, each knowing its format and nothing of the others.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace glymora {

// One command an item runs, as the board writes it.
struct ReadCommand {
  std::string command{};  // the board's command name or code
  std::string data{};     // its data or argument; empty where none
  std::string access{};   // who may run it, where the board has that for each command
};

// One item of a board's menu, as its file holds it.
struct ReadItem {
  size_t line = 0;  // where the item starts in its file, from 1
  // The key as the board binds it, in UTF-8: mostly one character, but
  // some boards bind words ("//", "FIRSTCMD"), which glymora cannot carry.
  std::string key{};
  // What the menu shows for it, in UTF-8, the board's colour codes
  // removed; empty where the format holds none.
  std::string text{};
  std::string help{};                   // its longer description, where the format holds one
  std::vector<ReadCommand> commands{};  // in the order the board runs them
  std::string access{};    // who may use it, as the board writes it; empty for everyone
  std::string password{};  // what it asks for before it runs; empty where nothing
  bool hidden = false;     // bound, but the board's own menu does not list it
};

// One menu as read. A file may hold several (ENiGMA½'s menu blocks).
struct ReadMenu {
  std::string name{};   // the menu's name: from its file's name, or its block (mainMenu)
  std::string title{};  // in UTF-8; empty where the format holds none
  std::string art{};    // the display file the definition names, as written; empty where none
  std::vector<ReadItem> items{};
  // By line, from 1 (0: the whole file): what the reader could not carry
  // over, in words for the operator.
  std::vector<std::pair<size_t, std::string>> warnings{};
};

// What reading one file gave: its menus, or why it is not that board's
// menu file at all.
struct ReadResult {
  std::vector<ReadMenu> menus{};
  std::string error{};  // empty when the file could be read
};

// The readers, one per board. `file_name` is the file's name without its
// folder (main.mnu.json), from which boards that name a menu by its file
// take the menu's name.
ReadResult read_wwiv(std::string_view bytes, std::string_view file_name);
ReadResult read_mystic(std::string_view bytes, std::string_view file_name);
ReadResult read_enigma(std::string_view bytes, std::string_view file_name);
ReadResult read_talisman(std::string_view bytes, std::string_view file_name);
ReadResult read_icyboard(std::string_view bytes, std::string_view file_name);
ReadResult read_pcboard(std::string_view bytes, std::string_view file_name);
ReadResult read_synchronet(std::string_view bytes, std::string_view file_name);

}  // namespace glymora
