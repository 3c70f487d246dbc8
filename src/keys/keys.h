// What each key of a menu does: NAME.KEYS beside the datafile, one line per
// hotkey, in a small vocabulary every board's generator understands.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "menu/menu.h"

namespace glymora {

enum class Action {
  goodbye,
  menu,  // the menu made from NAME.DAT; the argument is NAME
  back,
  files,
  download,
  upload,
  messages,  // read what is new
  post,
  mail,
  doors,
  who,  // who is online
  users,
  settings,
  bulletins,
  chat,  // page the operator
  info,
  feedback,
  lastcallers,
  door,  // one door (an external program) by the code the board names it by
  raw,   // board-specific text for one board
};

// The action's word in NAME.KEYS.
std::string_view action_word(Action action);

// The key as every board reads it: letters in upper case (the boards
// upper-case what the caller types), anything else as it is.
char board_key(char key);

// One line of NAME.KEYS that could be read.
struct KeyLine {
  int line = 0;  // from 1
  char key = '\0';
  Action action = Action::goodbye;
  std::string argument;  // the menu's name, or the raw text
  std::string board;     // for raw: the --board name it is for, in any case
};

struct KeyFile {
  std::vector<KeyLine> lines;
  // "KEY only BOARD ACCESS": on that board the key runs only for the
  // callers its own access text lets in (`board`, and `argument` the text).
  std::vector<KeyLine> access;
  std::vector<std::pair<int, std::string>> problems;  // by line: what could not be read
};

// Reads NAME.KEYS: "KEY ACTION [ARGUMENT]", or "KEY only BOARD ACCESS";
// "#" at the start of a line or after a blank starts a comment, except in
// raw text and an access, which run to the end of the line; "\#" and "\\"
// are the keys # and \. A line of UTF-8 is read in code page 437, as a
// --cp437 menu's hotkeys are; any other line is taken as code page 437
// bytes.
KeyFile read_keys(std::string_view bytes);

// What a key of the menu does on one board: its line, or none.
struct KeyBinding {
  const Item* item = nullptr;     // the choice the key belongs to; null: a key no choice shows
  const KeyLine* line = nullptr;  // null: not set up yet
  // Who may run it: the key's "only" line for the board, else one for
  // another board, which this one cannot read; null: every caller.
  const KeyLine* only = nullptr;
};

// The menu's choices with the line that binds each for `board` (a raw
// line for that board first, else the key's portable line); choices
// without a visible hotkey are left out, since no key reaches them. The
// bindings point into `items` and `keys`, which must outlive them.
std::vector<KeyBinding> bind_keys(const std::vector<Item>& items, const KeyFile& keys,
                                  std::string_view board);

// The keys NAME.KEYS binds that no choice of the menu shows, bound on the
// board all the same while the art does not show them (a board's menu
// read back keeps every key it had): one binding a key, its item null, a
// raw line for `board` first, else the key's portable line, in the order
// of NAME.KEYS. A key whose only lines are raw lines for other boards has
// none here.
std::vector<KeyBinding> hidden_keys(const std::vector<Item>& items, const KeyFile& keys,
                                    std::string_view board);

// Whether a choice's label says it leads back out of a sub-menu: one of
// its words is back, quit, return, main or exit, or German zurück or
// hauptmenü (zurueck, hauptmenue), in any case. The label is in code page
// 437 bytes, as a --cp437 menu holds it.
bool says_back(std::string_view label);

// What the keys of a sub-menu without NAME.KEYS do, so that no caller is
// left in it: each choice whose label says it leads back goes back; the
// others have no line. The lines name line 0: they are no file's.
KeyFile keys_from_labels(const std::vector<Item>& items);

// Whether a menu's bindings lead out of the menu `name`: a key that goes
// back, logs off or leads to another menu, or a raw line, which is the
// board's own command and taken at its word.
bool leads_out(const std::vector<KeyBinding>& bindings, std::string_view name);

// The warnings of NAME.KEYS against its menu, "glymora: FILE:LINE: warning:
// ...\n" by line: what could not be read, a raw or "only" line for a board
// not in `boards`, a key bound twice or given two accesses for one board,
// an access for a key with no action, and a key of the menu with no line. A line
// for a key the menu does not show is none: that key is bound, hidden.
std::string diagnose_keys(const Menu& menu, const KeyFile& keys, const std::string& keys_name,
                          std::span<const std::string_view> boards);

}  // namespace glymora
