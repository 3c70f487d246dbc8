// The board's files beside a menu: NAME.KEYS, what each hotkey does there,
// and the board's own menu definition, written or held against the art.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "driver/session.h"
#include "files/files.h"
#include "files/output.h"
#include "keys/keys.h"
#include "menu/menu.h"
#include "names/names.h"

namespace glymora {

// NAME.KEYS beside the datafile, in the case of the datafile's extension;
// empty when there is none.
struct Keys {
  std::string name;
  KeyFile file;
  bool found = false;
  // Why the one that is there cannot be read, as the reason's line
  // ("glymora: NAME.KEYS: Permission denied\n"); empty when it was read or
  // there is none. A FIFO or a device is not opened: it could be waited on
  // for ever.
  std::string unreadable;
};
Keys read_key_file(FileSystem& files, const std::string& datafile);

// Whether the datafile's extension is in lower case (main.dat): the files
// beside it that belong to its menu are looked for in that case first.
bool lower_case_extension(const std::string& datafile, const std::string& base);
// The names the datafile of `menu NAME` may have in `folder`, in the order
// they are looked for.
std::vector<std::string> menu_datafiles(const std::string& folder, const std::string& name,
                                        bool lower_case);
// What a NAME.KEYS that was found says wrongly of the menu and its board.
std::string diagnose_key_file(FileSystem& files, const std::string& datafile, const Menu& menu,
                              const Keys& keys);
// NAME.KEYS read into `keys`, its warnings into `made`, where the run
// writes or compares the board's definition, which is made from it: one
// that is there and cannot be read fails the menu (false, and `made` says
// why). Elsewhere nothing is said of it.
bool keys_step(const Session& session, const std::string& datafile, const Menu& menu, Keys& keys,
               Made& made);
// The codes of the doors the menu's keys run on the run's board.
std::vector<std::string> door_codes(const Session& session, const Menu& menu, const Keys& keys);
// For a board whose plain run writes the art alone (Icy Board, whose own
// menu comes with --lightbar), the note that says so, once a run; nothing
// for any other.
std::string art_alone_note(const Session& session);

// One file of the board's definition as this run has it: new bytes to
// write, or one that is there and stays.
struct BoardFile {
  std::string path;
  std::string bytes;
  Content content = Content::binary;
  bool helper = false;  // the placeholder's own file, which every menu of the board shares
  bool write = true;    // false: the one there stays
};
// The board's own definition of the menu, with every choice made before
// anything is written: which files are new and which stay, and where the
// new one goes beside one that stays.
struct DefinitionPlan {
  std::vector<BoardFile> files;
  std::string notes;  // what stays and why, for standard error once the files are written
  bool kept = false;  // the definition there is not glymora's: the board keeps its keys
  // Each file that stays and the new one written beside it.
  std::vector<std::pair<std::string, std::string>> moves;
};
// The plan for the menu's definition beside its art in the outputs' folder
// (`base` is their base path); nothing without --board. False when the
// generator cannot write it, which `made` then says.
bool plan_definition(const Session& session, const Menu& menu, const Keys& keys,
                     const OutputNames& names, const std::string& base, DefinitionPlan& plan,
                     Made& made);
// With --check: what an existing definition binds against what the art
// shows and the keys NAME.KEYS binds that no choice shows.
void compare_definition(const Session& session, const Menu& menu, const Keys& keys,
                        const OutputNames& names, const std::string& base, std::string& warnings);

// The screens for other widths an earlier --layout=narrow run left beside
// the menu, which the board shows in place of NAME.ans; and why this menu
// cannot make them again, none when it can.
std::vector<std::string> widths_beside(const Session& session, const OutputNames& names);
std::optional<std::string> widths_not_made(const Session& session, const Menu& menu);

}  // namespace glymora
