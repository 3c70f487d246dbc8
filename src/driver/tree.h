// The menus of one run as their NAME.KEYS link them, with --board: a menu
// that another's `menu NAME` leads to must lead out again, and a `menu NAME`
// must lead to a menu the board will have, so that no caller is left in a
// menu with no way out or sent to one that is not there.
#pragma once

#include <string>

#include "driver/board_files.h"
#include "driver/session.h"
#include "menu/menu.h"

namespace glymora {

// Reads the run's datafiles and their NAME.KEYS, notes in the session each
// one another of the run leads to, and returns the warnings: such a menu
// with no key that leads out of it, and a `menu NAME` whose NAME.DAT this
// run does not make and whose definition is not there yet. Nothing without
// --board, or for a board glymora writes no definition for.
std::string check_menu_tree(Session& session);

// For a datafile another menu of the run leads to and that has no
// NAME.KEYS: its choices whose labels say they lead back (keys_from_labels)
// go back, as if NAME.KEYS said so, and `warnings` names them.
void sub_menu_keys(const Session& session, const std::string& datafile, const Menu& menu,
                   Keys& keys, std::string& warnings);

}  // namespace glymora
