// ENiGMA½'s menu blocks, in the HJSON of its menu files (read by the npm
// hjson package, core/config_cache.js:63-70) under menus: a hotkey menu's
// submit entries, which its prompt's typed command chooses from, and a
// lightbar menu's forms, whose menu views list items a key or the bar
// chooses.
#include <algorithm>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "ascii/ascii.h"
#include "definitions/definitions.h"
#include "definitions/generators.h"
#include "import/read.h"
#include "import/reading.h"
#include "import/value.h"

namespace glymora {

namespace {

using Kind = Value::Kind;

// The module glymora's lightbar blocks run (definitions/enigma.cc).
constexpr std::string_view kLightbarModule = "@userModule:glymoralb";

// A text as the caller sees it: without its pipe colour codes |00 to |23,
// and "||" one '|' (core/color_codes.js:29-71, 118, 133-135).
std::string without_pipe_codes(std::string_view text) {
  std::string out;
  for (size_t k = 0; k < text.size(); ++k) {
    if (text[k] == '|' && k + 1 < text.size() && text[k + 1] == '|') {
      out += '|';
      ++k;
    } else if (text[k] == '|' && k + 2 < text.size() && text[k + 1] >= '0' && text[k + 1] <= '2' &&
               text[k + 2] >= '0' && text[k + 2] <= '9' &&
               (text[k + 1] - '0') * 10 + (text[k + 2] - '0') <= 23) {
      k += 2;
    } else {
      out += text[k];
    }
  }
  return out;
}

// How a warning names an item: by its key, or its text where it has none.
std::string named(const ReadItem& item) {
  return item.key.empty() ? "item '" + item.text + "'" : "key '" + item.key + "'";
}

// The command an action names, as the board's rows hold it
// (definitions/enigma.cc): the action as written, or for glymora's block
// of a menu and a door's menu the row's command and the name after it,
// as the generator spells them (target_of).
ReadCommand command_of(const std::string& action) {
  const BoardCommands& board = *board_commands("enigma");
  const auto& rows = board.commands;
  if (std::any_of(rows.begin(), rows.end(),
                  [&](const Command& row) { return action == row.name; }) ||
      (board.placeholder && board.placeholder(action, "")))
    return {.command = action};
  for (const Command& row : rows) {
    const std::string_view name = row.name;
    if ((row.action == Action::menu || row.action == Action::door) && action.size() > name.size() &&
        action.starts_with(name))
      return {.command = std::string(name), .data = action.substr(name.size())};
  }
  return {.command = action};
}

// An action: a string; an array of conditional ones, the first whose acs
// the caller meets taken; or an array of strings, one taken at random
// (core/menu_util.js:274-300). Its target is the action as written, an
// asset such as @menu:NAME, @systemMethod:NAME or @method:NAME
// (menu_util.js:205-272).
bool read_action(const Value& entry, ReadItem& item, ReadMenu& menu) {
  const Value* action = entry.find("action");
  if (!action) {
    warn(menu, entry.line, named(item) + " has no action: it is left out");
    return false;
  }
  const Value* chosen = action;
  if (action->kind == Kind::array && !action->elements.empty()) {
    const Value& first = action->elements.front();
    const bool conditional = first.kind == Kind::object;
    chosen = conditional ? first.find("action") : &first;
    if (conditional) item.access = first.string_of("acs");
    if (action->elements.size() > 1)
      warn(menu, action->line,
           named(item) + ": of its " + std::to_string(action->elements.size()) +
               (conditional ? " actions for callers of each access, the first is carried over"
                            : " actions taken at random, the first is carried over"));
  }
  if (!chosen || chosen->kind != Kind::string || chosen->text.empty()) {
    warn(menu, action->line, named(item) + ": an action that names none is left out");
    return false;
  }
  // What the target is given beside the form's data (menu_util.js:264).
  if (entry.find("extraArgs"))
    warn(menu, entry.find("extraArgs")->line,
         named(item) + ": the extraArgs of " + chosen->text + " are not carried over");
  item.commands.push_back(command_of(chosen->text));
  return true;
}

// A hotkey menu's submit entries: the command its prompt reads (its text
// view's argName: command in the stock menuCommand prompt), matched to
// each entry's value, the first that matches running
// (core/view_controller.js:672-701, 375-419). A value that is a number is
// a choice of a prompt's list, yes or no: no key's.
void read_submit(const Value& submit, ReadMenu& menu) {
  for (const Value& entry : submit.elements) {
    const Value* value = entry.kind == Kind::object ? entry.find("value") : nullptr;
    if (!value || value->kind != Kind::object || value->members.size() != 1) {
      warn(menu, entry.line, "a submit entry without one command it is for is left out");
      continue;
    }
    const Value& command = value->members[0].value;
    if (command.kind == Kind::number) continue;
    if (command.kind != Kind::string || command.text.empty()) {
      warn(menu, entry.line,
           command.kind == Kind::null
               ? "an entry for any command typed is left out: a datafile's keys are each its own"
               : "a submit entry without a command is left out");
      continue;
    }
    ReadItem item{.line = entry.line, .key = command.text};
    if (read_action(entry, item, menu)) menu.items.push_back(std::move(item));
  }
}

// A menu view that lists items: vertical, horizontal or full
// (core/mci_view_factory.js).
bool menu_view(std::string_view code) {
  return code.starts_with("VM") || code.starts_with("HM") || code.starts_with("FM");
}

// The submit entries a view's items choose from, by what the form's data
// holds for the view: its argName, or its number, set to the item's data
// where it has one as a string, else its index
// (core/vertical_menu_view.js:256-262). The first entry that matches runs,
// and one whose value is null matches any (view_controller.js:375-419,
// 855-875).
struct Entries {
  std::unordered_map<std::string, size_t> by_data{}, by_index{};
  size_t any = std::string::npos;
  const Value* list = nullptr;

