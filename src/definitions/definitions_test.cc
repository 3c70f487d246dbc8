#include "definitions/definitions.h"

#include <gtest/gtest.h>

#include <algorithm>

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

}  // namespace
}  // namespace glymora
