// The presenter lives with the grid it shows (grid/present.h); this name
// is kept for those who include it from here.
#pragma once

#include "grid/present.h"
