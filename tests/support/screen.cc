/*
 * Turns a painted grid into text that can be compared and read in a diff, and builds the terminal
 * abilities a test presents it with.
 */
#include "support/screen.h"

#include "charset/cp437.h"

namespace glymora::support {

std::string dump_grid(const Grid& grid) {
  std::string out;
  for (int row = 1; row <= kScreenRows; ++row) {
    for (int column = 1; column <= kScreenColumns; ++column) {
      uint8_t ch = grid.at(row, column).ch;
      append_utf8(out, ch == 0 ? U' ' : cp437_code_point(ch));
    }
    out += '\n';
  }
  static constexpr char kHex[] = "0123456789ABCDEF";
  for (int row = 1; row <= kScreenRows; ++row) {
    for (int column = 1; column <= kScreenColumns; ++column) {
      uint8_t attr = grid.at(row, column).attr;
      if (column > 1) out += ' ';
      // High nibble first, so attribute 0x1E prints as "1E"; columns are parted by one blank, with
      // none at the line's end.
      out += kHex[attr >> 4];
      out += kHex[attr & 15];
    }
    out += '\n';
  }
  return out;
}

Abilities drawing_terminal(int rows, int columns) {
  Abilities abilities;
  abilities.terminal = abilities.draw = abilities.colour = abilities.utf8 = true;
  abilities.rows = rows;
  abilities.columns = columns;
  return abilities;
}

}  // namespace glymora::support
