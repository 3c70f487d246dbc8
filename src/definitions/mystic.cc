// Mystic: the theme's menus/<name>.mnu in the line-by-line text form that
// Mystic 1.10 reads (mystic/bbs_menudata.pas:85-172; mysVersion '1.10 A38',
// mystic/records.pas:46), from the theme's menu folder first
// (mystic/bbs_menus.pas:1264-1268).
#include <utility>

#include "definitions/generators.h"

namespace glymora {

namespace {

// Two-letter menu commands of TMenuEngine.ExecuteCommand
// (mystic/bbs_menus.pas:153-381).
constexpr std::pair<Action, const char*> kCommands[] = {
    {Action::goodbye, "GH"},      // the logoff file, then off (bbs_menus.pas:220-233)
    {Action::menu, "GS"},         // to a menu, kept on the stack (bbs_menus.pas:251-266)
    {Action::back, "GR"},         // back along the stack (bbs_menus.pas:242-250)
    {Action::files, "FL"},        // bbs_menus.pas:199
    {Action::download, "FD"},     // bbs_menus.pas:189-197
    {Action::upload, "FU"},       // bbs_menus.pas:203
    {Action::messages, "MN"},     // new scan (bbs_menus.pas:288)
    {Action::post, "MP"},         // bbs_menus.pas:289
    {Action::mail, "MC"},         // check e-mail (bbs_menus.pas:283)
    {Action::who, "NW"},          // bbs_menus.pas:307
    {Action::users, "GU"},        // bbs_menus.pas:271
    {Action::lastcallers, "GL"},  // bbs_menus.pas:234
};

std::string_view why_none(Action action) {
  switch (action) {
    case Action::chat:
      return "GP pages the sysop only in Windows builds, bbs_menus.pas:241";
    case Action::doors:
      return "its door commands need the door's command line, bbs_menus.pas:180-186";
    case Action::settings:
      return "GE needs the settings' data, bbs_menus.pas:219";
    default:
      return "none among the commands of bbs_menus.pas:153-381";
  }
}

}  // namespace

Definition mystic_definition(const MenuFacts& menu) {
  Definition def;
  std::string items;
  for (const DefinedItem& item : menu.items) {
    std::string command, data;
    if (item.action && *item.action == Action::raw) {
      // "CM data": the two-letter command, then its data.
      command = item.argument.substr(0, 2);
      if (item.argument.size() > 3) data = item.argument.substr(3);
    } else if (item.action) {
      for (const auto& [a, name] : kCommands)
        if (a == *item.action) command = name;
      if (*item.action == Action::menu) data = lower(item.argument);
      if (command.empty())
        def.warnings.push_back(no_command(item, "mystic", why_none(*item.action)));
    }
    if (command.empty()) {
      command = "GT";  // prints its data with pipe codes (bbs_menus.pas:267-270)
      data = "|CR|15" + std::string(kNotSetUp) + "|07|CR";
    }
    // Text, TextLo, TextHi, HotKey, Access, flags, timer, X, Y, three
    // reserved lines, ten jumps, the command count; then per command its
    // name, access, data, jump and two reserved lines.
    items += "(" + std::string(1, item.key) + ") " + item.label + "\n\n\n" +
             std::string(1, item.key) + "\n\n" + std::string(20, '0') + "\n0\n" +
             std::to_string(item.column) + "\n" + std::to_string(item.row) + "\n\n\n\n";
    for (int k = 0; k < 10; ++k) items += "0\n";
    items += "1\n" + command + "\n\n" + data + "\n0\n\n\n";
  }
  // Description, access, fallback, the flags (character type, menu type,
  // input type, columns, global: a standard menu of its own keys), a
  // reserved line that holds the marker, node status, header, footer, the
  // display file, DoneX, DoneY and three reserved lines.
  std::string out = menu.title + "\n\n\n" + "00030" + std::string(15, '0') + "\n" +
                    std::string(kUnhashed) + "\n" + menu.title + "\n\n\n" + menu.art +
                    "\n0\n0\n\n\n\n" + items;
  def.files.push_back({lower(menu.name) + ".mnu", sign(std::move(out)), false, false});
  return def;
}

std::vector<char> mystic_keys(std::string_view bytes) {
  // Fourteen header lines, then items of 23 lines and 6 per command.
  std::vector<std::string_view> lines;
  while (!bytes.empty()) {
    const size_t end = bytes.find('\n');
    std::string_view line = bytes.substr(0, end);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.push_back(line);
    bytes = end == std::string_view::npos ? std::string_view() : bytes.substr(end + 1);
  }
  std::vector<char> keys;
  size_t at = 14;
  while (at + 23 <= lines.size()) {
    if (lines[at + 3].size() == 1) keys.push_back(lines[at + 3][0]);
    size_t commands = 0;
    for (size_t k = 0; k < lines[at + 22].size() && k < 3; ++k)
      if (lines[at + 22][k] >= '0' && lines[at + 22][k] <= '9')
        commands = commands * 10 + static_cast<size_t>(lines[at + 22][k] - '0');
    at += 23 + 6 * commands;
  }
  return keys;
}

}  // namespace glymora
