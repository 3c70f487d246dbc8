// Icy Board's own menu, a TOML file (crates/icy_board_engine/src/
// icy_board/menu.rs:44-77, commands.rs:811-875), read as UTF-8 and parsed
// by serde (mod.rs:1012-1014): its title and display file, and each
// command's keyword, display, help, security and actions.
#include <utility>

#include "import/read.h"
#include "import/reading.h"
#include "import/value.h"

namespace glymora {

namespace {

bool hex_digit(char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// A display as text: without its @Xhh colour codes (state/mod.rs:
// 2254-2330) and the blanks that pad it to its cell.
std::string plain_display(std::string_view display) {
  std::string out;
  for (size_t k = 0; k < display.size(); ++k) {
    if (display.substr(k, 2) == "@X" && k + 3 < display.size() && hex_digit(display[k + 2]) &&
        hex_digit(display[k + 3])) {
      k += 3;
      continue;
    }
    out += display[k];
  }
  while (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
}

// One action: its command type, a name or, for a type that holds a value
// (ReadMemorizedMessage(...)), a table of the name and the value; and its
// parameter (commands.rs:864-875).
void read_action(const Value& action, ReadItem& item, ReadMenu& menu) {
  const Value* type = action.kind == Value::Kind::object ? action.find("command_type") : nullptr;
  if (!type) {
    warn(menu, action.line, "an action without its command_type is left out");
    return;
  }
  ReadCommand command{.command = type->text, .data = action.string_of("parameter")};
  if (type->kind == Value::Kind::object && type->members.size() == 1) {
    command.command = type->members[0].name;
    if (command.data.empty()) command.data = scalar_text(type->members[0].value);
  } else if (type->kind != Value::Kind::string) {
    warn(menu, type->line, "a command_type that is no name is left out");
    return;
  }
  // A Selection action runs as the bar moves onto the command too
  // (state/menu_runner.rs:739-743); every action runs when it is chosen
  // (menu_runner.rs:162-172).
  if (action.string_of("trigger", "Activation") != "Activation")
    warn(menu, action.line,
         "key '" + item.key + "': " + command.command +
             " runs when the bar reaches the key as well, which glymora's menus do not do");
  warn_unread(menu, action, {"command_type", "parameter", "trigger"}, "the action");
  item.commands.push_back(std::move(command));
}

void read_command(const Value& entry, ReadMenu& menu, bool glymora) {
  if (entry.kind != Value::Kind::object) {
    warn(menu, entry.line, "a command that is no table is left out");
    return;
  }
  ReadItem item{.line = entry.line, .key = entry.string_of("keyword")};
  // A command that runs by itself, before or after the menu is shown or
  // in a loop, is no key's (menu_runner.rs:42-60, 77-97).
  const std::string auto_run = entry.string_of("auto_run", "Disabled");
  if (auto_run != "Disabled") {
    warn(menu, entry.line,
         "a command that runs by itself (auto_run " + auto_run +
             ") is left out: a menu of "
             "glymora's runs what a key chooses");
    return;
  }
  if (item.key.empty()) {
    warn(menu, entry.line, "a command without its keyword is left out");
    return;
  }
  // The display glymora writes is its art's label cell, drawn after the
  // hotkey's: no label of its own.
  if (!glymora) item.text = plain_display(entry.string_of("display"));
  item.help = entry.string_of("help");
  // Written as a string (commands.rs:841-844); a number is read as one,
  // lest a guarded command come over open to every caller.
  if (const Value* security = entry.find("security")) item.access = scalar_text(*security);
  if (const Value* actions = entry.find("actions")) {
    if (actions->kind == Value::Kind::array)
      for (const Value& action : actions->elements) read_action(action, item, menu);
    else
      warn(menu, actions->line, "actions is no array of tables: the key runs nothing");
  }
  warn_unread(menu, entry,
              {"keyword", "display", "lighbar_display", "position", "auto_run", "autorun_time",
               "help", "security", "actions"},
              "command " + item.key);
  menu.items.push_back(std::move(item));
}

}  // namespace

ReadResult read_icyboard(std::string_view bytes, std::string_view file_name) {
  const Parsed parsed = parse_toml(bytes);
  if (!parsed.error.empty()) return {.error = parsed.error};
  const Value& root = parsed.root;
  // The one field without a default (menu.rs:46).
  const Value* title = root.find("title");
  if (!title || title->kind != Value::Kind::string)
    return {.error = "no title, which every Icy Board menu has"};
  // The conference's menu path names the file without its .mnu
  // (state/menu_runner.rs:139-159).
  ReadMenu menu{.name = name_without(file_name, ".mnu"),
                .title = title->text,
                .art = root.string_of("display_file")};
  const bool glymora = written_by_glymora(bytes);
  if (const Value* help = root.find("help_file"))
    warn(menu, help->line, "its help file is not carried over");
  if (const Value* prompt = root.find("prompt"); prompt && !glymora)
    warn(menu, prompt->line,
         "its own prompt is not carried over: glymora's menus prompt with the title");
  if (const Value* commands = root.find("commands")) {
    if (commands->kind == Value::Kind::array)
      for (const Value& entry : commands->elements) read_command(entry, menu, glymora);
    else
      warn(menu, commands->line, "commands is no array of tables: no key is read");
  }
  warn_unread(menu, root,
              {"title", "display_file", "help_file", "force_display", "menu_type", "use_hotkeys",
               "pass_through", "prompt", "prompts", "commands"},
              "the menu");
  return {.menus = {std::move(menu)}};
}

}  // namespace glymora
