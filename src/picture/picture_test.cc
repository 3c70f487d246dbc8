#include "picture/picture.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "ansi/ansi.h"
#include "driver/driver.h"
#include "fonts/fonts.h"
#include "support/doubles.h"
#include "support/menu.h"
#include "support/png.h"
#include "support/run.h"

namespace glymora {
namespace {

namespace fs = std::filesystem;

// Every cell's 8 × 16 block has the cell's foreground where the VGA face's
// bits are set and its background elsewhere, in the PNG the program writes.
TEST(AnsPicture, EveryCellIsItsGlyphInItsColours) {
  int checked = 0;
  for (const auto& entry : fs::directory_iterator(fs::path(GLYMORA_SOURCE_DIR) / "examples")) {
    if (entry.path().extension() != ".DAT") continue;
    const std::string data = support::read_file(entry.path());
    const Menu menu = support::menu_from(data);
    support::MemoryFiles files;
    files.add_file("MENU.DAT", data);
    support::RecordingTerminal terminal;
    const int status = run({"-q", "--png", "MENU.DAT"}, terminal, files);
    if (status == 1) continue;  // refused: no pictures
    ASSERT_EQ(status, 0);
    Grid grid;
    ans_menu(menu, grid);
    const support::DecodedPng png =
        support::decode_png(files.contents("MENU.ANS.png").value_or(""));
    ASSERT_EQ(png.width, 640);
    ASSERT_EQ(png.height, 400);
    for (int row = 1; row <= 25; ++row)
      for (int column = 1; column <= 80; ++column) {
        const Cell& cell = grid.at(row, column);
        for (int y = 0; y < 16; ++y)
          for (int x = 0; x < 8; ++x) {
            const bool set = fonts::kVga8x16[cell.ch][y] & (0x80 >> x);
            const uint32_t want = kPcPalette[set ? cell.fg() : cell.bg()];
            ASSERT_EQ(png.at((column - 1) * 8 + x, (row - 1) * 16 + y), want)
                << entry.path().filename() << " row " << row << " column " << column;
          }
      }
    ++checked;
  }
  EXPECT_GE(checked, 3);
}

// The face is code page 437: the vertical line stands in one column on
// every row, the horizontal one fills a row, and a space and NUL are blank.
TEST(AnsPicture, TheFaceIsCodePage437) {
  int column_bits = 0xFF;
  for (int y = 0; y < 16; ++y) column_bits &= fonts::kVga8x16[0xB3][y];
  EXPECT_NE(column_bits, 0);
  bool full_row = false;
  for (int y = 0; y < 16; ++y) full_row = full_row || fonts::kVga8x16[0xC4][y] == 0xFF;
  EXPECT_TRUE(full_row);
  for (int y = 0; y < 16; ++y) {
    EXPECT_EQ(fonts::kVga8x16[' '][y], 0);
    EXPECT_EQ(fonts::kVga8x16[0][y], 0);
  }
}

// A PNG libpng refuses to make is a reason, never an empty file passed on
// as a picture.
TEST(Png, AFailureIsAReasonAndNoBytes) {
  Image image(2, 1);
  image.pixels = {1, 14};
  const PngBytes made = png_bytes(image);
  EXPECT_EQ(made.error, "");
  const support::DecodedPng png = support::decode_png(made.bytes);
  ASSERT_EQ(png.width, 2);
  EXPECT_EQ(png.at(0, 0), kPcPalette[1]);
  EXPECT_EQ(png.at(1, 0), kPcPalette[14]);
  const PngBytes refused = png_bytes(Image(0, 0));
  EXPECT_NE(refused.error, "");
  EXPECT_EQ(refused.bytes, "");
}

}  // namespace
}  // namespace glymora
