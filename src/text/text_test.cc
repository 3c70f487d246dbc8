#include "text/text.h"

#include <gtest/gtest.h>

#include "support/menu.h"

namespace glymora {
namespace {

std::string sp(size_t n) { return std::string(n, ' '); }
const std::string kDashes(79, '-');

TEST(Txt, WorkedExample) {
  const std::string row =
      "  (F)iles" + sp(5) + "  File areas" + sp(17) + "  (M)essages" + sp(2) + "  Message areas";
  ASSERT_EQ(row.size(), 72u);
  EXPECT_EQ(txt_menu(support::menu_from(support::kWorkedExample)),
            "\n" + sp(36) + "Main Menu\n" + kDashes + "\n\n" + row);
  // With a third item the last row has no right item and ends with a line feed.
  EXPECT_EQ(txt_menu(support::menu_from(support::kWorkedExample + "(G)\nGoodbye\nLog off\n")),
            "\n" + sp(36) + "Main Menu\n" + kDashes + "\n\n" + row + "\n  (G)oodbye" + sp(3) +
                "  Log off" + sp(20) + "\n");
  // One item alone: 43 characters and a line feed.
  EXPECT_EQ(
      txt_menu(support::menu_from("15\nMain Menu\n(F)\nFiles\nFile areas\n")),
      "\n" + sp(36) + "Main Menu\n" + kDashes + "\n\n  (F)iles  " + "  File areas" + sp(20) + "\n");
}

TEST(Txt, TitleBlock) {
  const std::pair<size_t, size_t> cases[] = {{0, 40}, {9, 36}, {10, 35}, {79, 1},
                                             {80, 0}, {81, 0}, {97, 0}};
  for (auto [len, pad] : cases) {
    std::string title(len, 'T');
    EXPECT_EQ(txt_menu(support::menu_from("1\n" + title + "\n")),
              "\n" + sp(pad) + title + "\n" + kDashes + "\n")
        << len;
  }
}

TEST(Txt, RightItemNeedsVisibleHotkey) {
  const std::string left = "\n  (F)iles  " + std::string("  a") + sp(29);
  for (const char* key : {"( )", "(", ""}) {
    std::string txt =
        txt_menu(support::menu_from("1\nT\n(F)\nFiles\na\n" + std::string(key) + "\nNews\nb\n"));
    EXPECT_EQ(txt.substr(txt.find("\n\n") + 1), left + "\n") << '"' << key << '"';
  }
}

TEST(Txt, MissingHotkeyShownAsSpace) {
  std::string txt = txt_menu(support::menu_from("1\nT\nF\nFiles\na\n"));
  EXPECT_EQ(txt.find('\0'), std::string::npos);
  EXPECT_NE(txt.find("\n  ( ) Files  a"), std::string::npos);
}

TEST(Txt, PairCutShortAfterKeyLine) {
  Menu menu = support::menu_from("1\nT\n(F)\nFiles\na\n(M)\nMessages\nb\n(Z)\n");
  ASSERT_EQ(menu.line_count, 9);
  std::string txt = txt_menu(menu);
  std::string last = "\n  (Z)" + sp(9) + "  " + sp(27) + "\n";
  EXPECT_EQ(txt.substr(txt.size() - last.size()), last);
}

TEST(Txt, RightItemWithEmptyDescriptionKeepsItsSpaces) {
  std::string txt = txt_menu(support::menu_from("1\nT\n(F)\nFiles\na\n(M)\nMenu\n"));
  EXPECT_EQ(txt.substr(txt.rfind('\n')),
            "\n  (F)iles  " + std::string("  a") + sp(29) + "  (M)enu   " + "  ");
}

TEST(Preview, WideLabelsStayInPairs) {
  // label_width 10: a 30-character left description pushes the right item to
  // the 53rd character; one of 40 characters to the 59th.
  for (auto [desc_len, at] : {std::pair{30, 52}, std::pair{40, 58}}) {
    std::string txt = preview_txt(support::menu_from(
        "1\nT\n(A)\nAlpha12345\n" + std::string(desc_len, 'd') + "\n(B)\nBeta\nb\n"));
    std::string row = txt.substr(txt.rfind('\n') + 1);
    EXPECT_EQ(row.find("(B)") - 2, static_cast<size_t>(at)) << desc_len;
  }
}

// A refused menu's pairs, and a long title, are cut at column 80.
TEST(Preview, NoLinePastColumnEighty) {
  const std::string txt = preview_txt(
      support::menu_from("1\n" + std::string(90, 't') + "\n(A)\nAlpha\n" + std::string(40, 'd') +
                         "\n(B)\nBeta\n" + std::string(40, 'e') + "\n"));
  size_t longest = 0;
  for (size_t at = 0, end; at <= txt.size(); at = end + 1) {
    end = std::min(txt.find('\n', at), txt.size());
    longest = std::max(longest, end - at);
  }
  EXPECT_EQ(longest, 80u);
  EXPECT_NE(txt.find(std::string(80, 't') + "\n"), std::string::npos);
}

TEST(Txt, OneItemPerRowWhenPairsDoNotFit) {
  // Label width 8 and a 30-character description: 38 > 27, so every item has
  // a row of its own, whatever its hotkey, ended by a line end.
  const std::string txt = txt_menu(support::menu_from("1\nT\n(F)\nFiles\n" + std::string(30, 'd') +
                                                      "\n \nMessages\nm   \nF\nCut\n"));
  EXPECT_EQ(txt.substr(txt.find(kDashes) + kDashes.size()),
            "\n\n  (F)iles       " + std::string(30, 'd') + "\n" + "  ( ) Messages  m\n" +
                "  ( ) Cut       \n");
}

TEST(Preview, TitleBlockAboveRows) {
  Menu menu = support::menu_from(support::kWorkedExample);
  EXPECT_EQ(preview_txt(menu), "\n" + kDashes + "\n" + txt_menu(menu));
}

TEST(Preview, NoRowsBeyondSixteenItems) {
  std::string data = "1\nMany\n";
  for (int k = 0; k < 17; ++k) data += "(A)\nA\nd\n";
  EXPECT_EQ(preview_txt(support::menu_from(data)),
            "\n" + kDashes + "\n\n" + sp(38) + "Many\n" + kDashes + "\n");
}

}  // namespace
}  // namespace glymora

