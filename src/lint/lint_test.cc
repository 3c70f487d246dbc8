/*
 * Pins the exact wording, line numbers and order of what the menu linter reports. A test writes a
 * datafile as a string, has the support helpers read it into a Menu, and compares the text that
 * diagnose, refusal_reason or prompt_refusal returns for it. Line numbers in the expectations
 * count the lines of the datafile, which differ from table rows once a long line is split. Most
 * tables expect the whole text, so an extra finding fails just as a missing one does. The last
 * test also follows the colour into the RIP script. The tests keep no state between them and can
 * run in any order.
 */
#include "lint/lint.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <tuple>

#include "names/names.h"
#include "rip/rip.h"

#include "support/menu.h"

namespace glymora {
namespace {

// Reads with the helper's default settings and lints for the classic layout with no board, so
// findings about a board's own keys cannot turn up in tests that use this.
std::string warnings_for(const std::string& bytes) {
  return diagnose(support::menu_from(bytes), "MAIN.DAT");
}

// Other tests lean on this: as the worked example gives no warning, one that appears after a
// change to it comes from that change.
TEST(Lint, NoneForAGoodMenu) { EXPECT_EQ(warnings_for(support::kWorkedExample), ""); }

TEST(Lint, OneLinePerFinding) {
  const std::pair<std::string, std::string> cases[] = {
      {"15\nT\nF\nFiles\nd\n",
       "glymora: MAIN.DAT:3: warning: key line \"F\" has no second character: the item has no "
       "hotkey\n"},
      {"15\nT\n(F)\nFiles\nd\n( )\nSpace\nd\n",
       "glymora: MAIN.DAT:6: warning: this item falls in the right column with no visible hotkey; "
       "the ANS and TXT "
       "menus leave it out\n"
       "glymora: MAIN.DAT:7: warning: label \"Space\" does not contain its hotkey ' '; the RIP "
       "button cannot "
       "highlight it\n"},
      {"15\nT\n(X)\nFiles\nd\n",
       "glymora: MAIN.DAT:4: warning: label \"Files\" does not contain its hotkey 'X'; the RIP "
       "button cannot "
       "highlight it\n"},
      {"15\n" + std::string(36, 't') +
           "\n(T)\nThis is a long enough label\nand a long description\n",
       "glymora: MAIN.DAT:2: warning: title is 36 characters long; the ANS screen shows its first "
       "35\n"},
      {"15\nA wide title for a tiny menu\n(F)\nF\nd\n",
       "glymora: MAIN.DAT:2: warning: title is wider than the RIP window (280 units at 10 a "
       "character, the window "
       "60)\n"},
      {"bright\nT\n(F)\nFiles\nd\n",
       "glymora: MAIN.DAT:1: warning: colour line \"bright\" is not a number from 0 to 15 (RIP "
       "colours); 0 is "
       "used\n"},
      {"16\nT\n(F)\nFiles\nd\n",
       "glymora: MAIN.DAT:1: warning: colour line \"16\" is not a number from 0 to 15 (RIP "
       "colours); 16 is used\n"},
      {"15\nT\n(F)\nFiles\n" + std::string(100, 'd') + "\n",
       "glymora: MAIN.DAT:5: warning: line is 100 characters long; it is read as several rows of "
       "at most 98, "
       "moving every later line\n"
       "glymora: MAIN.DAT:5: warning: the last item group is incomplete: it has no label or "
       "description line\n"},
      {"15\nT\n(F)\nFiles\n",
       "glymora: MAIN.DAT:3: warning: the last item group is incomplete: it has no description "
       "line\n"},
      {"15\nT\n(F)\nFi<>les\nd\n",
       "glymora: MAIN.DAT:4: warning: label holds \"<>\", which splits the RIP button's fields\n"},
      {"15\nA<>B\n(F)\nFiles\nd\n",
       "glymora: MAIN.DAT:2: warning: title holds \"<>\", which splits the RIP title button's "
       "fields\n"},
  };
  // The datafile is printed on a failure because the cases have no names.
  for (const auto& [data, expected] : cases) EXPECT_EQ(warnings_for(data), expected) << data;
}

// With a board, a hotkey that is the board's own command where the menu
// is shown: a prefix key always, a command letter when the label does not
// say what the board does with it.
TEST(Lint, BoardsOwnKeys) {
  const std::string menu =
      "15\nT\n(F)\nFiles\nd\n(m)\nmessages\nd\n(D)\nDownloads\nd\n(/)\n/ Slash\nd\n(h)\nhelp\nd\n";
  const std::pair<const char*, std::string> cases[] = {

      {"icyboard",
       "glymora: MAIN.DAT:7: warning: with --board icyboard, hotkey 'm' is graphics mode at the "
       "conference prompt, and the label \"messages\" does not say so\n"},
      {"wwiv",
       "glymora: MAIN.DAT:12: warning: with --board wwiv, hotkey '/' is the first of two keys at "
       "its menu prompt: the choice cannot be picked with it\n"},
      {"synchronet",
       "glymora: MAIN.DAT:12: warning: with --board synchronet, hotkey '/' is the first of two "
       "keys "
       "at a command shell's prompt: the choice cannot be picked with it\n"},
      {"pcboard",
       "glymora: MAIN.DAT:15: warning: with --board pcboard, hotkey 'h' is the menu's help at its "
       "menu prompt: the choice cannot be picked with it\n"},
      {"enigma", ""},
  };
  // The board is looked up by the name that --board takes, and that same name must come back in
  // the warning.
  for (const auto& [board, expected] : cases)
    EXPECT_EQ(diagnose(support::menu_from(menu), "MAIN.DAT", kClassicLayout, find_board(board)),
              expected)
        << board;
}

TEST(Lint, LinesBeyondTheTable) {
  std::string data = support::kWorkedExample;
  for (int k = 0; k < 100; ++k) data += "x\n";
  const std::string w = warnings_for(data);
  // Searched for rather than compared whole, because the filler lines bring findings of their own:
  // an "x" read as a key line has no second character.
  EXPECT_NE(w.find("glymora: MAIN.DAT:100: warning: lines from here on are ignored: at most 99 "
                   "rows are read\n"),
            std::string::npos)
      << w;
  // Exactly 99 lines: nothing is ignored.
  std::string full = "15\nT\n";
  // Two lines and 97 more make 99. The last line feed fills the last row and no byte follows it,
  // so ignored_from stays 0.
  for (int k = 0; k < 97; ++k) full += "x\n";
  EXPECT_EQ(warnings_for(full).find("ignored"), std::string::npos);
}

// A refusal names the layout that would hold the menu, with its numbers.
TEST(Lint, RefusalsNameTheLayoutThatHolds) {
  auto menu = [](int n, int label_len, int desc_len) {
    std::string data = "15\nT\n";
    for (int k = 0; k < n; ++k)
      data += "(A)\n" + std::string(static_cast<size_t>(k == 0 ? label_len : 1), 'A') + "\n" +
              std::string(static_cast<size_t>(k == 0 ? desc_len : 1), 'd') + "\n";
    // The large layout's row count is needed even for the classic cases. 37 choices take 2 + 37 *
    // 3 = 113 rows, while a reading of 99 rows would stop at (99 - 2) / 3 = 32 choices, and the
    // count in the refusal would be wrong.
    return support::menu_from(data, kLargeLayout.rows_read);
  };
  // No line number follows the file name, since a refusal is about the menu as a whole.
  const std::string start = "glymora: MAIN.DAT: ";
  // The 40 is the 20 + 20 of the cases that use this text. Over 32 characters the large layout
  // puts one choice to a row, which halves 36 to 18.
  const std::string eighteen =
      " (18 when the longest label and description add up to more than 32, as here: 40)\n";
  // The cases sit close to the limits. 19 choices are under 36 but refused at width 40, where 18
  // fit. Widths 30 + 43 = 73 are one over the 72 of a single column, so shorten by 1. In the
  // classic layout 14 + 16 = 30 is three over the 27 of two columns, and six choices are too many
  // for the four of one column. The last case, 36 choices at 12 + 20 = 32, fills the large layout
  // exactly and is accepted.
  const std::tuple<Menu, const Layout*, std::string> cases[] = {
      {menu(20, 8, 10), &kClassicLayout,
       "20 choices; the RIP screen holds 16 in the classic layout, 36 with --layout=large\n"},
      {menu(20, 20, 20), &kClassicLayout,
       "20 choices; the RIP screen holds 16 in the classic layout, 36 with --layout=large" +
           eighteen},
      {menu(37, 8, 10), &kLargeLayout, "37 choices; the RIP screen holds 36 with --layout=large\n"},
      {menu(19, 20, 20), &kLargeLayout,
       "19 choices; the RIP screen holds 36 with --layout=large" + eighteen},
      {menu(2, 30, 43), &kLargeLayout,
       "longest label 30 (line 4) + longest description 43 (line 5) = 73 characters; "
       "--layout=large fits 72 one to a row (at most 18 choices), 32 two to a row: shorten by 1\n"},
      {menu(6, 14, 16), &kClassicLayout,
       "longest label 14 (line 4) + longest description 16 (line 5) = 30 characters; 59 fit in "
       "one column (at most 4 choices), 27 in two: shorten by 3, or use --layout=large, which "
       "holds this menu\n"},
      {menu(36, 12, 20), &kLargeLayout, ""},
  };
  // An accepted menu must give an empty text, so the prefix is added only when a refusal is
  // expected.
  for (const auto& [m, layout, expected] : cases)
    EXPECT_EQ(refusal_reason(m, "MAIN.DAT", *layout), expected.empty() ? "" : start + expected)
        << layout->name << " " << button_count(m);
}

// With a board, the frame leaves the rows under it that the board's prompt
// takes; the classic layout always does, the large one holds fewer choices.
TEST(Lint, RefusalsLeaveTheBoardsPromptItsRows) {
  // The description stays one character long, so the label decides the columns: 8 + 1 = 9 goes two
  // to a row in the large layout, 40 + 1 = 41 is over 32 and goes one to a row.
  auto menu = [](int n, int label_len) {
    std::string data = "15\nT\n";
    for (int k = 0; k < n; ++k)
      data += "(A)\n" + std::string(static_cast<size_t>(k == 0 ? label_len : 1), 'A') + "\nd\n";
    return support::menu_from(data, kLargeLayout.rows_read);
  };
  const std::string start = "glymora: MAIN.DAT: ";
  struct Case {
    Menu menu;
    const Layout* layout;
    const char* board;
    // The same board can need a different number of rows with the lightbar and without it: 36
    // choices pass for enigma only with it, and for icyboard only without it.
    bool lightbar;
    std::string expected;
  };
  // A prompt row more costs one row of choices. Prompts of 2, 3 and 4 rows leave 17, 16 and 15
  // rows, which is 34, 32 and 30 choices two to a row, or 17 and 15 one to a row in the mystic and
  // wwiv cases. Several pairs stand on both sides of a limit, such as 30 and 31 for wwiv. The two
  // classic cases fill that layout, 16 in two columns and 4 in one, and still pass with the 4-row
  // prompt.
  const Case cases[] = {
      {menu(36, 8), &kLargeLayout, "wwiv", false,
       "36 choices; the large layout holds 30 with --board wwiv, whose prompt takes 4 rows "
       "under the menu\n"},
      {menu(31, 8), &kLargeLayout, "wwiv", false,
       "31 choices; the large layout holds 30 with --board wwiv, whose prompt takes 4 rows "
       "under the menu\n"},
      {menu(30, 8), &kLargeLayout, "wwiv", false, ""},
      {menu(33, 8), &kLargeLayout, "synchronet", false,
       "33 choices; the large layout holds 32 with --board synchronet, whose prompt takes 3 rows "
       "under the menu\n"},
      {menu(35, 8), &kLargeLayout, "enigma", false,
       "35 choices; the large layout holds 34 with --board enigma, whose prompt takes 2 rows "
       "under the menu\n"},
      {menu(34, 8), &kLargeLayout, "enigma", false, ""},
      {menu(36, 8), &kLargeLayout, "enigma", true, ""},
      {menu(36, 8), &kLargeLayout, "icyboard", false, ""},
      {menu(36, 8), &kLargeLayout, "icyboard", true,
       "36 choices; the large layout holds 34 with --board icyboard, whose prompt takes 2 rows "
       "under the menu\n"},
      {menu(35, 8), &kLargeLayout, "mystic", false,
       "35 choices; the large layout holds 34 with --board mystic, whose prompt takes 2 rows "
       "under the menu\n"},
      {menu(36, 8), &kLargeLayout, "mystic", true,
       "36 choices; the large layout holds 34 with --board mystic, whose prompt takes 2 rows "
       "under the menu\n"},
      {menu(34, 8), &kLargeLayout, "mystic", true, ""},
      {menu(18, 40), &kLargeLayout, "mystic", false,
       "18 choices, one to a row; the large layout holds 17 one to a row with --board mystic, "
       "whose prompt takes 2 rows under the menu\n"},
      {menu(16, 40), &kLargeLayout, "wwiv", false,
       "16 choices, one to a row; the large layout holds 15 one to a row with --board wwiv, "
       "whose prompt takes 4 rows under the menu\n"},
      {menu(16, 8), &kClassicLayout, "wwiv", false, ""},
      {menu(4, 40), &kClassicLayout, "wwiv", false, ""},
  };
  // The result of find_board is dereferenced here, so a case may name only a board that it knows.
  for (const Case& c : cases)
    EXPECT_EQ(prompt_refusal(c.menu, "MAIN.DAT", *c.layout, *find_board(c.board), c.lightbar),
              c.expected.empty() ? "" : start + c.expected)
        << c.board << " " << c.layout->name << " " << button_count(c.menu);
}

// With --cp437 the findings quote the menu's letters as UTF-8, and say
// what the letters beyond ASCII do to the board and the RIP file.
TEST(Lint, LettersBeyondAscii) {
  // Stops after the colon so that an expectation can go on with its own line number.
  const std::string w = "glymora: MAIN.DAT:";
  const std::pair<std::string, std::string> cases[] = {
      {"15\nT\n(Ü)\nÜbersicht\na\n",
       w + "3: warning: hotkey 'Ü' is beyond ASCII: the RIP button sends the code page 437 byte "
           "0x9A and the TXT menu shows 'U'; the board must expect that byte\n"},
      {"15\nT\n(é)\nÉcrire\na\n(X)\nÄrger\nb\n",
       w +
           "3: warning: hotkey 'é' is beyond ASCII: the RIP button sends the code page 437 byte "
           "0x82 and the TXT menu shows 'e'; the board must expect that byte\n" +
           w +
           "4: warning: label \"Écrire\" holds its hotkey 'é' only as 'É'; a RIP client "
           "highlights the exact character\n" +
           w +
           "7: warning: label \"Ärger\" does not contain its hotkey 'X'; the RIP button "
           "cannot highlight it\n"},
      {"15\nA\u00A0B\n(F)\nF\nd\n",
       w + "2: warning: title holds a no-break space (0xFF), which the RIP title's triplex font "
           "cannot draw; the RIP file writes a plain space in its place\n"},
      {"15\nT\u20AC\t\n(F)\nF\nd\n",
       w + "2: warning: dropped \"\u20AC\" (UTF-8), 0x09: only the printable characters of code "
           "page 437 are kept\n"},
      {"15\nCafé\n(F)\nFi\x82les\nd\n",
       w + "4: warning: byte 0x82 is not UTF-8, though line 2 holds UTF-8: the whole datafile is "
           "read as code page 437 bytes\n"},
      // A DOS editor's file is code page 437 throughout: nothing to say.
      {"15\nCaf\x82\n(F)\nFi\x82les\nd\n", ""},
  };
  // These need the code page 437 reading; the ASCII one would drop the letters before a finding
  // could quote them.
  for (const auto& [bytes, expected] : cases)
    EXPECT_EQ(diagnose(support::cp437_menu_from(bytes), "MAIN.DAT"), expected) << bytes;
  // A board's findings quote the letters alike.
  const std::string icy = diagnose(support::cp437_menu_from("15\nT\n(S)\nStraße\nd\n"), "MAIN.DAT",
                                   kClassicLayout, find_board("icyboard"));
  // Looks for the quoted label alone, so the rest of the board's wording is free to change. The
  // menu holds the ß as one byte, and the finding must turn it back into UTF-8.
  EXPECT_NE(icy.find("the label \"Straße\" does not say so"), std::string::npos) << icy;
}

TEST(Lint, NamesStayOnOneLine) {
  // The menu has one finding, the hotkey 'X' that is not in "Files", so the text should hold one
  // line feed, its own. A raw line feed from the file name would make it two and break the rule of
  // one line per finding.
  const std::string warned =
      diagnose(support::menu_from("15\nT\n(X)\nFiles\nd\n"), "two\nlines.dat");
  EXPECT_EQ(std::count(warned.begin(), warned.end(), '\n'), 1);
  // rfind with position 0 tests for a prefix: the name must show a backslash and an n where the
  // line feed was.
  EXPECT_EQ(warned.rfind("glymora: two\\nlines.dat:4: warning: ", 0), 0u);
}

// Two choices from one long line read as several rows: the rows named, not
// "line 2 is also line 2".
TEST(Warnings, ADuplicateHotkeyWithinOneLongLineNamesRows) {
  const std::string warned = diagnose(
      support::menu_from("15\n" + std::string(98, 'x') + std::string(392, 'y') + "\n"), "MAIN.DAT");
  EXPECT_NE(warned.find("MAIN.DAT:2: warning: hotkey 'y' of row 6 is also the hotkey of row 3, "
                        "both of this line read as several rows"),
            std::string::npos)
      << warned;
  EXPECT_EQ(warned.find("is also the hotkey of line"), std::string::npos) << warned;
}

// One datafile per finding, through the real program: exactly these lines
// on standard error, and the menus written as without them.
TEST(Warnings, EachFindingThroughTheProgram) {
  const std::string w = "glymora: MAIN.DAT:";
  const std::string pipe =
      "a pipe code that Mystic, Renegade, WWIV, ENiGMA\u00BD and Talisman read inside display "
      "files\n";
  // A pipe followed by digits, as in "|07", adds Synchronet to the boards named; "|@" takes the
  // shorter list above.
  const std::string pipe_digits =
      "a pipe code that Mystic, Renegade, WWIV, ENiGMA\u00BD, Talisman and Synchronet as installed "
      "read inside display files\n";
  std::string many = "15\nT\n";
  // The choices run from 'A' to 'T', each label being its own hotkey, so there is no duplicate and
  // no missing letter. The 62 rows are all read, and the refusal for 20 choices is the one thing
  // to report.
  for (char k = 'A'; k < 'A' + 20; ++k) many += std::string("(") + k + ")\n" + k + "\nd\n";
  const std::pair<std::string, std::string> cases[] = {
      {support::kWorkedExample, ""},
      // One choice to a row shows a hidden key too: no right column leaves it out.
      {"15\nT\n(F)\nFiles of all kinds\nEvery file area of this board\n( )\nHidden\nnothing\n",
       w + "7: warning: label \"Hidden\" does not contain its hotkey ' '; the RIP button cannot "
           "highlight it\n"},
      {"", w + "1: warning: the datafile is empty: no title, no choices\n"},
      {std::string("\x1A") + "15\nT\n",
       w + "1: warning: the datafile is empty: no title, no choices\n"},
      {"15\nT\n(F)\nFiles\na\n(F)\nForum\nb\n",
       w + "6: warning: hotkey 'F' is also the hotkey of line 3; the board cannot tell the two "
           "choices apart\n"},
      {"15\nT\n(x)\neXpert mode\na\n", w + "4: warning: label \"eXpert mode\" holds its hotkey 'x' "
                                           "only as 'X'; a RIP client highlights the exact "
                                           "character\n"},
      {"15\nT\n(^)\n^Up\na\n(`)\n`Tick\nb\n",
       w + "3: warning: hotkey '^' makes a RIP button that sends nothing in RIP clients\n" + w +
           "6: warning: hotkey '`' makes a RIP button that sends nothing in RIP clients\n"},
      {"15\nT\n(C)\nCaf\xC3\xA9 Corner\na\n",
       w + "4: warning: dropped \"\xC3\xA9\" (UTF-8): only printable ASCII is kept\n"},
      {"15\nT\n(F)\nFi\tles\xFF\na\n",
       w + "4: warning: dropped 0x09, 0xFF: only printable ASCII is kept\n"},
      {"15\nT\n(F)\nF\t\ti\tl\x01\x02\x03\x04\x05\x06\x07\x08e\x0Bs\na\n",
       w + "4: warning: dropped 0x09 x3, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07 and 2 more: only "
           "printable ASCII is "
           "kept\n"},
      {"15\nT\n(F)\nFiles\na\n\n(M)\nMessages\nb\n",
       w +
           "6: warning: the lines from here on look shifted: a key line such as \"(F)\" belongs "
           "here, and line 7 looks "
           "like one; a blank line moves every later line\n" +
           w + "6: warning: key line \"\" has no second character: the item has no hotkey\n" + w +
           "6: warning: this item falls in the right column with no visible hotkey; the ANS and "
           "TXT menus leave it "
           "out\n" +
           w + "9: warning: key line \"b\" has no second character: the item has no hotkey\n" + w +
           "9: warning: the last item group is incomplete: it has no label or description line\n"},
      {"; main menu\n15\nMain Menu\n(F)\nFiles\na\n",
       w +
           "1: warning: colour line \"; main menu\" is not a number from 0 to 15 (RIP colours); 0 "
           "is used\n" +
           w +
           "3: warning: the lines from here on look shifted: a key line such as \"(F)\" belongs "
           "here, and line 4 looks "
           "like one; line 1 looks like a comment, and a datafile has none: it moves every later "
           "line\n" +
           w +
           "4: warning: label \"(F)\" does not contain its hotkey 'a'; the RIP button cannot "
           "highlight it\n" +
           w + "6: warning: key line \"a\" has no second character: the item has no hotkey\n" + w +
           "6: warning: this item falls in the right column with no visible hotkey; the ANS and "
           "TXT menus leave it "
           "out\n" +
           w +
           "6: warning: the last item group is incomplete: it has no label or description line\n"},
      {"15\nT\n(F)\nFiles\n(M)\nMessages\nb\n(G)\nGoodbye\nc\n",
       w +
           "6: warning: the lines from here on look shifted: a key line such as \"(F)\" belongs "
           "here, and line 8 looks "
           "like one; a line is missing before here\n" +
           w +
           "7: warning: label \"b\" does not contain its hotkey 'e'; the RIP button cannot "
           "highlight it\n" +
           w + "9: warning: the last item group is incomplete: it has no description line\n" + w +
           "10: warning: label \"c\" does not contain its hotkey 'o'; the RIP button cannot "
           "highlight it\n"},
      {"15\n|07Main\n(F)\nFiles @USER@\n%UN and @X1F\n(M)\nMsg |@x\nd\n",
       w + "2: warning: title holds \"|07\", " + pipe_digits + w +
           "4: warning: label holds \"@USER@\", a macro that PCBoard-style boards and Synchronet "
           "read inside display "
           "files\n" +
           w +
           "5: warning: description holds \"%UN\", an MCI code that ENiGMA\u00BD reads inside "
           "display files\n" +
           w +
           "5: warning: description holds \"@X1F\", a colour code that PCBoard-style boards and "
           "Synchronet read "
           "inside display files\n" +
           w + "7: warning: label holds \"|@\", " + pipe},
      {many,
       "glymora: MAIN.DAT: 20 choices; the RIP screen holds 16 in the classic layout, 36 with "
       "--layout=large\n"},
      {"15\nT\n(F)\nFiles\nd\n(A)\nA much longer label\n" + std::string(45, 'd') + "\n",
       "glymora: MAIN.DAT: longest label 19 (line 7) + longest description 45 (line 8) = 64 "
       "characters; 59 fit in one "
       "column (at most 4 choices), 27 in two: shorten by 5, or use --layout=large, which "
       "holds this menu\n"},
  };
  for (const auto& [data, expected] : cases) {
    const Menu menu = support::menu_from(data);
    // Both texts are joined, warnings first, so a case also proves that the other one is empty.
    // They need no separator because every line brings its own line feed.
    EXPECT_EQ(diagnose(menu, "MAIN.DAT") + refusal_reason(menu, "MAIN.DAT"), expected) << data;
  }
}

// The colour stays two MegaNum digits in both places the script writes it,
// and the warning judges the number as written and says what is used.
TEST(Lint, ColourOutsideTheRipColours) {
  // Holds the colour line, the two digits expected in the script, and the end of the warning, null
  // when there is none. Digits are base 36: 15 is 0F, 16 is 0G, and 1295 = 35 * 36 + 35 is ZZ, the
  // most two digits hold, so 1300 falls back to 0F. The value wraps at 16 bits: 65551 - 65536 = 15
  // gives 0F, yet it is still warned about because the number as written is judged.
  const std::tuple<const char*, const char*, const char*> cases[] = {
      {"15", "0F", nullptr},
      {"-1", "06", "-1 is used"},
      {"-5", "02", "-5 is used"},
      {"16", "0G", "16 is used"},
      {"1295", "ZZ", "1295 is used"},
      {"1300", "0F", "15 is used in the RIP file"},
      {"7240", "0F", "15 is used in the RIP file"},
      {"-29", "0F", "15 is used in the RIP file"},
      {"-1620", "0F", "15 is used in the RIP file"},
      {"2484", "0F", "15 is used in the RIP file"},
      {"-100", "0F", "15 is used in the RIP file"},
      {"32767", "0F", "15 is used in the RIP file"},
      {"65536", "00", "0 is used"},
      {"65551", "0F", "15 is used"},
  };
  for (auto [line, digits, used] : cases) {
    // Replaces the first two characters of the worked example, its two-digit colour, and keeps the
    // line feed after them, so the new colour may have any length.
    const std::string data = std::string(line) + support::kWorkedExample.substr(2);
    const Menu menu = support::menu_from(data);
    const std::string script = rip_script(menu, rip_layout(menu));
    std::vector<std::string> lines;
    for (size_t at = 0, end; at <= script.size(); at = end + 1) {
      // With no line feed left, find returns npos and min brings it back to the end of the script.
      // The last piece is then added and the next start lies past the end, which stops the loop.
      end = std::min(script.find('\n', at), script.size());
      lines.push_back(script.substr(at, end - at));
    }
    ASSERT_GE(lines.size(), 6u) << line;
    // The 34 characters are 24 before the colour, its two digits and 8 after it. A colour one
    // digit too long or short would shift those last 8 and fail here; what follows them on the
    // line is left unchecked.
    EXPECT_EQ(lines[2].substr(0, 34), std::string("!|1B00000206JK030F000F08") + digits + "00000F07")
        << line;
    EXPECT_EQ(lines[4],
              std::string("!|Y00000100|c00|1B2S0K0201EY010F000F0807000A") + digits + "0700005A")
        << line;
    // The number is quoted as it stands in the datafile, not as the wrapped value, so 65536
    // appears in the text although 0 is used.
    const std::string expected =
        used ? "glymora: MAIN.DAT:1: warning: colour line \"" + std::string(line) +
                   "\" is not a number from 0 to 15 (RIP colours); " + used + "\n"
             : "";
    EXPECT_EQ(warnings_for(data), expected) << line;
  }
}

}  // namespace
}  // namespace glymora
