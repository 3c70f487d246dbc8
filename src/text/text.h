// Plain text: the TXT menu file, and the console preview shown before a
// refused menu. Both are ASCII: a code page 437 menu's letters are shown
// as their base letters.
#pragma once

#include <string>

#include "menu/layout.h"
#include "menu/menu.h"

namespace glymora {

// The TXT file's bytes, before line feeds become CR LF.
std::string txt_menu(const Menu& menu);

// The menu as the TXT file shows it, with a rule of dashes above the
// title; no item rows for more than 16 items. Shown on a cleared screen.
std::string preview_txt(const Menu& menu);

// The same in a chosen layout. The large one puts its rows one under the
// other, two items to a line from columns 3 and 42 while they fit.
std::string txt_menu(const Menu& menu, const Layout& layout);
std::string preview_txt(const Menu& menu, const Layout& layout);

}  // namespace glymora
