#include "riprender/riprender.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <vector>

#include "charset/cp437.h"
#include "files/output.h"
#include "fonts/fonts.h"
#include "rip/rip.h"
#include "ripscrip/ripscrip.h"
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
  for (int row = 0; row < 8; ++row) bits |= fonts::kBitmap8x8[static_cast<unsigned char>(c)][row];
  int blank = 0;
  while (blank < 8 && !(bits & (0x80 >> blank))) ++blank;
  return blank;
}

// Where a script puts things: each button's corners and each text's
// position, in order, and the size the last button style gives.
struct Places {
  std::vector<std::array<int, 4>> buttons;
  std::vector<std::array<int, 2>> texts;
  int width = 0, height = 0;
};

Places places(std::string_view script) {
  Places p;
  for_each_command_line(script, [&](std::string_view line) {
    for_each_command(line, [&](std::string_view text) {
      const std::optional<Command> c = split_command(text);
      if (!c) return;
      auto n = [&](size_t k) { return meganum_value(c->args.substr(2 * k, 2)).value_or(-1); };
      if (c->name == "1U") p.buttons.push_back({n(0), n(1), n(2), n(3)});
      if (c->name == "@") p.texts.push_back({n(0), n(1)});
      if (c->name == "1B") p.width = n(0), p.height = n(1);
    });
  });
  return p;
}

// The window, the title bar, the frame lines and every button stand where
// the script puts them, in its colours, as SyncTERM draws them, and each
// label starts where its text rules place it.
void expect_drawn_where_placed(const std::string& data, const std::string& name) {
  const Menu menu = support::menu_from(data);
  const RipLayout l = rip_layout(menu);
  ASSERT_EQ(l.fit, RipFit::fits) << name;
  const std::string script = to_dos_text(rip_script(menu, l));
  const Image image = draw_rip(script);
  const Places p = places(script);
  const std::vector<Item> choices = items(menu);
  ASSERT_EQ(p.buttons.size(), choices.size() + 2) << name;  // the window and the title bar
  ASSERT_EQ(p.texts.size(), choices.size()) << name;
  const auto [x0, y0, x1, y1] = p.buttons[0];
  const int yt = p.buttons[1][3];
  const uint8_t colour = static_cast<uint8_t>(rip_colour(menu_colour(menu)) & 15);

  // The window: a light grey face up to (not on) the box's right and
  // bottom edges, a bevel of 3 from there, bright above and to the left,
  // dark below and to the right, its diagonal corners in the corner colour.
  EXPECT_EQ(image.at(x1 - 1, y1 - 1), 7) << name;
  for (int k = 1; k <= 3; ++k) {
    EXPECT_EQ(image.at(x0 - k, (y0 + y1) / 2), 15) << name;
    EXPECT_EQ(image.at(x1 - 1 + k, (y0 + y1) / 2), 8) << name;
    EXPECT_EQ(image.at((x0 + x1) / 2, y0 - k), 15) << name;
    EXPECT_EQ(image.at((x0 + x1) / 2, y1 - 1 + k), 8) << name;
    EXPECT_EQ(image.at(x0 - k, y0 - k), 7) << name;
    EXPECT_EQ(image.at(x1 - 1 + k, y1 - 1 + k), 7) << name;
  }
  EXPECT_EQ(image.at(x1 + 3, (y0 + y1) / 2), 0) << name;
  // The title bar in the menu's colour; the lines under it, the white one
  // two units to the left.
  EXPECT_EQ(image.at(x0 + 1, y0 + 1), colour) << name;
  EXPECT_EQ(image.at(x1 - 1, yt - 1), colour) << name;
  EXPECT_NE(image.at(x1, y0 + 1), colour) << name;  // the bar ends inside the box
  EXPECT_EQ(image.at(x0, yt), 8) << name;
  EXPECT_EQ(image.at(x1, yt), 8) << name;
  EXPECT_EQ(image.at(x0 + 5, yt + 1), 15) << name;
  EXPECT_EQ(image.at(x1 - 2, yt + 1), 15) << name;
  EXPECT_NE(image.at(x1 - 1, yt + 1), 15) << name;
  EXPECT_NE(first_column(image, x0 + 4, x1 - 4, y0 + 4, yt - 4, colour), -1)
      << name << ": no title drawn";

  // Every button at the style's size: its face, its bevel of 1 with the
  // corner colour, and its label's first pixel 20 pixels from the bevel's
  // outer edge; the description, black, where its text command puts it.
  for (size_t k = 0; k < choices.size(); ++k) {
    const int bx = p.buttons[k + 2][0], by = p.buttons[k + 2][1];
    const int bx1 = bx + p.width - 1, by1 = by + p.height - 1;
    const std::string where = name + " item " + std::to_string(k);
    EXPECT_EQ(image.at(bx + 1, by + 1), 7) << where;
    EXPECT_EQ(image.at(bx1 - 1, by1 - 1), 7) << where;
    EXPECT_EQ(image.at(bx - 1, by + 10), 15) << where;
    EXPECT_EQ(image.at(bx + 10, by - 1), 15) << where;
    EXPECT_EQ(image.at(bx1 + 1, by + 10), 8) << where;
    EXPECT_EQ(image.at(bx + 10, by1 + 1), 8) << where;
    EXPECT_EQ(image.at(bx1 + 1, by - 1), 7) << where;  // the corner colour
    EXPECT_EQ(image.at(bx - 1, by - 1), 7) << where;
    if (p.height >= 12 && p.height < 25) {
      // The chisel, inset 3 across and 2 down: the shadow's corner, the
      // highlight one pixel further in, the inner shadow above its bottom.
      EXPECT_EQ(image.at(bx + 3, by + 2), 8) << where;
      EXPECT_EQ(image.at(bx + 4, by + 3), 15) << where;
      EXPECT_EQ(image.at(bx + 5, by + p.height - 4), 8) << where;
      EXPECT_EQ(image.at(bx + p.width - 4, by + p.height - 3), 15) << where;
    }
    const int expected = bx - 1 + 20 + leading_blank_columns(choices[k].label[0]);
    EXPECT_EQ(first_column(image, bx + 5, bx1 - 5, by + 5, by1 - 5, 7), expected) << where;
    const auto [tx, ty] = p.texts[k];
    EXPECT_EQ(first_column(image, tx, x1 - 4, ty, ty + 7, 7),
              tx + leading_blank_columns(choices[k].description[0]))
        << where;
  }
}

