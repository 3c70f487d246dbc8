#include "definitions/definitions.h"

#include <gtest/gtest.h>

#include <algorithm>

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
// action, and reads its own file's keys back.
TEST(Definitions, EveryKeyBoundInEveryForm) {
  const Menu menu = support::menu_from(
      "15\nMain\n(F)\nFiles\nd\n(M)\nMessages\nd\n(B)\nBulletins\nd\n(X)\nNothing yet\nd\n"
      "(Q)\nQuit\nd\n");
  const KeyFile keys = read_keys("F menu FILES\nM messages\nB bulletins\nQ back\n");
  const std::vector<Item> all = items(menu);
  for (const Generator& g : generators()) {
    if (!g.plain.generate) continue;
    const std::vector<KeyBinding> bound = bind_keys(all, keys, g.board);
    const Definition def =
        g.plain.generate(menu_facts(menu, kClassicLayout, bound, "main", "main"));
    ASSERT_FALSE(def.files.empty()) << g.board;
    const std::string& bytes = def.files.front().bytes;
    EXPECT_TRUE(signed_unchanged(bytes)) << g.board;
    std::vector<char> read = g.plain.bound_keys(bytes);
    std::sort(read.begin(), read.end());
    EXPECT_EQ(std::string(read.begin(), read.end()), "BFMQX") << g.board << "\n" << bytes;
  }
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

// A key resolves to its package's command and data, its raw text split
// where the package splits it, or to the placeholder, with a warning only
// where the package lacks the action's command.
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

// A definition whose format cannot hold a name or a field is refused: it
// says why, naming what, and holds nothing to write.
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
