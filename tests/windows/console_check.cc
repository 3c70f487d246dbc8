// Run under Wine on a console: the terminal layer paints a grid of every
// character and every colour, a row of UTF-8's edges below it, then the
// prompt where its cursor move puts it; the console's buffer, read back
// with ReadConsoleOutputW, must hold the grid cell for cell (character and
// attribute), the row's characters and the prompt there.
//   glymora_console_check.exe REPORT_FILE   (exit 0: all held)
#include <cstdio>
#include <string>
#include <vector>

#include "charset/cp437.h"
#include "grid/grid.h"
#include "grid/present.h"
#include "platform/windows_api.h"
#include "sequences/sequences.h"
#include "terminal/terminal.h"

using namespace glymora;

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  std::FILE* report = std::fopen(argv[1], "wb");
  if (!report) return 2;
  set_console_modes();
  Terminal& terminal = system_terminal();
  const Abilities abilities = terminal_abilities(terminal.environment());
  constexpr int kEdgeRow = kScreenRows + 1;
  if (!abilities.terminal || !abilities.draw || abilities.rows < kEdgeRow ||
      abilities.columns < kScreenColumns) {
    std::fprintf(report, "no console of 80x26 to paint: terminal %d draw %d %dx%d\n",
                 abilities.terminal, abilities.draw, abilities.columns, abilities.rows);
    return 1;
  }
  Grid grid;
  for (size_t k = 0; k < grid.cells.size(); ++k)
    grid.cells[k] = Cell{static_cast<uint8_t>(k % 256), static_cast<uint8_t>(k % 128)};
  std::string bytes = present_grid(grid, abilities);
  // Four bytes are two UTF-16 cells; each byte of what is no character
  // (cut short, a surrogate, beyond U+10FFFF, a lone continuation) is one
  // U+FFFD, and what follows it is kept.
  append_cursor_position(bytes, kEdgeRow, 1);
  bytes += "A\xF0\x9F\x98\x80\xC3!\xED\xA0\x80\xF4\x90\x80\x80\x80Z";
  const std::wstring edges =
      L"A\xD83D\xDE00\xFFFD!\xFFFD\xFFFD\xFFFD\xFFFD\xFFFD\xFFFD\xFFFD\xFFFDZ";
  append_cursor_position(bytes, kScreenRows, 51);
  bytes += "Press any key";
  if (terminal.write_output(bytes) != 0) {
    std::fprintf(report, "the write failed\n");
    return 1;
  }

  HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE);
  CONSOLE_SCREEN_BUFFER_INFO info;
  GetConsoleScreenBufferInfo(out, &info);
  const SHORT top = info.srWindow.Top, left = info.srWindow.Left;
  std::vector<CHAR_INFO> cells(static_cast<size_t>(kEdgeRow * kScreenColumns));
  SMALL_RECT area{left, top, static_cast<SHORT>(left + kScreenColumns - 1),
                  static_cast<SHORT>(top + kEdgeRow - 1)};
  if (!ReadConsoleOutputW(out, cells.data(), COORD{kScreenColumns, kEdgeRow}, COORD{0, 0}, &area)) {
    std::fprintf(report, "ReadConsoleOutputW failed\n");
    return 1;
  }
  int wrong = 0;
  const std::wstring prompt = L"Press any key";
  for (int row = 1; row <= kScreenRows; ++row)
    for (int column = 1; column <= kScreenColumns; ++column) {
      const CHAR_INFO& got = cells[static_cast<size_t>((row - 1) * kScreenColumns + column - 1)];
      const Cell& cell = grid.at(row, column);
      const bool in_prompt =
          row == kScreenRows && column > 50 && column <= 50 + static_cast<int>(prompt.size());
      const wchar_t want_ch = in_prompt      ? prompt[static_cast<size_t>(column - 51)]
                              : cell.ch == 0 ? L' '
                                             : static_cast<wchar_t>(cp437_code_point(cell.ch));
      const WORD want_attr = in_prompt ? got.Attributes : static_cast<WORD>(cell.attr & 0x7F);
      if (got.Char.UnicodeChar != want_ch || (got.Attributes & 0xFF) != want_attr) {
        if (++wrong <= 20)
          std::fprintf(report, "row %d column %d: U+%04X attribute %02X, want U+%04X %02X\n", row,
                       column, static_cast<unsigned>(got.Char.UnicodeChar),
                       static_cast<unsigned>(got.Attributes & 0xFF), static_cast<unsigned>(want_ch),
                       static_cast<unsigned>(want_attr));
      }
    }
  for (size_t k = 0; k < edges.size(); ++k) {
    const wchar_t got =
        cells[static_cast<size_t>(kScreenRows * kScreenColumns) + k].Char.UnicodeChar;
    if (got != edges[k] && ++wrong <= 20)
      std::fprintf(report, "row %d column %d: U+%04X, want U+%04X\n", kEdgeRow,
                   static_cast<int>(k + 1), static_cast<unsigned>(got),
                   static_cast<unsigned>(edges[k]));
  }
  GetConsoleScreenBufferInfo(out, &info);
  const int cursor_column = info.dwCursorPosition.X - left,
            cursor_row = info.dwCursorPosition.Y - top;
  if (cursor_row != kScreenRows - 1 || cursor_column != 50 + static_cast<int>(prompt.size())) {
    std::fprintf(report, "the cursor is at row %d column %d, not after the prompt\n",
                 cursor_row + 1, cursor_column + 1);
    ++wrong;
  }
  std::fprintf(report, wrong == 0 ? "console: every cell as painted\n" : "console: %d wrong\n",
               wrong);
  std::fclose(report);
  return wrong == 0 ? 0 : 1;
}
