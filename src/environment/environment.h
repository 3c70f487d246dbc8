// What the process finds around it, and what the operator's terminal can
// show: plain facts the terminal layer reports and the presenter reads, so
// that neither depends on the other.
#pragma once

#include <optional>
#include <string>

namespace glymora {

// A console that reports what it takes (Windows) instead of TERM and the
// locale naming it.
struct Console {
  bool virtual_terminal = false;  // cursor moves and colours are done (Windows: by the layer)
  bool utf8_output = false;       // output is taken as UTF-8
};

// What the process finds: whether standard output is a terminal, its size
// (0 when unknown), the console's modes where it has them, the environment's
// variables (unset: nullopt).
struct Environment {
  bool output_is_terminal = false;
  int columns = 0, rows = 0;
  std::optional<Console> console;
  std::optional<std::string> term, no_color, lc_all, lc_ctype, lang;
  std::optional<std::string> source_date_epoch;  // a fixed date for reproducible files
  std::optional<std::string> program;            // the running program's own file
};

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

}  // namespace glymora
