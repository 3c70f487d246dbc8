#include "driver/board_files.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <vector>

#include "ansi/ansi.h"
#include "ascii/ascii.h"
#include "charset/cp437.h"
#include "definitions/definitions.h"
#include "files/output.h"
#include "message/message.h"

namespace glymora {

namespace {

// Far beyond any file of keys or menu definition.
constexpr size_t kBoardFileLimit = size_t{1} << 20;

// Where the definition goes: the outputs' folder, and the menu's name as
// the board's files name it, the ANS file's name without its extension.
struct Place {
  std::string folder, name;
};
Place definition_place(const Board& board, const OutputNames& names, const std::string& base) {
  const size_t start = name_start(base);
  return {base.substr(0, start),
          names.ans.substr(start, names.ans.size() - start - std::strlen(board.ans))};
}

// One file of the definition, unless it holds these bytes already. A
// definition the operator changed stays; the new one is written beside it.
bool save_definition_file(const Session& session, const DefinitionFile& file,
                          const std::string& folder, Made& made) {
  std::string path = folder + file.name;
  std::string existing;
  const int error = read_file(session.files, path, existing, kBoardFileLimit);
  // One that cannot be read is not known to be glymora's: it stays too.
  if (error != ENOENT) {
    if (file.keep || (error == 0 && (existing == file.bytes ||
                                     (file.dos_text && existing == to_dos_text(file.bytes)))))
      return true;
    if (!file.art && (error != 0 || !signed_unchanged(existing))) {
      path += session.board->upper ? ".NEW" : ".new";
      made.warnings += message(escaped_name(folder + file.name) +
                               ": changed since glymora wrote it, so it stays; the new one is " +
                               escaped_name(path));
    }
  }
  const SaveOutcome outcome = save_output(session.files, path, file.bytes,
                                          file.dos_text ? Content::dos_text : Content::binary);
  if (outcome.result == SaveResult::ok) return true;
  const char* what = outcome.result == SaveResult::cannot_create ? "create" : "write";
  fail(session.out, made,
       "\nCannot " + std::string(what) + " output definition file " + path + "\n",
       reason(path, outcome.error));
  return false;
}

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

}  // namespace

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
  if (!keys.unreadable.empty()) {
    // A definition without its keys would say that no choice is set up.
    if (session.board && definition_writer(session.board->name, session.options.lightbar)) {
      fail(session.out, made, "\nCannot read input key file " + keys.name + "\n", keys.unreadable);
      return false;
    }
    made.warnings += keys.unreadable;
  }
  if (keys.found) made.warnings += diagnose_key_file(session.files, datafile, menu, keys);
  return true;
}

// Every hotkey bound, the art as its display file.
bool write_definition(const Session& session, const Menu& menu, const Keys& keys,
                      const OutputNames& names, const std::string& base, Made& made) {
  if (!session.board) return true;
  const Board& board = *session.board;
  const bool lightbar = session.options.lightbar;
  const DefinitionWriter* writer = definition_writer(board.name, lightbar);
  if (!writer) return true;
  const std::vector<Item> all = items(menu);
  const std::vector<KeyBinding> bindings = bind_keys(all, keys.file, board.name);
  const Place place = definition_place(board, names, base);
  const std::string& folder = place.folder;
  const std::string art = board.art_by_path ? folder + place.name : place.name;
  MenuFacts facts = menu_facts(menu, session.layout, bindings, place.name, art);
  if (!folder.empty()) {
    const std::string inner = folder.substr(0, folder.size() - 1);
    facts.folder = inner.substr(name_start(inner));
  }
  if (lightbar) facts.ans = ans_menu(menu, facts.screen, session.layout);
  const Definition definition = writer->generate(facts);
  if (!keys.found && !bindings.empty())
    made.warnings += message(escaped_name(keys.name) +
                             ": warning: there is none, so every choice of the menu gets a "
                             "placeholder that says it is not set up yet");
  const std::string& main_name = definition.files.front().name;
  for (const std::string& w : definition.warnings)
    made.warnings += message(escaped_name(folder + main_name) + ": warning: " + w);
  for (const DefinitionFile& file : definition.files)
    if (!save_definition_file(session, file, folder, made)) return false;
  return true;
}

void compare_definition(const Session& session, const Menu& menu, const OutputNames& names,
                        const std::string& base, std::string& warnings) {
  if (!session.board) return;
  const Board& board = *session.board;
  const DefinitionWriter* writer = definition_writer(board.name, session.options.lightbar);
  if (!writer) return;
  const Place place = definition_place(board, names, base);
  const std::vector<Item> all = items(menu);  // the bindings point into it
  MenuFacts facts =
      menu_facts(menu, session.layout, bind_keys(all, {}, board.name), place.name, place.name);
  if (session.options.lightbar) facts.ans = ans_menu(menu, facts.screen, session.layout);
  const std::string path = place.folder + writer->generate(facts).files.front().name;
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
  for (char k : bound) {
    if (told.find(k) != std::string::npos) continue;
    told += k;
    if (std::none_of(facts.items.begin(), facts.items.end(),
                     [&](const DefinedItem& item) { return item.key == k; }))
      warnings += message(escaped_name(path) + ": warning: " + shown_key(k) +
                          " is bound here but the art does not show it");
  }
}

}  // namespace glymora
