#include "ansi/ansi.h"

#include "text/cells.h"

namespace glymora {

namespace {

#define ESC "\x1b"

std::string repeat(char c, size_t n) { return std::string(n, c); }

std::string row_col(int row, int column) {
  // CUP - ECMA-48 8.3.21; the file never relies on wrapping or line feeds.
  return ESC "[" + std::to_string(row) + ";" + std::to_string(column) + "H";
}

// The heading draws rows 2 to 5 of the frame. Several fragments start in
// the colour state the one before left, so their order is the format.
void heading(std::string& out, std::string_view field) {
  out += ESC "[0;37;40m" ESC "[2J" ESC "[30m" ESC "[2;1H " ESC "[1;37;47m";                        // 1
  out += ESC "[2;10H\xDA" + repeat('\xC4', 60) + ESC "[30m\xBF" ESC "[0;30;40m";                   // 2
  out += ESC "[3;1H " ESC "[1;37;47m" ESC "[3;10H\xB3 \xDA" + repeat('\xC4', 56);                   // 3
  out += ESC "[30m\xBF" ESC "[37m " ESC "[30m\xB3" ESC "[37m";                                      // 4
  out += ESC "[4;1H\xDA" + repeat('\xC4', 8) + "\xD9 \xB3    " ESC "[30m" ESC "[4;17H\xEC\xE9\xEA" ESC "[37m ";  // 5
  out += ESC "[0;37;41m \xEC";                                                                      // 6
  out += field;
  out += "\xEC ";
  out += ESC "[1;47m " ESC "[30m\xEA\xE9\xEC     \xB3 \xC0" ESC "[37m" + repeat('\xC4', 8) +          // 7
         ESC "[30m\xBF" ESC "[37m" ESC "[5;1H\xB3" + repeat(' ', 10) + "\xC0";
  out += ESC "[30m" + repeat('\xC4', 56) + "\xD9" ESC "[37m " ESC "[30m" + repeat(' ', 9) + "\xB3" ESC "[37m";  // 8
}

// A missing hotkey is written as a space: terminals drop a NUL byte without
// moving the cursor, and C-string display routines stop at it.
char ans_hotkey(char hotkey) { return hotkey == '\0' ? ' ' : hotkey; }

void left_item(std::string& out, int row, char hotkey, const std::string& label, const std::string& desc) {
  out += row_col(row, 1) + "\xB3 " ESC "[0;37;44m\xB3" ESC "[1m" + ans_hotkey(hotkey) + ESC "[0;37;44m\xB3" +
         label + ESC "[1;47m " ESC "[0;30;47m" + desc + " ";
}

void right_item(std::string& out, int row, char hotkey, const std::string& label, const std::string& desc) {
  out += row_col(row, 40) + ESC "[0;37;44m\xB3" + row_col(row, 41) + ESC "[1m" + ans_hotkey(hotkey) +
         ESC "[0;37;44m\xB3" + label + ESC "[1;47m " ESC "[0;30;47m" + desc + ESC "[1;47;30m\xB3" ESC "[37m";
}

void empty_right_cell(std::string& out, int row) {
  out += row_col(row, 43) + repeat(' ', 37) + ESC "[1;47;30m\xB3" ESC "[37m";
}

void bottom(std::string& out, int row) {
  out += row_col(row, 1) + "\xC0" ESC "[30m" + repeat('\xC4', 38);
  out += row_col(row, 40) + repeat('\xC4', 40) + "\xD9" ESC "[0;37;40m";
}

#undef ESC

}  // namespace

void ans_blank_row(std::string& out, int row) {
  out += row_col(row, 1) + "\xB3\x1b[30m" + repeat(' ', 78) + "\xB3\x1b[37m";
}

std::string ans_menu(const Menu& menu, Grid& grid) {
  show_template(grid);
  show_title(grid, menu.title);
  std::string out;
  out.reserve(3072);
  heading(out, title_field(menu.title));
  const int w = menu.label_width;
  int row = 6;
  for (int i = kFirstItemRow; i < menu.line_count;) {
    const char left = hotkey(menu, i);
    show_item(grid, row, left, menu.row(i + 1), menu.row(i + 2), 0, w);
    left_item(out, row, left, label_cell(menu.row(i + 1), left, w, Column::left), desc_cell(menu.row(i + 2), w));

    const char right = hotkey(menu, i + 3);
    if (right >= 0x21 && right <= 0x7E && i + 4 < menu.line_count) {
      show_item(grid, row, right, menu.row(i + 4), menu.row(i + 5), 1, w);
      right_item(out, row, right, label_cell(menu.row(i + 4), right, w, Column::right),
                 desc_cell(menu.row(i + 5), w));
    } else {
      empty_right_cell(out, row);
    }
    i += 6;
    ++row;
    if (i < menu.line_count) ans_blank_row(out, row++);
  }
  bottom(out, row);
  copy_template_rows(grid, 27, 27, row);
  return out;
}

SaveResult write_ans(const Menu& menu, Grid& grid, const std::string& ans_name) {
  return save_output(ans_name, ans_menu(menu, grid));
}

}  // namespace glymora
