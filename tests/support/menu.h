// A menu model read from datafile bytes, as the driver reads a datafile.
#pragma once

#include <string>

#include "menu/menu.h"

namespace glymora::support {

// The worked example: two choices, the one every writer's format is shown on.
inline const std::string kWorkedExample =
    "15\nMain Menu\n(F)\nFiles\nFile areas\n(M)\nMessages\nMessage areas\n";

inline Menu menu_from(const std::string& datafile, int rows = kClassicRows,
                      Charset charset = Charset::ascii) {
  Menu menu;
  read_datafile(datafile, menu, rows, charset);
  measure_widths(menu);
  return menu;
}

// The same read with --cp437.
inline Menu cp437_menu_from(const std::string& datafile) {
  return menu_from(datafile, kClassicRows, Charset::cp437);
}

}  // namespace glymora::support
