// PCBoard-style boards: the .MNU text file, which replaces the display file
// of the same name (crates/doc/PCBoard_Filespec/MNUSPEC.DOC:11-71 in Icy Board's
// tree; crates/doc/pcbdocs/CUSTBBS.DOC:481-532).
#include <utility>

#include "definitions/generators.h"

namespace glymora {

namespace {

// Option types (MNUSPEC.DOC:104-262) and their INFO; 7 stuffs the keyboard
// with a main prompt command (crates/doc/pcbdocs/MAINCMDS.DOC, the line of
// each below).
constexpr Command kOptions[] = {
    {Action::goodbye, "10"},        // GBYE, as G
    {Action::back, "12"},           // QUIT this menu
    {Action::menu, "0"},            // MENU: INFO is the path of the other .MNU
    {Action::files, "7", "F"},      // MAINCMDS.DOC:2069
    {Action::download, "7", "D"},   // MAINCMDS.DOC:1536
    {Action::upload, "7", "U"},     // MAINCMDS.DOC:4102
    {Action::messages, "7", "R"},   // MAINCMDS.DOC:3021
    {Action::post, "7", "E"},       // MAINCMDS.DOC:1700
    {Action::mail, "7", "Y"},       // MAINCMDS.DOC:4489
    {Action::doors, "7", "OPEN"},   // MAINCMDS.DOC:2713
    {Action::who, "7", "WHO"},      // MAINCMDS.DOC:4390
    {Action::users, "7", "USER"},   // MAINCMDS.DOC:4235
    {Action::settings, "7", "W"},   // MAINCMDS.DOC:4422
    {Action::bulletins, "7", "B"},  // MAINCMDS.DOC:1240
    {Action::chat, "7", "O"},       // MAINCMDS.DOC:2696
    {Action::info, "7", "I"},       // MAINCMDS.DOC:2303
    {Action::feedback, "7", "C"},   // MAINCMDS.DOC:1518
};

std::string_view why_none(Action) { return "none among its main commands, MAINCMDS.DOC"; }

// Why a field cannot be written: MNUSPEC.DOC:11-71's lines, and the
// fields of a line split at its commas.
constexpr std::string_view kCannotHold = ", which ends a field of a .MNU line";

// A key not set up shows glymora's NOTSET file, from the art's folder
// (pcboard_definition).
bool placeholder(std::string_view command, std::string_view data) {
  const size_t name = data.find_last_of("\\/:");
  return command == "3" &&
         ascii_equal_ignoring_case(data.substr(name == std::string_view::npos ? 0 : name + 1),
                                   "NOTSET");
}

// A raw line is "TYPE,INFO" as the file has them.
constexpr BoardCommands kBoard = {.name = "pcboard",
                                  .commands = kOptions,
                                  .raw = RawForm::comma,
                                  .why_none = why_none,
                                  .placeholder = placeholder};

}  // namespace

Definition pcboard_definition(const MenuFacts& menu) {
  const std::string file = ascii_upper(menu.name) + ".MNU";
  // The title is a line of its own; the display file's path is the first
  // of the next line's fields, split at its commas (icy_board/menu.rs:
  // 60-63, import_pcboard).
  LineFields title{kLineEnds}, display{kCommaFieldEnds};
  const std::string title_line = title.field(menu.title, "the title") + "\n";
  const std::string display_line = display.field(menu.art, "the display file's path") + ",0,1,1\n";
  Definition def;
  for (const LineFields* line : {&title, &display})
    if (!line->refused.empty()) {
      refuse(def, file, line->refused + std::string(kCannotHold));
      return def;
    }
  // The art's path without its G or R: the board adds those itself.
  const std::string folder = menu.art.substr(0, menu.art.size() - ascii_upper(menu.name).size());
  std::string options;
  size_t count = 0;
  bool placeholder = false;
  for (const DefinedItem& item : menu.items) {
    // OPT,SEC,TYPE,INFO with no comma in a field: the importer of Icy Board
    // wants exactly four fields (icy_board_engine/src/icy_board/menu.rs:113-127).
    LineFields option{kCommaFieldEnds};
    const std::string key = option.field(std::string(1, item.key), "its key");
    if (!option.refused.empty()) {
      def.warnings.push_back(
          key_warning(item, option.refused + std::string(kCannotHold) + "; the key is left out"));
      continue;
    }
    Resolved r = resolve(item, kBoard);
    LineFields fields{kCommaFieldEnds};
    if (!r.placeholder) {
      r.command = fields.field(r.command, "its TYPE");
      r.data = fields.field(r.data, "its INFO");
      if (!fields.refused.empty())
        r = {.placeholder = true,
             .warning = placeholder_for(item, fields.refused + std::string(kCannotHold))};
    }
    if (!r.warning.empty()) def.warnings.push_back(r.warning);
    if (r.placeholder) {
      r.command = "3";  // FILE: shows a display file
      r.data = folder + "NOTSET";
      placeholder = true;
    } else if (item.action == Action::menu) {
      r.data = folder + ascii_upper(r.data) + ".MNU";
    }
    options += key + ",0," + r.command + "," + r.data + "\n";
    ++count;
  }
  // Title; display file with FORCE, HOT and THRU (hot keys, undefined keys
  // left to the board); help file; 0 prompts: the board's own.
  std::string out = title_line + display_line + "\n0\n" + std::to_string(count) + "\n" + options +
                    "; " + std::string(kUnhashed) + "\n";
  // A DOS text file: code page 437 bytes, shown as they are.
  def.files.push_back({file, sign(std::move(out)), true, false});
  if (placeholder)
    def.files.push_back({"NOTSET", std::string(kNotSetUp) + "\n", true, true, false, Beside::art});
  return def;
}

std::vector<char> pcboard_keys(std::string_view bytes) {
  // The option lines after the count on the fifth line.
  const std::vector<std::string_view> lines = text_lines(bytes);
  std::vector<char> keys;
  if (lines.size() < 5) return keys;
  const size_t prompts = leading_number(lines[3], 4);
  const size_t at = 4 + prompts;
  if (at >= lines.size()) return keys;
  const size_t count = leading_number(lines[at], 4);
  for (size_t k = at + 1; k < lines.size() && k <= at + count; ++k)
    if (lines[k].size() > 1 && lines[k][1] == ',') keys.push_back(lines[k][0]);
  return keys;
}

const BoardCommands& pcboard_commands() { return kBoard; }

}  // namespace glymora
