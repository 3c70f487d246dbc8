// Plain text: the TXT menu file, and the console preview shown before a
// refused menu.
#pragma once

#include <string>
#include <string_view>

#include "menu/menu.h"
#include "text/cells.h"
#include "menu/output.h"
#include "screen/console.h"

namespace glymora {

// The TXT file's bytes, before line feeds become CR LF.
std::string txt_menu(const Menu& menu);
SaveResult write_txt(const Menu& menu, const std::string& txt_name);

// Clears the screen and prints the menu as the TXT file shows it, with a
// rule of dashes above the title; no item rows for more than 16 items.
void preview_txt(const Menu& menu, Console& console);

}  // namespace glymora
