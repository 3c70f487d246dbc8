#include "picture/picture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "ansi/ansi.h"
#include "driver/driver.h"
#include "fonts/fonts.h"
#include "screen/places.h"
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

// With --lightbar the lightbar's picture is the ANS screen's with the
// label cell of the first choice a key reaches, and nothing else, in the
// cell's colours swapped: a heading above it is passed by, as the bar is.
TEST(AnsPicture, LightbarPictureLightsTheFirstLabelCell) {
  struct Case {
    std::string datafile;
    int row, column;  // the lit label cell, from 1
  };
  // "iles" of "Files" from column 6 of row 6: label width 8, a 9-cell cell;
  // after a heading, Files stands on the right of row 6.
  const Case cases[] = {
      {support::kWorkedExample, 6, 6},
      {"15\nMain\n( )\nHeading\nFirst row\n(F)\nFiles\nFile areas\n(M)\nMessages\nd\n", 6, 0},
  };
  for (const Case& c : cases) {
    support::MemoryFiles files;
    files.add_file("MAIN.DAT", c.datafile);
    files.add_file("MAIN.KEYS", "F files\nM messages\n");
    support::RecordingTerminal terminal;
    ASSERT_EQ(run({"-q", "--png", "--board=mystic", "--lightbar", "MAIN.DAT"}, terminal, files), 0);
    const Menu menu = support::menu_from(c.datafile);
    int column = c.column;
    if (column == 0)
      for (const ItemPlace& place : item_places(menu, kClassicLayout))
        if (place.item.hotkey == 'F') column = place.column;
    const int width = menu.label_width + 1;
    const support::DecodedPng plain =
        support::decode_png(files.contents("main.ANS.png").value_or(""));
    const support::DecodedPng lit =
        support::decode_png(files.contents("main.LIGHTBAR.png").value_or(""));
    ASSERT_EQ(lit.width, 640);
    ASSERT_EQ(plain.width, 640);
    for (int y = 0; y < 400; ++y)
      for (int x = 0; x < 640; ++x) {
        const int row = y / 16 + 1, at = x / 8 + 1;
        const bool inside = row == c.row && at >= column && at < column + width;
        const uint32_t was = plain.at(x, y), is = lit.at(x, y);
        if (!inside) {
          ASSERT_EQ(is, was) << "row " << row << " column " << at;
        } else {
          const bool fg = was == kPcPalette[kLightGrey];
          ASSERT_TRUE(was == (fg ? kPcPalette[kLightGrey] : kPcPalette[kBlue]));
          ASSERT_EQ(is, fg ? kPcPalette[kBlue] : kPcPalette[kLightGrey])
              << "row " << row << " column " << at;
        }
      }
  }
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

// A PNG that cannot be made is a reason, never an empty file passed on as
// a picture.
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

// The PNG writer's files, read back by libpng, are the images: odd widths,
// runs longer than one match, rows like and unlike the one above, every
// colour, and byte counts skewed enough that the Huffman code must be kept
// to 15 bits.
TEST(Png, ReadBackIsTheImage) {
  std::vector<Image> images;
  images.emplace_back(1, 1);
  Image odd(3, 5);
  for (size_t k = 0; k < odd.pixels.size(); ++k) odd.pixels[k] = static_cast<uint8_t>(k % 16);
  images.push_back(odd);
  Image runs(1000, 3);  // a 500-byte run on each row, then a changed row
  for (int x = 0; x < 1000; ++x) runs.pixels[2000 + static_cast<size_t>(x)] = x < 600 ? 9 : 15;
  images.push_back(runs);
  Image noise(640, 350);
  uint32_t seed = 12345;
  for (uint8_t& p : noise.pixels) {
    seed = seed * 1103515245 + 12345;
    p = static_cast<uint8_t>((seed >> 16) % 16);
  }
  images.push_back(noise);
  // One row whose bytes (two pixels each) come in Fibonacci counts, never
  // two alike side by side.
  std::vector<uint32_t> left = {1, 1};
  while (left.size() < 22) left.push_back(left[left.size() - 1] + left[left.size() - 2]);
  std::vector<uint8_t> bytes;
  int previous = -1;
  for (;;) {
    int pick = -1;
    for (int s = 0; s < static_cast<int>(left.size()); ++s)
      if (s != previous && left[static_cast<size_t>(s)] > 0 &&
          (pick < 0 || left[static_cast<size_t>(s)] > left[static_cast<size_t>(pick)]))
        pick = s;
    if (pick < 0) break;
    --left[static_cast<size_t>(pick)];
    bytes.push_back(static_cast<uint8_t>(0x10 + pick * 7));  // distinct nibble pairs
    previous = pick;
  }
  Image skewed(static_cast<int>(bytes.size() * 2), 1);
  for (size_t k = 0; k < bytes.size(); ++k) {
    skewed.pixels[2 * k] = bytes[k] >> 4;
    skewed.pixels[2 * k + 1] = bytes[k] & 0x0F;
  }
  images.push_back(skewed);

  for (const Image& image : images) {
    const support::DecodedPng png = support::decode_png(png_bytes(image).bytes);
    ASSERT_EQ(png.width, image.width);
    ASSERT_EQ(png.height, image.height);
    for (int y = 0; y < image.height; ++y)
      for (int x = 0; x < image.width; ++x)
        ASSERT_EQ(png.at(x, y), kPcPalette[image.at(x, y)])
            << image.width << "x" << image.height << " at " << x << "," << y;
  }
}

// A menu's two pictures stay small: at most 8 KiB each.
TEST(Png, MenuPicturesAreSmall) {
  support::ScratchDir dir;
  support::write_file(dir / "MENU.DAT",
                      support::read_file(fs::path(GLYMORA_SOURCE_DIR) / "examples" / "DOORS.DAT"));
  ASSERT_EQ(support::run_glymora({"-q", "--png", "MENU.DAT"}, dir.path()).status, 0);
  EXPECT_LE(fs::file_size(dir / "MENU.ANS.png"), 8192u);
  EXPECT_LE(fs::file_size(dir / "MENU.RIP.png"), 8192u);
}

}  // namespace
}  // namespace glymora
