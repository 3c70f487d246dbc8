// The files a board runs a menu from: one small generator per board, in
// that board's own form, binding every hotkey of the menu to the
// board's command for its action, with the art written in the same run
// as the display file.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "keys/keys.h"
#include "menu/layout.h"
#include "screen/screen.h"

namespace glymora {

// One choice as a generator takes it: plain values.
struct DefinedItem {
  char key = '\0';  // as the board reads it (letters upper-cased)
  std::string label, description;
  std::optional<Action> action;  // none: not set up yet
  std::string argument;          // the menu's name for menu, the text for raw
  // Bound by NAME.KEYS, shown by no choice: no label, no place, and a
  // board that lists its items itself leaves it out of the list.
  bool hidden = false;
  // Who may run it, in the access text of `access_board`; empty for every
  // caller. Only a board that writes accesses runs it, and only its own.
  std::string access, access_board;
  // Where the ANS screen shows it (screen/places.h); an item the screen
  // does not show has no place.
  bool placed = false;
  int row = 0, column = 0;  // the label cell on the ANS screen, from 1
  std::string cell;         // the label cell as the ANS file draws it
  // The items (indexes into MenuFacts::items) a lightbar's cursor keys
  // lead to from this one: placed ones, or this one where a key leads
  // nowhere.
  size_t up = 0, down = 0, left = 0, right = 0;
};

// A choice the ANS screen shows that no key reaches: its key is hidden, or
// an earlier choice has it. The bar passes it by.
struct UnboundChoice {
  char hotkey = '\0';  // as the datafile has it
  std::string label;
  int row = 0, column = 0;  // its label cell, from 1
};

struct MenuFacts {
  std::string name;   // the menu's name as the board's files name it (main)
  std::string title;  // the datafile's title
  std::string art;    // the display file as the board names it
  std::vector<DefinedItem> items;
  std::vector<UnboundChoice> unbound;  // in the order the screen draws them
  std::string folder;  // the name of the folder the files go to, if known (WWIV's menu set)
  // For a lightbar: the ANS screen's bytes as written (no SAUCE record),
  // and the screen they draw.
  std::string ans;
  Grid screen{};
};

// Where a file goes in a board whose menus and art are read from folders
// apart (--bbs-dir): with its menus, with the art, as a display file it
// looks up there, or with the code it loads for a menu (ENiGMA½'s mods/).
// One folder holds them all otherwise.
enum class Beside { menus, art, modules };

struct DefinitionFile {
  std::string name;  // in its folder
  std::string bytes;
  bool dos_text = false;  // CR LF line ends on disk
  bool keep = false;      // written only where none is: a helper file the operator may change
  bool art = false;       // art of glymora's own, replaced whenever it changes, as the ANS file is
  Beside beside = Beside::menus;
};

struct Definition {
  std::vector<DefinitionFile> files;  // the definition first
  std::vector<std::string> warnings;  // one line each, without the file's name
  // Why the definition cannot be written, naming what its format cannot
  // hold ("the display file's path holds a comma, ..."), without the
  // file's name. Then `files` holds the definition's name alone, with
  // nothing to write: none of it is written, and the menu's run fails.
  std::string error;
};

// What glymora knows of a board's commands (generators.h).
struct BoardCommands;

// One form of a board's definition: the files it writes, and the keys
// an existing one binds, read leniently from its bytes.
struct DefinitionWriter {
  Definition (*generate)(const MenuFacts& menu) = nullptr;
  std::vector<char> (*bound_keys)(std::string_view bytes) = nullptr;
  // It may write code of glymora's own that the board loads for a menu
  // (Beside::modules): the run makes that folder ready too.
  bool modules = false;
};

struct Generator {
  std::string_view board{};  // the --board name
  DefinitionWriter plain{};
  // The board's lightbar menu, with a bar the cursor keys move over the
  // art; none where glymora writes no lightbar for the board.
  DefinitionWriter lightbar{};
  const BoardCommands& (*commands)() = nullptr;
};

std::span<const Generator> generators();
// The form a run writes for the board, or none where glymora writes none.
const DefinitionWriter* definition_writer(std::string_view board, bool lightbar);
// The board's commands, or none for a name that is no --board one.
const BoardCommands* board_commands(std::string_view board);
// Every --board name, for raw lines.
std::vector<std::string_view> definition_boards();

// The marker every definition carries: "glymora-hash:" and 16 hex digits,
// the FNV-1a hash of the file with those digits as zeros.
inline constexpr std::string_view kMarker = "glymora-hash:";
inline constexpr std::string_view kUnhashed = "glymora-hash:0000000000000000";
// The bytes with their marker's digits filled in.
std::string sign(std::string bytes);
// Whether a file's marker matches what it holds: glymora wrote it and
// nobody changed it since (line ends aside).
bool signed_unchanged(std::string_view bytes);

// The name of ENiGMA½'s menu block for the menu made as `menu` (main:
// glymoraMain), which a login's next: or another menu's action names.
std::string enigma_block(std::string_view menu);

// The key's action, for the placeholder's and the warnings' texts.
std::string describe(const DefinedItem& item);

// The facts the generators share, from the menu and its bindings; a
// binding without an item is a hidden key (hidden_keys).
MenuFacts menu_facts(const Menu& menu, const Layout& layout,
                     const std::vector<KeyBinding>& bindings, std::string name, std::string art);

}  // namespace glymora
