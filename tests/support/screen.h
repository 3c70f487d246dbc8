// The painted screen as the tests read it, and terminals to present it on.
#pragma once

#include <string>

#include "grid/present.h"
#include "screen/screen.h"

namespace glymora::support {

// A readable dump for tests and golden files: 25 rows of characters (code
// page 437 as UTF-8, NUL as a blank), then 25 rows of hex attributes.
std::string dump_grid(const Grid& grid);

// A terminal of the given size that draws in colour and UTF-8.
Abilities drawing_terminal(int rows = 25, int columns = 80);

}  // namespace glymora::support
