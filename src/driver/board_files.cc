#include "driver/board_files.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <utility>
#include <vector>

#include "ansi/ansi.h"
#include "ascii/ascii.h"
#include "charset/cp437.h"
#include "definitions/definitions.h"
#include "driver/bbs_dir.h"
#include "files/output.h"
#include "message/message.h"
#include "narrow/narrow.h"

namespace glymora {

namespace {

// The current directory, for a folder given as . or ..; empty when it
// cannot be found.
std::string current_directory() {
  std::error_code error;
  const std::filesystem::path path = std::filesystem::current_path(error);
  return error ? std::string() : path.string();
}

// Far beyond any file of keys or menu definition.
constexpr size_t kBoardFileLimit = size_t{1} << 20;

// Where the definition goes: the art's folder (the outputs'), the board's
// menus' (the same but with --bbs-dir), and the menu's name as the board's
// files name it, the ANS file's name without its extension.
struct Place {
  std::string folder, menus, name;
};
Place definition_place(const Session& session, const OutputNames& names, const std::string& base) {
  const size_t start = name_start(base);
  return {base.substr(0, start), menu_folder(session, base),
          names.ans.substr(start, names.ans.size() - start - std::strlen(session.board->ans))};
}

// What stands where a file of the definition goes.
enum class Found { none, same, glymora, edited, foreign, unreadable };
Found look(FileSystem& files, const std::string& path, const DefinitionFile& file, int& error) {
  std::string bytes;
  error = read_file(files, path, bytes, kBoardFileLimit);
  if (error == ENOENT) return Found::none;
  // Far bigger than any definition glymora writes.
  if (error == EFBIG) return Found::foreign;
  if (error != 0) return Found::unreadable;
  if (bytes == file.bytes || (file.dos_text && bytes == to_dos_text(file.bytes)))
    return Found::same;
  if (signed_unchanged(bytes)) return Found::glymora;
  return bytes.find(kMarker) != std::string::npos ? Found::edited : Found::foreign;
}

// Where the new definition goes beside one that stays: NAME.new, unless
// the operator changed that one too (merging it by hand, say), then the
// first of NAME.new.1 to .9 that is free or glymora's own; `changed` says
// which stay. False when every one was changed, which `made` then says.
bool beside_it(const Session& session, const DefinitionFile& file, BoardFile& beside,
               DefinitionPlan& plan, std::string& changed, Made& made) {
  const std::vector<std::string> names = names_beside(beside.path, session.board->upper);
  const std::string& first = names.front();
  for (const std::string& name : names) {
    beside.path = name;
    int error = 0;
    const Found found = look(session.files, beside.path, file, error);
    if (found != Found::edited && found != Found::foreign) {
      beside.write = found != Found::same;
      return true;
    }
    changed += message(escaped_name(beside.path) + ": changed by hand, so it stays too");
    plan.files.push_back({.path = beside.path, .bytes = {}, .write = false});
  }
  fail(session.out, made, "\nCannot create output definition file " + first + "\n",
       message(escaped_name(first) + ": changed by hand, as are " +
               escaped_name(first.substr(name_start(first))) + ".1 to ." +
               std::to_string(kLastBeside) + ": move one away"));
  return false;
}

// One file of the definition: written where none is, or over glymora's
// own; a helper only where none is; bytes that are there already not
// again. A definition glymora did not write, or that was changed since,
// stays, and the new one goes beside it. False when there is no room
// beside it, which `made` then says.
bool plan_file(const Session& session, const DefinitionFile& file, const std::string& folder,
               DefinitionPlan& plan, Made& made) {
  BoardFile planned{.path = folder + file.name,
                    .bytes = file.bytes,
                    .content = file.dos_text ? Content::dos_text : Content::binary,
                    .helper = file.keep};
  int error = 0;
  const Found found = look(session.files, planned.path, file, error);
  if (found == Found::same || (file.keep && found != Found::none)) planned.write = false;
  if (!planned.write || file.art || found == Found::none || found == Found::glymora) {
    plan.files.push_back(std::move(planned));
    return true;
  }
  BoardFile beside = planned;
  planned.write = false;
  plan.files.push_back(planned);
  std::string changed;
  if (!beside_it(session, file, beside, plan, changed, made)) return false;
  plan.moves.emplace_back(planned.path, beside.path);
  const std::string shown = escaped_name(planned.path);
  if (found == Found::edited) {
    plan.notes += message(shown + ": changed since glymora wrote it, so it stays; the new one is " +
                          escaped_name(beside.path));
  } else {
    // The board's stock menu, say: the new art goes over its keys.
    plan.notes += message(
        shown + ": " +
        (found == Found::foreign ? std::string("not glymora's (the board's own, or made by hand)")
                                 : "cannot be read (" + std::string(std::strerror(error)) + ")") +
        ", so it stays and the board shows the new art with its old keys; compare " +
        escaped_name(beside.path.substr(name_start(beside.path))));
    plan.kept = true;
  }
  plan.notes += changed;
  plan.files.push_back(std::move(beside));
  return true;
}

}  // namespace

// Whether the datafile's extension is in lower case (main.dat): the files
// beside it that belong to its menu are looked for in that case first.
bool lower_case_extension(const std::string& datafile, const std::string& base) {
  return datafile.size() > base.size() + 1 &&
         ascii_upper(datafile[base.size() + 1]) != datafile[base.size() + 1];
}

// The names the datafile of `menu NAME` may have in `folder`: the boards
// fold the case of menu names, so NAME as written, upper- and lower-cased,
// each with .DAT and .dat, the datafile's case first.
std::vector<std::string> menu_datafiles(const std::string& folder, const std::string& name,
                                        bool lower_case) {
  std::vector<std::string> names;
  for (const std::string& stem : {name, ascii_upper(name), ascii_lower(name)})
    for (const char* ext : lower_case ? std::array{".dat", ".DAT"} : std::array{".DAT", ".dat"})
      if (std::find(names.begin(), names.end(), folder + stem + ext) == names.end())
        names.push_back(folder + stem + ext);
  return names;
}

Keys read_key_file(FileSystem& files, const std::string& datafile) {
  Keys keys;
  const std::string base = strip_ext(datafile);
  keys.name = base + ".KEYS";
  const bool lower_case = lower_case_extension(datafile, base);
  for (const char* ext : lower_case ? std::array{".keys", ".KEYS"} : std::array{".KEYS", ".keys"}) {
    FileStatus st;
    int error = files.status(base + ext, st);
    if (error == ENOENT) continue;
    keys.name = base + ext;
    if (error == 0 && st.directory) error = EISDIR;
    if (error == 0 && !st.regular) {
      keys.unreadable = message(keys.name + ": not a regular file");
      return keys;
    }
    std::string bytes;
    if (error == 0) error = read_file(files, keys.name, bytes, kBoardFileLimit);
    if (error) {
      keys.unreadable = reason(keys.name, error);
      return keys;
    }
    keys.file = read_keys(bytes);
    keys.found = true;
    return keys;
  }
  return keys;
}

std::string diagnose_key_file(FileSystem& files, const std::string& datafile, const Menu& menu,
                              const Keys& keys) {
  std::string warnings = diagnose_keys(menu, keys.file, keys.name, definition_boards());
  // menu NAME is the menu made from NAME.DAT beside this datafile.
  const size_t start = name_start(datafile);
  const std::string folder = datafile.substr(0, start);
  const bool lower_case = lower_case_extension(datafile, strip_ext(datafile));
  for (const KeyLine& line : keys.file.lines) {
    if (line.action != Action::menu) continue;
    const std::vector<std::string> names = menu_datafiles(folder, line.argument, lower_case);
    FileStatus st;
    if (std::any_of(names.begin(), names.end(),
                    [&](const std::string& name) { return files.status(name, st) == 0; }))
      continue;
    std::string tried;
    for (size_t k = 0; k < names.size(); ++k)
      tried += (k == 0 ? "" : k + 1 == names.size() ? " or " : ", ") + names[k].substr(start);
    warnings += message(keys.name + ":" + std::to_string(line.line) + ": warning: menu " +
                        line.argument + ": none of " + tried + " is beside " + datafile);
  }
  return warnings;
}

bool keys_step(const Session& session, const std::string& datafile, const Menu& menu, Keys& keys,
               Made& made) {
  keys = read_key_file(session.files, datafile);
  // NAME.KEYS is what the board's definition is made from: where none is
  // written, nothing is said of it (its name still guards it).
  if (!session.board || !definition_writer(session.board->name, session.options.lightbar))
    return true;
  // A definition without its keys would say that no choice is set up.
  if (!keys.unreadable.empty()) {
    fail(session.out, made, "\nCannot read input key file " + keys.name + "\n", keys.unreadable);
    return false;
  }
  if (keys.found) made.warnings += diagnose_key_file(session.files, datafile, menu, keys);
  return true;
}

std::vector<std::string> door_codes(const Session& session, const Menu& menu, const Keys& keys) {
  std::vector<std::string> codes;
  if (!session.board) return codes;
  const std::vector<Item> all = items(menu);  // the bindings point into it
  for (const KeyBinding& bound : bind_keys(all, keys.file, session.board->name))
    if (bound.line && bound.line->action == Action::door && !bound.line->argument.empty())
      codes.push_back(bound.line->argument);
  return codes;
}

std::string art_alone_note(const Session& session) {
  if (!session.board || session.options.lightbar) return {};
  const Board& board = *session.board;
  if (definition_writer(board.name, false) || !definition_writer(board.name, true)) return {};
  return message("--board " + std::string(board.name) + " writes the art alone, shown at " +
                 board.prompt + ", where each key is " + board.title +
                 "'s own command, and reads no NAME.KEYS; --lightbar writes " + board.title +
                 "'s own menu too, every key bound as NAME.KEYS says");
}

// Every hotkey bound, the art as its display file.
bool plan_definition(const Session& session, const Menu& menu, const Keys& keys,
                     const OutputNames& names, const std::string& base, DefinitionPlan& plan,
                     Made& made) {
  if (!session.board) return true;
  const Board& board = *session.board;
  const Place place = definition_place(session, names, base);
  const bool lightbar = session.options.lightbar;
  const DefinitionWriter* writer = definition_writer(board.name, lightbar);
  if (!writer) return true;
  const std::vector<Item> all = items(menu);
  std::vector<KeyBinding> bindings = bind_keys(all, keys.file, board.name);
  const bool none_shown = bindings.empty();
  for (const KeyBinding& hidden : hidden_keys(all, keys.file, board.name))
    bindings.push_back(hidden);
  const std::string& folder = place.folder;
  const std::string art = board.art_by_path ? art_by_path(session, folder, place.name) : place.name;
  MenuFacts facts = menu_facts(menu, session.layout, bindings, place.name, art);
  // The folder's own name, however -o spells it: WWIV knows a menu set by it.
  if (!folder.empty()) facts.folder = folder_name(folder, current_directory());
  if (lightbar) facts.ans = ans_menu(menu, facts.screen, session.layout);
  const Definition definition = writer->generate(facts);
  if (!keys.found && !none_shown)
    made.warnings += message(escaped_name(keys.name) +
                             ": warning: there is none, so every choice of the menu gets a "
                             "placeholder that says it is not set up yet");
  const std::string path = place.menus + definition.files.front().name;
  // A name or text its format cannot hold: the menu is not made at all,
  // for art without its definition would show keys the board lacks.
  if (!definition.error.empty()) {
    fail(session.out, made, "\nCannot write output definition file " + path + "\n",
         message(escaped_name(path) + ": " + definition.error));
    return false;
  }
  for (const std::string& w : definition.warnings)
    made.warnings += message(escaped_name(path) + ": warning: " + w);
  for (const DefinitionFile& file : definition.files) {
    const std::string into = file.beside == Beside::art       ? folder
                             : file.beside == Beside::modules ? module_folder(session, base)
                                                              : place.menus;
    if (!plan_file(session, file, into, plan, made)) return false;
  }
  return true;
}

void compare_definition(const Session& session, const Menu& menu, const Keys& keys,
                        const OutputNames& names, const std::string& base, std::string& warnings) {
  if (!session.board) return;
  const Board& board = *session.board;
  const DefinitionWriter* writer = definition_writer(board.name, session.options.lightbar);
  if (!writer) return;
  const Place place = definition_place(session, names, base);
  const std::vector<Item> all = items(menu);  // the bindings point into it
  MenuFacts facts =
      menu_facts(menu, session.layout, bind_keys(all, {}, board.name), place.name, place.name);
  if (session.options.lightbar) facts.ans = ans_menu(menu, facts.screen, session.layout);
  const std::string path = place.menus + writer->generate(facts).files.front().name;
  std::string bytes;
  if (read_file(session.files, path, bytes, kBoardFileLimit) != 0) return;
  const std::vector<char> bound = writer->bound_keys(bytes);
  // Keys and labels are the menu's code page 437 bytes: shown as the
  // operator's terminal shows them, in UTF-8.
  auto shown_key = [](char k) { return "key '" + cp437_to_utf8(std::string(1, k)) + "'"; };
  for (const DefinedItem& item : facts.items)
    if (std::find(bound.begin(), bound.end(), item.key) == bound.end())
      warnings += message(escaped_name(path) + ": warning: " + shown_key(item.key) + " (" +
                          cp437_to_utf8(item.label) + ") is in the art but not bound here");
  std::string told;
  for (const KeyBinding& hidden : hidden_keys(all, keys.file, board.name))
    told += board_key(hidden.line->key);
  for (char k : bound) {
    if (told.find(k) != std::string::npos) continue;
    told += k;
    if (std::none_of(facts.items.begin(), facts.items.end(),
                     [&](const DefinedItem& item) { return item.key == k; }))
      warnings += message(escaped_name(path) + ": warning: " + shown_key(k) +
                          " is bound here but the art does not show it");
  }
}

// The screens for other widths that an earlier --layout=narrow run left
// beside the menu: the board shows them in place of NAME.ans (WWIV the
// widest up to the caller's, common/printfile.cpp:58-77; Synchronet the
// caller's own, prntfile.cpp:751-754), so a run without the narrow layout
// must not leave them behind. Those that are there, by name.
std::vector<std::string> widths_beside(const Session& session, const OutputNames& names) {
  std::vector<std::string> found;
  if (session.layout.narrow || !session.board || session.options.check) return found;
  for (const std::string* name : {&names.ans40, &names.txt40, &names.ans80, &names.txt80}) {
    FileStatus st;
    if (!name->empty() && session.files.status(*name, st) == 0) found.push_back(*name);
  }
  return found;
}

// Why the width screens beside cannot be made again with this menu; none
// when they can.
std::optional<std::string> widths_not_made(const Session& session, const Menu& menu) {
  if (session.layout.kind != LayoutKind::classic) return "the layout has no 40-column screens";
  if (session.options.lightbar) return "a lightbar has no 40-column screens";
  if (!narrow_fits(menu)) return "its labels are too wide for 40 columns";
  return std::nullopt;
}

}  // namespace glymora
