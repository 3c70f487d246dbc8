#include "definitions/definitions.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "ansi/ansi.h"
#include "definitions/generators.h"
#include "names/names.h"
#include "support/menu.h"

namespace glymora {
namespace {

// The marker says whether a definition is as glymora wrote it: line ends
// aside, any other change of a byte shows.
TEST(Definitions, MarkerSeesEveryChange) {
  const std::string bytes = sign("// " + std::string(kUnhashed) + "\nF: files\nG: goodbye\n");
  EXPECT_EQ(bytes.find(kUnhashed), std::string::npos);
  EXPECT_TRUE(signed_unchanged(bytes));
  std::string dos;
  for (char c : bytes) dos += c == '\n' ? std::string("\r\n") : std::string(1, c);
  EXPECT_TRUE(signed_unchanged(dos));
  for (size_t k = 0; k < bytes.size(); ++k) {
    std::string changed = bytes;
    changed[k] = changed[k] == 'x' ? 'y' : 'x';
    EXPECT_FALSE(signed_unchanged(changed)) << k;
  }
  EXPECT_FALSE(signed_unchanged("F: files\n"));
}

// Every generator binds each key of the menu once, with or without an
// action, a key no choice shows too, and reads its own file's keys back.
TEST(Definitions, EveryKeyBoundInEveryForm) {
  const Menu menu = support::menu_from(
      "15\nMain\n(F)\nFiles\nd\n(M)\nMessages\nd\n(B)\nBulletins\nd\n(X)\nNothing yet\nd\n"
      "(Q)\nQuit\nd\n");
  const KeyFile keys = read_keys("F menu FILES\nM messages\nB bulletins\nQ back\n] goodbye\n");
  const std::vector<Item> all = items(menu);
  for (const Generator& g : generators())
    for (const DefinitionWriter* w : {&g.plain, &g.lightbar}) {
      if (!w->generate) continue;
      std::vector<KeyBinding> bound = bind_keys(all, keys, g.board);
      for (const KeyBinding& hidden : hidden_keys(all, keys, g.board)) bound.push_back(hidden);
      MenuFacts facts = menu_facts(menu, kClassicLayout, bound, "main", "main");
      facts.ans = ans_menu(menu, facts.screen, kClassicLayout);
      const Definition def = w->generate(facts);
      ASSERT_FALSE(def.files.empty()) << g.board;
      const std::string& bytes = def.files.front().bytes;
      EXPECT_TRUE(signed_unchanged(bytes)) << g.board;
      std::vector<char> read = w->bound_keys(bytes);
      std::sort(read.begin(), read.end());
      EXPECT_EQ(std::string(read.begin(), read.end()), "BFMQX]") << g.board << "\n" << bytes;
    }
}

// The keys each form of every board's definition of the menu binds, read
// back from its main file, with the board's name.
std::vector<std::pair<std::string_view, std::vector<char>>> keys_read_back(const Menu& menu) {
  std::vector<std::pair<std::string_view, std::vector<char>>> read;
  const std::vector<Item> all = items(menu);
  for (const Generator& g : generators())
    for (const DefinitionWriter* w : {&g.plain, &g.lightbar}) {
      if (!w->generate) continue;
      MenuFacts facts =
          menu_facts(menu, kClassicLayout, bind_keys(all, {}, g.board), "main", "main");
      facts.ans = ans_menu(menu, facts.screen, kClassicLayout);
      read.emplace_back(g.board, w->bound_keys(w->generate(facts).files.front().bytes));
    }
  return read;
}

// A definition's keys are read back whatever the menu's texts hold: words
// and marks of the definition's own syntax in its title and labels are not
// taken for its table.
TEST(Definitions, KeysReadBackWhateverTheTextsSay) {
  for (const char* text : {"nav", "command: { \"Z\": 1 }", "keyword = \"Z\"", "// }", "'\"\\"}) {
    const std::string t(text);
    const Menu menu =
        support::menu_from("15\n" + t + "\n(F)\nF " + t + "\n" + t + "\n(M)\nMail\nd\n");
    for (auto& [board, read] : keys_read_back(menu)) {
      std::sort(read.begin(), read.end());
      EXPECT_EQ(std::string(read.begin(), read.end()), "FM") << board << ": " << text;
    }
  }
}

// A --cp437 menu's key beyond ASCII is read back as its code page 437 byte,
// from the boards that read UTF-8 as from those that read the bytes.
TEST(Definitions, KeysBeyondAsciiReadBack) {
  const Menu menu =
      support::cp437_menu_from("15\nCaf\xc3\xa9\n(\xc3\xa9)\n\xc3\xa9t\xc3\xa9\nd\n(M)\nMail\nd\n");
  for (const auto& [board, read] : keys_read_back(menu))
    EXPECT_EQ(read, (std::vector<char>{'\x82', 'M'})) << board;
}

// Every board has a generator and every generator a board, each form with
// its key reader.
TEST(Definitions, OneGeneratorForEachBoard) {
  std::vector<std::string_view> named;
  for (const Generator& g : generators()) {
    named.push_back(g.board);
    EXPECT_NE(find_board(g.board), nullptr) << g.board;
    for (const DefinitionWriter* w : {&g.plain, &g.lightbar})
      EXPECT_EQ(w->generate == nullptr, w->bound_keys == nullptr) << g.board;
  }
  EXPECT_EQ(named, definition_boards());
}

// The Synchronet shell's help key gives way to a menu that binds ?.
TEST(Definitions, SynchronetHelpKeyGivesWayToAChoice) {
  for (const auto& [data, help] :
       {std::pair{"15\nMain\n(F)\nFiles\nd\n", "shell.help_key = \"?\";"},
        std::pair{"15\nMain\n(?)\nHelp?\nd\n", "shell.help_key = \"\";"}}) {
    const Menu menu = support::menu_from(data);
    const std::vector<Item> all = items(menu);
    const Definition def =
        definition_writer("synchronet", false)
            ->generate(
                menu_facts(menu, kClassicLayout, bind_keys(all, {}, "synchronet"), "main", "main"));
    EXPECT_NE(def.files.front().bytes.find(help), std::string::npos) << data;
  }
}

// A Synchronet door runs by its code as the board keeps it, lower-cased,
// through the shell's door(), which only a menu with a door carries; a code
// longer than the board's codes can be gets the placeholder.
TEST(Definitions, SynchronetDoorsByTheirCodes) {
  const Menu menu = support::menu_from("15\nMain\n(L)\nLord\nd\n(X)\nX-Wing\nd\n(G)\nBye\nd\n");
  const std::vector<Item> all = items(menu);
  const KeyFile with = read_keys("L door LORD\nX door ABCDEFGHIJKLMNOPQ\nG goodbye\n");
  const KeyFile without = read_keys("L goodbye\nX goodbye\nG goodbye\n");
  const DefinitionWriter* writer = definition_writer("synchronet", false);
  const Definition doors = writer->generate(
      menu_facts(menu, kClassicLayout, bind_keys(all, with, "synchronet"), "main", "main"));
  const std::string& bytes = doors.files.front().bytes;
  EXPECT_NE(bytes.find("\"L\": { eval: \"door(\\\"lord\\\")\" },"), std::string::npos) << bytes;
  EXPECT_NE(bytes.find("\"X\": { msg: "), std::string::npos) << bytes;
  EXPECT_NE(bytes.find("shell.door = function"), std::string::npos);
  ASSERT_EQ(doors.warnings.size(), 1u);
  EXPECT_NE(doors.warnings[0].find("ABCDEFGHIJKLMNOPQ: Synchronet's internal codes are at most 16"),
            std::string::npos)
      << doors.warnings[0];
  const Definition none = writer->generate(
      menu_facts(menu, kClassicLayout, bind_keys(all, without, "synchronet"), "main", "main"));
  EXPECT_EQ(none.files.front().bytes.find("shell.door"), std::string::npos);
}

// Every portable action on Synchronet: bulletins alone lacks a command, and
// only its warning gives the stock shell's text files as the reason.
TEST(Definitions, SynchronetWarnsOfBulletinsAlone) {
  const char* const words[] = {"goodbye", "menu FILES", "back",        "files",     "download",
                               "upload",  "messages",   "post",        "mail",      "doors",
                               "who",     "users",      "settings",    "bulletins", "chat",
                               "info",    "feedback",   "lastcallers", "door LORD"};
  std::string data = "15\nMain\n", keys;
  char key = 'A';
  for (const char* word : words) {
    data += std::string("(") + key + ")\n" + key + " " + word + "\nd\n";
    keys += std::string(1, key++) + " " + word + "\n";
  }
  const Menu menu = support::menu_from(data, kLargeLayout.rows_read);
  const std::vector<Item> all = items(menu);
  for (bool lightbar : {false, true}) {
    MenuFacts facts = menu_facts(menu, kLargeLayout, bind_keys(all, read_keys(keys), "synchronet"),
                                 "main", "main");
    facts.ans = ans_menu(menu, facts.screen, kLargeLayout);
    const Definition def = definition_writer("synchronet", lightbar)->generate(facts);
    ASSERT_EQ(def.warnings.size(), 1u) << lightbar;
    EXPECT_EQ(
        def.warnings[0].rfind("key 'N' (N bulletins): synchronet has no command for bulletins "
                              "(the stock shell keeps text files there",
                              0),
        0u)
        << def.warnings[0];
  }
}

// A key resolves to its board's command and data, its raw text split
// where the board splits it, or to the placeholder, with a warning only
// where the board lacks the action's command.
TEST(Definitions, ResolveGivesCommandDataOrPlaceholder) {
  constexpr Command kTable[] = {{Action::menu, "GO"}, {Action::files, "7", "F"}};
  auto why = [](Action) -> std::string_view { return "why not"; };
  struct Case {
    std::optional<Action> action;
    std::string argument;
    RawForm raw;
    Resolved want;
  };
  const Case cases[] = {
      {Action::raw, "MENU\tfiles", RawForm::blank, {"MENU", "files"}},
      {Action::raw, "PrintFile \t  a b\t", RawForm::blank, {"PrintFile", "a b\t"}},
      {Action::raw, "Goodbye", RawForm::blank, {"Goodbye", ""}},
      {Action::raw, "@menu:x y", RawForm::whole, {"@menu:x y", ""}},
      {Action::raw, "3,FILE,X", RawForm::comma, {"3", "FILE,X"}},
      {Action::raw, "12", RawForm::comma, {"12", ""}},
      {Action::menu, "FILES", RawForm::blank, {"GO", "FILES"}},
      {Action::files, "", RawForm::blank, {"7", "F"}},
      {std::nullopt, "", RawForm::blank, {.placeholder = true}},
      {Action::doors,
       "",
       RawForm::blank,
       {.placeholder = true,
        .warning = "key 'D' (Doors): test has no command for doors (why not); it gets the "
                   "placeholder"}},
  };
  for (const Case& c : cases) {
    const DefinedItem item{
        .key = 'D', .label = "Doors", .action = c.action, .argument = c.argument};
    const Resolved r =
        resolve(item, {.name = "test", .commands = kTable, .raw = c.raw, .why_none = why});
    EXPECT_EQ(r.command, c.want.command) << c.argument;
    EXPECT_EQ(r.data, c.want.data) << c.argument;
    EXPECT_EQ(r.placeholder, c.want.placeholder) << c.argument;
    EXPECT_EQ(r.warning, c.want.warning) << c.argument;
  }
}

// A key only some callers may run: a board that writes accesses writes its
// own; any other form, or an access of another board, gives the key the
// placeholder rather than opening it to every caller.
TEST(Definitions, AccessWrittenOrTheKeyClosed) {
  const Menu menu = support::menu_from("15\nMain\n(S)\nSysop\nd\n");
  struct Case {
    std::string_view board, keys, in_file, warning;
  };
  const Case cases[] = {
      {"wwiv", "S raw wwiv chainedit\nS only wwiv user.sysop == true\n",
       "\"acs\": \"user.sysop == true\", \"password\"", ""},
      {"mystic", "S files\nS only mystic s255\n", "\nS\ns255\n1", ""},
      {"mystic", "S files\nS only wwiv user.sysop == true\n", "\nS\n\n1",
       "key 'S' (Sysop): only callers wwiv's access \"user.sysop == true\" lets in may run it, "
       "which mystic cannot say; it gets the placeholder"},
      {"enigma", "S files\nS only enigma GM[sysops]\n", "",
       "key 'S' (Sysop): only callers enigma's access \"GM[sysops]\" lets in may run it, which "
       "enigma cannot say; it gets the placeholder"},
  };
  const std::vector<Item> all = items(menu);
  for (const Case& c : cases) {
    const KeyFile keys = read_keys(c.keys);
    const Definition def =
        definition_writer(c.board, false)
            ->generate(
                menu_facts(menu, kClassicLayout, bind_keys(all, keys, c.board), "main", "main"));
    EXPECT_NE(def.files.front().bytes.find(c.in_file), std::string::npos)
        << c.board << "\n"
        << def.files.front().bytes;
    EXPECT_EQ(def.warnings.empty() ? "" : def.warnings.front(), c.warning) << c.board;
  }
}

// A definition whose format cannot hold a name or a field, or whose name
// the board keeps for its own, is refused: it says why, naming what, and
// holds nothing to write.
TEST(Definitions, RefusedWhereItsFormatCannotHoldAName) {
  struct Case {
    std::string_view board;
    bool lightbar;
    std::string name, art, why;
  };
  const Case cases[] = {
      {"talisman", false, "men\x81", "men\x81", "the gfile's name is not UTF-8"},
      {"enigma", false, "men\x81", "men\x81", "the menu's name is not UTF-8"},
      {"icyboard", true, "men\x81", "conf/men\x81", "the display file's path is not UTF-8"},
      // A line-based file: what would end a line or, in a .MNU line, a field.
      {"pcboard", false, "MAIN", "gen,x/MAIN",
       "the display file's path holds a comma, which ends a field of a .MNU line"},
      {"pcboard", false, "MA\nIN", "gen/MA\nIN", "the display file's path holds a line feed"},
      {"mystic", false, "ma\nin", "ma\nin",
       "the display file's name holds a line feed, which ends a line of Mystic's menu file"},
      {"mystic", true, "ma\rin", "ma\rin", "the display file's name holds a carriage return"},
      // A shell named as one the board runs or loads by name would stand
      // in for the board's own.
      {"synchronet", false, "LOGON", "LOGON",
       "mods/logon.js would run in place of Synchronet's own module of that name"},
      {"synchronet", true, "default", "default",
       "mods/default.js would run in place of Synchronet's stock command shell"},
      {"synchronet", false, "shell_lib", "shell_lib",
       "mods/shell_lib.js would run in place of the library of that name glymora's shells load"},
  };
  const Menu menu = support::menu_from("15\nMain\n(F)\nFiles\nd\n");
  const std::vector<Item> all = items(menu);
  for (const Case& c : cases) {
    const Definition def = definition_writer(c.board, c.lightbar)
                               ->generate(menu_facts(menu, kClassicLayout,
                                                     bind_keys(all, {}, c.board), c.name, c.art));
    EXPECT_EQ(def.error.substr(0, c.why.size()), c.why) << c.board << ": " << def.error;
    ASSERT_EQ(def.files.size(), 1u) << c.board;
    EXPECT_TRUE(def.files[0].bytes.empty() && def.files[0].keep) << c.board;
  }
}

// A datafile of the keys given, its choices two to a row, or one to a row
// where the descriptions are long.
std::string datafile(std::string_view keys, bool two_to_a_row) {
  std::string text = "15\nMain\n";
  const std::string about = two_to_a_row ? "d" : std::string(40, 'd');
  for (char key : keys)
    text += std::string("(") + key + ")\n" + (key == ' ' ? "Heading" : key + std::string("lbl")) +
            "\n" + (key == ' ' ? "" : about) + "\n";
  return text;
}

// The nearest choice of the facts from `from` one way: up and down in the
// same column, left and right on the same row; `from` itself where none is.
size_t nearest(const MenuFacts& facts, size_t from, int rows, int columns) {
  const DefinedItem& here = facts.items[from];
  size_t best = from;
  int best_distance = 0;
  for (size_t k = 0; k < facts.items.size(); ++k) {
    const DefinedItem& there = facts.items[k];
    if (!there.placed) continue;
    const int along =
        rows != 0 ? (there.row - here.row) * rows : (there.column - here.column) * columns;
    const bool in_line = rows != 0 ? there.column == here.column : there.row == here.row;
    if (in_line && along > 0 && (best == from || along < best_distance)) {
      best = k;
      best_distance = along;
    }
  }
  return best;
}

// A choice no key reaches, a ( ) heading or a key an earlier choice has
// already, is art the bar passes over: each cursor key leads to the nearest
// bound choice that way, and every lightbar form binds each key once.
TEST(Definitions, LightbarMovesOverBoundChoicesOnly) {
  const struct {
    const char* what;
    std::string_view keys, bound;
  } cases[] = {
      {"hidden keys", " ABCD F", "ABCDF"},
      {"repeated keys", "ABCDaEb", "ABCDE"},
  };
  for (const auto& c : cases)
    for (bool paired : {true, false})
      for (const Layout* layout : {&kClassicLayout, &kLargeLayout}) {
        const std::string where = std::string(c.what) + (paired ? ", paired, " : ", singles, ") +
                                  std::string(layout->name);
        const Menu menu = support::menu_from(datafile(c.keys, paired), layout->rows_read);
        const std::vector<Item> all = items(menu);
        for (const Generator& g : generators()) {
          if (!g.lightbar.generate) continue;
          const std::vector<KeyBinding> bound = bind_keys(all, {}, g.board);
          MenuFacts facts = menu_facts(menu, *layout, bound, "main", "main");
          facts.ans = ans_menu(menu, facts.screen, *layout);
          std::string keys;
          for (size_t k = 0; k < facts.items.size(); ++k) {
            const DefinedItem& item = facts.items[k];
            keys += item.key;
            if (!item.placed) continue;
            for (size_t to : {item.up, item.down, item.left, item.right}) {
              ASSERT_LT(to, facts.items.size()) << where << " " << item.key;
              EXPECT_TRUE(facts.items[to].placed) << where << " " << item.key;
            }
            EXPECT_EQ(item.up, nearest(facts, k, -1, 0)) << where << " " << item.key;
            EXPECT_EQ(item.down, nearest(facts, k, 1, 0)) << where << " " << item.key;
            EXPECT_EQ(item.left, nearest(facts, k, 0, -1)) << where << " " << item.key;
            EXPECT_EQ(item.right, nearest(facts, k, 0, 1)) << where << " " << item.key;
          }
          EXPECT_EQ(keys, c.bound) << where;
          const Definition def = g.lightbar.generate(facts);
          ASSERT_FALSE(def.files.empty()) << where << " " << g.board;
          std::vector<char> read = g.lightbar.bound_keys(def.files.front().bytes);
          std::sort(read.begin(), read.end());
          EXPECT_EQ(std::string(read.begin(), read.end()), c.bound) << where << " " << g.board;
        }
      }
}

// A menu of headings alone leaves a bar nothing to light: each lightbar
// form says so, and writes its menu without one where it has that form.
TEST(Definitions, LightbarWithNothingToLight) {
  const Menu menu = support::menu_from("15\nMain\n( )\nChoose one\n\n( )\nOr this\n\n");
  const std::vector<Item> all = items(menu);
  for (const Generator& g : generators()) {
    if (!g.lightbar.generate) continue;
    MenuFacts facts = menu_facts(menu, kClassicLayout, bind_keys(all, {}, g.board), "main", "main");
    facts.ans = ans_menu(menu, facts.screen, kClassicLayout);
    const Definition def = g.lightbar.generate(facts);
    ASSERT_EQ(def.warnings.size(), 1u) << g.board;
    EXPECT_EQ(def.warnings[0].rfind(kNothingToLight, 0), 0u) << g.board << ": " << def.warnings[0];
    if (g.plain.generate)
      EXPECT_EQ(def.files.front().bytes, g.plain.generate(facts).files.front().bytes) << g.board;
  }
}

// Mystic prints the chosen command's reply in the colours the lit bar
// leaves: each lit text ends in plain light grey on black, or the reply, and
// a screen it clears, would be in the bar's.
TEST(Definitions, MysticLitBarLeavesPlainColours) {
  const Menu menu = support::menu_from(datafile("ABC", true));
  MenuFacts facts =
      menu_facts(menu, kClassicLayout, bind_keys(items(menu), {}, "mystic"), "main", "main");
  facts.ans = ans_menu(menu, facts.screen, kClassicLayout);
  const std::string bytes = definition_writer("mystic", true)->generate(facts).files[0].bytes;
  // Fourteen lines, then items of 23 lines and 6 per command; the lit text
  // is an item's third.
  const std::vector<std::string_view> lines = text_lines(bytes);
  std::string lit;
  for (size_t at = 14; at + 23 <= lines.size();
       at += 23 + 6 * static_cast<size_t>(std::stoi(std::string(lines[at + 22]))))
    lit += std::string(lines[at + 2]) + "\n";
  EXPECT_EQ(lit, "|01|23lbl  |07|16\n|01|23lbl  |07|16\n|01|23lbl  |07|16\n");
}

// WWIV's placeholder prints notset.msg from the menu set's folder, which
// only a folder's own name says; "." names no set, and is warned about.
TEST(Definitions, WwivPlaceholderFromTheMenuSetByName) {
  const std::pair<std::string, std::string> cases[] = {
      {"wwiv", "\"../menus/wwiv/notset.msg\""},
      {"", "\"notset\""},
      {".", "\"notset\""},
      {"..", "\"notset\""},
  };
  const Menu menu = support::menu_from("15\nMain\n(F)\nFiles\nd\n");
  const std::vector<Item> all = items(menu);
  for (const auto& [folder, printed] : cases) {
    MenuFacts facts = menu_facts(menu, kClassicLayout, bind_keys(all, {}, "wwiv"), "main", "main");
    facts.folder = folder;
    const Definition def = definition_writer("wwiv", false)->generate(facts);
    EXPECT_NE(def.files.front().bytes.find("\"PrintFile\", \"data\": " + printed),
              std::string::npos)
        << folder << "\n"
        << def.files.front().bytes;
    EXPECT_EQ(def.warnings.size(), printed.find("menus") == std::string::npos ? 1u : 0u) << folder;
  }
}

}  // namespace
}  // namespace glymora
