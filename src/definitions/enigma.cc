// ENiGMA½: a menu file the board's menu file includes, in HJSON, with one
// block per menu under a name of glymora's own, since an include only fills
// in what the main file lacks (core/config_loader.js:269).
#include <algorithm>
#include <utility>

#include "screen/places.h"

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
// A key not set up leads to glymora's block that says so.
bool placeholder(std::string_view command, std::string_view) {
  return command == std::string("@menu:") + kNotSetBlock;
}

constexpr BoardCommands kBoard = {.name = "enigma",
                                  .commands = kCommands,
                                  .raw = RawForm::whole,
                                  .why_none = why_none,
                                  .placeholder = placeholder};

// The blocks of glymora's own that a menu's keys lead to.
struct Blocks {
  bool placeholder = false;
  bool new_scan = false;
};

// Where the key leads: the stock menus, glymora's block for another of its
// menus, a door's menu by its code as written, or one of glymora's blocks.
std::string target_of(const DefinedItem& item, Definition& def, Blocks& blocks) {
  const Resolved r = resolve(item, kBoard);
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
// '|' written "||" (color_codes.js:118, 133-135). That reader drops the
// text between the code before a "||" and the "||" itself, so a colour code
// goes right before each one: the text before it is then kept.
std::string pipe_text(const Grid& screen, int row, int first, int last, bool lit) {
  std::string out;
  int fg = -1, bg = -1;
  auto code = [&](int value) {
    out += '|';
    out += static_cast<char>('0' + value / 10);
    out += static_cast<char>('0' + value % 10);
  };
  for (int column = first; column <= last; ++column) {
    const Cell& cell = screen.at(row, column);
    const Cell shown{0, lit ? reverse_attribute(cell.attr) : cell.attr};
    if (shown.bg() != bg) code(16 + shown.bg());
    if (shown.fg() != fg) code(shown.fg());
    fg = shown.fg();
    bg = shown.bg();
    if (cell.ch == '|') {
      code(fg);
      out += "||";
    } else {
      out += static_cast<char>(cell.ch == 0 ? ' ' : cell.ch);
    }
  }
  return out;
}

// The row under the art, where the plain menu's prompt starts
// (core/menu_module.js:164-166): the lightbar parks the cursor there.
int row_under_art(const Grid& screen) {
  for (int row = kScreenRows; row > 1; --row)
    for (int column = 1; column <= kScreenColumns; ++column) {
      const Cell& cell = screen.at(row, column);
      if ((cell.ch != 0 && cell.ch != ' ') || cell.bg() != kBlack)
        return std::min(row + 1, kScreenRows);
    }
  return 2;
}

// The lightbar is glymora's own menu module, kLightbarModule: ENiGMA's
// full-menu view draws every item again at each move (core/full_menu_view.js:
// 424, 295-302) and its vertical view only two, but in one column
// (core/vertical_menu_view.js:286-327). The block's config gives the
// module each choice's label cell, plain and lit, and where each cursor
// key leads from it; its submit entries are the plain menu's.
std::string lightbar_bar(const MenuFacts& menu) {
  std::vector<size_t> shown;
  for (size_t k = 0; k < menu.items.size(); ++k)
    if (menu.items[k].placed) shown.push_back(k);
  // In the order the art draws them: the first one drawn is lit first.
  std::stable_sort(shown.begin(), shown.end(), [&](size_t a, size_t b) {
    const DefinedItem &x = menu.items[a], &y = menu.items[b];
    return x.row != y.row ? x.row < y.row : x.column < y.column;
  });
  auto index = [&](size_t item) {
    return std::to_string(std::find(shown.begin(), shown.end(), item) - shown.begin());
  };
  std::string items;
  for (size_t k : shown) {
    const DefinedItem& item = menu.items[k];
    const int last = item.column + static_cast<int>(item.cell.size()) - 1;
    items += "            { key: " + kQuote.text(std::string(1, item.key)) +
             ", row: " + std::to_string(item.row) + ", column: " + std::to_string(item.column) +
             ", up: " + index(item.up) + ", down: " + index(item.down) +
             ", left: " + index(item.left) + ", right: " + index(item.right) +
             "\n              normal: " +
             kQuote.text(pipe_text(menu.screen, item.row, item.column, last, false)) +
             "\n              lit: " +
             kQuote.text(pipe_text(menu.screen, item.row, item.column, last, true)) + " }\n";
  }
  return "        bar: {\n          cursor: [ " + std::to_string(row_under_art(menu.screen)) +
         ", 1 ]\n          items: [\n" + items + "          ]\n        }\n";
}

// The module, where the board loads a block's module "@userModule:NAME"
// from, mods/NAME.js (core/menu_util.js:79-90, core/config_default.js:190,
// core/module_util.js:56-61): --bbs-dir writes it there, -o DIR beside the
// menus, for the operator to copy. Every menu shares it, and it is written
// where none is, as the placeholder's file is, so that the operator may
// change it: its name changes whenever what it reads of a block does, so
// that a copy kept from an older glymora runs only the blocks it reads.
constexpr std::string_view kLightbarModuleName = "glymoralb";
constexpr std::string_view kLightbarModule = R"js('use strict';
// glymoralb.js, written by glymora: the lightbar of glymora's menu blocks.
// It runs from the board's mods/ folder, where glymora --bbs-dir writes it
// (from -o DIR, copy it there). A block runs it with
// module: "@userModule:glymoralb"; its config.bar names each choice's
// label cell, plain and lit, and the choice each cursor key leads to.

const { MenuModule } = require('../core/menu_module.js');
const { handleAction } = require('../core/menu_util.js');
const { pipeToAnsi } = require('../core/color_codes.js');
const ansi = require('../core/ansi_term.js');

exports.moduleInfo = {
    name: 'glymora lightbar',
    desc: 'A bar the cursor keys move over the menu art',
    author: 'glymora',
};

// The cursor keys as the board names them (core/client.js:208-211, 247-250).
const MOVES = {
    'up arrow': 'up',
    'down arrow': 'down',
    'left arrow': 'left',
    'right arrow': 'right',
};

exports.getModule = class GlymoraLightbar extends MenuModule {
    constructor(options) {
        super(options);
        this.bar = this.menuConfig.config.bar;
        this.lit = 0;
        this.running = false;
        this.onKey = (ch, key) => this.keyPressed(ch, key);
    }

    //  After the art (core/menu_module.js:181-183): the first choice lit,
    //  the cursor hidden, as the board's menu views hide it (core/view.js:
    //  117-121), and parked under the art for a terminal that shows it.
    mciReady(mciData, cb) {
        this.client.term.rawWrite(ansi.hideCursor());
        this.paint([[this.lit, 'lit']]);
        this.client.on('key press', this.onKey);
        return cb(null);
    }

    //  A menu without a form or prompt moves on at once (core/theme.js:
    //  327-340); this one stays until a key runs a choice.
    autoNextMenu() {}

    leave() {
        this.client.removeListener('key press', this.onKey);
        this.client.term.rawWrite(ansi.showCursor());
        super.leave();
    }

    //  The label cells given, and nothing else; then the cursor back under
    //  the art.
    paint(cells) {
        const [row, column] = this.bar.cursor;
        const drawn = cells.map(([index, look]) => {
            const item = this.bar.items[index];
            return ansi.goto(item.row, item.column) + pipeToAnsi(item[look]);
        });
        this.client.term.write(drawn.join('') + ansi.goto(row, column));
    }

    keyPressed(ch, key) {
        if (this.running) {
            return;
        }
        const item = this.bar.items[this.lit];
        const move = key && MOVES[key.name];
        if (move) {
            if (item[move] !== this.lit) {
                this.paint([
                    [this.lit, 'normal'],
                    [item[move], 'lit'],
                ]);
                this.lit = item[move];
            }
        } else if (key && 'return' === key.name) {
            this.choose(item.key);
        } else if (ch && ch > ' ') {
            //  Keys as the plain menu's prompt reads them: upper-cased.
            this.choose(ch >= 'a' && ch <= 'z' ? ch.toUpperCase() : ch);
        }
    }

    //  The submit entry of the key, run as a prompt's would be
    //  (core/view_controller.js:672-713, core/menu_util.js:205-268).
    choose(command) {
        const entry = (this.menuConfig.submit || []).find(
            s => s.value && s.value.command === command
        );
        if (!entry) {
            return;
        }
        this.running = true;
        handleAction(this.client, { value: { command } }, entry, err => {
            if (err) {
                this.client.log.warn({ command, error: err.message }, 'Choice did not run');
            }
            this.running = false;
        });
    }
};
)js";

