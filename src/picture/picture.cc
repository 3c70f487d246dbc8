/*
 * Draws a text grid as an image of one-byte colour numbers, 8 by 16 pixels to a cell, with glyph
 * rows taken from a VGA font table. ans_picture treats each glyph row as one 64-bit word, so eight
 * pixels are coloured together without a branch for each bit.
 */
#include "picture/picture.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>

#include "fonts/fonts.h"

namespace glymora {

const uint32_t kPcPalette[16] = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF,
};

// Coordinates outside the image read as colour 0 instead of indexing past the pixels.
uint8_t Image::at(int x, int y) const {
  if (x < 0 || y < 0 || x >= width || y >= height) return 0;
  return pixels[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)];
}

Image ans_picture(const Grid& grid, int columns) {
  constexpr int kCellWidth = 8, kCellHeight = 16;
  // A glyph row's eight bits as eight bytes, each 0xFF where the bit is set.
  static const auto kSpread = [] {
    std::array<uint64_t, 256> spread{};
    for (size_t bits = 0; bits < 256; ++bits)
      for (int x = 0; x < 8; ++x)
        if (bits & (0x80u >> x)) spread[bits] |= uint64_t{0xFF} << (8 * x);
    return spread;
  }();
  constexpr uint64_t kEveryByte = 0x0101010101010101;
  columns = std::clamp(columns, 1, kScreenColumns);
  Image image(columns * kCellWidth, kScreenRows * kCellHeight);
  for (int row = 1; row <= kScreenRows; ++row)
    for (int column = 1; column <= columns; ++column) {
      const Cell& cell = grid.at(row, column);
      // The multiplication copies the colour number into all eight bytes: 7 becomes
      // 0x0707070707070707.
      const uint64_t fg = cell.fg() * kEveryByte, bg = cell.bg() * kEveryByte;
      // Grid rows and columns count from 1 and pixels from 0, hence the subtractions.
      uint8_t* line = &image.pixels[static_cast<size_t>((row - 1) * kCellHeight) *
                                        static_cast<size_t>(image.width) +
                                    static_cast<size_t>((column - 1) * kCellWidth)];
      for (int y = 0; y < kCellHeight; ++y, line += image.width) {
        const uint64_t set = kSpread[fonts::kVga8x16[cell.ch][y]];
        const uint64_t eight = (fg & set) | (bg & ~set);
        // Byte k of `eight` is pixel k.
        if constexpr (std::endian::native == std::endian::little)
          std::memcpy(line, &eight, 8);
        else
          for (int x = 0; x < kCellWidth; ++x) line[x] = static_cast<uint8_t>(eight >> (8 * x));
      }
    }
  return image;
}

}  // namespace glymora
