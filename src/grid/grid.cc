/*
 * Maps a row and column counted from 1 to one flat offset, shared by writes and reads of the text
 * screen.
 */
#include "grid/grid.h"

namespace glymora {

namespace {

constexpr int kCells = kScreenColumns * kScreenRows;

// Row 1, column 81 gives 80, the cell of row 2, column 1.
int offset_of(int row, int column) { return (row - 1) * kScreenColumns + (column - 1); }

}  // namespace

void Grid::put(int row, int column, uint8_t ch, uint8_t attr) {
  int offset = offset_of(row, column);
  if (offset >= 0 && offset < kCells) cells[static_cast<size_t>(offset)] = Cell{ch, attr};
}

const Cell& Grid::at(int row, int column) const {
  static const Cell outside;
  int offset = offset_of(row, column);
  return offset >= 0 && offset < kCells ? cells[static_cast<size_t>(offset)] : outside;
}

}  // namespace glymora
