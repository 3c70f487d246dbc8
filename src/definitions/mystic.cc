// Mystic: the theme's menus/<name>.mnu in the line-by-line text form that
// Mystic 1.10 reads (mystic/bbs_menudata.pas:85-172; mysVersion '1.10 A38',
// mystic/records.pas:46), from the theme's menu folder first
// (mystic/bbs_menus.pas:1264-1268).
#include <utility>

#include "definitions/generators.h"
#include "screen/places.h"

namespace glymora {

namespace {

// Two-letter menu commands of TMenuEngine.ExecuteCommand
// (mystic/bbs_menus.pas:153-381).
constexpr Command kCommands[] = {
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
    // Every door command runs its data as the door's command line, by sh
    // (bbs_doors.pas:297-362, bbs_common.pas:180-182); they differ in the
    // drop file written for it (bbs_cfg_menuedit.pas:68-72). DOOR.SYS is
    // the one most doors read.
    {Action::door, "DG"},  // bbs_menus.pas:184, data: the code as the command line
};

std::string_view why_none(Action action) {
  switch (action) {
    case Action::chat:
      return "GP pages the sysop only in Windows builds, bbs_menus.pas:241";
    case Action::doors:
      return "it lists no doors: each is a command of a menu, bbs_menus.pas:180-186; raw mystic "
             "GS NAME goes to that menu";
    case Action::settings:
      return "GE needs the settings' data, bbs_menus.pas:219";
    default:
      return "none among the commands of bbs_menus.pas:153-381";
  }
}

// GT prints its data with pipe and MCI codes (bbs_menus.pas:267-270); |PA
// is the theme's pause (bbs_io.pas:713-714, 380-398).
constexpr std::string_view kPause = "|CR|PA";

// The placeholder prints its words with GT.
bool placeholder(std::string_view command, std::string_view data) {
  return command == "GT" && data.find(kNotSetUp) != std::string_view::npos;
}

// A command is its two letters exactly (ExecuteCommand, bbs_menus.pas:
// 159-163).
constexpr BoardCommands kBoard = {.name = "mystic",
                                  .commands = kCommands,
                                  .why_none = why_none,
                                  .pause_command = "GT",
                                  .pause_data = kPause,
                                  .placeholder = placeholder,
                                  .takes_access = true};

// Whether the caller is given a key to press before the menu comes back.
// Each item redraws its menu after its commands (its first flag, as a new
// item has it, bbs_menudata.pas:334, bbs_menus.pas:394), and the art
// clears the screen, so a reply that does not wait for a key would be
// gone at once: "New message scan completed." (MN), "No new electronic
// mail waiting..." (MC), a door's last words. Mystic's own prompts end
// such a reply with a pause (|PA: "|CR|PA", mystic/default.txt:335;
// "...menu!|CR|CR|PA", :287), and so does this.
bool pause_after(Action action) {
  switch (action) {
    case Action::goodbye:  // off at once (bbs_menus.pas:220-233)
    case Action::menu:     // the other menu is shown instead
    case Action::back:
    case Action::who:          // ends in prompt 140's pause (bbs_nodeinfo.pas:145, default.txt:268)
    case Action::users:        // prompt 31's (bbs_general.pas:515, default.txt:81)
    case Action::lastcallers:  // prompt 143's (bbs_general.pas:545, default.txt:276)
    case Action::raw:          // the operator's own command, as written
      return false;
    default:
      return true;
  }
}

// The prompt under the art: a new menu's footer (bbs_menudata.pas:344).
constexpr std::string_view kPrompt = "|CR|09Selection|03: |11";

// TMenuData.Load reads each field with ReadLn, a line each
// (bbs_menudata.pas:85-172).
constexpr std::string_view kCannotHold = ", which ends a line of Mystic's menu file";

// A pipe code (|00 to |15 the foreground, |16 to |23 the background) for
// each colour of an attribute, then the text.
std::string pipe_text(uint8_t attr, std::string_view text) {
  const Cell cell{0, attr};
  std::string out = "|";
  out += static_cast<char>('0' + cell.fg() / 10);
  out += static_cast<char>('0' + cell.fg() % 10);
  out += '|';
  out += static_cast<char>('0' + (16 + cell.bg()) / 10);
  out += static_cast<char>('0' + (16 + cell.bg()) % 10);
  out += text;
  return out;
}

// The lit bar is the last thing drawn before the board reads a key
// (bbs_menus.pas:1084; a move, 1028, 1130, 1147, 1241), and the chosen
// command prints in the colour it leaves (1195, 1244): a reply would be in
// the bar's colours, the screen it clears light grey, but for plain light
// grey on black after the bar.
constexpr uint8_t kAfterBar = attribute(kLightGrey, kBlack);

// The lightbar is the grid type (the second flag 2, bbs_menus.pas:1362-
// 1373): each item that has both texts is a bar, drawn at its X and Y
// (DrawBar, 955-969), first lit the first of them; each cursor key goes to
// the item its jump names, counted from 1 (ExecuteGridCommand, 1020-1034;
// 1155-1170), and Enter or a hot key runs the item's commands of jump 0 at
// once (1192-1203, 1224-1250). Callers without ANSI get the standard menu.
Definition mystic_menu(const MenuFacts& menu, bool lightbar) {
  const std::string file = ascii_lower(menu.name) + ".mnu";
  // Every field is a line of its own, and what ends a line cannot be in one.
  LineFields fields;
  const std::string title = fields.field(menu.title, "the title");
  const std::string art = fields.field(menu.art, "the display file's name");
  Definition def;
  std::string items;
  for (size_t at = 0; at < menu.items.size(); ++at) {
    const DefinedItem& item = menu.items[at];
    // A raw line is "CM data": the two-letter command, then its data.
    Resolved r = resolve(item, kBoard);
    if (item.action == Action::raw && !r.placeholder && r.command.size() != 2)
      r = {.placeholder = true,
           .warning = placeholder_for(
               item, "its raw text names " + r.command +
                         ", and Mystic's commands are two letters, bbs_menus.pas:153-381")};
    LineFields command;
    // Who may run it: the item's access, which Mystic checks before its
    // commands (bbs_menus.pas:391).
    std::string access;
    if (!r.placeholder) {
      r.command = command.field(r.command, "its command");
      r.data = command.field(r.data, "its data");
      access = command.field(item.access, "its access");
      if (!command.refused.empty())
        r = {.placeholder = true,
             .warning = placeholder_for(item, command.refused + std::string(kCannotHold))};
    }
    if (!r.warning.empty()) def.warnings.push_back(r.warning);
    std::vector<std::pair<std::string, std::string>> commands;
    if (r.placeholder) {
      commands = {{"GT", "|CR|15" + std::string(kNotSetUp) + "|07|CR"},
                  {std::string(kBoard.pause_command), std::string(kBoard.pause_data)}};
    } else {
      commands = {{r.command, item.action == Action::menu ? ascii_lower(r.data) : r.data}};
      if (pause_after(*item.action)) commands.emplace_back(kBoard.pause_command, kBoard.pause_data);
    }
    // Text, TextLo, TextHi, HotKey, Access, flags (redraw on, as a new
    // item's; timer type, show type), timer, X, Y, three reserved lines,
    // ten jumps, the command count; then per command its name, access,
    // data, jump (0: run by Enter or the key, bbs_menus.pas:1192-1203) and
    // two reserved lines.
    const bool bar = lightbar && item.placed;
    const std::string key = fields.field(std::string(1, item.key), "a key");
    // A hidden key has no text: Mystic's own list of the menu leaves such
    // an item out (bbs_menus.pas:495-500).
    items +=
        (item.hidden ? std::string() : fields.field("(" + key + ") " + item.label, "a label")) +
        "\n" +
        (bar ? fields.field(pipe_text(kLabelAttr, item.cell), "a label cell") + "\n" +
                   fields.field(pipe_text(kHighlightAttr, item.cell), "a label cell") +
                   pipe_text(kAfterBar, "")
             : "\n") +
        "\n" + key + "\n" + (r.placeholder ? std::string() : access) + "\n1" +
        std::string(19, '0') + "\n0\n" + std::to_string(item.column) + "\n" +
        std::to_string(item.row) + "\n\n\n\n";
    // Up, down, left, right, then escape, tab, page up and down, home, end.
    // An arrow at the grid's edge has no jump: a jump to the bar itself
    // would draw it again, low and then lit (ExecuteGridCommand, 1020-1034).
    for (size_t jump : {item.up, item.down, item.left, item.right})
      items += (bar && jump != at ? std::to_string(jump + 1) : "0") + "\n";
    for (int k = 0; k < 6; ++k) items += "0\n";
    items += std::to_string(commands.size()) + "\n";
    for (const auto& [name, data] : commands) items += name + "\n\n" + data + "\n0\n\n\n";
  }
  // Description, access, fallback, the flags (character type, menu type,
  // input type, columns, global: a standard menu of its own keys), a
  // reserved line that holds the marker, node status, header, footer, the
  // display file, DoneX, DoneY and three reserved lines.
  // The footer is the prompt, shown after the art (bbs_menus.pas:533-535;
  // a lightbar's, 1061-1062, takes a typed key there).
  // A lightbar leaves the cursor on the screen's last row for what the
  // chosen command prints (DoneX and DoneY, 1192-1194).
  // A field that would end its line leaves no definition: the items' lines
  // are counted, and their jumps count items.
  if (!fields.refused.empty()) {
    refuse(def, file, fields.refused + std::string(kCannotHold));
    return def;
  }
  std::string out = title + "\n\n\n" + (lightbar ? "02030" : "00030") + std::string(15, '0') +
                    "\n" + std::string(kUnhashed) + "\n" + title + "\n\n" + std::string(kPrompt) +
                    "\n" + art +
                    (lightbar ? "\n1\n" + std::to_string(kScreenRows) : std::string("\n0\n0")) +
                    "\n\n\n\n" + items;
  // Text lines of the board's own code page 437 bytes, shown as they are.
  def.files.push_back({file, sign(std::move(out)), false, false});
  return def;
}

}  // namespace

Definition mystic_definition(const MenuFacts& menu) { return mystic_menu(menu, false); }

Definition mystic_lightbar(const MenuFacts& menu) {
  // A grid with no bar would have none to light first.
  if (any_placed(menu)) return mystic_menu(menu, true);
  Definition def = mystic_menu(menu, false);
  def.warnings.push_back(std::string(kNothingToLight) + "; the menu is the one without a lightbar");
  return def;
}

std::vector<char> mystic_keys(std::string_view bytes) {
  // Fourteen header lines, then items of 23 lines and 6 per command.
  const std::vector<std::string_view> lines = text_lines(bytes);
  std::vector<char> keys;
  size_t at = 14;
  while (at + 23 <= lines.size()) {
    if (lines[at + 3].size() == 1) keys.push_back(lines[at + 3][0]);
    at += 23 + 6 * leading_number(lines[at + 22], 3);
  }
  return keys;
}

const BoardCommands& mystic_commands() { return kBoard; }

}  // namespace glymora
