// A board's menus read back into glymora's own files: NAME.DAT, the
// choices as the art shows them, and NAME.KEYS, what each key does in the
// portable actions. A board's commands become actions through the same
// rows its generator writes them from (board_commands), so that a menu
// made and read back is the menu it was.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "definitions/definitions.h"
#include "import/read.h"
#include "keys/keys.h"

namespace glymora {

// One board whose menus glymora reads.
struct Importer {
  std::string_view board{};  // the --board name
  ReadResult (*read)(std::string_view bytes, std::string_view file_name) = nullptr;
  // How the names of its menu files end: a folder given is read for these.
  std::string_view suffix{};
};
std::span<const Importer> importers();
// The board's reader, by its --board name in any case; none where glymora
// reads none.
const Importer* find_importer(std::string_view board);

// The name of the datafile a board's menu becomes, which `menu NAME` names
// too: the menu's name upper-cased, as the examples are, each character a
// menu name cannot hold as _, at most 32 characters; MAIN for main.
std::string datafile_name(std::string_view menu);

// The line of NAME.KEYS a board's command becomes: its portable action,
// through the board's own rows, or none. The line's key is not set.
std::optional<KeyLine> portable_line(const BoardCommands& board, const ReadCommand& command);

// The labels a display file shows, by key: "(K)word" and "[K] word" as
// plain text has them, and the label cells of glymora's own ANS screen;
// colour codes and escape sequences are passed over. The bytes are code
// page 437; the labels come back in UTF-8.
std::vector<std::pair<char, std::string>> art_labels(std::string_view bytes);

// A file of the import: NAME.DAT or NAME.KEYS and its bytes.
struct ImportedFile {
  std::string name;
  std::string bytes;
};

struct Imported {
  // NAME.DAT, then NAME.KEYS; then those of each further page of a menu
  // with more choices than one screen holds.
  std::vector<ImportedFile> files;
  std::string warnings;  // "glymora: FILE:LINE: warning: ...\n", by line of the board's file
  bool large = false;    // a page holds more choices than the classic layout: --layout=large
  bool cp437 = false;    // a text holds letters beyond ASCII: --cp437
};

// One menu read from `board`'s file `file` (its name in the warnings),
// with the bytes of its display file where they could be read.
Imported import_menu(const ReadMenu& menu, std::string_view board, std::string_view file,
                     std::string_view art = {});

}  // namespace glymora
