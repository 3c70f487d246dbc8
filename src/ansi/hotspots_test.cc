#include "ansi/hotspots.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ansi/ansi.h"
#include "charset/cp437.h"
#include "support/menu.h"
#include "support/vterm.h"

namespace glymora {
namespace {

// What Synchronet's display-file reader does with @-codes, for the hot spot
// kinds only (src/sbbs3/putmsg.cpp:451-609 handing each @ to show_atcode,
// src/sbbs3/atcodes.cpp:117-170): a code runs to the first @ among the next
// 127 bytes, is none if it starts with a digit or holds a blank, and
// @~TEXT~CMD@ or @`TEXT`CMD@ prints TEXT, CMD C-unescaped. An @ that starts
// no code is printed as it is. Any other code is left in the bytes, where
// the test would see it.
struct Spot {
  size_t at;  // where TEXT starts in the expanded bytes
  std::string text, command;
};
struct Expanded {
  std::string bytes;
  std::vector<Spot> spots;
};

std::string c_unescaped(const std::string& s) {
  std::string out;
  for (size_t k = 0; k < s.size(); ++k) {
    if (s[k] == '\\' && k + 1 < s.size()) {
      ++k;
      out += s[k] == 'r' ? '\r' : s[k] == 'n' ? '\n' : s[k] == 't' ? '\t' : s[k];
    } else {
      out += s[k];
    }
  }
  return out;
}

Expanded synchronet_expand(const std::string& in) {
  Expanded e;
  for (size_t k = 0; k < in.size(); ++k) {
    if (in[k] != '@') {
      e.bytes += in[k];
      continue;
    }
    const std::string window = in.substr(k + 1, 127);
    const size_t end = window.find('@');
    const std::string code = end == std::string::npos ? "" : window.substr(0, end);
    const bool is_code = end != std::string::npos && !code.empty() &&
                         !(code[0] >= '0' && code[0] <= '9') &&
                         code.find_first_of(" \t\r\n") == std::string::npos;
    if (!is_code || (code[0] != '~' && code[0] != '`') || code.size() < 2) {
      e.bytes += in[k];
      continue;
    }
    const size_t second = code.find(code[0], 2);
    const std::string text =
        code.substr(1, second == std::string::npos ? std::string::npos : second - 1);
    const std::string command =
        second == std::string::npos ? text : c_unescaped(code.substr(second + 1));
    e.spots.push_back({e.bytes.size(), text, command});
    e.bytes += text;
    k += end + 1;
  }
  return e;
}

std::string screen_of(const std::string& bytes) {
  support::Vterm term(25, 80);
  term.feed(cp437_to_utf8(bytes));
  std::string cells;
  for (int r = 1; r <= 25; ++r)
    for (int c = 1; c <= 80; ++c) {
      const support::TerminalCell cell = term.cell(r, c);
      cells += std::to_string(cell.ch) + "/" + std::to_string(cell.fg) + "/" +
               std::to_string(cell.bg) + " ";
    }
  return cells;
}

// The spots Synchronet registers, as row, first column and the text's
// cells, read back from the screen at the place the cursor stood.
struct Place {
  int row, column;
  std::string shown, command;
  bool operator==(const Place&) const = default;
};
void PrintTo(const Place& p, std::ostream* os) {
  *os << p.row << "," << p.column << " \"" << p.shown << "\" sends \"" << p.command << "\"";
}

std::vector<Place> places(const Expanded& e) {
  std::vector<Place> out;
  for (const Spot& spot : e.spots) {
    support::Vterm term(25, 80);
    term.feed(cp437_to_utf8(e.bytes.substr(0, spot.at + spot.text.size())));
    const int row = term.cursor_row(), end = term.cursor_column();
    const int column = end - static_cast<int>(spot.text.size());
    std::string shown;
    for (int k = 0; k < static_cast<int>(spot.text.size()); ++k)
      shown += static_cast<char>(term.cell(row, column + k).ch);
    out.push_back({row, column, shown, spot.command});
  }
  return out;
}

// Once expanded, the file draws exactly the plain screen; its spots stand
// on each item's hotkey and on each word of its label, and send the hotkey.
TEST(HotSpots, SynchronetDrawsThePlainScreen) {
  const struct {
    const char* name;
    std::string datafile;
    const Layout* layout;
    std::vector<Place> expected;
  } cases[] = {
      {"two to a row",
       support::kWorkedExample,
       &kClassicLayout,
       {{6, 4, "F", "F"}, {6, 6, "iles", "F"}, {6, 41, "M", "M"}, {6, 43, "essages", "M"}}},
      {"one to a row, words, a backslash and a backquote key",
       "15\nT\n(\\)\nBack slash\nd\n(`)\nA`b c\n" + std::string(40, 'e') + "\n",
       &kClassicLayout,
       {{6, 4, "\\", "\\"},
        {6, 7, "Back", "\\"},
        {6, 12, "slash", "\\"},
        {8, 4, "`", "`"},
        {8, 7, "A", "`"},
        {8, 9, "b", "`"},
        {8, 11, "c", "`"}}},
      {"the large layout",
       "15\nT\n(F)\nFiles\nd\n(G)\nGoodbye\ng\n",
       &kLargeLayout,
       {{6, 4, "F", "F"}, {6, 6, "iles", "F"}, {6, 43, "G", "G"}, {6, 45, "oodbye", "G"}}},
      {"an @ in a text: no spots", "15\nT\n(F)\nFiles\nmail@home\n", &kClassicLayout, {}},
  };
  for (const auto& c : cases) {
    const Menu menu = support::menu_from(c.datafile, c.layout->rows_read);
    Grid grid;
    const std::string plain = ans_menu(menu, grid, *c.layout);
    const std::string hot = with_hot_spots(plain, menu, *c.layout);
    const Expanded expanded = synchronet_expand(hot);
    EXPECT_EQ(expanded.bytes, plain) << c.name;
    EXPECT_EQ(screen_of(expanded.bytes), screen_of(plain)) << c.name;
    EXPECT_EQ(places(expanded), c.expected) << c.name;
    if (c.expected.empty()) EXPECT_EQ(hot, plain) << c.name;
  }
}

}  // namespace
}  // namespace glymora
