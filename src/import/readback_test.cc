#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "ansi/ansi.h"
#include "definitions/definitions.h"
#include "definitions/generators.h"
#include "import/read.h"
#include "keys/keys.h"
#include "support/menu.h"
#include "support/readback.h"

namespace glymora {
namespace {

struct Reader {
  std::string_view board;
  ReadResult (*read)(std::string_view, std::string_view);
  std::string read_back;  // dump() without lines, of both forms
};

// Each board's definition of a --cp437 menu, plain and with a lightbar,
// read back: every key with its commands and their data, the title and
// the art where the format holds them, in UTF-8. A menu, a portable
// action, goodbye and a key not set up, whose placeholder each board
// writes its own way.
TEST(Readback, WhatEachGeneratorWrote) {
  const Menu menu = support::cp437_menu_from(
      "15\nCaf\xc3\xa9\n(F)\nFiles\nd\n(M)\nMessages\nd\n(G)\nGoodbye\nd\n(\xc3\xa9)\n"
      "\xc3\xa9t\xc3\xa9\nd\n");
  const KeyFile keys = read_keys("F menu FILES\nM messages\nG goodbye\n");
  const std::string not_set = "(\r\nThis choice is not set up yet.\r\n)";
  const Reader readers[] = {
      {"enigma", read_enigma,
       "menu main \"Caf\xc3\xa9\" art main\nF = @menu:glymora(Files)\nM = @menu:glymoraNewScan\n"
       "G = @menu:fullLogoffSequence\n\xc3\xa9 = @menu:glymoraNotSet\n"},
      {"talisman", read_talisman,
       "menu main \"\" art main\nF = SUBMENU(files)\nM = MAILSCAN\nG = GOODBYE\n"
       "\xc3\xa9 = SUBMENU(notset)\n"},
      {"icyboard", read_icyboard,
       "menu main \"Caf\xc3\xa9\" art main\nF = PrintText" + not_set +
           "\nM = ReadMessages\nG = Goodbye\n\xc3\xa9 = PrintText" + not_set + "\n"},
      {"pcboard", read_pcboard,
       "menu MAIN \"Caf\xc3\xa9\" art main\nF = 0(FILES)\nM = 7(R)\nG = 10\n"
       "\xc3\xa9 = 3(NOTSET)\n"},
      {"synchronet", read_synchronet,
       "menu main \"Caf\xc3\xa9\" art glymora/main\nF = exec(files)\n"
       "M = bbs.scan_subs(SCAN_NEW)\nG = logoff(false)\n\xc3\xa9 = msg" +
           not_set + "\n"},
  };
  const std::vector<Item> all = items(menu);
  for (const Reader& reader : readers)
    for (const bool lightbar : {false, true}) {
      const DefinitionWriter* writer = definition_writer(reader.board, lightbar);
      if (!writer) continue;
      MenuFacts facts =
          menu_facts(menu, kClassicLayout, bind_keys(all, keys, reader.board), "main", "main");
      facts.ans = ans_menu(menu, facts.screen, kClassicLayout);
      const Definition def = writer->generate(facts);
      const DefinitionFile& file = def.files.front();
      EXPECT_EQ(support::dump(reader.read(file.bytes, file.name), false), reader.read_back)
          << reader.board << (lightbar ? " --lightbar\n" : "\n") << file.bytes;
    }
}

// ENiGMA's own menus as it ships them, where its source tree is at hand:
// every template reads, and the main menu's keys are its prompt's commands.
TEST(Readback, EnigmaStockMenus) {
  const std::filesystem::path source = GLYMORA_ENIGMA_SOURCE;
  const std::filesystem::path templates = source / "misc/menu_templates";
  if (source.empty() || !std::filesystem::is_directory(templates))
    GTEST_SKIP() << "no ENiGMA source tree: configure with -DGLYMORA_ENIGMA_SOURCE=DIR to read "
                    "its stock menus";
  size_t menus = 0;
  for (const auto& entry : std::filesystem::directory_iterator(templates)) {
    std::ifstream in(entry.path(), std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    const ReadResult read = read_enigma(bytes.str(), entry.path().filename().string());
    // A file of module screens and prompts alone binds no key.
    if (!read.error.empty())
      EXPECT_TRUE(read.error.starts_with("no menu block binds a key"))
          << entry.path() << read.error;
    menus += read.menus.size();
    for (const ReadMenu& menu : read.menus) {
      if (menu.name != "mainMenu") continue;
      ASSERT_GE(menu.items.size(), 3u);
      EXPECT_EQ(menu.items[0].key, "G");
      ASSERT_EQ(menu.items[0].commands.size(), 1u);
      EXPECT_EQ(menu.items[0].commands[0].command, "@menu:fullLogoffSequence");
      EXPECT_EQ(menu.items[1].key, "D");
      EXPECT_EQ(menu.items[2].key, "F");
    }
  }
  EXPECT_GE(menus, 5u);
}

}  // namespace
}  // namespace glymora
