// Item cells: how every text rendering of the menu (the TXT file, the
// console preview, the ANSI file and the screen painter) lays out an item's
// label and description, and which items stand on which row, so that all
// of them line up alike.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "menu/layout.h"
#include "menu/menu.h"

namespace glymora {

enum class Column { left, right };

// The label cell: the label over a field of spaces, from its second
// position, or from its first without the leading hotkey when the label
// begins with it; lengthened for a longer text, then cut to label_width + 1.
// The fields' widths for each column are cells.cc's, in one place.
std::string label_cell(std::string_view label, char hotkey, int label_width, Column column);
// The description cell: padded to the width the two cells share, less the
// label width; a longer description to a fixed width (cells.cc again).
std::string desc_cell(std::string_view description, int label_width);
// Where the label's text stands in its cell: `before` spaces, then the
// text's first `shown` characters, then spaces up to `width`.
struct LabelCellLayout {
  std::string_view text;
  size_t before, shown, width;
};
LabelCellLayout label_cell_layout(std::string_view label, char hotkey, int label_width,
                                  Column column);
size_t desc_cell_width(size_t description_length, int label_width);

// The same cells appended to `out`, for the writers.
void append_label_cell(std::string& out, std::string_view label, char hotkey, int label_width,
                       Column column);
void append_desc_cell(std::string& out, std::string_view description, int label_width);
// An item on a row of its own: the left column's label cell, padded to
// label_width + 1 so that every description starts in the same column.
void append_single_label_cell(std::string& out, std::string_view label, char hotkey,
                              int label_width);
// Removes trailing spaces, in place.
void trim_right(std::string& s);

// The character shown for a hotkey in text: a missing hotkey is shown as a
// space, since a NUL byte cuts a display file short.
char shown_hotkey(char hotkey);
// A printable character other than the space: what a right item needs.
// Code page 437's letters and signs count; its no-break space (0xFF) does not.
bool visible_hotkey(char hotkey);

// The rows of items, in datafile order.
struct ItemRow {
  Item left;
  std::optional<Item> right;
};
// Pairs of groups: the left one always, the right one only when its hotkey
// is visible and its label row was read.
std::vector<ItemRow> item_pairs(const Menu& menu);
// The rows the ANS file, the screen and the TXT file show: pairs while
// two_to_a_row holds, otherwise each item on a row of its own, whatever its
// hotkey, since the pair would run past column 80.
std::vector<ItemRow> item_rows(const Menu& menu);

// The same in a chosen layout: the classic one as above; the large one
// pairs choices while the longest label and description fit its two-column
// width, and puts each on a row of its own otherwise.
std::vector<ItemRow> item_rows(const Menu& menu, const Layout& layout);
// The same from the menu's items(menu), for a caller that has them.
std::vector<ItemRow> item_rows(const std::vector<Item>& all, const Menu& menu,
                               const Layout& layout);

// Two to a row in the large layout each item is 37 characters from its own
// column: (K), the label cell, a space, and the description padded to the
// room the longest label leaves.
inline constexpr int kLargeLeftColumn = 3;
inline constexpr int kLargeRightColumn = 42;
inline constexpr int kLargeItemWidth = 37;
void append_large_desc_cell(std::string& out, std::string_view description, int label_width);

}  // namespace glymora
