/*
 * Paints titles and items into a grid and reads the cells back, and checks the bytes the presenter
 * makes of a painted grid for terminals of different abilities. Grid rows and columns count from
 * 1, while the array behind screen_template() counts from 0, so template row 26 is index 25. An
 * expected cell is a character and a PC attribute with the background in the high digit: 0x1F is
 * white on blue. The template itself is compared as a whole with a stored dump.
 */
#include "screen/screen.h"

#include <gtest/gtest.h>

#include "grid/present.h"
#include "support/run.h"
#include "support/screen.h"

namespace glymora {
namespace {

std::string template_dump() {
  // All 27 rows: characters, then attributes, the way dump_grid shows a screen.
  Grid top, bottom;
  // The template has two rows more than a 25-row grid, so rows 26 and 27 go to the top of a second
  // grid.
  copy_template_rows(top, 1, 25, 1);
  copy_template_rows(bottom, 26, 27, 1);
  std::string a = support::dump_grid(top), b = support::dump_grid(bottom);
  // Returns count lines after skipping from lines. A dump holds 25 lines of characters and then 25
  // of attributes, hence the offsets 0 and 25 below, which join both grids' characters before
  // their attributes.
  auto lines = [](const std::string& s, int from, int count) {
    size_t at = 0;
    for (int k = 0; k < from; ++k) at = s.find('\n', at) + 1;
    size_t end = at;
    for (int k = 0; k < count; ++k) end = s.find('\n', end) + 1;
    return s.substr(at, end - at);
  };
  return lines(a, 0, 25) + lines(b, 0, 2) + lines(a, 25, 25) + lines(b, 25, 2);
}

TEST(Template, MatchesTheReviewedDump) {
  const std::string path = std::string(GLYMORA_SOURCE_DIR) + "/tests/golden/screen-template.dump";
  // With GLYMORA_REGOLD set the stored dump is rewritten first, so that run compares the new dump
  // with itself.
  if (std::getenv("GLYMORA_REGOLD")) support::write_file(path, template_dump());
  EXPECT_EQ(template_dump(), support::read_file(path));
}

TEST(Painter, TitleField) {
  // Length, first and last column. Length 5 starts at index 17 - 5 / 2 = 15, which is column 23 +
  // 15 = 38, and ends at 42; length 40 is cut to 35 and fills 23 to 57.
  const std::tuple<int, int, int> cases[] = {
      {0, 0, 0}, {4, 38, 41}, {5, 38, 42}, {35, 23, 57}, {40, 23, 57}};
  for (auto [len, first, last] : cases) {
    Grid grid;
    show_template(grid);
    show_title(grid, std::string(len, 'x'));
    for (int column = 21; column <= 59; ++column) {
      const Cell& cell = grid.at(4, column);
      bool inside = len > 0 && column >= first && column <= last;
      Cell expected{static_cast<uint8_t>(inside ? 'x' : ' '), 0x47};
      // The ornaments sit right beside the field, so even a title that fills it must leave them
      // whole.
      if (column == 22 || column == 58) expected = Cell{0xEC, 0x47};
      if (column == 21 || column == 59) expected = Cell{0x20, 0x47};
      EXPECT_EQ(cell, expected) << len << " " << column;
    }
  }
  EXPECT_EQ(title_field("Main Menu"), std::string(13, ' ') + "Main Menu" + std::string(13, ' '));
}

TEST(Painter, LeftItemCells) {
  Grid grid;
  show_template(grid);
  show_item(grid, 6, 'F', "Files", "File areas", Column::left, 8);
  EXPECT_EQ(grid.at(6, 1), (Cell{0xB3, 0x7F}));
  EXPECT_EQ(grid.at(6, 2), (Cell{0x20, 0x78}));
  EXPECT_EQ(grid.at(6, 3), (Cell{0xB3, 0x17}));
  EXPECT_EQ(grid.at(6, 4), (Cell{'F', 0x1F}));
  EXPECT_EQ(grid.at(6, 5), (Cell{0xB3, 0x17}));
  // The label's first letter is the hotkey already shown in its box, so the label cell goes on
  // with the second.
  EXPECT_EQ(grid.at(6, 6), (Cell{'i', 0x17}));
  // The label cell is 8 + 1 characters wide, columns 6 to 14.
  EXPECT_EQ(grid.at(6, 14), (Cell{' ', 0x17}));
  EXPECT_EQ(grid.at(6, 15), (Cell{0x20, 0x78}));  // untouched
  EXPECT_EQ(grid.at(6, 16), (Cell{'F', 0x70}));
  EXPECT_EQ(grid.at(6, 42), (Cell{' ', 0x70}));
  EXPECT_EQ(grid.at(6, 43), (Cell{0x20, 0x78}));
  EXPECT_EQ(grid.at(6, 80), (Cell{0xB3, 0x78}));
  // Painting an item also lays the row below it as an empty menu row.
  for (int column = 1; column <= 80; ++column)
    EXPECT_EQ(grid.at(7, column), screen_template()[25][column - 1]);
}

TEST(Painter, RightItemLeavesTheLeftPartAlone) {
  Grid grid;
  show_template(grid);
  // 27 characters of description fill columns 16 to 42, so the right item, starting at 40, paints
  // over the last three; only columns 1 to 39 must survive.
  show_item(grid, 6, 'F', "Files", std::string(27, 'd'), Column::left, 8);
  Grid before = grid;
  show_item(grid, 6, 'M', "Messages", "Message areas", Column::right, 8);
  for (int column = 1; column <= 39; ++column)
    EXPECT_EQ(grid.at(6, column), before.at(6, column)) << column;
  EXPECT_EQ(grid.at(6, 40), (Cell{0xB3, 0x17}));
  EXPECT_EQ(grid.at(6, 41), (Cell{'M', 0x1F}));
  EXPECT_EQ(grid.at(6, 43), (Cell{'e', 0x17}));
  EXPECT_EQ(grid.at(6, 52), (Cell{0x20, 0x78}));
  EXPECT_EQ(grid.at(6, 53), (Cell{'M', 0x70}));
  EXPECT_EQ(grid.at(6, 79), (Cell{' ', 0x70}));
  EXPECT_EQ(grid.at(6, 80), (Cell{0xB3, 0x78}));
}

TEST(Painter, NulHotkeyIsBlankWhiteOnBlue) {
  Grid grid;
  show_item(grid, 6, '\0', "Solo", "d", Column::left, 4);
  EXPECT_EQ(grid.at(6, 4), (Cell{0x00, 0x1F}));
  Abilities plain = support::drawing_terminal();
  plain.colour = false;
  // The NUL stays in the cell but is presented as a space. Without colour no sequence splits the
  // row's text, so it can be searched for as one string.
  EXPECT_NE(present_grid(grid, plain).find("\x1b[6;1H│ │ │ Solo"), std::string::npos);
}

TEST(Painter, LongDescriptionRunsOn) {
  // Label width 5 and 33 characters of description: a 34-character cell, 13 to 46.
  Grid grid;
  show_template(grid);
  show_item(grid, 6, 'F', "Files", std::string(33, 'd'), Column::left, 5);
  EXPECT_EQ(grid.at(6, 13), (Cell{'d', 0x70}));
  EXPECT_EQ(grid.at(6, 45), (Cell{'d', 0x70}));
  EXPECT_EQ(grid.at(6, 46), (Cell{' ', 0x70}));
  EXPECT_EQ(grid.at(6, 47), (Cell{0x20, 0x78}));
}

TEST(Painter, LongCellsWrapAndStayOnTheScreen) {
  // A four-item menu may have a label of 98 characters: its cell runs past
  // column 80 into the next row, which is laid afresh; on the last row it
  // runs off the screen and is dropped.
  Grid grid;
  show_template(grid);
  show_item(grid, 20, 'X', std::string(98, 'L'), std::string(98, 'd'), Column::left, 98);
  EXPECT_EQ(grid.at(20, 80), (Cell{'L', 0x17}));
  for (int column = 1; column <= 80; ++column)
    EXPECT_EQ(grid.at(21, column), screen_template()[25][column - 1]);
  Grid last = grid;
  // From column 43 the label cell has 38 columns left on the last row; the rest must neither
  // scroll the grid nor wrap to its top.
  show_item(last, 25, 'X', std::string(98, 'L'), std::string(98, 'd'), Column::right, 98);
  for (int row = 1; row <= 24; ++row)
    for (int column = 1; column <= 80; ++column)
      EXPECT_EQ(last.at(row, column), grid.at(row, column));
  EXPECT_EQ(last.at(25, 80), (Cell{'L', 0x17}));
}

TEST(Presenter, ClipsToTheTerminalAndFollowsTheEnvironment) {
  Grid grid;
  show_template(grid);
  Abilities small = support::drawing_terminal(3, 10);
  std::string bytes = present_grid(grid, small);
  // Each presented row begins with a cursor move to its first column, so the missing move to row 4
  // shows the clipping at three rows.
  EXPECT_EQ(bytes.find("\x1b[4;1H"), std::string::npos);
  EXPECT_NE(bytes.find("\x1b[3;1H"), std::string::npos);

  Abilities plain = support::drawing_terminal();
  plain.colour = false;
  plain.utf8 = false;
  bytes = present_grid(grid, plain);
  // Without colour the cursor moves remain, but no colour sequence may appear.
  EXPECT_EQ(bytes.find("\x1b[0;"), std::string::npos);
  for (char c : bytes) EXPECT_LT(static_cast<unsigned char>(c), 0x80);
  EXPECT_NE(bytes.find("\x1b[4;1H+--------+ |    8On"), std::string::npos);
}

}  // namespace
}  // namespace glymora
