#include "driver/tree.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <vector>

#include "ascii/ascii.h"
#include "charset/cp437.h"
#include "definitions/definitions.h"
#include "driver/bbs_dir.h"
#include "files/files.h"
#include "keys/keys.h"
#include "message/message.h"
#include "names/names.h"

namespace glymora {

namespace {

// Far beyond any datafile: the reader keeps 113 rows of 98 characters.
constexpr size_t kDatafileLimit = size_t{1} << 20;

// A datafile of the run as the tree sees it: its menu, its choices and
// what its NAME.KEYS binds.
struct Node {
  std::string datafile;
  std::optional<FileIdentity> file;
  Menu menu;
  std::vector<Item> items;  // views into `menu`
  Keys keys;
};

std::optional<FileIdentity> file_at(FileSystem& files, const std::string& path) {
  FileStatus st;
  if (files.status(path, st) != 0) return std::nullopt;
  return identity(st);
}

// The run's datafile, read again for its labels; none for one that is not
// a regular file (a FIFO is read once, by the run) or cannot be read,
// which the run says itself.
std::unique_ptr<Node> read_node(const Session& session, const std::string& datafile) {
  FileStatus st;
  if (session.files.status(datafile, st) != 0 || !st.regular) return nullptr;
  std::string bytes;
  if (read_file(session.files, datafile, bytes, kDatafileLimit) != 0) return nullptr;
  auto node = std::make_unique<Node>();
  node->datafile = datafile;
  node->file = identity(st);
  read_datafile(bytes, node->menu, session.layout.rows_read,
                session.options.cp437 ? Charset::cp437 : Charset::ascii);
  node->items = items(node->menu);
  // The run tells what is wrong with NAME.KEYS when it makes the menu.
  node->keys = read_key_file(session.files, datafile);
  return node;
}

// The datafile `menu NAME` names: NAME.DAT beside the one whose key it is.
std::optional<std::string> named_datafile(FileSystem& files, const std::string& from,
                                          const std::string& name) {
  const std::string folder = from.substr(0, name_start(from));
  for (const std::string& path :
       menu_datafiles(folder, name, lower_case_extension(from, strip_ext(from)))) {
    FileStatus st;
    if (files.status(path, st) == 0) return path;
  }
  return std::nullopt;  // diagnose_key_file says so
}

// The menu's name as `menu NAME` gives it: the datafile's, without .DAT.
std::string menu_name(const std::string& datafile) {
  const std::string base = strip_ext(datafile);
  return base.substr(name_start(base));
}

std::string where(const SubMenu& reached) {
  return escaped_name(reached.keys) + ":" + std::to_string(reached.line);
}

// What a menu's keys do on the board: its choices' and its hidden keys'.
std::vector<KeyBinding> every_binding(const std::vector<Item>& items, const KeyFile& keys,
                                      std::string_view board) {
  std::vector<KeyBinding> all = bind_keys(items, keys, board);
  for (const KeyBinding& hidden : hidden_keys(items, keys, board)) all.push_back(hidden);
  return all;
}

// The bindings that lead to another menu, each to the run's node of that
// datafile or to a datafile the run does not make.
void follow_links(Session& session, const std::vector<std::unique_ptr<Node>>& run, const Node& from,
                  std::string& warnings) {
  FileSystem& files = session.files;
  for (const KeyBinding& b : every_binding(from.items, from.keys.file, session.board->name)) {
    if (!b.line || b.line->action != Action::menu) continue;
    const std::optional<std::string> target =
        named_datafile(files, from.datafile, b.line->argument);
    if (!target) continue;
    const std::optional<FileIdentity> file = file_at(files, *target);
    auto same = [&](const std::string& datafile) {
      return datafile == *target || (file && file_at(files, datafile) == file);
    };
    const SubMenu link{*target, from.keys.name, b.line->line};
    const auto node =
        std::find_if(run.begin(), run.end(), [&](const auto& n) { return same(n->datafile); });
    if (node != run.end()) {
      const std::string& datafile = (*node)->datafile;
      if (datafile != from.datafile &&
          std::none_of(session.sub_menus.begin(), session.sub_menus.end(),
                       [&](const SubMenu& s) { return s.datafile == datafile; }))
        session.sub_menus.push_back({datafile, link.keys, link.line});
      continue;
    }
    const std::vector<std::string>& datafiles = session.options.datafiles;
    if (std::any_of(datafiles.begin(), datafiles.end(), same)) continue;  // made, unread here
    // Made by an earlier run, its definition is beside; else the board may
    // have no such menu (WWIV shows this one again, Mystic ends the call).
    const std::string definition = definition_path(session, *target);
    FileStatus st;
    if (files.status(definition, st) != 0)
      warnings += message(where(link) + ": warning: menu " + b.line->argument +
                          ": this run does not make " + escaped_name(*target) + ", and " +
                          escaped_name(definition) +
                          " is not there: unless the board has it elsewhere, the key leads "
                          "nowhere; make both in one run");
  }
}

// The raw lines of the run for other boards that bind a key this board
// gets no line for: what a menu read from one board cannot carry to
// another, said once for the run.
std::string foreign_raw_lines(const Session& session,
                              const std::vector<std::unique_ptr<Node>>& run) {
  const std::string_view board = session.board->name;
  const std::vector<std::string_view> known = definition_boards();
  std::string listed;
  size_t count = 0;
  for (const auto& node : run) {
    const std::vector<KeyLine>& lines = node->keys.file.lines;
    for (const KeyLine& line : lines) {
      if (line.action != Action::raw || ascii_equal_ignoring_case(line.board, board) ||
          std::none_of(known.begin(), known.end(), [&](std::string_view b) {
            return ascii_equal_ignoring_case(b, line.board);
          }))
        continue;
      const bool carried = std::any_of(lines.begin(), lines.end(), [&](const KeyLine& other) {
        return board_key(other.key) == board_key(line.key) &&
               (other.action != Action::raw || ascii_equal_ignoring_case(other.board, board));
      });
      if (carried) continue;
      ++count;
      listed += message("  " + escaped_name(node->keys.name) + ":" + std::to_string(line.line) +
                        ": " + cp437_to_utf8(std::string(1, line.key)) + " raw " + line.board +
                        " " + cp437_to_utf8(line.argument));
    }
  }
  if (count == 0) return {};
  return message("warning: " + std::to_string(count) + " raw line" + (count == 1 ? "" : "s") +
                 " of other boards, which " + std::string(board) +
                 " cannot run, bind keys that get no line for it: a choice of the art gets the "
                 "placeholder, a key no choice shows is not bound") +
         listed;
}

}  // namespace

std::string check_menu_tree(Session& session) {
  session.sub_menus.clear();
  if (!session.board) return {};
  if (!definition_writer(session.board->name, session.options.lightbar)) return {};
  std::vector<std::unique_ptr<Node>> run;
  for (const std::string& datafile : session.options.datafiles)
    if (std::unique_ptr<Node> node = read_node(session, datafile)) run.push_back(std::move(node));
  std::string warnings = foreign_raw_lines(session, run);
  for (const auto& node : run) follow_links(session, run, *node, warnings);
  // A menu reached from another leads out of itself, with the way back its
  // labels give when it has no NAME.KEYS.
  for (const SubMenu& reached : session.sub_menus) {
    const Node& node = **std::find_if(
        run.begin(), run.end(), [&](const auto& n) { return n->datafile == reached.datafile; });
    const KeyFile assumed = node.keys.found ? KeyFile{} : keys_from_labels(node.items);
    const KeyFile& keys = node.keys.found ? node.keys.file : assumed;
    const std::string name = menu_name(node.datafile);
    if (!leads_out(every_binding(node.items, keys, session.board->name), name))
      warnings += message(escaped_name(node.datafile) + ": warning: menu " + name +
                          ", reached from " + where(reached) +
                          ", has no key that leads out of it (back, goodbye or another menu): "
                          "a caller there can only hang up; bind one in " +
                          escaped_name(node.keys.name));
  }
  return warnings;
}

void sub_menu_keys(const Session& session, const std::string& datafile, const Menu& menu,
                   Keys& keys, std::string& warnings) {
  if (keys.found) return;
  const auto reached = std::find_if(session.sub_menus.begin(), session.sub_menus.end(),
                                    [&](const SubMenu& s) { return s.datafile == datafile; });
  if (reached == session.sub_menus.end()) return;
  const std::vector<Item> all = items(menu);
  KeyFile assumed = keys_from_labels(all);
  if (assumed.lines.empty()) return;  // check_menu_tree names the trap
  std::string named;
  size_t others = 0;
  for (const KeyBinding& b : bind_keys(all, assumed, session.board->name)) {
    if (!b.line) {
      ++others;
      continue;
    }
    named += (named.empty() ? "'" : ", '") + cp437_to_utf8(std::string(1, b.item->hotkey)) +
             "' (\"" + cp437_to_utf8(b.item->label) + "\")";
  }
  const bool one = assumed.lines.size() == 1;
  warnings += message(
      escaped_name(keys.name) + ": warning: there is none; " + menu_name(datafile) +
      " is reached from " + where(*reached) + ", so " + named +
      (one ? " goes back, as its label says" : " go back, as their labels say") +
      (others > 0 ? ", and every other choice gets a placeholder that says it is not set up yet"
                  : ""));
  // As if NAME.KEYS held these lines: the definition binds them.
  keys.file = std::move(assumed);
  keys.found = true;
}

}  // namespace glymora
