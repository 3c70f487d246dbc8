// Talisman's menus/<name>.toml: a [menu] with its gfile and one
// [[menuitem]] per key. Talisman's source is not public: the fields are
// those its documentation lists (talismanbbs.org/docs/menus, Talisman
// v0.42), which glymora's generator writes (definitions/talisman.cc).
#include <utility>

#include "import/read.h"
#include "import/reading.h"
#include "import/value.h"

namespace glymora {

namespace {

// One [[menuitem]]: command and hotkey required, data where the command
// takes it, sec_level optional (the documentation's "Menu Item Array").
void read_item(const Value& entry, ReadMenu& menu) {
  if (entry.kind != Value::Kind::object) {
    warn(menu, entry.line, "a menuitem that is no table is left out");
    return;
  }
  ReadItem item{.line = entry.line, .key = entry.string_of("hotkey")};
  const std::string command = entry.string_of("command");
  if (item.key.empty() || command.empty()) {
    warn(menu, entry.line,
         std::string("a menuitem without its ") + (item.key.empty() ? "hotkey" : "command") +
             " is left out");
    return;
  }
  item.commands.push_back({command, entry.string_of("data")});
  if (const Value* level = entry.find("sec_level")) item.access = scalar_text(*level);
  warn_unread(menu, entry, {"command", "hotkey", "data", "sec_level"}, "the menuitem");
  menu.items.push_back(std::move(item));
}

}  // namespace

ReadResult read_talisman(std::string_view bytes, std::string_view file_name) {
  const Parsed parsed = parse_toml(bytes);
  if (!parsed.error.empty()) return {.error = parsed.error};
  const Value* table = parsed.root.find("menu");
  if (!table || table->kind != Value::Kind::object)
    return {.error = "no [menu] table, which every Talisman menu has"};
  // The Menus Path holds the menus by their names: SUBMENU's data is one
  // without its .toml (the documentation's "Menu Commands").
  ReadMenu menu{.name = name_without(file_name, ".toml"), .art = table->string_of("gfile")};
  if (menu.art.empty()) warn(menu, table->line, "the menu names no gfile to show");
  if (table->find("prompt"))
    warn(menu, table->find("prompt")->line,
         "its own prompt is not carried over: glymora's menus prompt with the title");
  warn_unread(menu, *table, {"gfile", "prompt"}, "the menu");
  if (const Value* items = parsed.root.find("menuitem")) {
    if (items->kind == Value::Kind::array)
      for (const Value& entry : items->elements) read_item(entry, menu);
    else
      warn(menu, items->line, "menuitem is no array of tables: no key is read");
  }
  warn_unread(menu, parsed.root, {"menu", "menuitem"}, "the file");
  return {.menus = {std::move(menu)}};
}

}  // namespace glymora
