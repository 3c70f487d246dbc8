#include "driver/guard.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <iterator>
#include <optional>
#include <utility>

#include "driver/bbs_dir.h"
#include "message/message.h"
#include "terminal/terminal.h"

namespace glymora {

namespace {

// The file a name stands for now; none when it cannot be looked at.
std::optional<FileIdentity> file_at(FileSystem& files, const std::string& name) {
  FileStatus st;
  if (files.status(name, st) != 0) return std::nullopt;
  return identity(st);
}

// Claims outputs for their datafile, or says which earlier datafile of the
// run has one of them: the second would silently replace the first's menu.
bool claim(Session& session, std::vector<Claim> mine, Made& made) {
  for (const Claim& claim : mine)
    for (const Claim& earlier : session.claims) {
      // The same datafile again (a save in --watch) makes the same files.
      if (earlier.datafile == claim.datafile || (earlier.helper && claim.helper)) continue;
      if (earlier.name == claim.name || (earlier.file && earlier.file == claim.file)) {
        fail(session.out, made,
             "\nOutput file " + claim.name + " is also an output of " + earlier.datafile + "\n");
        return false;
      }
    }
  session.claims.insert(session.claims.end(), std::make_move_iterator(mine.begin()),
                        std::make_move_iterator(mine.end()));
  return true;
}

// Why a folder takes no lock file: this user may not write there, or there
// is no room for even an empty file, which the writes then say themselves.
bool takes_no_lock_file(int error) {
  switch (error) {
    case EACCES:
    case EPERM:
    case EROFS:
    case ENOSPC:
#ifdef EDQUOT
    case EDQUOT:
#endif
      return true;
    default:
      return false;
  }
}

}  // namespace

// The outputs this datafile writes.
std::vector<const std::string*> written_names(const Session& session, const OutputNames& names) {
  std::vector<const std::string*> list = {&names.rip, &names.txt, &names.ans};
  if (session.options.utf8) list.push_back(&names.utf8);
  if (session.options.png) list.insert(list.end(), {&names.ans_picture, &names.rip_picture});
  if (session.options.png && session.options.lightbar) list.push_back(&names.lightbar_picture);
  if (session.layout.narrow) {
    list.insert(list.end(), {&names.ans40, &names.txt40, &names.ans80, &names.txt80});
    if (session.options.png) list.push_back(&names.ans40_picture);
    if (session.options.utf8) list.push_back(&names.utf8_40);
  }
  std::erase_if(list, [](const std::string* name) { return name->empty(); });
  return list;
}

// The art's outputs claimed, before the datafile is read.
bool claim_step(Session& session, const std::string& datafile, const OutputNames& names,
                Made& made) {
  std::erase_if(session.claims, [&](const Claim& claim) { return claim.datafile == datafile; });
  std::vector<Claim> mine;
  for (const std::string* name : written_names(session, names))
    mine.push_back({*name, datafile, file_at(session.files, *name)});
  return claim(session, std::move(mine), made);
}

// After a datafile's outputs were written: the files its names now are.
void remember_files(Session& session, const std::string& datafile) {
  for (Claim& claim : session.claims) {
    if (claim.datafile != datafile) continue;
    if (std::optional<FileIdentity> file = file_at(session.files, claim.name)) claim.file = file;
  }
}

// Whether no output of `names` is the input file `input`, which `made`
// says otherwise.
bool spares_input(Session& session, const std::vector<const std::string*>& names,
                  const FileIdentity& input, const std::string& what, Made& made) {
  for (const std::string* name : names) {
    if (file_at(session.files, *name) != input) continue;
    fail(session.out, made, "\nOutput file " + *name + " would replace the input " + what + "\n");
    return false;
  }
  return true;
}

// Guard: no output name of the menu, the board's files included, is the
// datafile or NAME.KEYS, through a link or a second name, also where the
// file there stays; the board's files claimed like the art, so that no
// two menus of the run write one.
bool guard_step(Session& session, const std::string& datafile, const OutputNames& names,
                const std::optional<FileIdentity>& input, const Keys& keys,
                const DefinitionPlan& plan, Made& made) {
  std::vector<const std::string*> taken = written_names(session, names);
  for (const BoardFile& file : plan.files) taken.push_back(&file.path);
  if (input && !spares_input(session, taken, *input, "datafile", made)) return false;
  const std::optional<FileIdentity> key_file = file_at(session.files, keys.name);
  if (key_file && !spares_input(session, taken, *key_file, "key file " + keys.name, made))
    return false;
  for (const RunInput& other : session.inputs)
    if (other.datafile != datafile && !spares_input(session, taken, other.file, other.what, made))
      return false;
  std::vector<Claim> mine;
  for (const BoardFile& file : plan.files)
    mine.push_back({file.path, datafile, file_at(session.files, file.path), file.helper});
  return claim(session, std::move(mine), made);
}

std::vector<RunInput> run_inputs(FileSystem& files, const std::vector<std::string>& datafiles) {
  std::vector<RunInput> inputs;
  for (const std::string& datafile : datafiles) {
    if (std::optional<FileIdentity> file = file_at(files, datafile))
      inputs.push_back({*file, datafile, "datafile " + datafile});
    const Keys keys = read_key_file(files, datafile);
    if (std::optional<FileIdentity> file = file_at(files, keys.name))
      inputs.push_back({*file, datafile, "key file " + keys.name});
  }
  return inputs;
}

namespace {

// Lock: one run at a time prepares and replaces the files of an output
// folder, so that two at once (a batch from cron while --watch remakes)
// never leave one's ANS file beside the other's RIP file, nor take each
// other's definition for one changed by hand. A folder this user may not
// write, where the files are written in place, takes no lock file: its
// menus are made without it, as they always were.
std::unique_ptr<FileLock> lock_folder(Session& session, const std::string& base, Made& made) {
  const std::string prefix = base.substr(0, name_start(base));
  std::string folder = prefix.empty() ? "." : prefix;
  if (folder.size() > 1 && (folder.back() == '/' || folder.back() == '\\')) folder.pop_back();
  const std::string path = prefix + ".glymora.lock";
  std::unique_ptr<FileLock> lock;
  const int error = session.files.lock_file(path, lock, [&] {
    flush(session.out);
    session.out.terminal.write_error(
        message(escaped_name(folder) + ": waiting for another glymora run to finish"));
  });
  if (error != 0 && !takes_no_lock_file(error))
    made.warnings += message(escaped_name(path) + ": " + std::strerror(error) +
                             "; made without it, so a glymora run at the same time could mix "
                             "its files with these");
  return lock;
}

}  // namespace

std::vector<std::unique_ptr<FileLock>> lock_step(Session& session, const std::string& base,
                                                 Made& made) {
  // Always the art's first: two runs into one board take them in one order.
  std::vector<std::unique_ptr<FileLock>> locks;
  locks.push_back(lock_folder(session, base, made));
  const std::string art = base.substr(0, name_start(base));
  const std::string menus = menu_folder(session, base);
  if (menus != art) locks.push_back(lock_folder(session, menus, made));
  const std::string modules = module_folder(session, base);
  if (modules != art && modules != menus) locks.push_back(lock_folder(session, modules, made));
  return locks;
}

}  // namespace glymora
