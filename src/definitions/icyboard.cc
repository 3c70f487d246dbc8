// Icy Board: its own menu, a TOML file (crates/icy_board_engine/src/
// icy_board/menu.rs:44-77) that the conference's menu path names without
// its .mnu (state/menu_runner.rs:139-159). Written with --lightbar: each
// command's display, highlighted display and position (commands.rs:
// 813-849), drawn over the display file where the art has its label cell.
#include <utility>

#include "charset/cp437.h"
#include "definitions/generators.h"
#include "message/message.h"
#include "screen/places.h"

namespace glymora {

namespace {

// The command types the menu runner carries out (state/menu_runner.rs,
// run_action: the line of each).
constexpr Command kCommands[] = {
    {Action::goodbye, "Goodbye"},          // 245
    {Action::files, "FileDirectory"},      // 237
    {Action::download, "Download"},        // 213
    {Action::upload, "UploadFile"},        // 357
    {Action::messages, "ReadMessages"},    // 333
    {Action::post, "EnterMessage"},        // 229
    {Action::mail, "YourMailScan"},        // 389
    {Action::doors, "OpenDoor"},           // 438
    {Action::who, "WhoIsOnline"},          // 430
    {Action::users, "UserList"},           // 414
    {Action::settings, "WriteSettings"},   // 373
    {Action::bulletins, "BulletinList"},   // 197
    {Action::chat, "PageSysop"},           // 309
    {Action::info, "InitialWelcome"},      // 261
    {Action::feedback, "CommentToSysop"},  // 205
};

std::string_view why_none(Action action) {
  switch (action) {
    case Action::menu:
    case Action::back:
      return "its menu runner carries out no Menu or QuitMenu command, state/menu_runner.rs:655";
    case Action::lastcallers:
      return "ViewCallerLog is the sysop's, state/menu_runner.rs:470";
    default:
      return "none among run_action's, state/menu_runner.rs:176-654";
  }
}

// A key not set up prints that it is (icyboard_lightbar).
bool placeholder(std::string_view command, std::string_view data) {
  return command == "PrintText" && data == "\r\n" + std::string(kNotSetUp) + "\r\n";
}

constexpr BoardCommands kBoard = {
    .name = "icyboard", .commands = kCommands, .why_none = why_none, .placeholder = placeholder};

// Icy Board's menu is TOML, read as UTF-8 (toml.io: a TOML file must be
// valid UTF-8).
constexpr Quoting kQuote = {.format = Format::toml, .encoding = TextEncoding::utf8};

// @Xhh: the colour as a PC attribute in hex, printed through write_raw
// (state/mod.rs:2254-2330).
std::string coloured(uint8_t attr, std::string_view text) {
  return "@X" + hex_digits(attr) + std::string(text);
}

}  // namespace

Definition icyboard_lightbar(const MenuFacts& menu) {
  const std::string file = ascii_lower(menu.name) + ".mnu";
  Definition def;
  if (!holds_name(kQuote.encoding, menu.art)) {
    refuse(def, file, "the display file's path is not UTF-8, the only text of a TOML file");
    return def;
  }
  std::string commands;
  for (const DefinedItem& item : menu.items) {
    // A raw line is "TYPE PARAMETER": a command type and what it takes.
    Resolved r = resolve(item, kBoard);
    if (!r.warning.empty()) def.warnings.push_back(r.warning);
    if (r.placeholder) {
      r.command = "PrintText";  // state/menu_runner.rs:183-185
      r.data = "\r\n" + std::string(kNotSetUp) + "\r\n";
    }
    commands += "\n[[commands]]\nkeyword = " + kQuote.text(std::string(1, item.key)) + "\n";
    // Drawn only with a display, lit with the highlighted one; the
    // position counts from 0 (menu_runner.rs:61-71, 88-95).
    if (item.placed)
      commands += "display = " + kQuote.text(coloured(kLabelAttr, item.cell)) +
                  "\nlighbar_display = " + kQuote.text(coloured(kHighlightAttr, item.cell)) +
                  "\nposition = [" + std::to_string(item.column - 1) + ", " +
                  std::to_string(item.row - 1) + "]\n";
    commands += "\n[[commands.actions]]\ncommand_type = " + kQuote.text(r.command) + "\n";
    if (!r.data.empty()) commands += "parameter = " + kQuote.text(r.data) + "\n";
  }
  // "Hotkey": a typed key runs at once, where "Lightbar" would wait for
  // Enter; the cursor keys move the bar in every type, and Enter runs the
  // lit command (menu_runner.rs:107-112, 767-788).
  std::string out =
      "# " + std::string(kUnhashed) + "\n# Icy Board menu for the art " + kQuote.comment(menu.art) +
      ": the conference's menu path names this file without .mnu.\n" +
      "title = " + kQuote.text(menu.title) + "\ndisplay_file = " + kQuote.name(menu.art) +
      "\nmenu_type = \"Hotkey\"\nprompt = " + kQuote.text("\r\n" + menu.title + ": ") + "\n" +
      commands;
  def.files.push_back({file, sign(std::move(out)), false, false});
  if (!any_placed(menu))
    def.warnings.push_back(std::string(kNothingToLight) + "; the menu draws no bar");
  return def;
}

std::vector<char> icyboard_keys(std::string_view bytes) {
  return quoted_keys_after(bytes, "keyword");
}

const BoardCommands& icyboard_commands() { return kBoard; }

}  // namespace glymora
