// ENiGMA½: a menu file the board's menu file includes, in HJSON, with one
// block per menu under a name of glymora's own, since an include only fills
// in what the main file lacks (core/config_loader.js:269).
#include <algorithm>
#include <utility>

#include "charset/cp437.h"
#include "screen/places.h"
#include "sequences/sequences.h"

#include "definitions/generators.h"

namespace glymora {

namespace {

// Stock menus of misc/menu_templates/, and the system methods of
// core/system_menu_method.js:17-28.
constexpr Command kCommands[] = {
    {Action::menu, "@menu:glymora"},                      // glymora's block for the menu
    {Action::goodbye, "@menu:fullLogoffSequence"},        // main.in.hjson:85-86, 1331-1344
    {Action::back, "@systemMethod:prevMenu"},             // system_menu_method.js:21
    {Action::files, "@menu:fileBaseMainMenu"},            // file_base.in.hjson:3
    {Action::download, "@menu:fileBaseDownloadManager"},  // file_base.in.hjson:32-33, 326
    {Action::upload, "@menu:fileBaseUploadFiles"},        // file_base.in.hjson:40-41, 453
    {Action::messages, "@menu:glymoraNewScan"},           // glymora's block, a new scan that pauses
    {Action::post, "@menu:messageBaseNewPost"},           // message_base.in.hjson:12-13, 74
    {Action::mail, "@menu:privateMailMenu"},              // private_mail.in.hjson:3
    {Action::doors, "@menu:doorsMainMenu"},               // doors.in.hjson:3
    {Action::who, "@menu:mainMenuWhosOnline"},            // main.in.hjson:105-106, 775-782
    {Action::users, "@menu:mainMenuUserList"},            // main.in.hjson:97-98, 800-815
    {Action::settings, "@menu:mainMenuUserConfig"},       // main.in.hjson:125-126, 817
    {Action::chat, "@menu:pageSysop"},                    // main.in.hjson:211-213, 402-420
    {Action::info, "@menu:mainMenuSystemStats"},          // main.in.hjson:129-130, 792-798
    {Action::feedback, "@menu:mainMenuFeedbackToSysOp"},  // main.in.hjson:137-138, 917
    {Action::lastcallers, "@menu:mainMenuLastCallers"},   // main.in.hjson:101-102, 766-773
    // A door is a menu of its own that runs it, named door and its code in
    // the stock menus (doors.in.hjson:25-28, 58-74) and the board's guide
    // (docs/_docs/modding/local-doors-abracadabra.md:67-80): the operator's.
    {Action::door, "@menu:door"},
};

constexpr const char* kNotSetBlock = "glymoraNotSet";
constexpr const char* kNewScanBlock = "glymoraNewScan";

// Read as UTF-8 (core/config_cache.js:63-70) and sent to a CP437 caller
// re-encoded (core/client_term.js:17, 297).
constexpr Quoting kQuote = {.format = Format::hjson, .encoding = TextEncoding::utf8};

std::string_view why_none(Action action) {
  return action == Action::bulletins ? "no bulletin module in its core or its menu templates"
                                     : "none among its stock menus and system methods";
}

// A raw line is the action as written.
constexpr Package kPackage = {
    .name = "enigma", .commands = kCommands, .raw = RawForm::whole, .why_none = why_none};

// The blocks of glymora's own that a menu's keys lead to.
struct Blocks {
  bool placeholder = false;
  bool new_scan = false;
};

// Where the key leads: the stock menus, glymora's block for another of its
// menus, a door's menu by its code as written, or one of glymora's blocks.
std::string target_of(const DefinedItem& item, Definition& def, Blocks& blocks) {
  const Resolved r = resolve(item, kPackage);
  if (!r.warning.empty()) def.warnings.push_back(r.warning);
  if (r.placeholder) {
    blocks.placeholder = true;
    return std::string("@menu:") + kNotSetBlock;
  }
  if (item.action == Action::messages) blocks.new_scan = true;
  if (item.action == Action::menu) return r.command + capitalized(r.data);
  return item.action == Action::door ? r.command + r.data : r.command;
}

// A pipe code for each change of colour (core/color_codes.js:29-71: |00 to
// |15 the foreground, |16 to |23 the background), the cells as UTF-8, and a
// '|' written "||" (color_codes.js:114, 153-155). That reader drops the
// text between the code before a "||" and the "||" itself, so a colour code
// goes right before each one: the text before it is then kept.
std::string pipe_text(const Grid& screen, int row, int first, int last, int lit_first,
                      int lit_last) {
  std::string out;
  int fg = -1, bg = -1;
  auto code = [&](int value) {
    out += '|';
    out += static_cast<char>('0' + value / 10);
    out += static_cast<char>('0' + value % 10);
  };
  auto colours = [&](uint8_t attr) {
    const Cell cell{0, attr};
    if (cell.bg() != bg) code(16 + cell.bg());
    if (cell.fg() != fg) code(cell.fg());
    fg = cell.fg();
    bg = cell.bg();
  };
  for (int column = first; column <= last; ++column) {
    const Cell& cell = screen.at(row, column);
    colours(column >= lit_first && column <= lit_last ? reverse_attribute(cell.attr) : cell.attr);
    if (cell.ch == '|') {
      code(fg);
      out += "||";
    } else {
      out += static_cast<char>(cell.ch == 0 ? ' ' : cell.ch);
    }
  }
  // The view pads an item with a space in the colour its text ends in: the
  // colour of the cell after it.
  colours(screen.at(row, last + 1).attr);
  return out;
}

// The lightbar: one full-menu view (core/full_menu_view.js) whose items are
// the item rows themselves. The view lays its items out itself, down a
// column from its own position and on to the next column (cachePositions,
// :70-201), and blanks its whole rectangle first (clearPage, :50-68), so
// each item draws the art of its row from column 2 and the rectangle's
// blank rows take the frame's empty-row colour. An item's `text` only sets
// the layout: a column's next starts its longest text further on (:185),
// and a column must end inside the width counted from column 1 (:176).
constexpr int kViewColumn = 2;
constexpr int kViewWidth = kScreenColumns - kViewColumn;

// The places of the view's two columns. The view fills a column from its
// top and blanks its whole rectangle first, so it can neither leave a row
// of a column out nor keep art among its rows: none, and why, where it
// would have to.
bool view_columns(const MenuFacts& menu, std::vector<size_t>& left, std::vector<size_t>& right,
                  std::string& why) {
  int first = kScreenColumns, top = kScreenRows, bottom = 0;
  for (const DefinedItem& item : menu.items) {
    if (!item.placed) continue;
    first = std::min(first, item.column);
    top = std::min(top, item.row);
    bottom = std::max(bottom, item.row);
  }
  for (size_t k = 0; k < menu.items.size(); ++k)
    if (menu.items[k].placed) (menu.items[k].column == first ? left : right).push_back(k);
  if (left.empty()) {
    why = kNothingToLight;
    return false;
  }
  for (const UnboundChoice& choice : menu.unbound) {
    if (choice.row < top || choice.row > bottom) continue;
    why = "the choice \"" + cp437_to_utf8(choice.label) + "\" has " +
          (visible_hotkey(choice.hotkey) ? "the key of an earlier choice" : "no key") +
          ", and ENiGMA's full-menu view blanks every row it spans (core/full_menu_view.js:"
          "50-68)";
    return false;
  }
  for (size_t j = 0; j < right.size(); ++j)
    if (j >= left.size() || menu.items[right[j]].row != menu.items[left[j]].row) {
      why =
          "a choice of the right column is not shown, and ENiGMA's full-menu view fills a column "
          "from the top (core/full_menu_view.js:70-201)";
      return false;
    }
  return true;
}

std::string lightbar_view(const MenuFacts& menu, const std::vector<size_t>& left,
                          const std::vector<size_t>& right, Definition& def) {
  const DefinedItem& top = menu.items[left.front()];
  const int pitch = left.size() > 1 ? menu.items[left[1]].row - top.row : 1;
  const int height = menu.items[left.back()].row - top.row + 1;
  const int split = right.empty() ? kScreenColumns : menu.items[right.front()].column;
  std::string items, keys;
  size_t index = 0;
  auto add = [&](size_t k, int first, int last, size_t length) {
    const DefinedItem& item = menu.items[k];
    const int lit_last = item.column + static_cast<int>(item.cell.size()) - 1;
    const std::string key = kQuote.text(std::string(1, item.key));
    items +=
        "                  {\n                    text: " + kQuote.text(std::string(length, ' ')) +
        "\n                    data: " + key + "\n                    normal: " +
        kQuote.text(pipe_text(menu.screen, item.row, first, last, 0, -1)) +
        "\n                    focus: " +
        kQuote.text(pipe_text(menu.screen, item.row, first, last, item.column, lit_last)) +
        "\n                  }\n";
    if (visible_hotkey(item.key))
      keys += "                  " + key + ": " + std::to_string(index) + "\n";
    ++index;
  };
  // Beside a right column the left texts' length places it; otherwise one
  // character: the view pads an item to its text's length and one more
  // (:263-271), and counts a '|' with two letters or digits after it as a
  // colour code (string_util.js:268, 352-384), so a longer text could pad
  // past the frame.
  const size_t left_length = right.empty() ? 1 : static_cast<size_t>(split - kViewColumn);
  for (size_t k : left) add(k, kViewColumn, split - 1, left_length);
  for (size_t k : right) add(k, split, kScreenColumns - 1, 1);
  // The view stands where its MCI code is in the art (core/art.js:300-350);
  // the code's cells are spaces until the view draws over them.
  std::string art = menu.ans;
  append_cursor_position(art, top.row, kViewColumn);
  art += "%FM1";
  def.files.push_back(
      {ascii_lower(menu.art) + "lb.ans", std::move(art), false, false, true, Beside::art});
  // The properties of docs/_docs/art/views/full_menu_view.md:18-36; the
  // hot keys focus and submit at once (core/menu_view.js:245-256), and the
  // blank rows take the empty frame row's colours, dark grey on light grey.
  return "      form: {\n        0: {\n          mci: {\n            FM1: {\n"
         "              focus: true\n              submit: true\n"
         "              argName: command\n"
         "              width: " +
         std::to_string(kViewWidth) + "\n              height: " + std::to_string(height) +
         "\n              itemSpacing: " + std::to_string(pitch - 1) +
         "\n              itemHorizSpacing: 0\n"
         "              styleSGR1: \"|08|23\"\n"
         "              itemFormat: \"{normal}\"\n"
         "              focusItemFormat: \"{focus}\"\n"
         "              hotKeySubmit: true\n"
         "              hotKeys: {\n" +
         keys + "              }\n              items: [\n" + items +
         "              ]\n            }\n          }\n";
}

Definition enigma_menu(const MenuFacts& menu, bool lightbar, const std::vector<size_t>& left = {},
                       const std::vector<size_t>& right = {}) {
  const std::string file = ascii_lower(menu.name) + ".hjson";
  Definition def;
  if (!holds_name(kQuote.encoding, menu.name) || !holds_name(kQuote.encoding, menu.art)) {
    refuse(def, file, "the menu's name is not UTF-8, which ENiGMA reads its menus in");
    return def;
  }
  Blocks blocks;
  std::string submit;
  for (const DefinedItem& item : menu.items)
    // The stock prompt upper-cases what is typed (main.in.hjson:1384-1397,
    // core/edit_text_view.js:544); the view's form value is the item's data
    // (full_menu_view.js:372-375), the key as well.
    submit += std::string(lightbar ? "            " : "        ") +
              "{ value: { command: " + kQuote.text(std::string(1, item.key)) +
              " }, action: " + kQuote.text(target_of(item, def, blocks)) + " }\n";
  // The block's name is the datafile's own: a key, quoted where it is not
  // a plain word.
  const std::string block = enigma_block(menu.name);
  const std::string art = lightbar ? menu.art + "lb" : menu.art;
  std::string out = "// " + std::string(kUnhashed) + "\n// ENiGMA menu " + kQuote.comment(block) +
                    " for the art " + kQuote.comment(art) +
                    ". List this file under includes in\n"
                    "// config/menus/<board>-main.hjson, by its path from there and alone on\n"
                    "// its line (../../art/general/" +
                    kQuote.comment(file) +
                    "). Restart the board\n"
                    "// then: it keeps a block it has read until it starts again.\n"
                    "{\n  menus: {\n    " +
                    kQuote.key(block) + ": {\n      desc: " + kQuote.text(menu.title) +
                    "\n"
                    // No extension: .utf8ans for UTF-8 callers, else .ans, and with
                    // random off never another main.* (core/art.js:165-195, 250-275).
                    "      art: " +
                    kQuote.name(art) + "\n";
  if (!lightbar) out += "      prompt: menuCommand\n";
  // One value a line: HJSON reads an unquoted value to the line's end.
  out +=
      "      config: {\n        cls: true\n        random: false\n        font: cp437\n      }\n";
  if (lightbar)
    out += lightbar_view(menu, left, right, def) + "          submit: {\n            *: [\n" +
           submit + "            ]\n          }\n        }\n      }\n";
  else
    out += "      submit: [\n" + submit + "      ]\n";
  out += "    }\n";
  if (blocks.new_scan)
    // The stock new scan goes back at once when nothing is new
    // (core/new_scan.js:334-353, core/menu_module.js:623-631), and the menu
    // drawn then hides what it said: this one pauses first
    // (menu_module.js:184-198), as the stock block's settings otherwise
    // (main.in.hjson:908-915).
    out += std::string("    ") + kNewScanBlock +
           ": {\n"
           "      desc: \"New Scan\"\n"
           "      module: new_scan\n"
           "      art: NEWSCAN\n"
           "      config: {\n        messageListMenu: newScanMessageList\n        pause: true\n"
           "      }\n"
           "    }\n";
  if (blocks.placeholder)
    // Art, a key, then back to the menu that came before: a block without
    // "next" returns to its parent (docs/_docs/configuration/menu-hjson.md:42).
    out += std::string("    ") + kNotSetBlock +
           ": {\n"
           "      desc: \"Not set up\"\n"
           "      art: \"notset\"\n"
           "      config: {\n        cls: true\n        pause: true\n      }\n"
           "    }\n";
  out += "  }\n}\n";
  def.files.insert(def.files.begin(), {file, sign(std::move(out)), false, false});
  if (blocks.placeholder)
    def.files.push_back(
        {"notset.asc", std::string(kNotSetUp) + "\n", true, true, false, Beside::art});
  return def;
}

}  // namespace

std::string enigma_block(std::string_view menu) { return "glymora" + capitalized(menu); }

Definition enigma_definition(const MenuFacts& menu) { return enigma_menu(menu, false); }

Definition enigma_lightbar(const MenuFacts& menu) {
  std::vector<size_t> left, right;
  std::string why;
  if (view_columns(menu, left, right, why)) return enigma_menu(menu, true, left, right);
  Definition def = enigma_menu(menu, false);
  def.warnings.push_back(why + "; the menu is the one without a lightbar");
  return def;
}

std::vector<char> enigma_keys(std::string_view bytes) {
  return quoted_keys_after(bytes, "command");
}

}  // namespace glymora
