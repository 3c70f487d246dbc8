#include "text/text.h"

namespace glymora {

namespace {

constexpr std::string_view kDashes =
    "-------------------------------------------------------------------------------";

// The title centred on an 80-column line: 40 - len / 2 spaces before it,
// none from 80 characters on.
std::string title_line(const Menu& menu) {
  size_t len = menu.title.size();
  size_t pad = len >= 80 ? 0 : 40 - len / 2;
  return "\n" + std::string(pad, ' ') + menu.title;
}

std::string item(const Menu& menu, int key_row, Column column) {
  std::string s = "  (";
  s += shown_hotkey(hotkey(menu, key_row));
  s += ')';
  s += label_cell(menu.row(key_row + 1), hotkey(menu, key_row), menu.label_width, column);
  s += "  ";
  std::string desc = desc_cell(menu.row(key_row + 2), menu.label_width);
  if (column == Column::right) trim_right(desc);
  return s + desc;
}

// One row per pair of groups; a right item only with a visible hotkey.
std::string item_rows(const Menu& menu) {
  std::string rows;
  for (int i = kFirstItemRow; i < menu.line_count; i += 6) {
    rows += "\n" + item(menu, i, Column::left);
    char right = hotkey(menu, i + 3);
    if (i + 4 < menu.line_count && right >= 0x21 && right <= 0x7E) rows += item(menu, i + 3, Column::right);
    else rows += "\n";
  }
  return rows;
}

}  // namespace

std::string txt_menu(const Menu& menu) {
  return title_line(menu) + "\n" + std::string(kDashes) + "\n" + item_rows(menu);
}

SaveResult write_txt(const Menu& menu, const std::string& txt_name) {
  return save_output(txt_name, txt_menu(menu));
}

void preview_txt(const Menu& menu, Console& console) {
  clear_screen(console);
  std::string screen = "\n" + std::string(kDashes) + "\n" + title_line(menu) + "\n" + std::string(kDashes) + "\n";
  if (button_count(menu) <= 16) screen += item_rows(menu);
  print(console, screen);
}

}  // namespace glymora
