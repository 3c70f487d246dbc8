/*
 * Wraps a libvterm terminal so that tests can feed it bytes and ask what a viewer would see. Input
 * changes the emulator's state, which lasts from one feed to the next; the queries read it back,
 * turning libvterm's zero-based positions into rows and columns from 1.
 */
#include "support/vterm.h"

#include <vterm.h>

#include "charset/cp437.h"

namespace glymora::support {

Vterm::Vterm(int rows, int columns) : vt_(vterm_new(rows, columns)), columns_(columns) {
  // Input is taken as UTF-8, so code page 437 bytes must be converted before they are fed.
  vterm_set_utf8(vt_, 1);
  VTermState* state = vterm_obtain_state(vt_);
  // ANSI-BBS terminals draw SGR 1 with 30-37 as the bright colour.
  vterm_state_set_bold_highbright(state, 1);
  VTermScreen* screen = vterm_obtain_screen(vt_);
  vterm_screen_reset(screen, 1);
}

Vterm::~Vterm() { vterm_free(vt_); }

void Vterm::feed(const std::string& bytes) {
  vterm_input_write(vt_, bytes.data(), bytes.size());
  vterm_screen_flush_damage(vterm_obtain_screen(vt_));
}

namespace {

int index_of(VTermColor c, int fallback) {
  if (VTERM_COLOR_IS_INDEXED(&c)) return c.indexed.idx;
  // A direct RGB colour has no palette index and comes out as the fallback.
  return fallback;
}

}  // namespace

TerminalCell Vterm::cell(int row, int column) const {
  VTermScreenCell c;
  VTermPos pos{row - 1, column - 1};
  vterm_screen_get_cell(vterm_obtain_screen(vt_), pos, &c);
  int fg = VTERM_COLOR_IS_DEFAULT_FG(&c.fg) ? 7 : index_of(c.fg, 7);
  int bg = VTERM_COLOR_IS_DEFAULT_BG(&c.bg) ? 0 : index_of(c.bg, 0);
  // Bold with a dark foreground is drawn bright by BBS terminals.
  if (c.attrs.bold && fg < 8) fg += 8;
  return {static_cast<char32_t>(c.chars[0]), fg, bg};
}

std::string Vterm::text(int row) const {
  std::string line;
  for (int column = 1; column <= columns_; ++column) {
    char32_t ch = cell(row, column).ch;
    append_utf8(line, ch == 0 ? U' ' : ch);
  }
  return line;
}

int Vterm::cursor_row() const {
  VTermPos pos;
  vterm_state_get_cursorpos(vterm_obtain_state(vt_), &pos);
  return pos.row + 1;
}

int Vterm::cursor_column() const {
  VTermPos pos;
  vterm_state_get_cursorpos(vterm_obtain_state(vt_), &pos);
  return pos.col + 1;
}

}  // namespace glymora::support
