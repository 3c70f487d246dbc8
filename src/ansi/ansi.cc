#include "ansi/ansi.h"

#include <charconv>

#include "text/cells.h"

namespace glymora {

namespace {

#define ESC "\x1b"

// CUP - ECMA-48 8.3.21; the file never relies on wrapping or line feeds.
void row_col(std::string& out, int row, int column) {
  char sequence[32] = "\x1b[";
  char* end = std::to_chars(sequence + 2, sequence + 14, row).ptr;
  *end++ = ';';
  end = std::to_chars(end, end + 12, column).ptr;
  *end++ = 'H';
  out.append(sequence, static_cast<size_t>(end - sequence));
}

// The heading draws rows 2 to 5 of the frame. Several fragments start in
// the colour state the one before left, so their order is the format.
void heading(std::string& out, std::string_view field) {
  out += ESC "[0;37;40m" ESC "[2J" ESC "[30m" ESC "[2;1H " ESC "[1;37;47m";  // 1
  out += ESC "[2;10H\xDA";                                                    // 2
  out.append(60, '\xC4');
  out += ESC "[30m\xBF" ESC "[0;30;40m";
  out += ESC "[3;1H " ESC "[1;37;47m" ESC "[3;10H\xB3 \xDA";                  // 3
  out.append(56, '\xC4');
  out += ESC "[30m\xBF" ESC "[37m " ESC "[30m\xB3" ESC "[37m";                // 4
  out += ESC "[4;1H\xDA";                                                     // 5
  out.append(8, '\xC4');
  out += "\xD9 \xB3    " ESC "[30m" ESC "[4;17H\xEC\xE9\xEA" ESC "[37m ";
  out += ESC "[0;37;41m \xEC";                                                // 6
  out += field;
  out += "\xEC ";
  out += ESC "[1;47m " ESC "[30m\xEA\xE9\xEC     \xB3 \xC0" ESC "[37m";       // 7
  out.append(8, '\xC4');
  out += ESC "[30m\xBF" ESC "[37m" ESC "[5;1H\xB3          \xC0";
  out += ESC "[30m";                                                          // 8
  out.append(56, '\xC4');
  out += "\xD9" ESC "[37m " ESC "[30m         \xB3" ESC "[37m";
}

// A missing hotkey is written as a space: terminals drop a NUL byte without
// moving the cursor, and C-string display routines stop at it.
char ans_hotkey(char hotkey) { return hotkey == '\0' ? ' ' : hotkey; }

void left_item(std::string& out, int row, char hotkey, std::string_view label, std::string_view desc, int w) {
  row_col(out, row, 1);
  out += "\xB3 " ESC "[0;37;44m\xB3" ESC "[1m";
  out += ans_hotkey(hotkey);
  out += ESC "[0;37;44m\xB3";
  append_label_cell(out, label, hotkey, w, Column::left);
  out += ESC "[1;47m " ESC "[0;30;47m";
  append_desc_cell(out, desc, w);
  out += ' ';
}

void right_item(std::string& out, int row, char hotkey, std::string_view label, std::string_view desc, int w) {
  row_col(out, row, 40);
  out += ESC "[0;37;44m\xB3";
  row_col(out, row, 41);
  out += ESC "[1m";
  out += ans_hotkey(hotkey);
  out += ESC "[0;37;44m\xB3";
  append_label_cell(out, label, hotkey, w, Column::right);
  out += ESC "[1;47m " ESC "[0;30;47m";
  append_desc_cell(out, desc, w);
  out += ESC "[1;47;30m\xB3" ESC "[37m";
}

void empty_right_cell(std::string& out, int row) {
  row_col(out, row, 43);
  out.append(37, ' ');
  out += ESC "[1;47;30m\xB3" ESC "[37m";
}

void bottom(std::string& out, int row) {
  row_col(out, row, 1);
  out += "\xC0" ESC "[30m";
  out.append(38, '\xC4');
  row_col(out, row, 40);
  out.append(40, '\xC4');
  out += "\xD9" ESC "[0;37;40m";
}

}  // namespace

void ans_blank_row(std::string& out, int row) {
  row_col(out, row, 1);
  out += "\xB3" ESC "[30m";
  out.append(78, ' ');
  out += "\xB3" ESC "[37m";
}

#undef ESC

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
    left_item(out, row, left, menu.row(i + 1), menu.row(i + 2), w);

    const char right = hotkey(menu, i + 3);
    if (right >= 0x21 && right <= 0x7E && i + 4 < menu.line_count) {
      show_item(grid, row, right, menu.row(i + 4), menu.row(i + 5), 1, w);
      right_item(out, row, right, menu.row(i + 4), menu.row(i + 5), w);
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
