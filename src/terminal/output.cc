#include <algorithm>

#include "sequences/sequences.h"
#include "terminal/terminal.h"

namespace glymora {

void print(Output& out, std::string_view text) { out.pending += text; }

void set_cursor(Output& out, int column, int row) {
  if (out.abilities.draw) append_cursor_position(out.pending, row + 1, column + 1);
}

void clear_screen(Output& out) {
  if (!out.abilities.draw) return;
  // ED - ECMA-48 8.3.39 erases in the current colours, so select light grey
  // on black first, then give the terminal back its own colours for text.
  out.pending += out.abilities.colour ? "\x1b[0;37;40m\x1b[2J\x1b[0m" : "\x1b[0m\x1b[2J";
  set_cursor(out, 0, 0);
}

bool flush(Output& out) {
  if (!out.failed && !out.pending.empty()) {
    out.error = out.terminal.write_output(out.pending);
    out.failed = out.error != 0;
  }
  out.pending.clear();
  return !out.failed;
}

Wake show_and_wait(Output& out, KeyWait wait) {
  std::string shown = std::move(out.pending);
  out.pending.clear();
  shown += wait.show;
  wait.show = shown;
  if (out.failed) {
    Wake ended;
    ended.key = ended.input_ended = ended.output_failed = true;
    return ended;
  }
  const Wake wake = out.terminal.wait_for_key(wait);
  out.failed = out.failed || wake.output_failed;
  return wake;
}

std::string_view fit_row(const Output& out, std::string_view text, int column) {
  if (!out.abilities.terminal) return text;
  // The last column is left free: some terminals wrap as soon as it is written.
  const int room = out.abilities.columns - 1 - column;
  return text.substr(0, static_cast<size_t>(std::max(0, room)));
}

}  // namespace glymora