TEST(RipPicture, ButtonsTitleAndLinesWhereTheScriptPutsThem) {
  for (int n : {1, 4, 5, 16}) expect_drawn_where_placed(items(n), std::to_string(n) + " items");
  int examples = 0;
  for (const auto& entry : fs::directory_iterator(fs::path(GLYMORA_SOURCE_DIR) / "examples")) {
    if (entry.path().extension() != ".DAT") continue;
    const std::string data = support::read_file(entry.path());
    if (rip_layout(support::menu_from(data)).fit != RipFit::fits) continue;
    expect_drawn_where_placed(data, entry.path().filename().string());
    ++examples;
  }
  EXPECT_GE(examples, 3);
}

// What a rectangle of the picture (corners included) holds: every pixel in
// the colour, at least one, or none.
enum class Holds { all, some, none };
struct Region {
  int x0, y0, x1, y1;
  Holds holds;
  uint8_t colour;
};
struct DrawCase {
  const char* what;
  const char* script;
  std::vector<Region> regions;
};

void expect_regions(const DrawCase& c) {
  const Image image = draw_rip(c.script);
  for (const Region& r : c.regions) {
    int hits = 0, pixels = 0;
    for (int y = r.y0; y <= r.y1; ++y)
      for (int x = r.x0; x <= r.x1; ++x, ++pixels) hits += image.at(x, y) == r.colour;
    const bool ok = r.holds == Holds::all    ? hits == pixels
                    : r.holds == Holds::some ? hits > 0
                                             : hits == 0;
    EXPECT_TRUE(ok) << c.what << ": (" << r.x0 << "," << r.y0 << ")-(" << r.x1 << "," << r.y1
                    << ") has " << hits << " of " << pixels << " pixels in colour "
                    << int{r.colour};
  }
}

constexpr Holds all = Holds::all, some = Holds::some, none = Holds::none;

// `count` letters M of the 8 x 8 face at `size` from (x, y): an M lights
// its cell's first seven columns and rows, so the regions pin the text's
// place to the pixel, and nothing else on the screen is in its colour.
std::vector<Region> ms_at(int x, int y, uint8_t colour, int count = 1, int size = 1) {
  const int x1 = x + 8 * size * (count - 1) + 7 * size - 1, y1 = y + 7 * size - 1;
  return {{x, y, x, y1, some, colour},      {x1, y, x1, y1, some, colour},
          {x, y, x1, y, some, colour},      {x, y1, x1, y1, some, colour},
          {0, 0, x - 1, 349, none, colour}, {x1 + 1, 0, 639, 349, none, colour},
          {0, 0, 639, y - 1, none, colour}, {0, y1 + 1, 639, 349, none, colour}};
}

