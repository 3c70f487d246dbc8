// The 40-column screens: the ANS and TXT menus for callers whose terminals
// are 40 columns wide, one choice to a row, written beside the 80-column
// files. The frame, the title bar and the colours are the 80-column ones,
// drawn at 40 columns.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "menu/menu.h"
#include "screen/places.h"
#include "screen/screen.h"

namespace glymora {

inline constexpr int kNarrowColumns = 40;
// An item row: side line, a blank, the hotkey between side lines, the label
// cell (label_width + 1), a blank, the description, side line. So the
// longest label that fits is 32 characters, and a description has the room
// the longest label leaves.
inline constexpr int kNarrowLabelWidth = 32;
// The title between the title bar's ornaments, columns 3 to 38.
inline constexpr int kNarrowTitleField = 36;
inline constexpr int kNarrowFirstItemRow = 5;

// Whether every label fits 40 columns; a menu whose labels do not is
// refused in the narrow layout.
bool narrow_fits(const Menu& menu);
// The characters of a description the 40-column screens show.
size_t narrow_desc_room(const Menu& menu);

// The 40-column ANS screen's bytes (no line feed in them); paints the same
// screen into columns 1 to 40 of the grid, the rest left blank.
std::string narrow_ans(const Menu& menu, Grid& grid);
// The 40-column TXT menu, before line feeds become CR LF.
std::string narrow_txt(const Menu& menu);

// Where the 40-column ANS screen draws each item's label cell, one to a
// row from row 5, and where the cursor keys lead: up and down only.
std::vector<ItemPlace> narrow_places(const Menu& menu);

}  // namespace glymora
