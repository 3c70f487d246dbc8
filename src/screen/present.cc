/*
 * Turns a Grid into one string of terminal output, cropped to the smaller of screen and terminal.
 * Each row is placed by its own cursor position, so nothing depends on line ends or wrapping, and
 * colours are sent only where the attribute changes.
 */
#include "screen/present.h"

#include <algorithm>

#include "screen/cp437.h"
#include "screen/sequences.h"

namespace glymora {

namespace {

// PC attributes are BGR, SGR colours RGB.
constexpr int kBgrToRgb[8] = {0, 4, 2, 6, 1, 5, 3, 7};

// The leading 0 drops earlier attributes. Foreground 15 on background 1 gives 97 and 44.
void append_sgr(std::string& out, const Cell& cell) {
  // SGR - ECMA-48 8.3.117; 90-97 are the bright foregrounds.
  int fg = ((cell.fg() & 0x08) ? 90 : 30) + kBgrToRgb[cell.fg() & 0x07];
  int bg = 40 + kBgrToRgb[cell.bg()];
  out += "\x1b[0;" + std::to_string(fg) + ";" + std::to_string(bg) + "m";
}

// A stand-in for a code page 437 character on a terminal that is not UTF-8.
char ascii_stand_in(uint8_t ch) {
  if (ch >= 0x20 && ch < 0x7F) return static_cast<char>(ch);
  switch (ch) {
    case 0x00:
      return ' ';
    case 0xB3:
    case 0xBA:
      return '|';
    case 0xC4:
    case 0xCD:
      return '-';
    case 0xEC:
      return '8';
    case 0xE9:
      return 'O';
    case 0xEA:
      return 'n';
    case 0xB0:
    case 0xB1:
    case 0xB2:
    case 0xDB:
      return '#';
    default:
      // The single and double straight lines in this range were matched above, so what remains
      // becomes a corner or junction.
      return ch >= 0xB4 && ch <= 0xDA ? '+' : '?';
  }
}

}  // namespace

std::string present_grid(const Grid& grid, const Abilities& terminal) {
  const int rows = std::min(terminal.rows, kScreenRows);
  const int columns = std::min(terminal.columns, kScreenColumns);
  std::string out;
  out.reserve(static_cast<size_t>(rows) * static_cast<size_t>(columns) * 4 + 512);
  out += "\x1b[0m\x1b[2J";
  // No attribute equals -1, so the first cell always sends its colours.
  int current = -1;
  for (int row = 1; row <= rows; ++row) {
    append_cursor_position(out, row, 1);
    for (int column = 1; column <= columns; ++column) {
      const Cell& cell = grid.at(row, column);
      if (terminal.colour && cell.attr != current) {
        append_sgr(out, cell);
        current = cell.attr;
      }
      // Byte 0 would come out as NUL and take no column, shifting the row, so it is sent as a
      // space.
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