Definition enigma_menu(const MenuFacts& menu, bool lightbar) {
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
    // core/edit_text_view.js:544); the lightbar module does as well.
    submit += "        { value: { command: " + kQuote.text(std::string(1, item.key)) +
              " }, action: " + kQuote.text(target_of(item, def, blocks)) + " }\n";
  // The block's name is the datafile's own: a key, quoted where it is not
  // a plain word.
  const std::string block = enigma_block(menu.name);
  std::string out = "// " + std::string(kUnhashed) + "\n// ENiGMA menu " + kQuote.comment(block) +
                    " for the art " + kQuote.comment(menu.art) +
                    ". List this file under includes in\n"
                    "// config/menus/<board>-main.hjson, alone on its line and by its path from\n"
                    "// there: " +
                    kQuote.comment(file) + " in config/menus/,\n// ../../art/general/" +
                    kQuote.comment(file) + " in art/general/.\n" +
                    (lightbar ? std::string("// Its module glymoralb.js runs from the board's "
                                            "mods/ folder, where glymora\n// --bbs-dir writes "
                                            "it (from -o DIR, copy it there).\n")
                              : std::string()) +
                    "// Restart the board then: it keeps a block it has read until it starts "
                    "again.\n"
                    "{\n  menus: {\n    " +
                    kQuote.key(block) + ": {\n      desc: " + kQuote.text(menu.title) +
                    "\n"
                    // No extension: .utf8ans for UTF-8 callers, else .ans, and with
                    // random off never another main.* (core/art.js:165-195, 250-275).
                    "      art: " +
                    kQuote.name(menu.art) + "\n";
  out += lightbar ? "      module: \"@userModule:" + std::string(kLightbarModuleName) + "\"\n"
                  : "      prompt: menuCommand\n";
  // One value a line: HJSON reads an unquoted value to the line's end.
  out += "      config: {\n        cls: true\n        random: false\n        font: cp437\n";
  if (lightbar) out += lightbar_bar(menu);
  out += "      }\n      submit: [\n" + submit + "      ]\n    }\n";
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
  if (lightbar)
    def.files.push_back({std::string(kLightbarModuleName) + ".js", std::string(kLightbarModule),
                         false, true, false, Beside::modules});
  return def;
}

}  // namespace

std::string enigma_block(std::string_view menu) { return "glymora" + capitalized(menu); }

Definition enigma_definition(const MenuFacts& menu) { return enigma_menu(menu, false); }

Definition enigma_lightbar(const MenuFacts& menu) {
  if (any_placed(menu)) return enigma_menu(menu, true);
  Definition def = enigma_menu(menu, false);
  def.warnings.push_back(std::string(kNothingToLight) + "; the menu is the one without a lightbar");
  return def;
}

std::vector<char> enigma_keys(std::string_view bytes) {
  return quoted_keys_after(bytes, "command");
}

const BoardCommands& enigma_commands() { return kBoard; }

}  // namespace glymora
