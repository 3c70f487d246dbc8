#include "grid/present.h"

#include <algorithm>

#include "charset/cp437.h"
#include "sequences/sequences.h"

namespace glymora {

namespace {

// PC attributes are BGR, SGR colours RGB.
constexpr int kBgrToRgb[8] = {0, 4, 2, 6, 1, 5, 3, 7};

void append_sgr(std::string& out, const Cell& cell) {
  // SGR - ECMA-48 8.3.117; 90-97 are the bright foregrounds.
  int fg = ((cell.fg() & 0x08) ? 90 : 30) + kBgrToRgb[cell.fg() & 0x07];
  int bg = 40 + kBgrToRgb[cell.bg()];
  out += "\x1b[0;" + std::to_string(fg) + ";" + std::to_string(bg) + "m";
}

// A stand-in for a code page 437 character on a terminal that is not
// UTF-8: the first letter of what plain text shows for it.
char ascii_stand_in(uint8_t ch) {
  if (ch == 0x00) return ' ';
  if (ch < 0x20 || ch == 0x7F) return '?';
  return ascii_letters(ch).front();
}

}  // namespace

std::string present_grid(const Grid& grid, const Abilities& terminal) {
  const int rows = std::min(terminal.rows, kScreenRows);
  const int columns = std::min(terminal.columns, kScreenColumns);
  std::string out;
  out.reserve(static_cast<size_t>(rows) * static_cast<size_t>(columns) * 4 + 512);
  out += "\x1b[0m\x1b[2J";
  int current = -1;
  for (int row = 1; row <= rows; ++row) {
    append_cursor_position(out, row, 1);
    for (int column = 1; column <= columns; ++column) {
      const Cell& cell = grid.at(row, column);
      if (terminal.colour && cell.attr != current) {
        append_sgr(out, cell);
        current = cell.attr;
      }
      if (terminal.utf8)
        append_utf8(out, cell.ch == 0 ? U' ' : cp437_code_point(cell.ch));
      else
        out += ascii_stand_in(cell.ch);
    }
  }
  out += "\x1b[0m";
  return out;
}

}  // namespace glymora
