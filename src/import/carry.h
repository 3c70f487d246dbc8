// What the import's parts share: a board item's key and commands as
// NAME.KEYS can hold them.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "definitions/definitions.h"
#include "import/read.h"
#include "keys/keys.h"

namespace glymora {

// A board's key as NAME.KEYS and the datafile bind it: one character, as a
// code page 437 byte, letters upper-cased as the boards read them; none,
// and why, for one that is no such key.
std::optional<char> single_key(std::string_view utf8, std::string& why);

// A line of NAME.KEYS as it is written, without its line end; empty where
// the line would not read back as `line` (raw text that ends in a blank,
// a door code that is no word).
std::string key_line_text(const KeyLine& line);

// A key's "only" line of NAME.KEYS: who may run it on the line's board
// (`argument` the board's access text); empty where the line would not
// read back as `line`.
std::string access_line_text(const KeyLine& line);

// An item's commands as one line of NAME.KEYS: one portable action where
// one of them has one, else one raw line of the board's own form; each
// command that is not carried named, for a warning. The board's pause
// after a command is passed over, since glymora's definition pauses where
// a reply would be wiped; after a raw line it is lost, and said so.
struct Carried {
  std::optional<KeyLine> line;    // none: the key is not set up
  bool placeholder = false;       // glymora's own placeholder: not set up, said by nothing
  std::vector<std::string> lost;  // what is not carried, one warning each
  std::string access;             // who may run the command carried, where the board says so
};
Carried carry_commands(const BoardCommands& board, const std::vector<ReadCommand>& commands,
                       char key);

// A text as UTF-8 letters of code page 437 bytes: each character code
// page 437 has as its byte, any other as its UTF-8 bytes, as NAME.KEYS
// reads a line.
std::string to_cp437(std::string_view utf8);

}  // namespace glymora
