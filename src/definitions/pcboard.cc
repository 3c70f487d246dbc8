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

// A raw line is "TYPE,INFO" as the file has them.
constexpr Package kPackage = {
    .name = "pcboard", .commands = kOptions, .raw = RawForm::comma, .why_none = why_none};

}  // namespace

Definition pcboard_definition(const MenuFacts& menu) {
  Definition def;
  // The art's path without its G or R: the board adds those itself.
  const std::string folder = menu.art.substr(0, menu.art.size() - ascii_upper(menu.name).size());
  std::string options;
  bool placeholder = false;
  for (const DefinedItem& item : menu.items) {
    Resolved r = resolve(item, kPackage);
    if (!r.warning.empty()) def.warnings.push_back(r.warning);
    if (r.placeholder) {
      r.command = "3";  // FILE: shows a display file
      r.data = folder + "NOTSET";
      placeholder = true;
    } else if (item.action == Action::menu) {
      r.data = folder + ascii_upper(r.data) + ".MNU";
    }
    // OPT,SEC,TYPE,INFO with no comma in INFO: the importer of Icy Board
    // wants exactly four fields (icy_board_engine/src/icy_board/menu.rs:113-127).
    options += std::string(1, item.key) + ",0," + r.command + "," + r.data + "\n";
  }
  // Title; display file with FORCE, HOT and THRU (hot keys, undefined keys
  // left to the board); help file; 0 prompts: the board's own.
  std::string out = menu.title + "\n" + menu.art + ",0,1,1\n\n0\n" +
                    std::to_string(menu.items.size()) + "\n" + options + "; " +
                    std::string(kUnhashed) + "\n";
  // A DOS text file: code page 437 bytes, shown as they are.
  def.files.push_back({ascii_upper(menu.name) + ".MNU", sign(std::move(out)), true, false});
  if (placeholder) def.files.push_back({"NOTSET", std::string(kNotSetUp) + "\n", true, true});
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

}  // namespace glymora
