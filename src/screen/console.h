// The operator's console: standard output for banners, messages and
// previews, standard input for the final key. Output is gathered and sent in
// as few writes as possible; cursor control reaches standard output only
// when it is a terminal, so redirected output holds the texts alone.
#pragma once

#include <string>
#include <string_view>

namespace glymora {

struct Console {
  bool terminal = false;  // standard output is a terminal
  bool colour = true;     // NO_COLOR is not set
  bool utf8 = true;       // the locale's characters are UTF-8
  int columns = 80;       // the terminal's size, when it is one
  int rows = 25;
  std::string pending;    // bytes not yet written to standard output
  bool failed = false;    // a write to standard output failed
};

// The console as this process finds it: standard output, its size and the
// environment (NO_COLOR, LC_ALL, LC_CTYPE, LANG).
Console open_console();

void print(Console& console, std::string_view text);
// Column and row from 0, as the PC's BIOS counts them.
void set_cursor(Console& console, int column, int row);
// Every cell blank, light grey on black, the cursor in the top-left corner.
void clear_screen(Console& console);
// Writes what is pending to standard output; false once any write failed.
bool flush(Console& console);

// Waits for one key: on a terminal one keypress, without echo and without
// Enter; otherwise one byte, the end of input counting as the key. The
// terminal's settings are restored on every path, signals included.
void wait_for_key();

}  // namespace glymora
