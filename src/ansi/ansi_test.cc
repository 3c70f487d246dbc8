/*
 * Builds small menus from text, draws each as an ANSI screen, and checks both results of one
 * drawing: the file's bytes and the cells painted on the grid. All tests but the last go through
 * one helper that parses the text, draws on a fresh grid and returns the bytes, with a copy of the
 * grid on request. The last test compares the painted labels with the label positions computed
 * separately, in both layouts.
 */
#include "ansi/ansi.h"

#include "screen/places.h"

#include <gtest/gtest.h>

#include "support/menu.h"

namespace glymora {
namespace {

// Hotkeys count up from A, so n must stay at 26 or below for them to be letters.
std::string items(int n) {
  std::string data = "15\nMain Menu\n";
  for (int k = 0; k < n; ++k)
    data += "(" + std::string(1, static_cast<char>('A' + k)) + ")\nItem\nAbout it\n";
  return data;
}

std::string ans_of(const std::string& data, Grid* grid_out = nullptr) {
  Grid grid;
  std::string ans = ans_menu(support::menu_from(data), grid);
  if (grid_out) *grid_out = grid;
  return ans;
}

TEST(Ans, SizesFollowFromTheFragments) {
  // The frame alone takes 580 bytes. A row with one item adds 150, a pair 201, the empty row
  // between pairs 96, so three items make 580 + 201 + 96 + 150 = 1027. Sixteen make 580 + 8 × 201
  // + 7 × 96 = 2860, plus 25 because rows from 10 on take a second digit in each cursor position.
  const std::pair<int, size_t> cases[] = {{0, 580}, {1, 730}, {2, 781}, {3, 1027}, {16, 2885}};
  for (auto [n, size] : cases) {
    std::string ans = ans_of(items(n));
    EXPECT_EQ(ans.size(), size) << n;
    // The length is passed because the set includes a zero byte, where a plain literal would end.
    EXPECT_EQ(ans.find_first_of(std::string("\r\n\0", 3)), std::string::npos) << n;
  }
  // Label width 5 and a 33-character description do not fit two columns: the
  // item has a row of its own, its description field running to column 79.
  EXPECT_EQ(ans_of("15\nMain Menu\n(F)\nFiles\n" + std::string(33, 'd') + "\n").size(), 722u);
}

TEST(Ans, RowsOfPairsSeparatorsAndBottom) {
  std::string three = ans_of(items(3));
  EXPECT_NE(three.find("\x1b[6;1H\xB3 "), std::string::npos);
  EXPECT_NE(three.find("\x1b[6;40H"), std::string::npos);
  EXPECT_NE(three.find("\x1b[7;1H\xB3\x1b[30m"), std::string::npos);
  EXPECT_NE(three.find("\x1b[8;43H"), std::string::npos);  // item 3 has no partner
  // The tail is 7 bytes of cursor position, 40 line characters, the corner and 10 bytes of colour:
  // 58.
  EXPECT_EQ(three.substr(three.size() - 58),
            "\x1b[9;40H" + std::string(40, '\xC4') + "\xD9\x1b[0;37;40m");

  std::string none = ans_of(items(0));
  EXPECT_NE(none.find("\x1b[6;1H\xC0\x1b[30m"), std::string::npos);
}

TEST(Ans, PaintsTheSameRowsOnTheScreen) {
  Grid one;
  ans_of(items(1), &one);
  EXPECT_EQ(one.at(6, 4), (Cell{'A', 0x1F}));
  EXPECT_EQ(one.at(7, 1), (Cell{0xC0, 0x7F}));  // the bottom edge right below
  EXPECT_EQ(one.at(7, 80), (Cell{0xD9, 0x78}));
  for (int row = 8; row <= 25; ++row) EXPECT_EQ(one.at(row, 1).attr, 0x07) << row;

  Grid three;
  ans_of(items(3), &three);
  EXPECT_EQ(three.at(6, 41), (Cell{'B', 0x1F}));
  EXPECT_EQ(three.at(7, 1), (Cell{0xB3, 0x7F}));  // an empty menu row between pairs
  EXPECT_EQ(three.at(7, 40), (Cell{0x20, 0x78}));
  EXPECT_EQ(three.at(8, 4), (Cell{'C', 0x1F}));
  EXPECT_EQ(three.at(9, 1), (Cell{0xC0, 0x7F}));

  Grid none;
  ans_of(items(0), &none);
  EXPECT_EQ(none.at(6, 1), (Cell{0xC0, 0x7F}));
}

TEST(Ans, NinthPairFromAKeyLineAfterSixteenItems) {
  Grid grid;
  // The key line alone makes a seventeenth item, on row 6 + 2 × 8 = 22. Its label is empty, so its
  // cell is five spaces: label width 4 plus 1.
  std::string ans = ans_of(items(16) + "(Z)\n", &grid);
  const std::string row22 = "\x1b[22;1H\xB3 \x1b[0;37;44m\xB3\x1b[1mZ\x1b[0;37;44m\xB3";
  ASSERT_NE(ans.find(row22), std::string::npos);
  EXPECT_EQ(ans.substr(ans.find(row22) + row22.size(), 5), std::string(5, ' '));
  EXPECT_NE(ans.find("\x1b[22;43H"), std::string::npos);
  EXPECT_NE(ans.find("\x1b[23;1H\xC0"), std::string::npos);
  EXPECT_EQ(grid.at(23, 1), (Cell{0xC0, 0x7F}));
  EXPECT_EQ(grid.at(24, 1), (Cell{0x20, 0x07}));
}

TEST(Ans, RightItemShownOnlyWithVisibleHotkey) {
  for (const char* key : {"( )", "(", ""}) {
    Grid grid;
    // The second item is left out of the row, so the cursor goes to column 43 for blanks, not to
    // 40 where a right item's box begins.
    std::string ans = ans_of("15\nT\n(F)\nFiles\na\n" + std::string(key) + "\nNews\nb\n", &grid);
    EXPECT_EQ(ans.find("\x1b[6;40H"), std::string::npos) << key;
    EXPECT_NE(ans.find("\x1b[6;43H"), std::string::npos) << key;
    EXPECT_EQ(grid.at(6, 40), (Cell{' ', 0x70})) << key;
  }
  // Without its description line the right item still shows, with blanks.
  std::string ans = ans_of("15\nT\n(F)\nFiles\na\n(N)\nNews\n");
  // The literal is split after \xB3 because the e that follows is a hexadecimal digit and would
  // join the escape.
  EXPECT_NE(ans.find("\x1b[6;41H\x1b[1mN\x1b[0;37;44m\xB3"
                     "ews   \x1b[1;47m \x1b[0;30;47m" +
                     std::string(30, ' ')),
            std::string::npos);
}

TEST(Ans, MissingHotkeyWrittenAsSpace) {
  Grid grid;
  std::string ans = ans_of("15\nT\nF\nFiles\na\n", &grid);
  // As large as with the label Item: the label and description cells share 36 columns, so a longer
  // label only moves their border.
  EXPECT_EQ(ans.size(), 730u);
  EXPECT_EQ(ans.find('\0'), std::string::npos);
  EXPECT_NE(ans.find("\x1b[1m \x1b[0;37;44m\xB3 Files"), std::string::npos);
  // The grid keeps the zero byte; the space stands in the file.
  EXPECT_EQ(grid.at(6, 4), (Cell{0x00, 0x1F}));
}

TEST(Ans, LongTitleShowsItsFirst35Characters) {
  std::string title = std::string(35, 'a') + "bcdef";
  Grid grid;
  std::string ans = ans_of("15\n" + title + "\n", &grid);
  EXPECT_EQ(ans.size(), 580u);
  EXPECT_NE(ans.find("\xEC" + std::string(35, 'a') + "\xEC "), std::string::npos);
  EXPECT_EQ(grid.at(4, 57), (Cell{'a', 0x47}));
  EXPECT_EQ(grid.at(4, 58), (Cell{0xEC, 0x47}));
}

}  // namespace
}  // namespace glymora

