// WWIV's menus read back: <name>.mnu.json, the "menu" object of version 1
// and later (sdk/menus/menu.cpp:104-108), its fields as the loader names
// them (sdk/menus/menus_cereal.h:64-109).
#include "ascii/ascii.h"
#include "charset/cp437.h"
#include "import/read.h"
#include "import/value.h"

namespace glymora {

namespace {

constexpr std::string_view kSuffix = ".mnu.json";

// A text as WWIV shows it, its codes passed over: | and two digits, |#
// and a digit (common/output.cpp:388-412), |@ and a letter, |[ and a
// cursor movement, |{...} (common/macro_context.cpp:49-87, || being |
// itself), and the heart code, Ctrl-C and a character (output.cpp:417-425).
std::string shown_text(std::string_view text) {
  std::string out;
  auto digit = [](char c) { return c >= '0' && c <= '9'; };
  for (size_t k = 0; k < text.size(); ++k) {
    const std::string_view rest = text.substr(k);
    if (rest[0] == '\x03' && rest.size() > 1) {
      ++k;
    } else if (rest.size() > 2 && rest[0] == '|' &&
               ((digit(rest[1]) && digit(rest[2])) || rest[1] == '#' || rest[1] == '@')) {
      k += 2;
    } else if (rest.size() > 1 && rest.substr(0, 2) == "||") {
      out += '|';
      ++k;
    } else if (rest.size() > 1 && rest.substr(0, 2) == "|[") {
      size_t end = 2;
      while (end < rest.size() && (digit(rest[end]) || rest[end] == ';')) ++end;
      if (end < rest.size() &&
          std::string_view("ABCDHJK").find(rest[end]) != std::string_view::npos)
        k += end;
      else
        out += rest[0];
    } else if (rest.size() > 1 && rest.substr(0, 2) == "|{" &&
               rest.find('}') != std::string_view::npos) {
      k += rest.find('}');
    } else {
      out += rest[0];
    }
  }
  return out;
}

std::string menu_name(std::string_view file_name) {
  if (file_name.size() > kSuffix.size() &&
      ascii_equal_ignoring_case(file_name.substr(file_name.size() - kSuffix.size()), kSuffix))
    file_name.remove_suffix(kSuffix.size());
  return std::string(file_name);
}

bool shown_flag(const Value& object, std::string_view name, bool fallback) {
  const Value* value = object.find(name);
  return value && value->kind == Value::Kind::boolean ? value->flag : fallback;
}

ReadItem read_item(const Value& object, bool empty_shown) {
  ReadItem item;
  item.line = object.line;
  item.key = object.string_of("item_key");
  item.text = shown_text(object.string_of("item_text"));
  item.help = shown_text(object.string_of("help_text"));
  item.access = object.string_of("acs");
  item.password = object.string_of("password");
  // WWIV's own list of the menu leaves out an item that is not visible,
  // and one without text unless told to show those
  // (common/menus/menu_generator.cpp:84-89).
  item.hidden = !shown_flag(object, "visible", true) || (item.text.empty() && !empty_shown);
  if (const Value* actions = object.find("actions"))
    for (const Value& action : actions->elements)
      item.commands.push_back({.command = action.string_of("cmd"),
                               .data = action.string_of("data"),
                               .access = action.string_of("acs")});
  return item;
}

// What the menu as a whole does that its keys do not carry.
void menu_warnings(const Value& menu, ReadMenu& read) {
  if (const Value* numbers = menu.find("num_action");
      numbers && numbers->text != "none" && !numbers->text.empty())
    read.warnings.emplace_back(numbers->line,
                               "num_action \"" + numbers->text +
                                   "\" is not carried: a number typed there picks a message or "
                                   "file area (bbs/menus/mainmenu.cpp:217-231), and glymora's "
                                   "menu gives numbers no meaning");
  for (const char* field : {"acs", "password"})
    if (const Value* v = menu.find(field); v && !v->text.empty())
      read.warnings.emplace_back(
          v->line, std::string("the menu's ") + field + " \"" + v->text + "\" is not carried");
  for (const char* field : {"enter_actions", "exit_actions"})
    if (const Value* v = menu.find(field); v && !v->elements.empty())
      read.warnings.emplace_back(v->line, std::string("its ") + field + " are not carried");
}

}  // namespace

ReadResult read_wwiv(std::string_view bytes, std::string_view file_name) {
  ReadResult result;
  // WWIV's texts are code page 437 bytes, shown as they are
  // (common/menus/menu_generator.cpp:94-95); the JSON around them ASCII.
  const Parsed parsed = parse_json(cp437_to_utf8(bytes));
  if (!parsed.error.empty()) {
    result.error = "not a WWIV menu: " + parsed.error;
    return result;
  }
  const Value* menu = parsed.root.find("menu");
  if (parsed.root.kind != Value::Kind::object || !menu || menu->kind != Value::Kind::object) {
    result.error = "not a WWIV menu: it holds no \"menu\" object (sdk/menus/menu.cpp:107)";
    return result;
  }
  ReadMenu read;
  read.name = menu_name(file_name);
  read.title = shown_text(menu->string_of("title"));
  // The display file is the menu's own name (bbs/menus/mainmenu.cpp:171-185).
  read.art = read.name;
  menu_warnings(*menu, read);
  bool empty_shown = false;
  if (const Value* generated = menu->find("generated_menu"))
    empty_shown = shown_flag(*generated, "show_empty_text", false);
  if (const Value* items = menu->find("items"))
    for (const Value& item : items->elements)
      if (item.kind == Value::Kind::object) read.items.push_back(read_item(item, empty_shown));
  result.menus.push_back(std::move(read));
  return result;
}

}  // namespace glymora
