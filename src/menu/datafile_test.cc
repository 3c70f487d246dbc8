#include "menu/menu.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "support/menu.h"

namespace glymora {
namespace {

struct ReaderCase {
  const char* name;
  std::string bytes;
  int line_count;
  std::string title;
  int label_width, desc_width, buttons;
};

void PrintTo(const ReaderCase& c, std::ostream* os) { *os << c.name; }

class ReaderTable : public ::testing::TestWithParam<ReaderCase> {};

TEST_P(ReaderTable, Model) {
  const ReaderCase& c = GetParam();
  Menu menu = support::menu_from(c.bytes);
  EXPECT_EQ(menu.line_count, c.line_count);
  EXPECT_EQ(menu.title, c.title);
  EXPECT_EQ(menu.label_width, c.label_width);
  EXPECT_EQ(menu.desc_width, c.desc_width);
  EXPECT_EQ(button_count(menu), c.buttons);
  EXPECT_EQ(menu.row(menu.line_count), "");
}

INSTANTIATE_TEST_SUITE_P(
    EdgeCases, ReaderTable,
    ::testing::Values(
        ReaderCase{"empty", "", 0, "", 0, 0, 0}, ReaderCase{"colour_only", "7\n", 1, "", 0, 0, 0},
        // The last line has no line feed and still counts.
        ReaderCase{"last_line_kept", "15\nMain\n(F)\nFiles\nFile areas", 5, "Main", 5, 10, 1},
        ReaderCase{"ctrl_z_ends",
                   "15\nMain\n(F)\nFiles\nFile\x1A"
                   "areas\nmore\n",
                   5, "Main", 5, 4, 1},
        ReaderCase{"crlf", "15\r\nMain Menu\r\n(F)\r\nFiles\r\nFile areas\r\n", 5, "Main Menu", 5,
                   10, 1},
        ReaderCase{"tab_dropped", "1\nMain\tMenu\n", 2, "MainMenu", 0, 0, 0},
        ReaderCase{"high_bytes_dropped", "1\nT\n(F)\nFi\xB3le\x82s\nd\n", 5, "T", 5, 1, 1},
        // A cut-short group still counts toward the widths.
        ReaderCase{"cut_short_group", "1\nT\n(F)\nFiles\nd\n(X)\nLonger label\n", 7, "T", 12, 1,
                   1}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

TEST(Reader, HotkeyIsSecondCharacterOfKeyLine) {
  Menu menu = support::menu_from("1\nT\n(F)\nFiles\nd\nF\nSolo\nd\n");
  EXPECT_EQ(hotkey(menu, 2), 'F');
  EXPECT_EQ(hotkey(menu, 5), '\0');
}

// Each key line read begins a choice; the rows after the file's end are
// empty, and the choice says how many of its rows were read.
TEST(Reader, ItemsAreTheGroupsFromEachKeyLine) {
  struct Case {
    const char* data;
    std::vector<std::pair<int, int>> key_row_and_rows;
  };
  for (const Case& c :
       {Case{"1\nT\n", {}}, Case{"1\nT\n(F)\n", {{2, 1}}}, Case{"1\nT\n(F)\nFiles\n", {{2, 2}}},
        Case{"1\nT\n(F)\nFiles\nd\n(X)\n", {{2, 3}, {5, 1}}}}) {
    const Menu menu = support::menu_from(c.data);
    const std::vector<Item> all = items(menu);
    ASSERT_EQ(all.size(), c.key_row_and_rows.size()) << c.data;
    for (size_t k = 0; k < all.size(); ++k) {
      EXPECT_EQ(all[k].number, static_cast<int>(k)) << c.data;
      EXPECT_EQ(all[k].key_row, c.key_row_and_rows[k].first) << c.data;
      EXPECT_EQ(all[k].rows, c.key_row_and_rows[k].second) << c.data;
    }
  }
  const Menu menu = support::menu_from("1\nT\n(F)\nFiles\nFile areas\nX\nSolo\n");
  const std::vector<Item> all = items(menu);
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(all[0].hotkey, 'F');
  EXPECT_EQ(all[0].key_line, "(F)");
  EXPECT_EQ(all[0].label, "Files");
  EXPECT_EQ(all[0].description, "File areas");
  EXPECT_EQ(all[0].description_row(), 4);
  EXPECT_EQ(all[1].hotkey, '\0');
  EXPECT_EQ(all[1].label, "Solo");
  EXPECT_EQ(all[1].description, "");
}

TEST(Reader, LongLineBecomesSeveralRows) {
  std::string title(120, 't');
  Menu menu = support::menu_from("1\n" + title + "\n(F)\nFiles\n");
  EXPECT_EQ(menu.lines[1], std::string(98, 't'));
  EXPECT_EQ(menu.lines[2], std::string(22, 't'));
  EXPECT_EQ(menu.lines[3], "(F)");
  // A line of exactly 98 characters leaves its line feed to a row of its own.
  Menu exact = support::menu_from("1\n" + std::string(98, 'x') + "\nnext\n");
  EXPECT_EQ(exact.line_count, 4);
  EXPECT_EQ(exact.lines[2], "");
  EXPECT_EQ(exact.lines[3], "next");
}

TEST(Reader, StopsAtNinetyNineRows) {
  std::string many;
  for (int k = 0; k < 10000; ++k) many += "line\n";
  Menu menu = support::menu_from(many);
  EXPECT_EQ(menu.line_count, 99);
  EXPECT_EQ(menu.lines[98], "line");
  EXPECT_EQ(menu.lines[99], "");
  // A group whose key line is the last row reads its missing rows as empty.
  EXPECT_EQ(menu.row(100), "");
  Menu zeros = support::menu_from(std::string(1 << 20, '\0'));
  EXPECT_EQ(zeros.line_count, 99);
  EXPECT_EQ(zeros.lines[0], "");
}

// With --cp437 a datafile in UTF-8, in code page 437 bytes, with a
// byte-order mark, or with bytes that are not UTF-8 among UTF-8, is read
// into the same one byte a character: é is 0x82, Ü 0x9A, Ä 0x8E.
struct Cp437Case {
  const char* name;
  std::string bytes;
  std::string title, label;
  int label_width, desc_width;
  bool utf8;
  int not_utf8_line;
};

void PrintTo(const Cp437Case& c, std::ostream* os) { *os << c.name; }

class Cp437Reader : public ::testing::TestWithParam<Cp437Case> {};

TEST_P(Cp437Reader, OneByteACharacter) {
  const Cp437Case& c = GetParam();
  const Menu menu = support::cp437_menu_from(c.bytes);
  EXPECT_EQ(menu.charset, Charset::cp437);
  EXPECT_EQ(menu.title, c.title);
  EXPECT_EQ(menu.row(3), c.label);
  EXPECT_EQ(menu.label_width, c.label_width);
  EXPECT_EQ(menu.desc_width, c.desc_width);
  EXPECT_EQ(menu.read_as_utf8, c.utf8);
  EXPECT_EQ(menu.not_utf8_line, c.not_utf8_line);
  // Fed a byte at a time, a sequence split between reads reads the same.
  Menu bytewise;
  DatafileReader reader(bytewise, kClassicRows, Charset::cp437);
  for (char ch : c.bytes) reader.feed(std::string_view(&ch, 1));
  reader.finish();
  measure_widths(bytewise);
  EXPECT_EQ(bytewise.lines, menu.lines);
  EXPECT_EQ(bytewise.read_as_utf8, menu.read_as_utf8);
}

INSTANTIATE_TEST_SUITE_P(
    Datafiles, Cp437Reader,
    ::testing::Values(
        Cp437Case{"utf8", "1\nCafé\n(Ü)\nÜbersicht\nÄrger\n", "Caf\x82",
                  "\x9A"
                  "bersicht",
                  9, 5, true, 0},
        Cp437Case{"cp437_bytes",
                  "1\nCaf\x82\n(\x9A)\n\x9A"
                  "bersicht\n\x8Erger\n",
                  "Caf\x82",
                  "\x9A"
                  "bersicht",
                  9, 5, false, 0},
        Cp437Case{"byte_order_mark",
                  "\xEF\xBB\xBF"
                  "1\r\nCafé\r\n(Ü)\r\nÜbersicht\r\nÄrger\r\n",
                  "Caf\x82",
                  "\x9A"
                  "bersicht",
                  9, 5, true, 0},
        // One byte that is not UTF-8: the whole file is code page 437, so
        // the é of line 2 is its two bytes, ├⌐.
        Cp437Case{"invalid_among_utf8", "1\nCafé\n(F)\nFi\x82les\nd\n", "Caf\xC3\xA9", "Fi\x82les",
                  6, 1, false, 4},
        // A Latin-1 é begins a sequence that does not go on.
        Cp437Case{"latin1", "1\nCaf\xE9 au lait\n", "Caf\xE9 au lait", "", 0, 0, false, 0},
        Cp437Case{"cut_by_the_end", "1\nCaf\xC3", "Caf\xC3", "", 0, 0, false, 0},
        // What code page 437 lacks, and control characters, are dropped.
        Cp437Case{"dropped", "1\nT€\tst\n(F)\n☺Fi\x7Fles\n", "Tst", "Files", 5, 0, true, 0},
        Cp437Case{"ctrl_z_ends", "1\nÉté\x1A\xFFmore\n", "\x90t\x82", "", 0, 0, true, 0}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

TEST(Cp437Reader, PiecesAndWarningsCountCharacters) {
  // 99 é are 198 bytes and one row of 98 characters and one of 1.
  std::string letters;
  for (int k = 0; k < 99; ++k) letters += "é";
  const Menu menu = support::cp437_menu_from("1\n" + letters + "\n(F)\n");
  EXPECT_EQ(menu.lines[1], std::string(98, '\x82'));
  EXPECT_EQ(menu.lines[2], "\x82");
  EXPECT_EQ(menu.lines[3], "(F)");
  ASSERT_EQ(menu.long_lines.size(), 1u);
  EXPECT_EQ(menu.long_lines[0], std::make_pair(2, 99));
  // A dropped character is kept for the warning as the file held it.
  const Menu dropped = support::cp437_menu_from("1\nT€€\tst\n");
  ASSERT_EQ(dropped.dropped.size(), 1u);
  EXPECT_EQ(dropped.dropped[0].line, 2);
  EXPECT_EQ(dropped.dropped[0].first, "€€\t");
  EXPECT_EQ(dropped.dropped[0].total, 7u);
  // The mixed file says where its UTF-8 was and which byte is not.
  const Menu mixed = support::cp437_menu_from("1\nCafé\n(F)\nFi\x82les\n");
  EXPECT_EQ(mixed.utf8_line, 2);
  EXPECT_EQ(mixed.not_utf8_byte, 0x82);
  // Without --cp437 the same bytes are dropped, as always.
  EXPECT_EQ(support::menu_from("1\nCafé\n").title, "Caf");
}

struct ColourCase {
  const char* line;
  int colour;
};

TEST(Reader, ColourLineReadLikeAtoi) {
  const ColourCase cases[] = {{"15", 15},   {"   12x", 12}, {"abc", 0},     {"", 0},
                              {"-1", -1},   {"+7", 7},      {"1300", 1300}, {"32768", -32768},
                              {"65537", 1}, {"- 5", 0}};
  for (const ColourCase& c : cases) {
    Menu menu = support::menu_from(std::string(c.line) + "\nT\n");
    EXPECT_EQ(menu_colour(menu), c.colour) << '"' << c.line << '"';
  }
}

}  // namespace
}  // namespace glymora