namespace glymora {
namespace {

// The label cells named for the board's files are where the painter put
// each label: in two columns, one to a row, beside a missing right item,
// and in the large layout.
TEST(Ans, ItemPlacesAreWhereTheLabelsArePainted) {
  const std::pair<std::string, const Layout*> cases[] = {
      {"15\nT\n(F)\nFiles\nd\n(M)\nMessages\nd\n(G)iven\nGoodbye\nd\n", &kClassicLayout},
      {"15\nT\n(F)\nFiles with a long label\nand a long description here\n(M)\nMail\nd\n",
       &kClassicLayout},
      {"15\nT\n(F)\nFiles\nd\n( )\nSpace\nd\n(X)\nXtra\nd\n", &kClassicLayout},
      {"15\nT\n(F)\nFiles\nd\n(M)\nMessages\nd\n(G)iven\nGoodbye\nd\n", &kLargeLayout},
  };
  for (const auto& [data, layout] : cases) {
    const Menu menu = support::menu_from(data);
    Grid grid;
    ans_menu(menu, grid, *layout);
    const std::vector<ItemPlace> places = item_places(menu, *layout);
    ASSERT_FALSE(places.empty()) << data;
    for (const ItemPlace& place : places) {
      const Item& item = place.item;
      std::string shown;
      for (size_t k = 0; k < place.cell.size(); ++k)
        shown += static_cast<char>(grid.at(place.row, place.column + static_cast<int>(k)).ch);
      // A label starting with its hotkey is painted without that character. The labels must not be
      // empty, since the first character is read unchecked.
      const std::string_view text =
          item.label[0] == item.hotkey ? item.label.substr(1) : item.label;
      EXPECT_NE(shown.find(text), std::string::npos)
          << data << layout->name << " item " << item.number << ": \"" << shown << "\"";
      // Between the hotkey and the label cell stands the bar that closes the hotkey's box.
      EXPECT_EQ(grid.at(place.row, place.column - 2).ch, static_cast<uint8_t>(item.hotkey))
          << data << layout->name << " item " << item.number;
    }
  }
}

}  // namespace
}  // namespace glymora
