#include "keys/keys.h"

#include <gtest/gtest.h>

#include <array>

#include "support/menu.h"

namespace glymora {
namespace {

constexpr std::array<std::string_view, 2> kBoards = {"wwiv", "enigma"};

// What each line reads as, or the warning it gives.
TEST(Keys, EachLineReadOrTold) {
  const std::pair<std::string, std::string> cases[] = {
      {"F files\n", "F files "},
      {"  g   goodbye   # off\r\n", "G goodbye "},
      {"\xEF\xBB\xBF"
       "F files\n",
       "F files "},
      {"X menu FILES\n", "X menu FILES"},
      {"\\# doors\n", "# doors "},
      {"R raw wwiv MENU xfer # raw text keeps its #\n", "R raw MENU xfer # raw text keeps its #"},
      {"# a comment\n\n", ""},
      {"FF files\n",
       "1: \"FF\" is not a key: a line starts with one printable character, then its action"},
      {"F\n", "1: key 'F' has no action"},
      {"F file\n",
       "1: \"file\" is not an action; the actions are goodbye, menu, back, files, "
       "download, upload, messages, post, mail, doors, who, users, settings, "
       "bulletins, chat, info, feedback, lastcallers, door, raw (and only BOARD ACCESS)"},
      {"F menu\n", "1: menu takes the name of a datafile without .DAT: menu FILES"},
      {"F menu A.DAT\n", "1: \"A.DAT\" is not a menu name: letters, digits, _ and - only"},
      {"F goodbye now\n", "1: goodbye takes no argument, and \"now\" follows it"},
      {"L door LORD # the dragon\n", "L door LORD"},
      {"L door\n", "1: door takes the code the board names the door by: door LORD"},
      {"L door a;b\n", "1: \"a;b\" is not a door code: letters, digits, _ and - only"},
      {"F raw wwiv\n", "1: raw takes a package and the text to use there: raw wwiv ListFiles"},
      {"! only wwiv user.sysop == true # a comment is the board's\n",
       "! only wwiv user.sysop == true # a comment is the board's"},
      {"! only mystic\n",
       "1: only takes a package and its access for the key: only wwiv user.sysop == true"},
      // Beyond ASCII: UTF-8 read as the code page 437 byte, any other line
      // as code page 437 bytes; a character code page 437 lacks is no key.
      {"\u00dc goodbye # \u20ac\n", "\x9A goodbye "},
      {"\x9A goodbye\n", "\x9A goodbye "},
      {"\xC3 files\n", "\xC3 files "},
      {"P raw wwiv Caf\u00e9\n", "P raw Caf\x82"},
      {"\u20ac files\n",
       "1: \"\u20ac\" is not a key: a line starts with one printable character, then its action"},
      {"\xFF files\n",
       "1: \"\xFF\" is not a key: a line starts with one printable character, then its action"},
  };
  for (const auto& [bytes, wanted] : cases) {
    const KeyFile file = read_keys(bytes);
    std::string got;
    for (const KeyLine& line : file.lines)
      got += std::string(1, board_key(line.key)) + " " + std::string(action_word(line.action)) +
             " " + line.argument;
    for (const KeyLine& line : file.access)
      got += std::string(1, line.key) + " only " + line.board + " " + line.argument;
    for (const auto& [line, text] : file.problems) got += std::to_string(line) + ": " + text;
    EXPECT_EQ(got, wanted) << bytes;
  }
}

// The key-matching warnings, by line, then the menu's keys without one.
TEST(Keys, MatchedAgainstTheMenu) {
  const Menu menu = support::menu_from(
      "15\nMain\n(F)\nFiles\nd\n(M)\nMessages\nd\n(G)\nGoodbye\nd\n( )\nNone\nd\n");
  const KeyFile file = read_keys(
      "F files\nf menu FILES\nX who\nF raw wwiv ListFiles\nF raw wwiv Upload\nM raw mystic MN\n");
  EXPECT_EQ(
      diagnose_keys(menu, file, "MAIN.KEYS", kBoards),
      "glymora: MAIN.KEYS:2: warning: key 'f' is bound on line 1 already; this line is not used\n"
      "glymora: MAIN.KEYS:5: warning: key 'F' is bound on line 4 already; this line is not used\n"
      "glymora: MAIN.KEYS:6: warning: raw is for \"mystic\", which is no --board package; they "
      "are wwiv, enigma\n"
      "glymora: MAIN.KEYS: warning: hotkey 'M' (datafile line 6, \"Messages\") has no line; the "
      "board gets a placeholder for it\n"
      "glymora: MAIN.KEYS: warning: hotkey 'G' (datafile line 9, \"Goodbye\") has no line; the "
      "board gets a placeholder for it\n");
}

// Hotkeys that differ only in case are one key on every board.
TEST(Keys, CaseTwinsAreOneKey) {
  const Menu menu = support::menu_from("15\nMain\n(f)\nfiles\nd\n(F)\nFeedback\nd\n");
  EXPECT_EQ(diagnose_keys(menu, read_keys("F files\n"), "MAIN.KEYS", kBoards),
            "glymora: MAIN.KEYS: warning: hotkeys 'f' and 'F' are one key on the board, which "
            "reads keys upper-cased; \"Feedback\" gets none\n");
}

// A board's raw line comes before the portable one; other boards get
// the portable line; a choice without a visible hotkey has no key.
TEST(Keys, BindingsForEachPackage) {
  const Menu menu =
      support::menu_from("15\nMain\n(f)\nFiles\nd\n(F)\nAgain\nd\n( )\nNone\nd\n(Q)\nQuit\nd\n");
  const KeyFile file = read_keys("F files\nF raw wwiv ListFiles\n");
  const std::vector<Item> all = items(menu);
  for (const auto& [board, action, argument] :
       {std::tuple{"wwiv", Action::raw, "ListFiles"}, std::tuple{"enigma", Action::files, ""}}) {
    const std::vector<KeyBinding> bound = bind_keys(all, file, board);
    ASSERT_EQ(bound.size(), 2u) << board;
    EXPECT_EQ(bound[0].item->label, "Files");
    ASSERT_NE(bound[0].line, nullptr);
    EXPECT_EQ(bound[0].line->action, action) << board;
    EXPECT_EQ(bound[0].line->argument, argument) << board;
    EXPECT_EQ(bound[1].item->label, "Quit");
    EXPECT_EQ(bound[1].line, nullptr);
  }
}

// Keys NAME.KEYS binds and no choice shows stay bound, hidden, once each:
// a raw line for the board first, nothing where only other boards' raw
// lines bind the key; a key a choice shows, in either case, is no hidden one.
TEST(Keys, HiddenKeysStayBound) {
  const Menu menu = support::menu_from("15\nMain\n(F)\nFiles\nd\n( )\nNone\nd\n");
  const KeyFile file =
      read_keys("f files\n] raw wwiv upsub\n] back\n+ goodbye\n+ who\n> raw wwiv upsub\n  back\n");
  const std::vector<Item> all = items(menu);
  for (const auto& [board, wanted] : {std::pair{"wwiv", "] raw upsub, + goodbye, > raw upsub"},
                                      std::pair{"enigma", "] back, + goodbye"}}) {
    std::string got;
    for (const KeyBinding& b : hidden_keys(all, file, board)) {
      EXPECT_EQ(b.item, nullptr);
      got += std::string(got.empty() ? "" : ", ") + b.line->key + " " +
             std::string(action_word(b.line->action)) +
             (b.line->argument.empty() ? "" : " " + b.line->argument);
    }
    EXPECT_EQ(got, wanted) << board;
  }
  EXPECT_EQ(
      diagnose_keys(menu, file, "MAIN.KEYS", kBoards),
      "glymora: MAIN.KEYS:5: warning: key '+' is bound on line 4 already; this line is not "
      "used\n"
      "glymora: MAIN.KEYS:7: warning: \"back\" is not a key: a line starts with one printable "
      "character, then its action\n");
}

// Who may run a key goes with its binding on each board, its own access
// first, another board's where it has none; an access warned about where
// it names no board, twice for one, or for a key without an action.
TEST(Keys, AccessGoesWithTheBinding) {
  const Menu menu = support::menu_from("15\nMain\n(F)\nFiles\nd\n(S)\nSysop\nd\n");
  const KeyFile file = read_keys(
      "F files\nS raw wwiv chainedit\nS only wwiv user.sysop == true\nS only mystic s255\n"
      "S only Wwiv user.sl > 9\n] only wwiv x\n$ only sbbs SYSOP\n$ goodbye\n");
  const std::vector<Item> all = items(menu);
  for (const auto& [board, access] :
       {std::pair{"wwiv", "user.sysop == true"}, std::pair{"mystic", "s255"},
        std::pair{"enigma", "user.sysop == true"}}) {
    const std::vector<KeyBinding> bound = bind_keys(all, file, board);
    ASSERT_EQ(bound.size(), 2u);
    EXPECT_EQ(bound[0].only, nullptr);
    ASSERT_NE(bound[1].only, nullptr);
    EXPECT_EQ(bound[1].only->argument, access) << board;
  }
  EXPECT_EQ(diagnose_keys(menu, file, "MAIN.KEYS", kBoards),
            "glymora: MAIN.KEYS:4: warning: only is for \"mystic\", which is no --board package; "
            "they are wwiv, enigma\n"
            "glymora: MAIN.KEYS:5: warning: key 'S' has its access on line 3 already; this line is "
            "not used\n"
            "glymora: MAIN.KEYS:6: warning: key ']' has an access but no action\n"
            "glymora: MAIN.KEYS:7: warning: only is for \"sbbs\", which is no --board package; "
            "they are wwiv, enigma\n");
}

// A raw line names its board in any case, as --board does: it binds
// for that board, is known, and is the same line twice for one key.
TEST(Keys, RawPackageInAnyCase) {
  const Menu menu = support::menu_from("15\nMain\n(F)\nFiles\nd\n(M)\nMessages\nd\n");
  const KeyFile file =
      read_keys("F raw WWIV ListFiles\nF raw wwiv Upload\nM raw EniGMA @menu:messages\n");
  EXPECT_EQ(diagnose_keys(menu, file, "MAIN.KEYS", kBoards),
            "glymora: MAIN.KEYS:2: warning: key 'F' is bound on line 1 already; this line is not "
            "used\n");
  const std::vector<Item> all = items(menu);
  for (const auto& [board, f, m] :
       {std::tuple{"wwiv", "ListFiles", ""}, std::tuple{"enigma", "", "@menu:messages"}}) {
    const std::vector<KeyBinding> bound = bind_keys(all, file, board);
    ASSERT_EQ(bound.size(), 2u);
    EXPECT_EQ(bound[0].line ? bound[0].line->argument : "", f) << board;
    EXPECT_EQ(bound[1].line ? bound[1].line->argument : "", m) << board;
  }
}

// The words of a way back, whole and in any case, also in code page 437.
TEST(Keys, LabelsThatSayTheyLeadBack) {
  const std::pair<const char*, bool> cases[] = {
      {"Back to main menu", true},
      {"Quit", true},
      {"QUIT", true},
      {"Return", true},
      {"Main", true},
      {"Exit", true},
      {"Go back", true},
      {"(back)", true},
      {"Zur\201ck", true},  // code page 437: ü 0x81, Ü 0x9A
      {"ZUR\232CK", true},
      {"Hauptmen\201", true},
      {"Zurueck", true},
      {"Feedback", false},
      {"Domain", false},
      {"Quite good", false},
      {"Exits", false},
      {"Files", false},
      {"Backgammon", false},
      {"", false},
      {"Men\201", false},
  };
  for (const auto& [label, back] : cases) EXPECT_EQ(says_back(label), back) << label;
}

// Without NAME.KEYS a sub-menu's way back is its choices that say so, one
// line a key as the board reads it; what leaves a menu, by its bindings.
TEST(Keys, TheWayOutOfASubMenu) {
  const Menu menu = support::menu_from(
      "15\nFiles\n(F)\nFind\nd\n(q)\nquit\nd\n(Q)\nQuit again\nd\n(X)\nExit\nd\n( )\n"
      "Back\nd\n");
  const std::vector<Item> all = items(menu);
  const KeyFile assumed = keys_from_labels(all);
  std::string got;
  for (const KeyLine& line : assumed.lines)
    got += std::to_string(line.line) + " " + line.key + " " +
           std::string(action_word(line.action)) + "\n";
  EXPECT_EQ(got, "0 Q back\n0 X back\n");
  EXPECT_TRUE(leads_out(bind_keys(all, assumed, "wwiv"), "FILES"));

  const std::pair<const char*, bool> cases[] = {
      {"F back\n", true},
      {"F goodbye\n", true},
      {"F menu MAIN\n", true},
      {"F menu files\n", false},
      {"F door LORD\nX files\n", false},
      {"F raw wwiv ReturnFromMenu\n", true},
      {"F raw enigma @systemMethod:prevMenu\n", false},
      {"Z back\n", false},
      {"", false},
  };
  for (const auto& [keys, out] : cases) {
    const KeyFile file = read_keys(keys);
    EXPECT_EQ(leads_out(bind_keys(all, file, "wwiv"), "FILES"), out) << keys;
  }
}

}  // namespace
}  // namespace glymora
