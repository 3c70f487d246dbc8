// The faces the pictures are drawn with. Their data is made at build time
// from freely licensed fonts of the system's packages (console fonts and
// the Hershey fonts), never kept in the tree.
#pragma once

#include <cstdint>

namespace glymora::fonts {

// The VGA text face: 8 × 16, one byte a row, the leftmost pixel in the top
// bit, in code page 437 order.
extern const uint8_t kVga8x16[256][16];

// The 8 × 8 face of RIPscrip's default font, in code page 437 order: the
// upper half from the font where it has the character, else its base
// letter (the box lines as + - |).
extern const uint8_t kBitmap8x8[256][8];

// A stroked face for RIPscrip's triplex font, for 0x20 to 0x7E (the upper
// half is drawn with its base letters' glyphs): each glyph
// is its left and right edges and a run of points; a pen-up point starts a
// new stroke. Units: the Hershey grid, y down, the baseline at 9.
struct StrokePoint {
  int8_t x, y;
  bool pen_up;  // lift the pen before this point
};
struct StrokeGlyph {
  int8_t left, right;
  uint16_t first, count;  // into kTriplexPoints
};
extern const StrokeGlyph kTriplexGlyphs[95];
extern const StrokePoint kTriplexPoints[];

}  // namespace glymora::fonts
