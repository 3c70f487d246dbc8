#include "driver/import.h"

#include <algorithm>
#include <cerrno>
#include <memory>
#include <string>
#include <vector>

#include "ascii/ascii.h"
#include "driver/guard.h"
#include "driver/watch.h"
#include "files/output.h"
#include "import/import.h"
#include "message/message.h"
#include "names/names.h"

namespace glymora {

namespace {

// Far beyond any menu file or display file.
constexpr size_t kFileLimit = size_t{1} << 20;

// Where a display file named without its extension may be, as the boards
// look theirs up.
constexpr std::string_view kArtEndings[] = {"", ".ans", ".ANS", ".asc", ".ASC", ".txt", ".TXT"};

// One run of --import: where the files go, what it has written.
struct ImportRun {
  Session& session;
  const Importer& importer;
  std::string folder;  // the outputs' folder, ending in a separator; empty for the current one
  std::vector<std::pair<std::string, std::string>>
      names;                      // each menu's NAME, lower-cased, and its file
  std::vector<std::string> made;  // the datafiles written under their own names
  bool large = false, cp437 = false;
  int code = exit_success;
  std::string errors;  // for standard error, at the end
};

void fail(ImportRun& run, const std::string& text, const std::string& why) {
  print(run.session.out, text);
  run.errors += why;
  run.code = exit_failure;
}

bool ends_with(std::string_view name, std::string_view ending) {
  return name.size() > ending.size() &&
         ascii_equal_ignoring_case(name.substr(name.size() - ending.size()), ending);
}

// The menu files an argument names: itself, or a folder's files of the
// board's kind, by name.
std::vector<std::string> menu_files(ImportRun& run, const std::string& argument) {
  FileSystem& files = run.session.files;
  FileStatus st;
  if (const int error = files.status(argument, st)) {
    fail(run, "\nCannot open input menu file " + argument + "\n", reason(argument, error));
    return {};
  }
  if (!st.directory) return {argument};
  std::vector<std::string> names;
  if (const int error = files.list_folder(argument, names)) {
    fail(run, "\nCannot open input menu file " + argument + "\n", reason(argument, error));
    return {};
  }
  std::sort(names.begin(), names.end());
  const std::string prefix =
      argument.find_last_of(kFolderSeparators) + 1 == argument.size() ? argument : argument + "/";
  std::vector<std::string> paths;
  for (const std::string& name : names)
    if (ends_with(name, run.importer.suffix)) paths.push_back(prefix + name);
  if (paths.empty())
    fail(
        run, "\nCannot open input menu file " + argument + "\n",
        message(escaped_name(argument) + ": a folder without a " + std::string(run.importer.board) +
                " menu file (*" + std::string(run.importer.suffix) + ") in it"));
  return paths;
}

// A menu file's bytes; false when it cannot be read, which the run says.
bool read_menu_file(ImportRun& run, const std::string& path, std::string& bytes) {
  FileStatus st;
  int error = run.session.files.status(path, st);
  // A FIFO or a device could be waited on for ever.
  if (error == 0 && !st.regular) {
    fail(run, "\nCannot read input menu file " + path + "\n",
         message(escaped_name(path) + ": not a regular file"));
    return false;
  }
  if (error == 0) error = read_file(run.session.files, path, bytes, kFileLimit);
  if (error != 0) fail(run, "\nCannot read input menu file " + path + "\n", reason(path, error));
  return error == 0;
}

// Where the menu's display file may be: beside its file, or, where that
// file sits in the folder an installation of the board reads its menus
// from, in that installation's art folder (ENiGMA½'s art/general/ beside
// config/menus/), under the name the menu gives or its last part
// (Synchronet's glymora/main is mods/text/menu/glymora/main).
std::vector<std::string> art_names(const Importer& importer, const std::string& path,
                                   const std::string& art) {
  const std::string folder = path.substr(0, name_start(path));
  std::vector<std::string> names = {folder + art};
  const Board* board = find_board(importer.board);
  for (const Installation* in = board ? board->installations : nullptr; in && in->art; ++in) {
    const std::string menus = in->menus;
    if (folder.size() < menus.size() ||
        folder.compare(folder.size() - menus.size(), menus.size(), menus) != 0)
      continue;
    const std::string root = folder.substr(0, folder.size() - menus.size());
    for (const std::string& name :
         {root + in->art + art, root + in->art + art.substr(name_start(art))})
      if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
  }
  return names;
}

// The display file's bytes, where the menu names one that can be found
// and has a choice without text; empty otherwise.
std::string art_of(ImportRun& run, const std::string& path, const ReadMenu& menu) {
  const bool wanted = std::any_of(menu.items.begin(), menu.items.end(),
                                  [](const ReadItem& i) { return !i.hidden && i.text.empty(); });
  if (!wanted || menu.art.empty()) return {};
  for (const std::string& base : art_names(run.importer, path, menu.art))
    for (const std::string_view ending : kArtEndings) {
      const std::string name = base + std::string(ending);
      FileStatus st;
      std::string bytes;
      if (run.session.files.status(name, st) == 0 && st.regular &&
          read_file(run.session.files, name, bytes, kFileLimit) == 0)
        return bytes;
    }
  return {};
}

// Where a pair of files goes: under its own names, or the first of
// NAME.new, NAME.new.1 to .9 where neither file is another's; each is
// written only where it is not there with these bytes. Empty when none is
// free.
std::vector<std::string> free_names(ImportRun& run, const ImportedFile& dat,
                                    const ImportedFile& keys, std::vector<bool>& write) {
  const std::string first[] = {run.folder + dat.name, run.folder + keys.name};
  const std::vector<std::string> beside[] = {names_beside(first[0]), names_beside(first[1])};
  for (size_t k = 0; k <= beside[0].size(); ++k) {
    std::vector<std::string> pair = {k == 0 ? first[0] : beside[0][k - 1],
                                     k == 0 ? first[1] : beside[1][k - 1]};
    bool usable = true;
    write.assign(2, true);
    for (size_t f = 0; f < 2 && usable; ++f) {
      std::string there;
      const int error = read_file(run.session.files, pair[f], there, kFileLimit);
      if (error == ENOENT) continue;
      usable = error == 0 && there == (f == 0 ? dat.bytes : keys.bytes);
      write[f] = false;
    }
    if (usable) return pair;
  }
  return {};
}

// Writes one page's NAME.DAT and NAME.KEYS.
void write_pair(ImportRun& run, const std::string& path, const ImportedFile& dat,
                const ImportedFile& keys) {
  const std::string name = ascii_lower(dat.name);
  const auto twin = std::find_if(run.names.begin(), run.names.end(),
                                 [&](const auto& n) { return n.first == name; });
  if (twin != run.names.end()) {
    fail(run, "\nCannot create output datafile " + run.folder + dat.name + "\n",
         message(escaped_name(path) + ": its menu is " + dat.name + " too, as " +
                 escaped_name(twin->second) + "'s is; not written"));
    return;
  }
  run.names.emplace_back(name, path);
  std::vector<bool> write;
  const std::vector<std::string> to = free_names(run, dat, keys, write);
  if (to.empty()) {
    const std::string first = run.folder + dat.name;
    fail(run, "\nCannot create output datafile " + first + "\n",
         message(escaped_name(first) + ": there, as are " + escaped_name(dat.name) +
                 ".new and .new.1 to ." + std::to_string(kLastBeside) +
                 ", each with other bytes: move one away"));
    return;
  }
  if (run.session.options.check) return;
  OutputBatch batch(run.session.files);
  SaveOutcome outcome;
  for (size_t f = 0; f < 2 && outcome.result == SaveResult::ok; ++f)
    if (write[f]) outcome = batch.prepare(to[f], f == 0 ? dat.bytes : keys.bytes, Content::binary);
  if (outcome.result == SaveResult::ok) outcome = batch.commit();
  if (outcome.result != SaveResult::ok) {
    fail(run,
         "\nCannot " +
             std::string(outcome.result == SaveResult::cannot_create ? "create" : "write") +
             " output datafile " + outcome.name + "\n",
         reason(outcome.name, outcome.error));
    return;
  }
  if (to[0] == run.folder + dat.name) {
    run.made.push_back(to[0]);
  } else {
    run.errors += message(escaped_name(run.folder + dat.name) + " and " + escaped_name(keys.name) +
                          " are there, not as read from " + escaped_name(path) +
                          ", so they stay; the new ones are " + escaped_name(to[0]) + " and " +
                          escaped_name(to[1]));
  }
  if (!run.session.options.quiet)
    print(run.session.out, "  " + to[0] + " and " + to[1] + " from " + path +
                               (write[0] || write[1] ? "\n" : ", as they were\n"));
}

void import_file(ImportRun& run, const std::string& path) {
  std::string bytes;
  if (!read_menu_file(run, path, bytes)) return;
  const ReadResult read = run.importer.read(bytes, path.substr(name_start(path)));
  if (!read.error.empty()) {
    fail(run, "\nCannot read input menu file " + path + "\n",
         message(escaped_name(path) + ": " + read.error));
    return;
  }
  for (const ReadMenu& menu : read.menus) {
    const Imported imported = import_menu(menu, run.importer.board, path, art_of(run, path, menu));
    run.errors += imported.warnings;
    run.large = run.large || imported.large;
    run.cp437 = run.cp437 || imported.cp437;
    for (size_t k = 0; k + 1 < imported.files.size(); k += 2)
      write_pair(run, path, imported.files[k], imported.files[k + 1]);
  }
}

}  // namespace

int import_menus(Session& session) {
  const Options& options = session.options;
  ImportRun run{.session = session,
                .importer = *find_importer(options.import_board),
                .folder = options.output_dir.empty() ? std::string() : options.output_dir + "/",
                .names = {},
                .made = {},
                .errors = {}};
  // One run at a time writes into a folder: a name found free stays free
  // until it is written.
  Made locked;
  std::vector<std::unique_ptr<FileLock>> locks;
  if (!options.check) locks = lock_step(session, run.folder + "MENU", locked);
  run.errors += locked.warnings;
  for (const std::string& argument : options.datafiles)
    for (const std::string& path : menu_files(run, argument)) import_file(run, path);
  locks.clear();
  if (!options.quiet && !run.made.empty()) {
    std::string line =
        "\nMake the menus with:\n  glymora --board " + std::string(run.importer.board);
    if (run.large) line += " --layout=large";
    if (run.cp437) line += " --cp437";
    for (const std::string& made : run.made) line += " " + made;
    print(session.out, line + "\n");
  }
  return finish(session.out, run.code, run.errors);
}

}  // namespace glymora
