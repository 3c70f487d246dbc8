// Plain text: the item-cell rule every text rendering shares, the TXT menu
// file, and the console preview shown before a refused menu.
#pragma once

#include <string>
#include <string_view>

#include "menu/menu.h"
#include "menu/output.h"
#include "screen/console.h"

namespace glymora {

enum class Column { left, right };

// The label cell: the label over a field of 34 spaces (33 in the right
// column), from its second position, or from its first without the leading
// hotkey when the label begins with it; lengthened for a longer text, then
// cut to label_width + 1.
std::string label_cell(std::string_view label, char hotkey, int label_width, Column column);
// The description cell: padded to 35 - label_width, or, when longer, to 34.
std::string desc_cell(std::string_view description, int label_width);
// Removes trailing spaces, in place.
void trim_right(std::string& s);

// The character shown between the parentheses in text: a missing hotkey is
// shown as a space, since a NUL byte cuts a display file short.
char shown_hotkey(char hotkey);

// The TXT file's bytes, before line feeds become CR LF.
std::string txt_menu(const Menu& menu);
SaveResult write_txt(const Menu& menu, const std::string& txt_name);

// Clears the screen and prints the menu as the TXT file shows it, with a
// rule of dashes above the title; no item rows for more than 16 items.
void preview_txt(const Menu& menu, Console& console);

}  // namespace glymora
