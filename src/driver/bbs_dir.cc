/*
 * Matches the folder given with --bbs-dir against the layouts a board is known to install, and
 * turns the match into paths. find_board_folder has to run first: it leaves a root that ends in a
 * separator, and art, menus and modules folders relative to it, which the other functions read
 * through session.bbs. Without a bbs the functions that give paths fall back to the output folder
 * or to the folder of the base path. folders_step then makes what is missing, the one place here
 * that changes the disk.
 */
#include "driver/bbs_dir.h"

#include <cerrno>
#include <cstring>
#include <string_view>
#include <vector>

#include "definitions/definitions.h"
#include "message/message.h"

namespace glymora {

namespace {

constexpr std::string_view kTheme = "{theme}";

// "a/", "a/ and b/", "a/, b/ and c/".
std::string listed(const std::vector<std::string>& names) {
  std::string text;
  for (size_t k = 0; k < names.size(); ++k)
    text += (k == 0 ? "" : k + 1 == names.size() ? " and " : ", ") + names[k];
  return text;
}

bool is_folder(FileSystem& files, const std::string& path) {
  FileStatus st;
  return files.status(path, st) == 0 && st.directory;
}

// A folder of the layout with the theme's name in place of {theme}.
std::string themed(std::string_view folder, const std::string& theme) {
  std::string path(folder);
  const size_t at = path.find(kTheme);
  if (at != std::string::npos) path.replace(at, kTheme.size(), theme);
  return path;
}

// The theme's folders in `folder`, the theme itself there; why not, none
// when they are.
std::optional<std::string> theme_folders(FileSystem& files, const Options& options,
                                         const Board& board, BoardFolder& folder) {
  const Installation& layout = *folder.installation;
  const std::string shown = escaped_name(options.bbs_dir);
  if (!layout.theme_art)
    return shown + ": " + board.title + " " + (layout.version ? layout.version : "") +
           " keeps a theme's folders where its configuration says, not under " + shown +
           ": write them with -o DIR";
  // The part up to the slash after {theme} is the theme's own folder: a layout art/themes/{theme}/
  // with the theme dark is checked as art/themes/dark/. Folders further down are not looked for
  // here; folders_step makes them.
  const std::string_view art = layout.theme_art;
  const std::string theme =
      themed(art.substr(0, art.find(kTheme) + kTheme.size() + 1), options.theme);
  if (!is_folder(files, folder.root + theme))
    return shown + ": " + escaped_name(theme) + " is missing: " + board.title + " has no theme " +
           escaped_name(options.theme) + " there";
  folder.art = themed(art, options.theme);
  // A layout without theme_menus keeps the same menus folder whatever the theme.
  folder.menus = themed(layout.theme_menus ? layout.theme_menus : layout.menus, options.theme);
  return std::nullopt;
}

}  // namespace

std::optional<std::string> find_board_folder(FileSystem& files, const Options& options,
                                             const Board& board, BoardFolder& folder) {
  folder.root = options.bbs_dir;
  // Layout paths are joined to the root as they stand, so it needs its separator; back() needs
  // bbs_dir not to be empty.
  if (kFolderSeparators.find(folder.root.back()) == std::string_view::npos) folder.root += '/';
  FileStatus st;
  const int error = files.status(options.bbs_dir, st);
  // A status of 0 on something that is no folder brings no error of its own, so ENOTDIR gives the
  // reason.
  if (error != 0 || !st.directory)
    return std::string(message_text(reason(options.bbs_dir, error != 0 ? error : ENOTDIR)));
  // The first layout whose folders are all there: a newer version's first.
  std::string missing;
  size_t layouts = 0;
  for (const Installation* layout = board.installations; layout && layout->art; ++layout) {
    std::vector<std::string> absent;
    for (const char* marker : layout->markers)
      if (marker && !is_folder(files, folder.root + marker)) absent.emplace_back(marker);
    if (absent.empty()) {
      folder.installation = layout;
      break;
    }
    // Each layout that does not fit adds its part, as in "themes/ is missing for 1.12 A44 and
    // later; menus/ is missing for 1.10", shown only when none fits.
    missing += (layouts++ == 0 ? "" : "; ") + listed(absent) +
               (absent.size() == 1 ? " is missing" : " are missing") +
               (layout->version ? std::string(" for ") + layout->version : std::string());
  }
  if (!folder.installation)
    return escaped_name(options.bbs_dir) + ": not a " + board.title + " installation: " + missing;
  // Set before the theme is looked at, since that path returns early; left empty, it tells
  // modules_apart that there is no such folder.
  if (folder.installation->modules) folder.modules = folder.installation->modules;
  if (!options.theme.empty()) return theme_folders(files, options, board, folder);
  folder.art = folder.installation->art;
  folder.menus = folder.installation->menus;
  return std::nullopt;
}

std::string art_folder(const Session& session) {
  if (!session.bbs) return session.options.output_dir;
  // As -o would name it: output_base puts the separator before the name.
  const std::string folder = session.bbs->root + session.bbs->art;
  // bbs/ and gfiles/ give bbs/gfiles: the character dropped is the slash a layout's folder ends
  // in.
  return folder.substr(0, folder.size() - 1);
}

std::string menu_folder(const Session& session, const std::string& base) {
  return session.bbs ? session.bbs->root + session.bbs->menus : base.substr(0, name_start(base));
}

namespace {

// Whether the run writes code the board loads for a menu into a folder of
// its own there.
bool modules_apart(const Session& session) {
  if (!session.bbs || session.bbs->modules.empty()) return false;
  const DefinitionWriter* writer = definition_writer(session.board->name, session.options.lightbar);
  return writer && writer->modules;
}

}  // namespace

std::string module_folder(const Session& session, const std::string& base) {
  return modules_apart(session) ? session.bbs->root + session.bbs->modules
                                : menu_folder(session, base);
}

std::string board_menu_name(const Session& session, const std::string& datafile) {
  const std::string base = output_base(datafile, art_folder(session));
  const std::string ans = output_names(base, session.board).ans;
  const size_t start = name_start(base);
  // The suffix is cut off by its length, so the name has to end in board->ans: main.ans with .ans
  // leaves main.
  return ans.substr(start, ans.size() - start - std::strlen(session.board->ans));
}

std::string definition_path(const Session& session, const std::string& datafile) {
  const DefinitionWriter* writer = definition_writer(session.board->name, session.options.lightbar);
  if (!writer) return {};
  // The generator runs on a menu without items just for the name it gives its file, so the naming
  // rule stays in one place. The menu's own definition has to be the first file a generator adds,
  // ahead of a placeholder's.
  MenuFacts facts;
  facts.name = board_menu_name(session, datafile);
  facts.art = facts.name;
  return menu_folder(session, output_base(datafile, art_folder(session))) +
         writer->generate(facts).files.front().name;
}

// Icy Board joins a relative path to its own folder (crates/icy_board_engine/
// src/icy_board/mod.rs:266-273); PCBoard runs in its installation folder
// (crates/doc/pcbdocs/INSTALL.DOC:190-191), where a relative path starts.
std::string art_by_path(const Session& session, const std::string& folder,
                        const std::string& name) {
  return (session.bbs ? session.bbs->art : folder) + name;
}

bool folders_step(const Session& session, Made& made) {
  if (!session.bbs) return true;
  std::vector<const std::string*> folders = {&session.bbs->art, &session.bbs->menus};
  if (modules_apart(session)) folders.push_back(&session.bbs->modules);
  for (const std::string* under : folders)
    for (size_t end = under->find('/'); end != std::string::npos; end = under->find('/', end + 1)) {
      // Each slash ends one folder, parents first: mods/text/menu/ is tried as mods/, mods/text/
      // and mods/text/menu/. A path without its last slash would leave its last folder unmade.
      const std::string path = session.bbs->root + under->substr(0, end + 1);
      if (is_folder(session.files, path)) continue;
      // EEXIST passes, as the folder can have appeared since is_folder looked.
      if (const int error = session.files.make_folder(path); error != 0 && error != EEXIST) {
        fail(session.out, made, "\nCannot create output folder " + path + "\n",
             reason(path, error));
        return false;
      }
    }
  return true;
}

}  // namespace glymora
