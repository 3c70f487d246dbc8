// The operator's terminal: standard output for banners, messages and
// previews, standard error for warnings, standard input for the key. What
// it can show is one pure function of what the process finds; output is
// gathered and sent in as few writes as possible.
#pragma once

#include <string>
#include <string_view>

#include "environment/environment.h"

namespace glymora {

Abilities terminal_abilities(const Environment& environment);

struct Wake {
  bool key = false;  // a key was pressed (or input ended): `ch` holds it
  char ch = '\0';
  bool input_ended = false;
  bool descriptor = false;     // the other descriptor is readable
  bool output_failed = false;  // what was to be shown could not be written
  bool resized = false;        // the terminal changed its size: show it again for the new one
};

struct KeyWait {
  std::string_view show;  // written, in one write, once the one-key mode
                          // is on, so that a key pressed on seeing it counts
  std::string_view repaint;
  int also = -1;                  // a descriptor whose input also ends the wait
  bool interrupt_is_key = false;  // Ctrl-C ends the wait as the key 0x03
};

class Terminal {
 public:
  virtual ~Terminal() = default;
  virtual Environment environment() = 0;
  // Standard output; 0 or the errno that stopped it.
  virtual int write_output(std::string_view bytes) = 0;
  virtual void write_error(std::string_view bytes) = 0;
  // One keypress from the terminal, without echo and without Enter; the end
  // of input counts as a key. The terminal's settings are restored on every
  // path, signals included: a stop (Ctrl-Z) gives them back, and on the
  // return to the foreground they are set again and `repaint` is written.
  virtual Wake wait_for_key(const KeyWait& wait) = 0;
  // One-key mode kept from here to release_keys, across many waits: a key
  // typed between two of them is neither echoed nor discarded, and the
  // signals act as in a wait (Ctrl-C the key 0x03 when `interrupt_is_key`).
  virtual void hold_keys(bool /*interrupt_is_key*/) {}
  virtual void release_keys() {}
};

// hold_keys for as long as it lives.
class KeysHeld {
 public:
  KeysHeld(Terminal& terminal, bool interrupt_is_key) : terminal_(terminal) {
    terminal_.hold_keys(interrupt_is_key);
  }
  ~KeysHeld() { terminal_.release_keys(); }
  KeysHeld(const KeysHeld&) = delete;
  KeysHeld& operator=(const KeysHeld&) = delete;

 private:
  Terminal& terminal_;
};

// This process's own standard streams.
Terminal& system_terminal();

#ifdef _WIN32
// The console's modes for the preview and the key, given back when the
// process ends or is ended.
void set_console_modes();
#endif

// Standard output, gathered until flushed.
struct Output {
  Terminal& terminal;
  Abilities abilities;
  std::string pending;
  bool failed = false;  // a write to standard output failed
  int error = 0;        // with this errno
};

void print(Output& out, std::string_view text);
// Column and row from 0, as the PC's BIOS counts them; only on a terminal
// that draws, so redirected output holds the texts alone.
void set_cursor(Output& out, int column, int row);
// Every cell blank, light grey on black, the cursor in the top-left corner.
void clear_screen(Output& out);
// Writes what is pending; false once any write failed.
bool flush(Output& out);
// Waits for a key after showing what is pending and then `wait.show`, all
// in one write; a failed write counts as the end of input.
Wake show_and_wait(Output& out, KeyWait wait);
// `text` cut so that it fits on one row of the terminal without wrapping.
std::string_view fit_row(const Output& out, std::string_view text, int column);

}  // namespace glymora
