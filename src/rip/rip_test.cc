#include "rip/rip.h"

#include <gtest/gtest.h>

#include <tuple>
#include <vector>

#include "ripscrip/ripscrip.h"
#include "support/menu.h"

namespace glymora {
namespace {

TEST(Rip, WorkedExample) {
  Menu menu = support::menu_from(support::kWorkedExample);
  RipLayout l = rip_layout(menu);
  EXPECT_EQ(rip_script(menu, l),
            "\n!|1K|*|1B00000200LC0300000F080700000007000000|1U5E35CC6B0000"
            "\n!|1B00000206JK030F000F080F00000F07000000|Y01000300|1U5E35CC3Z0000<>Main Menu<>"
            "\n!|c08|W00|=00000001|L5E3ZCC3Z|c0F|L5C40CA40"
            "\n!|Y00000100|c00|1B2S0K0201EY010F000F0807000A0F0700005A"
            "\n!|1U5T4J00001Y20<>Files<>F"
            "\n!|@8T4QFile areas"
            "\n!|1U5T5A00002520<>Messages<>M"
            "\n!|@8T5HMessage areas"
            "\n!|#|#|#");
}

// Under a board the script ends by setting a text window for the board's
// prompt: under the menu window's bevel, the screen's width, to row 42; a
// window too tall for two rows under it moves up, as far as the screen's
// top allows.
TEST(Rip, TextWindowUnderTheMenu) {
  Menu worked = support::menu_from(support::kWorkedExample);
  const RipLayout plain = rip_layout(worked);
  const RipLayout boarded = with_text_window(plain);
  EXPECT_EQ(boarded.y0, plain.y0);
  const std::string script = rip_script(worked, boarded);
  EXPECT_EQ(
      script,
      rip_script(worked, plain).insert(rip_script(worked, plain).size() - 8, "\n!|w000T271610"));
  struct Case {
    int16_t y0, height;
    int16_t moved_y0, text_row;
  };
  const Case cases[] = {
      {113, 114, 113, 29},  // the worked example: clear from unit 230, row 29
      {23, 293, 23, 40},    // sixteen choices: three rows left
      {30, 295, 30, 41},    // the last unit of row 40 reached: rows 41 and 42
      {30, 296, 29, 41},    // one unit more: up by one
      {5, 330, 3, 42},      // as tall as the screen allows: up to its top, one row
  };
  for (const Case& c : cases) {
    RipLayout layout = plain;
    layout.y0 = c.y0;
    layout.height = c.height;
    const RipLayout moved = with_text_window(layout);
    EXPECT_EQ(moved.y0, c.moved_y0) << c.y0 << "+" << c.height;
    EXPECT_EQ(moved.text_row, c.text_row) << c.y0 << "+" << c.height;
  }
}

std::string items(int n, int label_len, int desc_len) {
  std::string data = "1\nT\n";
  for (int k = 0; k < n; ++k)
    data += "(A)\n" + std::string(k == 0 ? label_len : 1, 'L') + "\n" +
            std::string(k == 0 ? desc_len : 1, 'D') + "\n";
  return data;
}

struct LayoutCase {
  int n, label_len, desc_len;
  RipFit fit;
  int width, height, x0, y0;
};

// A layout's fit and, where it has them, its size and corner.
void expect_layout(const RipLayout& l, const LayoutCase& c) {
  EXPECT_EQ(l.fit, c.fit) << c.n << " " << c.label_len << "+" << c.desc_len;
  if (c.fit == RipFit::too_many_buttons) return;
  EXPECT_EQ(l.width, c.width) << c.n;
  EXPECT_EQ(l.height, c.height) << c.n;
  EXPECT_EQ(l.x0, c.x0) << c.n;
  if (c.fit == RipFit::fits) {
    EXPECT_EQ(l.y0, c.y0) << c.n;
  }
}

TEST(Rip, Layout) {
  const LayoutCase cases[] = {
      {0, 0, 0, RipFit::fits, 40, 60, 299, 140},
      {1, 5, 10, RipFit::fits, 190, 87, 224, 126},
      {4, 5, 10, RipFit::fits, 190, 168, 224, 86},
      {5, 5, 10, RipFit::fits, 390, 144, 124, 98},
      {16, 5, 10, RipFit::fits, 390, 293, 124, 23},
      {17, 1, 1, RipFit::too_many_buttons, 0, 0, 0, 0},
      {6, 13, 14, RipFit::fits, 630, 158, 4, 91},      // 27 in two columns
      {6, 14, 14, RipFit::too_wide, 650, 158, -5, 0},  // 28
      {3, 30, 29, RipFit::fits, 630, 141, 4, 99},      // 59 in one column
      {3, 30, 30, RipFit::too_wide, 640, 141, 0, 0},   // 60
  };
  for (const LayoutCase& c : cases)
    expect_layout(rip_layout(support::menu_from(items(c.n, c.label_len, c.desc_len))), c);
}

TEST(Rip, TwoColumnsAlternate) {
  Menu menu = support::menu_from(items(5, 1, 1));
  RipLayout l = rip_layout(menu);
  std::string script = rip_script(menu, l);
  auto at = [&](int x, int y) {
    return script.find("|1U" + meganum2(static_cast<int16_t>(x)) +
                       meganum2(static_cast<int16_t>(y)));
  };
  const int left = l.x0 + 15, right = left + 60, top = l.y0 + 50;
  EXPECT_LT(at(left, top), at(right, top));
  EXPECT_LT(at(right, top), at(left, top + 27));
  EXPECT_LT(at(right, top + 27), at(left, top + 54));
  EXPECT_EQ(at(right, top + 54), std::string::npos);  // the fifth item stands alone
}

TEST(Rip, CutShortGroupStillDrawn) {
  Menu menu = support::menu_from(support::kWorkedExample + "(G)\n");
  std::string script = rip_script(menu, rip_layout(menu));
  EXPECT_NE(script.find("<><>G\n!|@8T68\n!|#|#|#"), std::string::npos) << script;
}

TEST(Rip, TextsEscapedAndNoNulByte) {
  Menu menu = support::menu_from("15\nNews|Events!\n(|)\nA\\B|C\nGo!\nX\nSolo\nd\n");
  std::string script = rip_script(menu, rip_layout(menu));
  EXPECT_NE(script.find("<>News\\|Events\\!<>"), std::string::npos);
  EXPECT_NE(script.find("3G20<>A\\\\B\\|C<>\\|"), std::string::npos) << script;  // '|' is 124 = 3G
  EXPECT_NE(script.find("Go\\!"), std::string::npos);
  EXPECT_NE(script.find("000020<>Solo<>^@"), std::string::npos);
  EXPECT_EQ(script.find('\0'), std::string::npos);
}

Menu large_menu(const std::string& data) {
  return support::menu_from(data, kLargeLayout.rows_read);
}

// Distinct hotkeys, so that every button can be told by what it sends.
std::string large_items(int n, int label_len, int desc_len) {
  static constexpr std::string_view kKeys = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789!";
  std::string data = "14\nMain Menu\n";
  for (int k = 0; k < n; ++k) {
    const char key = kKeys[static_cast<size_t>(k) % kKeys.size()];
    data += std::string("(") + key + ")\n" + key +
            std::string(static_cast<size_t>(label_len - 1), 'l') + "\n" +
            std::string(static_cast<size_t>(desc_len), 'd') + "\n";
  }
  return data;
}

TEST(Rip, LargeLayout) {
  const LayoutCase cases[] = {
      {36, 12, 20, RipFit::fits, 600, 330, 19, 9},  // 32 two to a row, 18 rows
      {37, 1, 1, RipFit::too_many_buttons, 0, 0, 0, 0},
      {1, 5, 10, RipFit::fits, 172, 58, 233, 145},  // one column for one choice
      {18, 30, 42, RipFit::fits, 628, 330, 5, 9},   // 72 one to a row
      {19, 30, 42, RipFit::too_many_buttons, 0, 0, 0, 0},
      {2, 30, 43, RipFit::too_wide, 636, 74, 1, 0},  // 73
  };
  for (const LayoutCase& c : cases)
    expect_layout(rip_layout(large_menu(large_items(c.n, c.label_len, c.desc_len)), kLargeLayout),
                  c);
}

int mega(std::string_view digits) {
  auto value = [](char c) { return c <= '9' ? c - '0' : c - 'A' + 10; };
  int v = 0;
  for (char c : digits) v = v * 36 + value(c);
  return v;
}

struct Box {
  int x0, y0, x1, y1;
  bool overlaps(const Box& o) const { return x0 <= o.x1 && o.x0 <= x1 && y0 <= o.y1 && o.y0 <= y1; }
  bool inside(const Box& o) const { return x0 >= o.x0 && x1 <= o.x1 && y0 >= o.y0 && y1 <= o.y1; }
};

// The buttons as RIP clients register their mouse fields. SyncTERM: the
// corner from the button, the far corner the style's size from it, a click
// on either edge inside (sbbs src/syncterm/ripper.c:11214-11219,
// 19066-19069). RIPtermJS: the same box widened by the bevel, its edges
// outside (RIPtermJS src/ripterm.js:1747-1750, 1464), which with a bevel
// of 1 is the same box. Each sends its host text. The descriptions as text
// boxes of the 8x8 face.
TEST(Rip, LargeButtonsStayApartInsideTheWindow) {
  for (const auto& [n, label_len, desc_len] :
       {std::tuple{36, 12, 20}, {36, 1, 1}, {17, 8, 24}, {18, 30, 42}, {1, 1, 0}}) {
    const Menu menu = large_menu(large_items(n, label_len, desc_len));
    const RipLayout l = rip_layout(menu, kLargeLayout);
    ASSERT_EQ(l.fit, RipFit::fits) << n;
    EXPECT_GE(l.button_height, 12);
    const std::string script = rip_script(menu, l);
    EXPECT_NE(script.find("|Y00000100|c00|1B"), std::string::npos);  // the 8x8 face
    const Box window{l.x0, l.y0 + 31, l.x0 + l.width, l.y0 + l.height};
    const Box screen{0, 0, 639, 349};
    std::vector<Box> buttons, texts;
    int width = 0, height = 0;
    for (size_t at = 0; (at = script.find("\n!|", at)) != std::string::npos;) {
      const size_t start = at + 3;
      at = start;
      const std::string_view line =
          std::string_view(script).substr(start, script.find('\n', start) - start);
      if (const size_t style = line.find("1B"); style != std::string_view::npos && line[0] == 'Y') {
        width = mega(line.substr(style + 2, 2));
        height = mega(line.substr(style + 4, 2));
      } else if (line.rfind("1U", 0) == 0) {
        const int x = mega(line.substr(2, 2)), y = mega(line.substr(4, 2));
        const char key = static_cast<char>(mega(line.substr(10, 2)));
        buttons.push_back({x, y, x + width, y + height});
        EXPECT_EQ(line.substr(line.rfind("<>") + 2), std::string(1, key)) << n;
        EXPECT_NE(line.find(std::string("<>") + key), std::string::npos) << n;
      } else if (line[0] == '@') {
        const int x = mega(line.substr(1, 2)), y = mega(line.substr(3, 2));
        const int chars = static_cast<int>(line.size()) - 5;
        if (chars > 0) texts.push_back({x, y, x + 8 * chars - 1, y + 7});
      }
    }
    ASSERT_EQ(buttons.size(), static_cast<size_t>(n));
    for (size_t a = 0; a < buttons.size(); ++a) {
      EXPECT_TRUE(buttons[a].inside(window) && buttons[a].inside(screen)) << n << " button " << a;
      for (size_t b = a + 1; b < buttons.size(); ++b)
        EXPECT_FALSE(buttons[a].overlaps(buttons[b])) << n << " buttons " << a << " " << b;
      for (const Box& text : texts) EXPECT_FALSE(buttons[a].overlaps(text)) << n << " " << a;
    }
    for (const Box& text : texts) EXPECT_TRUE(text.inside(window)) << n;
  }
}

}  // namespace
}  // namespace glymora
