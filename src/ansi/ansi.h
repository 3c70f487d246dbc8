// The ANSI menu: one 80 × 25 screen of code page 437 for ANSI-BBS
// terminals, drawn with absolute cursor positioning, screen clearing and
// colours only, while the same menu is painted on the text screen.
#pragma once

#include <string>

#include "menu/layout.h"
#include "menu/menu.h"
#include "screen/screen.h"

namespace glymora {

// The separator between two pairs: an empty row of the frame.
void ans_blank_row(std::string& out, int row);

// The ANS file's bytes (they hold no line feed); paints the same menu into
// the grid as it goes.
std::string ans_menu(const Menu& menu, Grid& grid);
// The same in a chosen layout: the large one has no empty row between its
// item rows, and two items to a row from columns 3 and 42 while they fit.
std::string ans_menu(const Menu& menu, Grid& grid, const Layout& layout);

}  // namespace glymora