namespace glymora {
namespace {

// A code page 437 menu in plain text is the menu its base letters make, as
// if the operator had typed them: é e, Ü U, ß ss, æ ae, in every layout.
TEST(Txt, LettersBeyondAsciiAsBaseLetters) {
  const std::string letters =
      "15\nMenü Générale\n(Ü)\nÜbersicht\nAlles\n(S)\nStraße\nWeg\n(æ)\nÆrø\nKøb\n";
  const std::string base =
      "15\nMenu Generale\n(U)\nUbersicht\nAlles\n(S)\nStrasse\nWeg\n(a)\nAEr\nKb\n";
  const Menu menu = support::cp437_menu_from(letters), typed = support::menu_from(base);
  for (const Layout* layout : {&kClassicLayout, &kLargeLayout, &kNarrowLayout}) {
    EXPECT_EQ(txt_menu(menu, *layout), txt_menu(typed, *layout)) << layout->name;
    EXPECT_EQ(preview_txt(menu, *layout), preview_txt(typed, *layout)) << layout->name;
  }
  EXPECT_NE(txt_menu(menu).find("  (S)trasse"), std::string::npos);
}

// Base letters longer than their letters never take a row past column 80:
// a menu as wide as one to a row allows loses the end of its description.
TEST(Txt, BaseLettersKeepTheRowInside80Columns) {
  const std::string label =
      "Stra\xE1"
      "e" +
      std::string(34, 'x');  // 40 letters, 41 in ASCII
  const std::string desc(32, 'd');
  const Menu menu = support::menu_from("15\nT\n(S)\n" + label + "\n" + desc + "\n", kTableRows - 1,
                                       Charset::cp437);
  ASSERT_EQ(menu.label_width + menu.desc_width, kPlainTextItemRoom);
  const std::string txt = txt_menu(menu, kLargeLayout);
  const std::string row = "  (S)trasse" + std::string(34, 'x') + sp(4) + std::string(31, 'd');
  ASSERT_EQ(row.size(), 80u);
  EXPECT_NE(txt.find("\n" + row + "\n"), std::string::npos) << txt;
}

}  // namespace
}  // namespace glymora