// Each command, a few bytes in and the pixels they must give.
TEST(RipPicture, Commands) {
  const DrawCase cases[] = {
      // RIP_LINE and RIP_COLOR
      {"a line in white, the starting colour",
       "!|L00000A00",
       {{0, 0, 10, 0, all, 15}, {11, 0, 11, 0, none, 15}, {0, 1, 10, 1, none, 15}}},
      {"a line in colour 12", "!|c0C|L000A0A0A", {{0, 10, 10, 10, all, 12}}},
      {"a colour keeps its low four bits", "!|c1D|L00000000", {{0, 0, 0, 0, all, 1}}},
      {"a diagonal line",
       "!|L00000505",
       {{3, 3, 3, 3, all, 15}, {5, 5, 5, 5, all, 15}, {3, 2, 3, 2, none, 15}}},
      {"a bad digit skips only its command",
       "!|L0000zz00|L000A0A0A",
       {{0, 0, 10, 0, none, 15}, {0, 10, 10, 10, all, 15}}},
      {"a command cut short draws nothing", "!|L00000A", {{0, 0, 10, 0, none, 15}}},
      // RIP_WRITE_MODE
      {"XOR over white",
       "!|L00000A00|W01|c03|L00000500",
       {{0, 0, 5, 0, all, 12}, {6, 0, 10, 0, all, 15}}},
      {"back to copying", "!|W01|W00|c03|L00000000", {{0, 0, 0, 0, all, 3}}},
      // RIP_LINE_STYLE
      {"the dotted style",
       "!|=01000001|L00000F00",
       {{0, 0, 1, 0, none, 15}, {2, 0, 3, 0, all, 15}, {4, 0, 5, 0, none, 15}}},
      {"a user pattern, its lowest bit first",  // 1EDC is 0xFF00
       "!|=041EDC01|L00001F00",
       {{0, 0, 7, 0, none, 15}, {8, 0, 15, 0, all, 15}, {16, 0, 23, 0, none, 15}}},
      {"three pixels thick across a level line",
       "!|=00000003|L00050A05",
       {{0, 4, 10, 6, all, 15}, {0, 3, 10, 3, none, 15}, {0, 7, 10, 7, none, 15}}},
      {"three pixels thick across an upright line",
       "!|=00000003|L05000505",
       {{4, 0, 6, 5, all, 15}, {3, 0, 3, 5, none, 15}, {7, 0, 7, 5, none, 15}}},
      // RIP_RESET_WINDOWS
      {"a reset clears the screen and keeps the colour",
       "!|c0C|L00000A00|*|L000A0A0A",
       {{0, 0, 10, 0, none, 12}, {0, 10, 10, 10, all, 12}}},
      // RIP_MOVE, RIP_TEXT, RIP_TEXT_XY
      {"text where the position was moved", "!|m0A0B|TM", ms_at(10, 11, 15)},
      {"text goes on where the last ended", "!|@0A0BM|TMM", ms_at(10, 11, 15, 3)},
      {"an escaped bar is text",
       "!|@0000a\\|b",
       {{8, 0, 15, 7, some, 15}, {16, 0, 23, 7, some, 15}, {24, 0, 639, 349, none, 15}}},
      // RIP_FONT_STYLE
      {"the 8 x 8 face at size 2", "!|Y00000200|@0102MM", ms_at(1, 2, 15, 2, 2)},
      {"the triplex face at size 3 stands between its top and its baseline",
       "!|Y01000300|@0000I",
       {{0, 8, 30, 23, some, 15}, {0, 0, 639, 7, none, 15}, {0, 24, 639, 349, none, 15}}},
      // RIP_BUTTON_STYLE and RIP_BUTTON: fields wid hgt orient flags(4) bevel
      // fore back bright dark surface group flags2 underline corner res(6)
      // The box's right and bottom edges lie just outside the button: a box
      // of (10,10)-(50,40) is a face of (10,10)-(49,39).
      {"a plain button is its surface",
       "!|1B0000020074000F000F080400000F07000000|1U0A0A1E14000000<><>",
       {{10, 10, 49, 39, all, 4},
        {9, 10, 9, 39, none, 4},
        {50, 10, 50, 39, none, 4},
        {10, 40, 49, 40, none, 4}}},
      {"the style's size wins over the button's corner",
       "!|1B0A05020074000F000F080400000F07000000|1U0A0A1E14000000",
       {{10, 10, 19, 14, all, 4}, {20, 10, 20, 14, none, 4}, {10, 15, 19, 15, none, 4}}},
      {"a bevel two wide: bright above and left, dark below and right, corners",
       "!|1B00000200LC020F000F080400000F07000000|1U0A0A1E14000000",
       {{9, 8, 50, 8, all, 15},
        {8, 9, 8, 40, all, 15},
        {50, 10, 51, 39, all, 8},
        {10, 40, 49, 41, all, 8},
        {8, 8, 8, 8, all, 7},
        {51, 8, 51, 8, all, 7},
        {8, 41, 8, 41, all, 7},
        {51, 41, 51, 41, all, 7},
        {9, 9, 9, 9, all, 7},
        {52, 10, 52, 39, none, 8}}},
      {"a recess: dark above, bright below, corners, then a black ring",
       "!|1B000002007K000F000F080400000F07000000|1U0A0A1E14000000",
       {{9, 8, 50, 8, all, 8},
        {8, 9, 8, 40, all, 8},
        {51, 9, 51, 40, all, 15},
        {9, 41, 50, 41, all, 15},
        {8, 8, 8, 8, all, 7},
        {51, 41, 51, 41, all, 7},
        {9, 9, 50, 9, all, 0},
        {9, 9, 9, 40, all, 0},
        {10, 10, 49, 39, all, 4}}},
      {"sunken: dark then bright on the face's edge, corners",
       "!|1B0000020PHC000F000F080400000F07000000|1U0A0A1E14000000",
       {{11, 10, 48, 10, all, 8},
        {10, 11, 10, 38, all, 8},
        {11, 39, 48, 39, all, 15},
        {49, 11, 49, 38, all, 15},
        {10, 10, 10, 10, all, 7},
        {49, 39, 49, 39, all, 7},
        {11, 11, 48, 38, all, 4}}},
      {"a chisel 30 high is inset 4 across and 3 down",
       "!|1B000002007C000F000F080400000F07000000|1U0A0A1E14000000",
       {{14, 13, 45, 13, all, 8},
        {14, 13, 14, 36, all, 8},
        {45, 14, 45, 36, all, 15},
        {15, 36, 45, 36, all, 15},
        {15, 14, 15, 35, all, 15},
        {16, 35, 44, 35, all, 8},
        {44, 15, 44, 35, all, 8},
        {16, 15, 43, 34, all, 4},
        {13, 12, 46, 12, all, 4}}},
      {"a label in the middle", "!|1B0000020074000F000F080400000F07000000|1U0A0A1E14000000<>M<>",
       ms_at(26, 21, 15)},
      {"a label from the left edge",
       "!|1B0000020074000F000F080400080F07000000|1U0A0A1E14000000<>M<>", ms_at(10, 21, 15)},
      {"a label 10 in from a bevel's outer edge",
       "!|1B00000200LC010E000F080400080F07000000|1U0A0A1E14000000<>M<>", ms_at(19, 21, 14)},
      {"a label 20 in from a bevel's outer edge when chiselled",
       "!|1B00000200LK010E000F080400080F07000000|1U0A0A1E14000000<>M<>", ms_at(29, 21, 14)},
      {"a label 10 in from a bevel's right edge",
       "!|1B00000200LC010E000F0804000G0F07000000|1U0A0A1E14000000<>M<>", ms_at(33, 21, 14)},
      {"a label above", "!|1B0000000074000F000F080400000F07000000|1U0K0K1O14000000<>M<>",
       ms_at(36, 7, 15)},
      {"a label to the left", "!|1B0000010074000F000F080400000F07000000|1U0K0K1O14000000<>M<>",
       ms_at(4, 27, 15)},
      {"a label to the right", "!|1B0000030074000F000F080400000F07000000|1U0K0K1O14000000<>M<>",
       ms_at(67, 27, 15)},
      {"a label beneath", "!|1B0000040074000F000F080400000F07000000|1U0K0K1O14000000<>M<>",
       ms_at(36, 41, 15)},
      {"a drop shadow one right and one down in the background colour",
       "!|1B0000020080000F010F080400000F07000000|1U0A0A1E14000000<>I<>",
       {{28, 22, 31, 28, some, 1}, {0, 0, 27, 349, none, 1}, {0, 0, 639, 21, none, 1}}},
      {"the hotkey underlined three below the baseline",
       "!|1B00000201S0000F000F080400000C07000000|1U0A0A1E141U0000<>AB<>",
       {{30, 30, 36, 30, all, 12},
        {22, 30, 29, 30, none, 12},
        {37, 30, 38, 30, none, 12},
        {10, 31, 49, 39, none, 12}}},
      {"the hotkey highlighted",
       "!|1B0000020074000F000F080400020C07000000|1U0A0A1E141U0000<>AB<>",
       {{30, 21, 37, 28, some, 12}, {22, 21, 29, 28, none, 12}, {22, 21, 29, 28, some, 15}}},
      {"a style cut short keeps the fields it has",
       "!|1B0000020074000F000F0804|1U0A0A1E14000000",
       {{10, 10, 49, 39, all, 4}}},
      {"a style with a bad digit keeps the fields before it",
       "!|1B0000020074000F000F080400000F07000000|1B0A05zz|1U0A0A1E14000000",
       {{10, 10, 19, 14, all, 4}, {20, 15, 50, 40, none, 4}}},
  };
  for (const DrawCase& c : cases) expect_regions(c);
}

