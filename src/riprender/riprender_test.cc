#include "riprender/riprender.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "files/output.h"
#include "fonts/fonts.h"
#include "rip/rip.h"
#include "support/menu.h"
#include "support/png.h"
#include "support/run.h"

namespace glymora {
namespace {

namespace fs = std::filesystem;

std::string items(int n, const std::string& colour = "4") {
  std::string data = colour + "\nA Menu\n";
  for (int k = 0; k < n; ++k) {
    const char key = static_cast<char>('A' + k);
    data += std::string("(") + key + ")\n" + key + "bcdef\nSomething " + key + "\n";
  }
  return data;
}

// The leftmost column in rows [y0, y1] and columns [x0, x1] whose pixel is
// not `face`, or -1.
int first_column(const Image& image, int x0, int x1, int y0, int y1, uint8_t face) {
  for (int x = x0; x <= x1; ++x)
    for (int y = y0; y <= y1; ++y)
      if (image.at(x, y) != face) return x;
  return -1;
}

int leading_blank_columns(char c) {
  uint8_t bits = 0;
  for (int row = 0; row < 8; ++row) bits |= fonts::kBitmap8x8[c - 0x20][row];
  int blank = 0;
  while (blank < 8 && !(bits & (0x80 >> blank))) ++blank;
  return blank;
}

// The window, the title bar, the frame lines and every button stand where
// the layout puts them, in the script's colours, and each label starts
// where RIPscrip's text rules place it: 20 pixels into a chiselled button.
void expect_drawn_as_laid_out(const std::string& data, const std::string& name) {
  const Menu menu = support::menu_from(data);
  const RipLayout l = rip_layout(menu);
  ASSERT_EQ(l.fit, RipFit::fits) << name;
  const Image image = draw_rip(to_dos_text(rip_script(menu, l)));
  const int x0 = l.x0, y0 = l.y0, x1 = l.x0 + l.width, y1 = l.y0 + l.height, yt = l.y0 + 30;
  const uint8_t colour = static_cast<uint8_t>(rip_colour(menu_colour(menu)) & 15);

  // The window: a light grey face with a bevel of 3, bright above and to
  // the left, dark below and to the right.
  EXPECT_EQ(image.at(x0 + 4, y1 - 2), 7) << name;
  for (int k = 1; k <= 3; ++k) {
    EXPECT_EQ(image.at(x0 - k, (y0 + y1) / 2), 15) << name;
    EXPECT_EQ(image.at(x1 + k, (y0 + y1) / 2), 8) << name;
    EXPECT_EQ(image.at((x0 + x1) / 2, y0 - k), 15) << name;
    EXPECT_EQ(image.at((x0 + x1) / 2, y1 + k), 8) << name;
  }
  EXPECT_EQ(image.at(x1 + 4, (y0 + y1) / 2), 0) << name;
  // The title bar in the menu's colour; the lines under it, the white one
  // two units to the left.
  EXPECT_EQ(image.at(x0 + 1, y0 + 1), colour) << name;
  EXPECT_EQ(image.at(x1 - 1, yt - 1), colour) << name;
  EXPECT_EQ(image.at(x0, yt), 8) << name;
  EXPECT_EQ(image.at(x1, yt), 8) << name;
  EXPECT_EQ(image.at(x0 + 5, yt + 1), 15) << name;
  EXPECT_EQ(image.at(x1 - 2, yt + 1), 15) << name;
  EXPECT_NE(image.at(x1 - 1, yt + 1), 15) << name;
  EXPECT_NE(first_column(image, x0 + 4, x1 - 4, y0 + 4, yt - 4, colour), -1)
      << name << ": no title drawn";

  // Every button: its face, its bevel of 1 with the corner colour, and its
  // label's first pixel.
  const bool paired = two_columns(l);
  int item = 0;
  for (int i = kFirstItemRow; i < menu.line_count; i += kGroupRows, ++item) {
    const int bx = x0 + 15 + (paired ? item % 2 : 0) * (l.label_cell + l.desc_cell);
    const int by = y0 + 50 + 27 * (paired ? item / 2 : item);
    const int bx1 = bx + l.label_cell - 1, by1 = by + 19;
    const std::string where = name + " item " + std::to_string(item);
    EXPECT_EQ(image.at(bx + 1, by + 1), 7) << where;
    EXPECT_EQ(image.at(bx1 - 1, by1 - 1), 7) << where;
    EXPECT_EQ(image.at(bx - 1, by + 10), 15) << where;
    EXPECT_EQ(image.at(bx + 10, by - 1), 15) << where;
    EXPECT_EQ(image.at(bx1 + 1, by + 10), 8) << where;
    EXPECT_EQ(image.at(bx + 10, by1 + 1), 8) << where;
    EXPECT_EQ(image.at(bx1 + 1, by - 1), 7) << where;  // the corner colour
    const std::string& label = menu.row(i + 1);
    const int expected = bx + 20 + leading_blank_columns(label[0]);
    EXPECT_EQ(first_column(image, bx + 5, bx1 - 5, by + 5, by + 14, 7), expected) << where;
    // The description beside it, black, from 8 units right of the button.
    EXPECT_EQ(first_column(image, bx + l.label_cell + 8, x1 - 4, by + 7, by + 14, 7),
              bx + l.label_cell + 8 + leading_blank_columns(menu.row(i + 2)[0]))
        << where;
  }
}

TEST(RipPicture, ButtonsTitleAndLinesWhereTheLayoutPutsThem) {
  for (int n : {1, 4, 5, 16}) expect_drawn_as_laid_out(items(n), std::to_string(n) + " items");
  int examples = 0;
  for (const auto& entry : fs::directory_iterator(fs::path(GLYMORA_SOURCE_DIR) / "examples")) {
    if (entry.path().extension() != ".DAT") continue;
    const std::string data = support::read_file(entry.path());
    if (rip_layout(support::menu_from(data)).fit != RipFit::fits) continue;
    expect_drawn_as_laid_out(data, entry.path().filename().string());
    ++examples;
  }
  EXPECT_GE(examples, 3);
}

// The program's picture is the RIP file it wrote, drawn.
TEST(RipPicture, ThePngIsTheFileDrawn) {
  support::ScratchDir dir;
  support::write_file(dir / "MAIN.DAT",
                      support::read_file(std::string(GLYMORA_SOURCE_DIR) + "/examples/MAIN.DAT"));
  ASSERT_EQ(support::run_glymora({"-q", "-p", "MAIN.DAT"}, dir.path()).status, 0);
  const Image drawn = draw_rip(support::read_file(dir / "MAIN.RIP"));
  const support::DecodedPng png = support::decode_png(support::read_file(dir / "MAIN.RIP.png"));
  ASSERT_EQ(png.width, 640);
  ASSERT_EQ(png.height, 350);
  for (int y = 0; y < 350; ++y)
    for (int x = 0; x < 640; ++x)
      ASSERT_EQ(png.at(x, y), kPcPalette[drawn.at(x, y)]) << x << "," << y;
}

// Broken scripts draw what they can: bad digits, cut commands, unknown ones.
TEST(RipPicture, MalformedScriptsDrawWhatTheyCan) {
  const std::string script = to_dos_text(
      rip_script(support::menu_from(items(2)), rip_layout(support::menu_from(items(2)))));
  for (size_t cut = 0; cut <= script.size(); cut += 7) draw_rip(script.substr(0, cut));
  const Image image = draw_rip("!|c0F|L00000A00|Lzz|1U|@|Y|1B|c\r\n!|c0C|L000A0A0A\\\r\n|c02");
  EXPECT_EQ(image.at(5, 0), 15);
  EXPECT_EQ(image.at(5, 10), 12);
  EXPECT_EQ(image.at(5, 5), 0);
}

}  // namespace
}  // namespace glymora
