// A menu model read from datafile bytes, as the driver reads a datafile.
#pragma once

#include <string>

#include "menu/menu.h"

namespace glymora::testing {

inline Menu menu_from(const std::string& datafile) {
  Menu menu;
  read_datafile(datafile, menu);
  measure_widths(menu);
  return menu;
}

}  // namespace glymora::testing