  Entries(const Value* entries, const std::string& arg) {
    if (!entries || entries->kind != Kind::array) return;
    list = entries;
    for (size_t k = entries->elements.size(); k-- > 0;) {
      const Value& entry = entries->elements[k];
      const Value* value = entry.kind == Kind::object ? entry.find("value") : nullptr;
      const Value* wanted = value && value->kind == Kind::object ? value->find(arg) : nullptr;
      if (!wanted) continue;
      if (wanted->kind == Kind::null) any = k;
      if (wanted->kind == Kind::string) by_data[wanted->text] = k;
      if (wanted->kind == Kind::number) by_index[wanted->text] = k;
    }
  }

  const Value* find(const Value& item, size_t index) const {
    const Value* data = item.kind == Kind::object ? item.find("data") : nullptr;
    const auto& by = data && data->kind == Kind::string ? by_data : by_index;
    const auto found =
        by.find(data && data->kind == Kind::string ? data->text : std::to_string(index));
    const size_t at = std::min(found == by.end() ? std::string::npos : found->second, any);
    return at == std::string::npos ? nullptr : &list->elements[at];
  }
};

// One lightbar view: each item with its text, the keys its hotKeys give it
// (menu_view.js:57-65: the first its item, the others bound too), and the
// action of its submit entry.
void read_view(const std::string& code, const Value& view, const Value* submit, ReadMenu& menu,
               std::vector<size_t>& keyless) {
  const Value* items = view.find("items");
  if (!items || items->kind != Kind::array) return;
  const std::string number = code.substr(2);
  const Value* list = nullptr;
  if (submit && submit->kind == Kind::object)
    list = submit->find(number) ? submit->find(number) : submit->find("*");
  const Entries entries(list, view.string_of("argName", number));
  std::unordered_map<std::string, std::vector<std::string>> hotkeys;  // by the item's index
  if (const Value* hot = view.find("hotKeys"); hot && hot->kind == Kind::object)
    for (const auto& [key, index] : hot->members)
      if (index.kind == Kind::number) hotkeys[index.text].push_back(key);
  for (size_t k = 0; k < items->elements.size(); ++k) {
    const Value& entry = items->elements[k];
    ReadItem item{.line = entry.line,
                  .text = without_pipe_codes(entry.kind == Kind::object ? entry.string_of("text")
                                                                        : scalar_text(entry))};
    const Value* chosen = entries.find(entry, k);
    if (!chosen) {
      warn(menu, entry.line, "item '" + item.text + "' runs nothing: it is left out");
      continue;
    }
    const std::vector<std::string>& keys = hotkeys[std::to_string(k)];
    item.key = keys.empty() ? std::string() : keys.front();
    if (!read_action(*chosen, item, menu)) continue;
    if (keys.empty()) keyless.push_back(menu.items.size());
    menu.items.push_back(item);
    for (size_t j = 1; j < keys.size(); ++j)
      menu.items.push_back({.line = item.line,
                            .key = keys[j],
                            .commands = item.commands,
                            .access = item.access,
                            .hidden = true});
  }
}

// A form's keys of its own (view_controller.js:880-900): one character a
// key, in either case, the others (escape, page up, ...) names a datafile
// has no room for.
void read_action_keys(const Value& keys, ReadMenu& menu) {
  for (const Value& entry : keys.elements) {
    const Value* names = entry.kind == Kind::object ? entry.find("keys") : nullptr;
    if (!names || names->kind != Kind::array) continue;
    std::string bound;  // the keys of this entry so far: q and shift + q are one
    for (const Value& name : names->elements) {
      if (name.kind != Kind::string) continue;
      std::string_view key = name.text;
      if (key.starts_with("shift + ")) key.remove_prefix(8);
      if (key.size() != 1) {
        warn(menu, name.line, "the key named " + name.text + " is not carried over");
        continue;
      }
      const char upper = ascii_upper(key[0]);
      if (bound.find(upper) != std::string::npos) continue;
      bound += upper;
      ReadItem item{.line = entry.line, .key = std::string(1, upper), .hidden = true};
      if (read_action(entry, item, menu)) menu.items.push_back(std::move(item));
    }
  }
}

// A form's configuration: by the MCI codes its art holds, or the form's
// own mci and submit for any art (core/menu_util.js:135-169).
void read_form(const Value& form, ReadMenu& menu, std::vector<size_t>& keyless) {
  std::vector<const Value*> configs;
  if (form.find("mci") || form.find("submit"))
    configs.push_back(&form);
  else
    for (const auto& [key, config] : form.members)
      if (config.kind == Kind::object) configs.push_back(&config);
  for (const Value* config : configs) {
    if (const Value* mci = config->find("mci"); mci && mci->kind == Kind::object)
      for (const auto& [code, view] : mci->members)
        if (menu_view(code) && view.kind == Kind::object)
          read_view(code, view, config->find("submit"), menu, keyless);
    if (const Value* keys = config->find("actionKeys"); keys && keys->kind == Kind::array)
      read_action_keys(*keys, menu);
  }
}

// A key for each item the bar alone reaches: the first letter or digit of
// its text that no other key of the menu is.
void give_keys(ReadMenu& menu, const std::vector<size_t>& keyless) {
  std::string taken;
  for (const ReadItem& item : menu.items)
    if (item.key.size() == 1) taken += ascii_upper(item.key[0]);
  for (size_t index : keyless) {
    ReadItem& item = menu.items[index];
    for (char c : item.text) {
      const char key = ascii_upper(c);
      if (((key >= 'A' && key <= 'Z') || (key >= '0' && key <= '9')) &&
          taken.find(key) == std::string::npos) {
        item.key = std::string(1, key);
        taken += key;
        break;
      }
    }
    warn(menu, item.line,
         "item '" + item.text + "' has no key of its own, the bar alone reaches it: " +
             (item.key.empty() ? "no letter of its text is free for one" : "it takes " + item.key));
  }
}

ReadMenu read_block(const std::string& name, const Value& block, bool glymora) {
  // glymora's own blocks are named glymora and the menu's name
  // (definitions/enigma.cc, enigma_block).
  const bool own = glymora && name.size() > 7 && name.starts_with("glymora");
  ReadMenu menu{.name = own ? ascii_lower(name.substr(7)) : name,
                .title = block.string_of("desc"),
                .art = block.string_of("art")};
  if (const Value* art = block.find("art"); art && art->kind == Kind::array)
    warn(menu, art->line, "its art is one of several taken at random: none is carried over");
  if (const Value* submit = block.find("submit"); submit && submit->kind == Kind::array)
    read_submit(*submit, menu);
  std::vector<size_t> keyless;
  if (const Value* forms = block.find("form"); forms && forms->kind == Kind::object)
    for (const auto& [id, form] : forms->members)
      if (form.kind == Kind::object) read_form(form, menu, keyless);
  give_keys(menu, keyless);
  return menu;
}

}  // namespace

ReadResult read_enigma(std::string_view bytes, std::string_view) {
  const Parsed parsed = parse_hjson(bytes);
  if (!parsed.error.empty()) return {.error = parsed.error};
  // The menu file's menus (core/config_loader.js), or a file of blocks
  // alone.
  const Value* blocks = parsed.root.find("menus");
  if (!blocks && parsed.root.kind == Kind::object) blocks = &parsed.root;
  if (!blocks || blocks->kind != Kind::object)
    return {.error = "no menus: an ENiGMA menu file holds its menu blocks there"};
  ReadResult result;
  const bool glymora = written_by_glymora(bytes);
  for (const auto& [name, block] : blocks->members) {
    // A block without a module runs the standard menu (core/menu_util.js:
    // 78-90); one of another module is that module's screen, not a menu of
    // keys, but for glymora's lightbar, which runs the plain menu's submit
    // entries.
    const std::string module = block.string_of("module", "standard_menu");
    if (block.kind != Kind::object ||
        (module != "standard_menu" && !(glymora && module == kLightbarModule)))
      continue;
    // One that binds no key (it shows art, or asks yes or no) is none.
    ReadMenu menu = read_block(name, block, glymora);
    if (!menu.items.empty()) result.menus.push_back(std::move(menu));
  }
  if (result.menus.empty())
    result.error =
        "no menu block binds a key: none has submit entries for typed commands or a "
        "form's listed items";
  return result;
}

}  // namespace glymora
