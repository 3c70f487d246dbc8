// A real terminal emulator (libvterm) for the tests: bytes in, a screen of
// characters and colours out.
#pragma once

#include <memory>
#include <string>

struct VTerm;

namespace glymora::support {

struct TerminalCell {
  char32_t ch;  // 0 for a cell never written
  int fg, bg;   // palette indexes 0-15, ANSI order; defaults as 7 and 0
};

class Vterm {
 public:
  Vterm(int rows, int columns);
  ~Vterm();
  Vterm(const Vterm&) = delete;
  Vterm& operator=(const Vterm&) = delete;

  void feed(const std::string& bytes);
  // Row and column from 1.
  TerminalCell cell(int row, int column) const;
  // One row's characters as UTF-8, blanks for empty cells.
  std::string text(int row) const;
  int cursor_row() const;
  int cursor_column() const;

 private:
  VTerm* vt_;
  int columns_;
};

}  // namespace glymora::support
