#include <gtest/gtest.h>

#include <filesystem>

#include "definitions/generators.h"
#include "import/import.h"
#include "import/read.h"
#include "support/run.h"

namespace glymora {
namespace {

namespace fs = std::filesystem;

// A menu in Mystic 1.10's text form, a field a line: the menu's 14 lines,
// then each item's 23 and its commands' 6.
std::string mystic_menu(const std::string& flags, const std::vector<std::string>& items) {
  std::string out = "Main Menu\n\n\n" + flags +
                    "\n\nBrowsing\n|15The |14Main|15 Menu\n|07Command: \nmainart\n0\n0\n\n\n\n";
  for (const std::string& item : items) out += item;
  return out;
}

std::string mystic_item(const std::string& text, const std::string& key,
                        const std::vector<std::pair<std::string, std::string>>& commands,
                        const std::string& flags = "10000000000000000000",
                        const std::string& lit = {}) {
  std::string out = text + "\n\n" + lit + "\n" + key + "\n\n" + flags + "\n0\n0\n0\n\n\n\n";
  for (int k = 0; k < 10; ++k) out += "0\n";
  out += std::to_string(commands.size()) + "\n";
  for (const auto& [command, data] : commands) out += command + "\n\n" + data + "\n0\n\n\n";
  return out;
}

// Each item's texts without Mystic's codes, its key, its commands and
// whether Mystic lists it; the menu's title and display file.
TEST(MysticMenus, ItemsRead) {
  const std::string bytes =
      mystic_menu("00000000000000000000",
                  {mystic_item("|09(|11F|09) |03Files", "F", {{"GS", "files"}}),
                   mystic_item("|09(|11G|09) |03Good\x82", "G", {{"GH", ""}, {"GT", "|CR|PA"}}),
                   mystic_item("", "]", {{"MN", ""}}), mystic_item("(N) Never", "N", {}, "10200")});
  const ReadResult read = read_mystic(bytes, "MAIN.MNU");
  ASSERT_EQ(read.error, "");
  ASSERT_EQ(read.menus.size(), 1u);
  const ReadMenu& menu = read.menus[0];
  EXPECT_EQ(menu.name, "MAIN");
  EXPECT_EQ(menu.title, "Main Menu");
  EXPECT_EQ(menu.art, "mainart");
  ASSERT_EQ(menu.items.size(), 4u);
  std::string got;
  for (const ReadItem& item : menu.items) {
    got += std::to_string(item.line) + " " + item.key + " \"" + item.text + "\"" +
           (item.hidden ? " hidden" : "");
    for (const ReadCommand& c : item.commands) got += " " + c.command + ":" + c.data;
    got += "\n";
  }
  EXPECT_EQ(got,
            "15 F \"(F) Files\" GS:files\n"
            "44 G \"(G) Good\xC3\xA9\" GH: GT:|CR|PA\n"
            "79 ] \"\" hidden MN:\n"
            "108 N \"(N) Never\" hidden\n");
  EXPECT_TRUE(menu.warnings.empty());
}

// A lightbar's item may hold its lit text alone; a global menu's items
// and the menu's own access are not carried, and said so.
TEST(MysticMenus, LightbarAndWhatIsNotCarried) {
  std::string bytes = mystic_menu("02001000000000000000",
                                  {mystic_item("", "F", {{"FL", ""}}, "10000", "|31 Files ")});
  bytes.replace(bytes.find("\n\n\n"), 3, "\ns20\n\n");
  const ReadResult read = read_mystic(bytes, "bar.mnu");
  ASSERT_EQ(read.error, "");
  const ReadMenu& menu = read.menus[0];
  EXPECT_EQ(menu.name, "bar");
  ASSERT_EQ(menu.items.size(), 1u);
  EXPECT_EQ(menu.items[0].text, " Files ");
  EXPECT_FALSE(menu.items[0].hidden);
  ASSERT_EQ(menu.warnings.size(), 2u);
  EXPECT_EQ(menu.warnings[0].first, 4u);
  EXPECT_EQ(menu.warnings[1].second, "the access \"s20\" to the whole menu is not carried");
}

// What is not a Mystic menu says why; a file cut short keeps what it has.
TEST(MysticMenus, NotAMysticMenu) {
  EXPECT_EQ(read_mystic("Main Menu\n\n", "main.mnu").error,
            "not a Mystic menu: it has 2 lines, and a menu's own fields take 14");
  std::string item = mystic_item("(F) Files", "F", {{"FL", ""}});
  std::string bad = item;
  bad.replace(bad.rfind("1\nFL"), 1, "x");
  EXPECT_EQ(read_mystic(mystic_menu("0", {bad}), "main.mnu").error,
            "not a Mystic 1.10 menu: line 37 should count the item's commands, and holds \"x\"");
  const std::string cut = mystic_menu("0", {item, item.substr(0, 30)});
  const ReadResult read = read_mystic(cut, "main.mnu");
  ASSERT_EQ(read.error, "");
  EXPECT_EQ(read.menus[0].items.size(), 1u);
  ASSERT_EQ(read.menus[0].warnings.size(), 1u);
  EXPECT_EQ(read.menus[0].warnings[0].first, 44u);
}

// The menus of a Mystic installed here, where there is one, read and
// imported: every item with a key of one character carried, warned or
// glymora's placeholder.
TEST(MysticMenus, InstalledMenusImport) {
  const fs::path folder = "/work/ext/mystic/menus";
  std::error_code error;
  if (!fs::is_directory(folder, error)) GTEST_SKIP() << folder << " is not here";
  size_t menus = 0;
  for (const auto& entry : fs::directory_iterator(folder, error)) {
    if (entry.path().extension() != ".mnu") continue;
    const std::string name = entry.path().filename().string();
    const ReadResult read = read_mystic(support::read_file(entry.path().string()), name);
    ASSERT_EQ(read.error, "") << name;
    const Imported imported = import_menu(read.menus[0], "mystic", name);
    ASSERT_GE(imported.files.size(), 2u);
    const KeyFile keys = read_keys(imported.files[1].bytes);
    EXPECT_TRUE(keys.problems.empty()) << name;
    for (const ReadItem& item : read.menus[0].items) {
      if (item.key.size() != 1 || item.commands.empty()) continue;
      const bool bound = std::any_of(keys.lines.begin(), keys.lines.end(), [&](const KeyLine& l) {
        return l.key == board_key(item.key[0]);
      });
      const bool warned =
          imported.warnings.find(":" + std::to_string(item.line) + ":") != std::string::npos;
      // glymora's own menus there hold its placeholder, a key not set up.
      const BoardCommands& commands = *board_commands("mystic");
      const bool placeholder =
          commands.placeholder(item.commands[0].command, item.commands[0].data);
      EXPECT_TRUE(bound || warned || placeholder) << name << " " << item.key;
    }
    ++menus;
  }
  EXPECT_GT(menus, 0u);
}

}  // namespace
}  // namespace glymora
