/*
 * Checks how WWIV menus in JSON are read and what becomes of them on import. Small menus written
 * in place go through read_wwiv, and their items, lines, warnings and errors are compared exactly.
 * One goes further, through import_menu and the wwiv definition writer, to show which commands
 * survive the round trip. The last test takes a folder of stock menus, where there is one, and
 * asks that no item with a key of one character is lost without a word.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "definitions/definitions.h"
#include "definitions/generators.h"
#include "import/import.h"
#include "import/read.h"
#include "keys/keys.h"
#include "support/menu.h"
#include "support/run.h"

namespace glymora {
namespace {

namespace fs = std::filesystem;

// A WWIV menu written for the test: an item listed, one not visible, one
// without text, one of several actions, one for the sysop.
const std::string kMenu = R"({
  "version": 1,
  "menu": {
    "num_action": "subs",
    "title": "|#5The |[2J|10Main|#0 Menu )"
                          "\x82"
                          R"(",
    "items": [
      { "item_key": "F", "item_text": "|#2Files ||", "visible": true, "help_text": "File areas",
        "actions": [ { "cmd": "ListFiles", "data": "", "acs": "" } ] },
      { "item_key": "+", "item_text": "Up", "visible": false, "help_text": "",
        "actions": [ { "cmd": "upsub", "data": "", "acs": "" } ] },
      { "item_key": "]", "item_text": "", "help_text": "Up too",
        "actions": [ { "cmd": "upsub", "data": "", "acs": "" } ] },
      { "item_key": "/?", "item_text": "Help", "visible": true, "acs": "user.sysop == true",
        "actions": [ { "cmd": "printfile", "data": "smain", "acs": "" },
                     { "cmd": "Pause", "data": "", "acs": "" } ] }
    ]
  }
}
)";

TEST(WwivMenus, ItemsRead) {
  const ReadResult read = read_wwiv(kMenu, "main.mnu.json");
  ASSERT_EQ(read.error, "");
  ASSERT_EQ(read.menus.size(), 1u);
  const ReadMenu& menu = read.menus[0];
  EXPECT_EQ(menu.name, "main");
  // The codes |#5, |[2J, |10 and |#0 are passed over, and the code page 437 byte 0x82 comes out as
  // a two-byte UTF-8 character.
  EXPECT_EQ(menu.title, "The Main Menu \xC3\xA9");
  EXPECT_EQ(menu.art, "main");
  std::string got;
  for (const ReadItem& item : menu.items) {
    got += std::to_string(item.line) + " " + item.key + " \"" + item.text + "\" \"" + item.help +
           "\"" + (item.hidden ? " hidden" : "") + (item.access.empty() ? "" : " " + item.access);
    for (const ReadCommand& c : item.commands) got += " " + c.command + ":" + c.data;
    got += "\n";
  }
  // The line is that of the item's opening brace, counted from 1 at the brace that opens kMenu.
  // '+' is hidden by its "visible": false. ']' names no "visible", which counts as true, but its
  // text is empty and the menu does not ask for such items to be shown.
  EXPECT_EQ(got,
            "7 F \"Files |\" \"File areas\" ListFiles:\n"
            "9 + \"Up\" \"\" hidden upsub:\n"
            "11 ] \"\" \"Up too\" hidden upsub:\n"
            "13 /? \"Help\" \"\" user.sysop == true printfile:smain Pause:\n");
  ASSERT_EQ(menu.warnings.size(), 1u);
  EXPECT_EQ(menu.warnings[0].first, 4u);
}

// Two ways to fail: text that is no JSON, where the parser's own error and line follow the prefix,
// and good JSON without a "menu" object.
TEST(WwivMenus, NotAWwivMenu) {
  EXPECT_EQ(read_wwiv("{ \"version\": 1,\n \"menu\": [ }", "main.mnu.json").error,
            "not a WWIV menu: line 2: a value expected, not '}'");
  EXPECT_EQ(read_wwiv("{ \"version\": 1 }", "main.mnu.json").error,
            "not a WWIV menu: it holds no \"menu\" object (sdk/menus/menu.cpp:107)");
}

// A file shown and a Pause, as the stock W, imported and made again: the
// Pause comes back, or glymora's menu, which clears the screen, would
// wipe the file unread. After any other raw command it is lost, and said.
TEST(WwivMenus, PauseAfterAFileShownComesBack) {
  const ReadResult read = read_wwiv(R"({ "version": 1, "menu": { "items": [
      { "item_key": "W", "item_text": "Slash Menu", "visible": true,
        "actions": [ { "cmd": "printfile", "data": "mbslash.msg", "acs": "" },
                     { "cmd": "Pause", "data": "", "acs": "" } ] },
      { "item_key": "*", "item_text": "Sub List", "visible": true,
        "actions": [ { "cmd": "sublist", "data": "", "acs": "" },
                     { "cmd": "Pause", "data": "", "acs": "" } ] } ] } }
)",
                                    "main.mnu.json");
  ASSERT_EQ(read.error, "");
  const Imported imported = import_menu(read.menus[0], "wwiv", "main.mnu.json");
  // The whole text is compared, so this also shows that the Pause after printfile on key W brings
  // no warning.
  EXPECT_EQ(imported.warnings,
            "glymora: main.mnu.json:5: warning: key '*': the \"Pause\" after \"sublist\" is not "
            "carried: a raw line is one command\n");
  const Menu menu = support::menu_from(imported.files[0].bytes);
  const KeyFile keys = read_keys(imported.files[1].bytes);
  const Definition def =
      definition_writer("wwiv", false)
          ->generate(menu_facts(menu, kClassicLayout, bind_keys(items(menu), keys, "wwiv"), "main",
                                "main"));
  const std::string& bytes = def.files.front().bytes;
  // Starts with the comma, so the search below matches only where Pause is the very next action
  // after the file shown.
  const std::string pause = ", { \"cmd\": \"Pause\"";
  EXPECT_NE(bytes.find("\"mbslash.msg\", \"acs\": \"\" }" + pause), std::string::npos) << bytes;
  // The closing bracket right after the sublist action shows that no Pause follows it.
  EXPECT_NE(bytes.find("\"sublist\", \"data\": \"\", \"acs\": \"\" } ]"), std::string::npos)
      << bytes;
}

// WWIV's own menus, from its source tree where it is here, imported: each
// item of a key of one character bound, or said why it is not.
TEST(WwivMenus, StockMenusImport) {
  const fs::path folder = "/work/ext/src/wwiv/install/menus/wwiv";
  std::error_code error;
  if (!fs::is_directory(folder, error)) GTEST_SKIP() << folder << " is not here";
  size_t menus = 0, bound = 0;
  // A folder that cannot be opened gives an empty walk here, which the count of menus at the end
  // then catches.
  for (const auto& entry : fs::directory_iterator(folder, error)) {
    const std::string name = entry.path().filename().string();
    if (!name.ends_with(".mnu.json")) continue;
    const ReadResult read = read_wwiv(support::read_file(entry.path().string()), name);
    ASSERT_EQ(read.error, "") << name;
    const Imported imported = import_menu(read.menus[0], "wwiv", name);
    // Files are taken in pairs, a menu and then its keys, so the odd indexes are key files.
    for (size_t k = 1; k < imported.files.size(); k += 2) {
      const KeyFile keys = read_keys(imported.files[k].bytes);
      EXPECT_TRUE(keys.problems.empty()) << imported.files[k].name;
    }
    const KeyFile keys = read_keys(imported.files[1].bytes);
    for (const ReadItem& item : read.menus[0].items) {
      if (item.key.size() != 1) continue;
      const bool is_bound = std::any_of(keys.lines.begin(), keys.lines.end(),
                                        [&](const KeyLine& l) { return l.key == item.key[0]; });
      bound += is_bound;
      const bool placeholder =
          !item.commands.empty() &&
          board_commands("wwiv")->placeholder(item.commands[0].command, item.commands[0].data);
      EXPECT_TRUE(is_bound || placeholder ||
                  imported.warnings.find(":" + std::to_string(item.line) + ":") !=
                      std::string::npos)
          << name << " " << item.key << "\n"
          << imported.warnings;
    }
    ++menus;
  }
  // Without these two counts the test would pass on a folder with no menus, or on imports that
  // bind nothing and warn of every item.
  EXPECT_GT(menus, 0u);
  EXPECT_GT(bound, 0u);
}

}  // namespace
}  // namespace glymora
