// Showing the painted screen on the operator's terminal, where the PC had
// its text buffer: a pure function from the grid and the terminal to bytes.
#pragma once

#include <string>

#include "environment/environment.h"
#include "grid/grid.h"

namespace glymora {

// Clears the terminal and draws the grid's rows from the top-left corner,
// clipped to the terminal's size: no row wraps or scrolls. Colours as SGR
// (bright foregrounds as 90-97) unless the console has none; code page 437
// as UTF-8, or ASCII stand-ins outside a UTF-8 locale.
std::string present_grid(const Grid& grid, const Abilities& terminal);

}  // namespace glymora
