#include "ansi/ansi.h"

#include <algorithm>

#include "cells/cells.h"
#include "menu/layout.h"
#include "screen/places.h"
#include "sequences/sequences.h"

namespace glymora {

namespace {

#define ESC "\x1b"

// The heading draws rows 2 to 5 of the frame. Several fragments start in
// the colour state the one before left, so their order is the format.
void frame_top(std::string& out) {
  out += ESC "[0;37;40m" ESC "[2J" ESC "[30m" ESC "[2;1H " ESC "[1;37;47m";
  out += ESC "[2;10H\xDA";
  out.append(60, '\xC4');
  out += ESC "[30m\xBF" ESC "[0;30;40m";
  out += ESC "[3;1H " ESC "[1;37;47m" ESC "[3;10H\xB3 \xDA";
  out.append(56, '\xC4');
  out += ESC "[30m\xBF" ESC "[37m " ESC "[30m\xB3" ESC "[37m";
}

// Row 4: the frame's wings and the title bar with its ornaments.
void title_bar(std::string& out, std::string_view field) {
  out += ESC "[4;1H\xDA";
  out.append(8, '\xC4');
  out += "\xD9 \xB3    " ESC "[30m" ESC "[4;17H\xEC\xE9\xEA" ESC "[37m ";
  out += ESC "[0;37;41m \xEC";
  out += field;
  out += "\xEC ";
  out += ESC "[1;47m " ESC "[30m\xEA\xE9\xEC     \xB3 \xC0" ESC "[37m";
  out.append(8, '\xC4');
  out += ESC "[30m\xBF" ESC "[37m";
}

// Row 5: the bar's lower edge between the frame's side lines.
void title_bar_edge(std::string& out) {
  out += ESC "[5;1H\xB3          \xC0";
  out += ESC "[30m";
  out.append(56, '\xC4');
  out += "\xD9" ESC "[37m " ESC "[30m         \xB3" ESC "[37m";
}

// Where an item's description starts, and the frame's side line after the
// right one.
#define DESCRIPTION_START ESC "[1;47m " ESC "[0;30;47m"
#define RIGHT_SIDE ESC "[1;47;30m\xB3" ESC "[37m"

// The hotkey, bright, and the bar that closes its box.
void hotkey_box(std::string& out, char hotkey) {
  out += ESC "[1m";
  out += shown_hotkey(hotkey);
  out += ESC "[0;37;44m\xB3";
}

// A left item's start: the frame's side line, the box's bar and the hotkey.
void left_start(std::string& out, int row, char hotkey) {
  append_cursor_position(out, row, 1);
  out += "\xB3 " ESC "[0;37;44m\xB3";
  hotkey_box(out, hotkey);
}

void left_item(std::string& out, int row, char hotkey, std::string_view label,
               std::string_view desc, int label_width) {
  left_start(out, row, hotkey);
  append_label_cell(out, label, hotkey, label_width, Column::left);
  out += DESCRIPTION_START;
  append_desc_cell(out, desc, label_width);
  out += ' ';
}

void right_item(std::string& out, int row, char hotkey, std::string_view label,
                std::string_view desc, int label_width) {
  append_cursor_position(out, row, 40);
  out += ESC "[0;37;44m\xB3";
  append_cursor_position(out, row, 41);
  hotkey_box(out, hotkey);
  append_label_cell(out, label, hotkey, label_width, Column::right);
  out += DESCRIPTION_START;
  append_desc_cell(out, desc, label_width);
  out += RIGHT_SIDE;
}

// An item on a row of its own: the left item's start, the description's
// colour to column 79, and the frame's side line at 80 as a right item
// draws it, so nothing lands past column 80.
void single_item(std::string& out, int row, char hotkey, std::string_view label,
                 std::string_view desc, int label_width) {
  left_start(out, row, hotkey);
  append_single_label_cell(out, label, hotkey, label_width);
  out += DESCRIPTION_START;
  out += desc;
  const size_t field = static_cast<size_t>(std::max(0, kScreenColumns - 8 - label_width));
  if (desc.size() < field) out.append(field - desc.size(), ' ');
  out += RIGHT_SIDE;
}

void empty_right_cell(std::string& out, int row) {
  append_cursor_position(out, row, 43);
  out.append(37, ' ');
  out += RIGHT_SIDE;
}

void bottom_edge(std::string& out, int row) {
  append_cursor_position(out, row, 1);
  out += "\xC0" ESC "[30m";
  out.append(38, '\xC4');
  append_cursor_position(out, row, 40);
  out.append(40, '\xC4');
  out += "\xD9" ESC "[0;37;40m";
}

// One item, painted on the screen and written to the file alike.
void item(std::string& out, Grid& grid, const Menu& menu, const Item& choice, int row,
          Column column) {
  const char key = choice.hotkey;
  show_item(grid, row, key, choice.label, choice.description, column, menu.label_width);
  if (column == Column::left)
    left_item(out, row, key, choice.label, choice.description, menu.label_width);
  else
    right_item(out, row, key, choice.label, choice.description, menu.label_width);
}

// The large layout's item, drawn from the colour state of the frame's side:
// the hotkey between side lines, the label cell, a space, the description.
void large_item(std::string& out, char hotkey, std::string_view label, std::string_view desc,
                int label_width) {
  out += ESC "[0;37;44m\xB3" ESC "[1m";
  out += shown_hotkey(hotkey);
  out += ESC "[0;37;44m\xB3";
  append_single_label_cell(out, label, hotkey, label_width);
  out += ESC "[1;47m " ESC "[0;30;47m";
  append_large_desc_cell(out, desc, label_width);
  out += ESC "[1;47m";
}

// A whole row of the large layout, all 80 columns in one run: side line,
// left item, the gap, right item or spaces, side line.
void large_row(std::string& out, const Menu& menu, const ItemRow& items, int row) {
  append_cursor_position(out, row, 1);
  out += "\xB3 ";
  auto item_at = [&](const Item& item) {
    large_item(out, item.hotkey, item.label, item.description, menu.label_width);
  };
  item_at(items.left);
  out.append(kLargeRightColumn - kLargeLeftColumn - kLargeItemWidth, ' ');
  if (items.right)
    item_at(*items.right);
  else
    out.append(kLargeItemWidth, ' ');
  out.append(kScreenColumns - kLargeRightColumn - kLargeItemWidth, ' ');
  out += ESC "[30m\xB3" ESC "[37m";
}

// The frame's top and the title bar, on the grid and as bytes.
std::string frame_head(const Menu& menu, Grid& grid, size_t capacity) {
  show_template(grid);
  show_title(grid, menu.title);
  std::string out;
  out.reserve(capacity);
  frame_top(out);
  title_bar(out, title_field(menu.title));
  title_bar_edge(out);
  return out;
}

// An item alone on its row, on the grid and as bytes.
void single_row(std::string& out, Grid& grid, const Menu& menu, const Item& choice, int row) {
  show_single_item(grid, row, choice.hotkey, choice.label, choice.description, menu.label_width);
  single_item(out, row, choice.hotkey, choice.label, choice.description, menu.label_width);
}

// The frame's bottom edge at `row`, on the grid and as bytes.
void frame_foot(std::string& out, Grid& grid, int row) {
  bottom_edge(out, row);
  copy_template_rows(grid, kBottomEdgeRow, kBottomEdgeRow, row);
}

}  // namespace

void ans_blank_row(std::string& out, int row) {
  append_cursor_position(out, row, 1);
  out += "\xB3" ESC "[30m";
  out.append(78, ' ');
  out += "\xB3" ESC "[37m";
}

#undef RIGHT_SIDE
#undef DESCRIPTION_START
#undef ESC

// Rows 6 to 23 hold the large layout's items, the bottom edge row 24.
static_assert(kFirstItemScreenRow + kLargeLayout.max_single_rows == kScreenRows - 1);

std::string ans_menu(const Menu& menu, Grid& grid, const Layout& layout) {
  if (layout.kind == LayoutKind::classic) return ans_menu(menu, grid);
  std::string out = frame_head(menu, grid, 4096);
  const bool single = !two_to_a_row(menu, layout);
  int row = kFirstItemScreenRow;
  size_t n = 0;
  for (const ItemRow& items : item_rows(menu, layout)) {
    row = item_screen_row(layout, n++);
    const Item& left = items.left;
    if (single) {
      single_row(out, grid, menu, left, row);
    } else {
      show_large_item(grid, row, left.hotkey, left.label, left.description, Column::left,
                      menu.label_width);
      if (items.right)
        show_large_item(grid, row, items.right->hotkey, items.right->label,
                        items.right->description, Column::right, menu.label_width);
      large_row(out, menu, items, row);
    }
    ++row;
  }
  frame_foot(out, grid, row);
  return out;
}

std::string ans_menu(const Menu& menu, Grid& grid) {
  std::string out = frame_head(menu, grid, 3072);
  const std::vector<ItemRow> rows = item_rows(menu);
  const bool single = !two_to_a_row(menu, kClassicLayout);
  int row = kFirstItemScreenRow;
  for (size_t k = 0; k < rows.size(); ++k) {
    row = item_screen_row(kClassicLayout, k);
    if (single) {
      single_row(out, grid, menu, rows[k].left, row);
    } else {
      item(out, grid, menu, rows[k].left, row, Column::left);
      if (rows[k].right)
        item(out, grid, menu, *rows[k].right, row, Column::right);
      else
        empty_right_cell(out, row);
    }
    ++row;
    if (k + 1 < rows.size()) ans_blank_row(out, row);
  }
  frame_foot(out, grid, row);
  return out;
}

}  // namespace glymora
