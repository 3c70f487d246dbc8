// The layouts an operator can choose: how many choices a menu may have, how
// wide its texts may be, and whether its item rows stand apart. The classic
// layout is the one every board has always been given; the large one fits
// a whole main menu of a real board on the same 80 × 25 and 640 × 350
// screens; the narrow one adds 40-column screens beside the classic files.
#pragma once

#include <string_view>

#include "menu/menu.h"

namespace glymora {

enum class LayoutKind { classic, large };

// The defaults are the classic layout's.
struct Layout {
  std::string_view name;                    // as --layout names it
  LayoutKind kind = LayoutKind::classic;    // the classic screens, or the large ones
  int rows_read = kClassicRows;             // datafile rows kept; the rest is ignored
  int max_buttons = kMaxButtons;            // the most choices, two to a row
  int max_single_rows = kOneColumnButtons;  // the most rows of one choice, when two do not fit
  int one_column_width = kOneColumnWidth;   // longest label + longest description, one to a row
  int two_column_width = kTwoColumnWidth;   // the same, two to a row
  bool narrow = false;                      // also the 40-column ANS and TXT screens
};

inline constexpr Layout kClassicLayout{.name = "classic", .kind = LayoutKind::classic};
// The frame's rows 6 to 23 hold items in the large layout, with the bottom
// edge on row 24 and row 25 left to the prompt and the caller's status line;
// two to a row each item has 37 columns, 5 of them the hotkey box and the
// spaces; one to a row the description runs to column 79.
inline constexpr Layout kLargeLayout{.name = "large",
                                     .kind = LayoutKind::large,
                                     .rows_read = kTableRows - 1,
                                     .max_buttons = 36,
                                     .max_single_rows = 18,
                                     .one_column_width = 72,
                                     .two_column_width = 32};
inline constexpr Layout kNarrowLayout{
    .name = "narrow", .kind = LayoutKind::classic, .narrow = true};

// Whether two choices stand side by side: the longest label and the longest
// description fit the layout's two-column width.
inline bool two_to_a_row(const Menu& menu, const Layout& layout) {
  return menu.label_width + menu.desc_width <= layout.two_column_width;
}

// The layout of that name, or none.
const Layout* find_layout(std::string_view name);

}  // namespace glymora
