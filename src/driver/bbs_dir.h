// The board's own folder (--bbs-dir): the installation found in it, the
// folder under it where each of the menu's files goes, those folders made
// where they are missing.
#pragma once

#include <optional>
#include <string>

#include "driver/options.h"
#include "driver/session.h"
#include "files/files.h"
#include "names/names.h"

namespace glymora {

// The installation of `board` in --bbs-dir, its layout told by the
// folders there, and with --theme that theme's folders, into `folder`;
// why it is refused (naming what is missing) as the one line for standard
// error, none when it is found.
std::optional<std::string> find_board_folder(FileSystem& files, const Options& options,
                                             const Board& board, BoardFolder& folder);

// Where the art goes: -o DIR, or with --bbs-dir where the board looks its
// display files up; empty for beside the datafile.
std::string art_folder(const Session& session);
// Where the board's menus go: with --bbs-dir where it reads them, else
// with the art, in the folder of the outputs' base path `base`.
std::string menu_folder(const Session& session, const std::string& base);
// Where code of glymora's own that the board loads for a menu goes (the
// lightbar's module on ENiGMA½): with --bbs-dir where the board loads it
// from, else with the menus.
std::string module_folder(const Session& session, const std::string& base);
// The menu made from `datafile` as the board's files name it (main): its
// art's name without the extension.
std::string board_menu_name(const Session& session, const std::string& datafile);
// Where the board's definition of the menu made from `datafile` goes, by
// the name its generator gives it; empty for a board glymora writes none for.
std::string definition_path(const Session& session, const std::string& datafile);
// The art's path as a definition that names its display file by path
// gives it (PCBoard, Icy Board): with --bbs-dir from the installation
// folder, which the board resolves it from; else as it is written.
std::string art_by_path(const Session& session, const std::string& folder, const std::string& name);

// With --bbs-dir, the folders the run writes into (the art's, the menus',
// the modules' where it writes one) made where they are missing (the
// installation's own were found); false when one cannot be, which `made`
// then says.
bool folders_step(const Session& session, Made& made);

}  // namespace glymora
