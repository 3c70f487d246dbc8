// Talisman: menus/<name>.toml, a [menu] with its gfile and one [[menuitem]]
// per key (talismanbbs.org/docs/menus, the documentation of Talisman
// v0.42; its source is not public, so this follows the documentation only).
#include <utility>

#include "definitions/generators.h"

namespace glymora {

namespace {

// The menu commands the documentation lists (talismanbbs.org/docs/menus,
// "Menu Commands").
constexpr Command kCommands[] = {
    {Action::goodbye, "GOODBYE"},    {Action::menu, "SUBMENU"},    {Action::back, "PREVMENU"},
    {Action::messages, "MAILSCAN"},  {Action::post, "POSTMSG"},    {Action::mail, "LISTEMAIL"},
    {Action::lastcallers, "LAST10"}, {Action::info, "SYSINFO"},    {Action::settings, "SETTINGS"},
    {Action::feedback, "FEEDBACK"},  {Action::users, "LISTUSERS"}, {Action::bulletins, "BULLETINS"},
};

std::string_view why_none(Action action) {
  return action == Action::doors ? "RUNDOOR needs the door's own script"
                                 : "none among the menu commands its documentation lists";
}

// A key not set up opens glymora's menu that says so (talisman_definition).
bool placeholder(std::string_view command, std::string_view data) {
  return command == "SUBMENU" && data == "notset";
}

constexpr BoardCommands kBoard = {
    .name = "talisman", .commands = kCommands, .why_none = why_none, .placeholder = placeholder};

// A TOML file is UTF-8 text (toml.io, "Spec": a TOML file must be valid UTF-8).
constexpr Quoting kQuote = {.format = Format::toml, .encoding = TextEncoding::utf8};

std::string menu_item(std::string_view command, char key, std::string_view data) {
  std::string out = "\n[[menuitem]]\ncommand = " + kQuote.text(command) +
                    "\nhotkey = " + kQuote.text(std::string(1, key)) + "\n";
  if (!data.empty()) out += "data = " + kQuote.text(data) + "\n";
  return out;
}

}  // namespace

Definition talisman_definition(const MenuFacts& menu) {
  const std::string file = ascii_lower(menu.name) + ".toml";
  Definition def;
  if (!holds_name(kQuote.encoding, menu.art)) {
    refuse(def, file, "the gfile's name is not UTF-8, the only text of a TOML file");
    return def;
  }
  std::string items;
  bool placeholder = false;
  for (const DefinedItem& item : menu.items) {
    // A raw line is "COMMAND data": the command, then its data.
    Resolved r = resolve(item, kBoard);
    if (!r.warning.empty()) def.warnings.push_back(r.warning);
    if (r.placeholder) {
      r.command = "SUBMENU";
      r.data = "notset";
      placeholder = true;
    } else if (item.action == Action::menu) {
      r.data = ascii_lower(r.data);
    }
    items += menu_item(r.command, item.key, r.data);
  }
  std::string out = "# " + std::string(kUnhashed) +
                    "\n"
                    "# Talisman menu for the gfile " +
                    kQuote.comment(menu.art) +
                    "; it goes in the Menus Path.\n"
                    "[menu]\n"
                    "gfile = " +
                    kQuote.name(menu.art) + "\n" + items;
  def.files.push_back({file, sign(std::move(out)), false, false});
  if (placeholder)
    // A menu of its own that says so over the same art; Q goes back.
    def.files.push_back({"notset.toml",
                         "[menu]\ngfile = " + kQuote.name(menu.art) + "\nprompt = " +
                             kQuote.text("|07" + std::string(kNotSetUp) + " Q returns: ") + "\n" +
                             menu_item("PREVMENU", 'Q', ""),
                         false, true});
  return def;
}

std::vector<char> talisman_keys(std::string_view bytes) {
  return quoted_keys_after(bytes, "hotkey");
}

const BoardCommands& talisman_commands() { return kBoard; }

}  // namespace glymora