// The program's picture is the RIP file it wrote, drawn.
// Code page 437's upper half in both faces: the 8x8 face has its letters,
// the triplex title draws a letter as its base letter and the no-break
// space as nothing.
TEST(RipPicture, LettersBeyondAscii) {
  const auto drawn = [](const std::string& text) { return draw_rip("!|@0A0A" + text).pixels; };
  const std::vector<uint8_t> blank = draw_rip("").pixels;
  for (const char* letter : {"\x82", "\x9A", "\xE1", "\xA4"}) {
    EXPECT_NE(drawn(letter), blank) << letter;
    EXPECT_NE(drawn(letter), drawn(std::string(1, ascii_letters(static_cast<uint8_t>(*letter))[0])))
        << letter;
  }
  const auto triplex = [](const std::string& text) {
    return draw_rip("!|Y01000200|@0A0A" + text).pixels;
  };
  EXPECT_EQ(triplex("Caf\x82"), triplex("Cafe"));
  EXPECT_EQ(triplex("A\xFF"), triplex("A"));
}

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

// The smallest rectangle holding every pixel where two pictures differ;
// x1 < x0 when they are the same.
struct Box {
  int x0 = kRipScreenWidth, y0 = kRipScreenHeight, x1 = -1, y1 = -1;
};
Box differences(const Image& a, const Image& b) {
  Box box;
  for (size_t k = 0; k < a.pixels.size(); ++k)
    if (a.pixels[k] != b.pixels[k]) {
      const int x = static_cast<int>(k % kRipScreenWidth),
                y = static_cast<int>(k / kRipScreenWidth);
      box = {std::min(box.x0, x), std::min(box.y0, y), std::max(box.x1, x), std::max(box.y1, y)};
    }
  return box;
}

