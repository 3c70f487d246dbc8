// Showing the painted screen on the operator's terminal, where the PC had
// its text buffer: a pure function from the grid and the terminal to bytes.
#pragma once

#include <string>

#include "screen/screen.h"

namespace glymora {

// What the operator's terminal can show; the terminal layer decides it from
// the environment.
struct Abilities {
  bool terminal = false;  // standard output is a terminal
  bool draw = false;      // it takes cursor moves, colours and box characters
  bool colour = false;    // colours are wanted (NO_COLOR is not set)
  bool utf8 = false;      // the locale's characters are UTF-8
  int columns = 80;       // its size, when it is a terminal
  int rows = 25;
};

// Clears the terminal and draws the grid's rows from the top-left corner,
// clipped to the terminal's size: no row wraps or scrolls. Colours as SGR
// (bright foregrounds as 90-97) unless the console has none; code page 437
// as UTF-8, or ASCII stand-ins outside a UTF-8 locale.
std::string present_grid(const Grid& grid, const Abilities& terminal);

}  // namespace glymora
