// Draws a RIPscrip script as SyncTERM's RIP engine does: the commands glymora's
// RIP files use (reset windows, button styles and buttons with their bevel,
// chisel, recess and sunken effects and labels, colour, write mode, line
// style, lines, font style, text), on the 640 × 350 EGA screen. It reads
// the bytes, not the menu, so it shows what is in the file; anything it
// cannot read is skipped. The screen's size is ripscrip/'s.
#pragma once

#include <string_view>

#include "picture/picture.h"

namespace glymora {

Image draw_rip(std::string_view script);

// The width in pixels of a text in a RIPscrip font (0 the 8 × 8 face, any
// other the stroked face) at a size from 1.
int rip_text_width(std::string_view text, int font, int size);

}  // namespace glymora
