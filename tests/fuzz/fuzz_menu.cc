// libFuzzer target: arbitrary bytes as a datafile, through the reader, the
// linter, all three writers, the console preview, the painters and every
// board's definitions with and without a lightbar, in memory, in every
// layout. Checks what must hold for every input. The rasterizer has a
// target of its own (fuzz_rip), so that this one stays fast.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "ansi/ansi.h"
#include "definitions/definitions.h"
#include "files/output.h"
#include "keys/keys.h"
#include "lint/lint.h"
#include "menu/layout.h"
#include "menu/menu.h"
#include "narrow/narrow.h"
#include "rip/rip.h"
#include "ripscrip/ripscrip.h"
#include "screen/screen.h"
#include "text/text.h"

namespace {

using namespace glymora;

void require(bool ok, const char* what) {
  if (!ok) {
    std::fprintf(stderr, "invariant broken: %s\n", what);
    std::abort();
  }
}

// The commands a RIPscrip reader finds on a line.
int commands(std::string_view line) {
  int count = 0;
  for_each_command(line, [&](std::string_view) { ++count; });
  return count;
}

void check_rip(const std::string& script) {
  require(!script.empty() && script[0] == '\n', "RIP starts with a line feed");
  require(script.find('\0') == std::string::npos, "RIP holds no NUL");
  const int expected[] = {4, 3, 6, 3};
  size_t at = 1;
  for (int line = 0;; ++line) {
    size_t end = script.find('\n', at);
    std::string text = script.substr(at, end == std::string::npos ? std::string::npos : end - at);
    require(text.rfind("!|", 0) == 0, "every RIP line starts with !|");
    const int wanted = line < 4 ? expected[line] : end == std::string::npos ? 3 : 1;
    require(commands(text) == wanted, "no RIP text ends a command or starts one");
    if (end == std::string::npos) {
      require(text == "!|#|#|#", "RIP ends with !|#|#|#");
      break;
    }
    at = end + 1;
  }
  // Nor does a text join its line to the next.
  size_t lines = 0;
  for_each_command_line(script, [&](std::string_view) { ++lines; });
  require(lines == static_cast<size_t>(std::count(script.begin(), script.end(), '\n')),
          "every RIP line is a command line of its own");
}

void check_txt(const std::string& bytes) {
  const std::string disk = to_dos_text(bytes);
  for (size_t k = 0; k < disk.size(); ++k) {
    auto c = static_cast<unsigned char>(disk[k]);
    if (c == '\r')
      require(k + 1 < disk.size() && disk[k + 1] == '\n', "TXT CR only before LF");
    else if (c == '\n')
      require(k > 0 && disk[k - 1] == '\r', "TXT LF only after CR");
    else
      require(c >= 0x20 && c <= 0x7E, "TXT is printable ASCII");
  }
}

void check_ans(const std::string& ans) {
  for (char c : ans) require(c != '\r' && c != '\n' && c != '\0', "ANS holds no CR, LF or NUL");
}

// The grid with guard bytes on both sides: painting must stay inside.
struct Guarded {
  unsigned char before[64];
  Grid grid;
  unsigned char after[64];
};

// No line of a text menu is wider than its screen, from the line `from`
// on (a title is written whole, as the 80-column menu always did).
void check_width(const std::string& text, size_t columns, int from = 0) {
  int line = 0;
  for (size_t at = 0; at <= text.size(); ++line) {
    const size_t end = std::min(text.find('\n', at), text.size());
    require(line < from || end - at <= columns, "no TXT line wider than its screen");
    at = end + 1;
  }
}

Guarded& fresh_grid() {
  static Guarded guarded;
  std::memset(guarded.before, 0xA5, sizeof guarded.before);
  std::memset(guarded.after, 0xA5, sizeof guarded.after);
  guarded.grid = Grid{};
  return guarded;
}

void check_guards(const Guarded& guarded) {
  for (unsigned char b : guarded.before) require(b == 0xA5, "nothing painted before the grid");
  for (unsigned char b : guarded.after) require(b == 0xA5, "nothing painted after the grid");
}

// A row holds printable characters only: ASCII, or with --cp437 also the
// upper half of code page 437.
void check_rows(const Menu& menu) {
  for (const std::string& row : menu.lines)
    for (char c : row) {
      const auto byte = static_cast<unsigned char>(c);
      require(byte >= 0x20 && byte != 0x7F, "rows hold no control character");
      require(byte < 0x7F || menu.charset == Charset::cp437, "ASCII rows hold only ASCII");
    }
}

// A line for every action, a raw one for every package, and keys left
// without a line: the generators' every way of taking a choice.
const KeyFile& fuzz_keys() {
  static const KeyFile keys = [] {
    std::string text;
    const char* actions[] = {"goodbye",  "menu FILES", "back", "files", "download", "upload",
                             "messages", "post",       "mail", "doors", "who",      "users",
                             "settings", "bulletins",  "chat", "info",  "feedback", "lastcallers"};
    char key = 'A';
    for (const char* action : actions) text += std::string(1, key++) + " " + action + "\n";
    for (std::string_view board : definition_boards())
      text += "R raw " + std::string(board) + " GT \"a\\b\" 'c'\n";
    return read_keys(text);
  }();
  return keys;
}

// Every board's definition from the menu, each form: every cursor key leads
// to an item the screen shows, and every key bound is read back from the
// file, where the format can hold the menu, or left out with a warning.
void check_definitions(const Menu& menu, const Layout& layout, const Grid& screen,
                       const std::string& ans) {
  const std::vector<Item> all = items(menu);
  for (const Generator& g : generators()) {
    const std::vector<KeyBinding> bound = bind_keys(all, fuzz_keys(), g.board);
    MenuFacts facts = menu_facts(menu, layout, bound, "main", "main");
    require(facts.items.size() == bound.size(), "one item for each binding");
    for (const DefinedItem& item : facts.items) {
      if (!item.placed) continue;
      for (size_t to : {item.up, item.down, item.left, item.right})
        require(to < facts.items.size() && facts.items[to].placed,
                "every cursor key leads to a placed item");
    }
    facts.ans = ans;
    facts.screen = screen;
    for (const DefinitionWriter* writer : {&g.plain, &g.lightbar}) {
      if (!writer->generate) continue;
      const Definition def = writer->generate(facts);
      require(!def.files.empty(), "every definition names its file");
      // One its format cannot hold is refused, with nothing written.
      if (!def.error.empty()) continue;
      const std::vector<char> read = writer->bound_keys(def.files.front().bytes);
      for (const DefinedItem& item : facts.items) {
        const std::string told = "key '" + std::string(1, item.key) + "'";
        require(std::find(read.begin(), read.end(), item.key) != read.end() ||
                    std::any_of(def.warnings.begin(), def.warnings.end(),
                                [&](const std::string& w) { return w.rfind(told, 0) == 0; }),
                "every key bound is read back, or a warning says why not");
      }
    }
  }
}

// The large and the narrow layouts: what holds for the classic one, and
// their own limits: every row and button on its screen.
void check_layout(std::string_view bytes, const Layout& chosen, Charset charset, bool definitions) {
  Menu menu;
  read_datafile(bytes, menu, chosen.rows_read, charset);
  measure_widths(menu);
  check_rows(menu);
  require(menu.line_count <= chosen.rows_read, "no more rows than the layout reads");
  check_txt(preview_txt(menu, chosen));
  const std::string warnings = diagnose(menu, "MENU.DAT", chosen) +
                               refusal_reason(menu, "MENU.DAT", chosen) +
                               narrow_refusal(menu, "MENU.DAT");
  for (size_t at = 0; at < warnings.size(); at = warnings.find('\n', at) + 1)
    require(warnings.compare(at, 9, "glymora: ") == 0, "every warning is one line of its own");
  const RipLayout layout = rip_layout(menu, chosen);
  if (layout.fit != RipFit::fits) return;
  const std::string script = rip_script(menu, layout);
  check_rip(script);
  for (const RipButton& b : rip_buttons(menu, layout))
    require(
        b.x >= 0 && b.y >= 0 && b.x + layout.label_cell <= 639 && b.y + layout.button_height <= 349,
        "every button on the RIP screen");
  const std::string txt = txt_menu(menu, chosen);
  check_txt(txt);
  Guarded& guarded = fresh_grid();
  const std::string ans = ans_menu(menu, guarded.grid, chosen);
  check_ans(ans);
  check_guards(guarded);
  if (definitions) check_definitions(menu, chosen, guarded.grid, ans);
  if (chosen.kind == LayoutKind::large) {
    check_width(txt, kScreenColumns, 2);
    require(item_rows(menu, chosen).size() <= 18, "the large layout's rows end on row 23");
  }
  if (chosen.narrow && narrow_fits(menu)) {
    const std::string narrow_text = narrow_txt(menu);
    check_txt(narrow_text);
    check_width(narrow_text, kNarrowColumns);
    Guarded& narrow = fresh_grid();
    check_ans(narrow_ans(menu, narrow.grid));
    check_guards(narrow);
    for (int row = 1; row <= kScreenRows; ++row)
      for (int column = kNarrowColumns + 1; column <= kScreenColumns; ++column)
        require(narrow.grid.at(row, column).ch == ' ', "nothing right of column 40");
  }
}

// The classic layout, every board's.
void check_classic(std::string_view bytes, Charset charset, bool definitions) {
  Menu menu;
  read_datafile(bytes, menu, kClassicRows, charset);
  measure_widths(menu);
  require(menu.line_count >= 0 && menu.line_count <= 99, "at most 99 rows");
  check_rows(menu);

  check_txt(preview_txt(menu));
  const std::string warnings = diagnose(menu, "MENU.DAT") + refusal_reason(menu, "MENU.DAT");
  for (size_t at = 0; at < warnings.size(); at = warnings.find('\n', at) + 1)
    require(warnings.compare(at, 9, "glymora: ") == 0, "every warning is one line of its own");

  RipLayout layout = rip_layout(menu);
  if (layout.fit != RipFit::fits) return;
  const std::string script = rip_script(menu, layout);
  check_rip(script);
  check_txt(txt_menu(menu));

  Guarded& guarded = fresh_grid();
  const std::string ans = ans_menu(menu, guarded.grid);
  check_ans(ans);
  if (definitions) check_definitions(menu, kClassicLayout, guarded.grid, ans);
  // A cell that a long label runs into, painted on the last rows.
  show_item(guarded.grid, 25, hotkey(menu, 2), menu.row(3), menu.row(4), Column::right,
            menu.label_width);
  check_guards(guarded);
}

}  // namespace

// Every input read both ways: as every board's datafile, and with --cp437.
// The definitions, the costliest part, are made in one of the two, the one
// the input's length picks, so that both are fuzzed at half the cost.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  for (Charset charset : {Charset::ascii, Charset::cp437}) {
    const bool definitions = (charset == Charset::cp437) == (size % 2 == 1);
    check_layout(bytes, kLargeLayout, charset, definitions);
    check_layout(bytes, kNarrowLayout, charset, definitions);
    check_classic(bytes, charset, definitions);
  }
  return 0;
}
