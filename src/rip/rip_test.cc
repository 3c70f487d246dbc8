#include "rip/rip.h"

#include <gtest/gtest.h>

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
  for (const LayoutCase& c : cases) {
    RipLayout l = rip_layout(support::menu_from(items(c.n, c.label_len, c.desc_len)));
    EXPECT_EQ(l.fit, c.fit) << c.n << " " << c.label_len << "+" << c.desc_len;
    if (c.fit == RipFit::too_many_buttons) continue;
    EXPECT_EQ(l.width, c.width) << c.n;
    EXPECT_EQ(l.height, c.height) << c.n;
    EXPECT_EQ(l.x0, c.x0) << c.n;
    if (c.fit == RipFit::fits) {
      EXPECT_EQ(l.y0, c.y0) << c.n;
    }
  }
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

}  // namespace
}  // namespace glymora
