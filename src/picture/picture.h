// Pictures of the menus: images of 16 colour indexes, the ANS screen drawn
// with the VGA text face, and PNG files of them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "grid/grid.h"

namespace glymora {

struct Image {
  int width = 0, height = 0;
  std::vector<uint8_t> pixels;  // colour indexes 0-15, row after row
  Image(int w, int h)
      : width(w), height(h), pixels(static_cast<size_t>(w) * static_cast<size_t>(h)) {}
  uint8_t at(int x, int y) const;  // 0 outside
};

// The 16 colours of the PC (EGA and VGA alike), as 0xRRGGBB.
extern const uint32_t kPcPalette[16];

// 640 × 400: the 80 × 25 cells of 8 × 16, each glyph in the cell's
// foreground over its background; only the first `columns` of them for a
// narrower screen.
Image ans_picture(const Grid& grid, int columns = kScreenColumns);

// The image as a PNG file with the 16 PC colours as its palette, or, for an
// image of no pixels, no bytes and the reason.
struct PngBytes {
  std::string bytes;
  std::string error;  // empty when the file was made
};
PngBytes png_bytes(const Image& image);

}  // namespace glymora