// Broken scripts draw what they can: bad digits, cut commands, unknown ones.
TEST(RipPicture, MalformedScriptsDrawWhatTheyCan) {
  // A script cut anywhere draws the lines before the cut, and of the cut
  // line nothing outside what the whole line draws: a cut number is never
  // read as a smaller one.
  const std::string script = to_dos_text(
      rip_script(support::menu_from(items(2)), rip_layout(support::menu_from(items(2)))));
  size_t line_start = std::string::npos;
  Image before(0, 0);
  Box line;
  for (size_t cut = 0; cut <= script.size(); ++cut) {
    if (const size_t start = cut == 0 ? 0 : script.rfind('\n', cut - 1) + 1; start != line_start) {
      line_start = start;
      before = draw_rip(script.substr(0, line_start));
      line = differences(before, draw_rip(script.substr(0, script.find('\r', cut))));
    }
    const Box drawn = differences(before, draw_rip(script.substr(0, cut)));
    if (drawn.x1 < drawn.x0) continue;
    EXPECT_TRUE(drawn.x0 >= line.x0 && drawn.y0 >= line.y0 && drawn.x1 <= line.x1 &&
                drawn.y1 <= line.y1)
        << "cut at " << cut << ": " << script.substr(line_start, cut - line_start);
  }
  const Image image = draw_rip("!|c0F|L00000A00|Lzz|1U|@|Y|1B|c\r\n!|c0C|L000A0A0A\\\r\n|c02");
  EXPECT_EQ(image.at(5, 0), 15);
  EXPECT_EQ(image.at(5, 10), 12);
  EXPECT_EQ(image.at(5, 5), 0);
}

}  // namespace
}  // namespace glymora
