#include "text/text.h"

#include <gtest/gtest.h>

#include "support/menu.h"

namespace glymora {
namespace {

std::string sp(size_t n) { return std::string(n, ' '); }
const std::string kDashes(79, '-');
const std::string kExample = "15\nMain Menu\n(F)\nFiles\nFile areas\n(M)\nMessages\nMessage areas\n";

struct CellCase {
  std::string label;
  char hotkey;
  int label_width;
  Column column;
  std::string cell;
};

TEST(ItemCells, LabelCell) {
  const CellCase cases[] = {
      {"Files", 'F', 8, Column::left, "iles" + sp(5)},
      {"Files", 'X', 8, Column::left, " Files" + sp(3)},
      {"files", 'F', 8, Column::left, " files" + sp(3)},  // case matters
      {"Files", 'f', 8, Column::right, " Files" + sp(3)},
      {"", 'F', 8, Column::left, sp(9)},
      {"", '\0', 0, Column::left, " "},
      {"Goodbye", 'X', 10, Column::left, " Goodbye" + sp(3)},
      {"Files", 'F', 32, Column::right, "iles" + sp(29)},
      // From 33 on the field's own width shows: 34 on the left, 33 on the right.
      {"Files", 'F', 33, Column::left, "iles" + sp(30)},
      {"Files", 'F', 33, Column::right, "iles" + sp(29)},
      {"Ten chars!", 'X', 40, Column::left, " Ten chars!" + sp(23)},
      {"Ten chars!", 'X', 40, Column::right, " Ten chars!" + sp(22)},
      {"A" + std::string(39, 'a'), 'X', 40, Column::left, " A" + std::string(39, 'a')},
      {"A" + std::string(39, 'a'), 'A', 40, Column::right, std::string(39, 'a')},
      // A long text is cut at label_width + 1.
      {"A" + std::string(49, 'a'), 'X', 40, Column::left, " A" + std::string(39, 'a')},
  };
  for (const CellCase& c : cases)
    EXPECT_EQ(label_cell(c.label, c.hotkey, c.label_width, c.column), c.cell)
        << '"' << c.label << "\" " << c.hotkey << " w=" << c.label_width;
}

TEST(ItemCells, DescriptionCell) {
  const std::tuple<std::string, int, std::string> cases[] = {
      {"File areas", 8, "File areas" + sp(17)},
      {std::string(27, 'd'), 8, std::string(27, 'd')},
      {"", 0, sp(35)},
      {std::string(35, 'd'), 0, std::string(35, 'd')},
      {std::string(30, 'd'), 10, std::string(30, 'd') + sp(4)},  // longer than 25: to 34
      {std::string(33, 'd'), 5, std::string(33, 'd') + sp(1)},
      {std::string(40, 'd'), 10, std::string(40, 'd')},
      {std::string(34, 'd'), 10, std::string(34, 'd')},
      {"", 35, ""},
      {"abc", 40, "abc" + sp(31)},
  };
  for (const auto& [desc, width, cell] : cases) EXPECT_EQ(desc_cell(desc, width), cell) << desc << " w=" << width;
}

TEST(ItemCells, TrimRight) {
  const std::pair<std::string, std::string> cases[] = {
      {"abc   ", "abc"}, {"   ", ""}, {"", ""}, {" a b ", " a b"}, {"tab\t", "tab\t"}};
  for (auto [in, out] : cases) {
    trim_right(in);
    EXPECT_EQ(in, out);
  }
}

TEST(Txt, WorkedExample) {
  const std::string row = "  (F)iles" + sp(5) + "  File areas" + sp(17) + "  (M)essages" + sp(2) + "  Message areas";
  ASSERT_EQ(row.size(), 72u);
  EXPECT_EQ(txt_menu(testing::menu_from(kExample)), "\n" + sp(36) + "Main Menu\n" + kDashes + "\n\n" + row);
  // With a third item the last row has no right item and ends with a line feed.
  EXPECT_EQ(txt_menu(testing::menu_from(kExample + "(G)\nGoodbye\nLog off\n")),
            "\n" + sp(36) + "Main Menu\n" + kDashes + "\n\n" + row + "\n  (G)oodbye" + sp(3) + "  Log off" + sp(20) + "\n");
  // One item alone: 43 characters and a line feed.
  EXPECT_EQ(txt_menu(testing::menu_from("15\nMain Menu\n(F)\nFiles\nFile areas\n")),
            "\n" + sp(36) + "Main Menu\n" + kDashes + "\n\n  (F)iles  " + "  File areas" + sp(20) + "\n");
}

TEST(Txt, TitleBlock) {
  const std::pair<size_t, size_t> cases[] = {{0, 40}, {9, 36}, {10, 35}, {79, 1}, {80, 0}, {81, 0}, {97, 0}};
  for (auto [len, pad] : cases) {
    std::string title(len, 'T');
    EXPECT_EQ(txt_menu(testing::menu_from("1\n" + title + "\n")), "\n" + sp(pad) + title + "\n" + kDashes + "\n") << len;
  }
}

TEST(Txt, RightItemNeedsVisibleHotkey) {
  const std::string left = "\n  (F)iles  " + std::string("  a") + sp(29);
  for (const char* key : {"( )", "(", ""}) {
    std::string txt = txt_menu(testing::menu_from("1\nT\n(F)\nFiles\na\n" + std::string(key) + "\nNews\nb\n"));
    EXPECT_EQ(txt.substr(txt.find("\n\n") + 1), left + "\n") << '"' << key << '"';
  }
}

TEST(Txt, MissingHotkeyShownAsSpace) {
  std::string txt = txt_menu(testing::menu_from("1\nT\nF\nFiles\na\n"));
  EXPECT_EQ(txt.find('\0'), std::string::npos);
  EXPECT_NE(txt.find("\n  ( ) Files  a"), std::string::npos);
}

TEST(Txt, PairCutShortAfterKeyLine) {
  Menu menu = testing::menu_from("1\nT\n(F)\nFiles\na\n(M)\nMessages\nb\n(Z)\n");
  ASSERT_EQ(menu.line_count, 9);
  std::string txt = txt_menu(menu);
  std::string last = "\n  (Z)" + sp(9) + "  " + sp(27) + "\n";
  EXPECT_EQ(txt.substr(txt.size() - last.size()), last);
}

TEST(Txt, RightItemWithEmptyDescriptionKeepsItsSpaces) {
  std::string txt = txt_menu(testing::menu_from("1\nT\n(F)\nFiles\na\n(M)\nMenu\n"));
  EXPECT_EQ(txt.substr(txt.rfind('\n')), "\n  (F)iles  " + std::string("  a") + sp(29) + "  (M)enu   " + "  ");
}

TEST(Txt, WideLabelsInShortMenu) {
  // label_width 10: a 30-character left description pushes the right item to
  // the 53rd character; one of 40 characters to the 59th.
  for (auto [desc_len, at] : {std::pair{30, 52}, std::pair{40, 58}}) {
    std::string txt = txt_menu(testing::menu_from("1\nT\n(A)\nAlpha12345\n" + std::string(desc_len, 'd') + "\n(B)\nBeta\nb\n"));
    std::string row = txt.substr(txt.rfind('\n') + 1);
    EXPECT_EQ(row.find("(B)") - 2, static_cast<size_t>(at)) << desc_len;
  }
}

TEST(Preview, TitleBlockAboveRows) {
  Menu menu = testing::menu_from(kExample);
  Console console;
  preview_txt(menu, console);
  EXPECT_EQ(console.pending, "\n" + kDashes + "\n" + txt_menu(menu));

  Console terminal;
  terminal.terminal = true;
  preview_txt(menu, terminal);
  EXPECT_EQ(terminal.pending.rfind("\x1b[0;37;40m\x1b[2J\x1b[0m\x1b[1;1H", 0), 0u);
}

TEST(Preview, NoRowsBeyondSixteenItems) {
  std::string data = "1\nMany\n";
  for (int k = 0; k < 17; ++k) data += "(A)\nA\nd\n";
  Console console;
  preview_txt(testing::menu_from(data), console);
  EXPECT_EQ(console.pending, "\n" + kDashes + "\n\n" + sp(38) + "Many\n" + kDashes + "\n");
}

}  // namespace
}  // namespace glymora
