// The operator's terminal: standard output for banners, messages and
// previews, standard error for warnings, standard input for the key. What
// it can show is one pure function of what the process finds; output is
// gathered and sent in as few writes as possible.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "screen/present.h"

namespace glymora {

// What the process finds: whether standard output is a terminal, its size
// (0 when unknown) and the environment's variables (unset: nullopt).
struct Environment {
  bool output_is_terminal = false;
  int columns = 0, rows = 0;
  std::optional<std::string> no_color, lc_all, lc_ctype, lang;
};

Abilities terminal_abilities(const Environment& environment);

class Terminal {
 public:
  virtual ~Terminal() = default;
  virtual Environment environment() = 0;
  // Standard output; 0 or the errno that stopped it.
  virtual int write_output(std::string_view bytes) = 0;
  virtual void write_error(std::string_view bytes) = 0;
  // One keypress, without echo and without Enter, on a terminal; otherwise
  // one byte, the end of input counting as the key. The terminal's settings
  // are restored on every path, signals included.
  virtual void wait_for_key() = 0;
};

// This process's own standard streams.
Terminal& system_terminal();

// Standard output, gathered until flushed.
struct Output {
  Terminal& terminal;
  Abilities abilities;
  std::string pending;
  bool failed = false;  // a write to standard output failed
};

void print(Output& out, std::string_view text);
// Column and row from 0, as the PC's BIOS counts them; only on a terminal
// that draws, so redirected output holds the texts alone.
void set_cursor(Output& out, int column, int row);
// Every cell blank, light grey on black, the cursor in the top-left corner.
void clear_screen(Output& out);
// Writes what is pending; false once any write failed.
bool flush(Output& out);

}  // namespace glymora
