#include "files/output.h"

#include <cerrno>
#include <utility>

#include "names/names.h"

namespace glymora {

std::string to_dos_text(std::string_view bytes) {
  std::string text;
  text.reserve(bytes.size() + bytes.size() / 16 + 8);
  for (size_t at = 0; at < bytes.size();) {
    size_t lf = bytes.find('\n', at);
    if (lf == std::string_view::npos) lf = bytes.size();
    text.append(bytes.data() + at, lf - at);
    if (lf < bytes.size()) text += "\r\n";
    at = lf + 1;
  }
  return text;
}

namespace {

std::string directory_of(const std::string& path) {
  const size_t start = name_start(path);
  if (start == 0) return ".";
  if (start == 1) return path.substr(0, 1);
  return path.substr(0, start - 1);
}

// A file system that keeps no Unix modes or owners (FAT, SMB shares) says so
// with these; the file is then written as that file system allows.
bool not_kept(int error) { return error == ENOSYS || error == EPERM || error == EOPNOTSUPP; }

// The temporary file beside the target: a short name of fixed length, so
// that any name the folder takes can be written.
std::string temporary_name(const std::string& target) {
  return target.substr(0, name_start(target)) + ".glyXXXXXX";
}

// Whether the file already holds exactly `text`.
bool holds(FileSystem& files, const std::string& path, const std::string& text) {
  std::string bytes;
  return read_file(files, path, bytes, text.size()) == 0 && bytes == text;
}

}  // namespace

int resolve_links(FileSystem& files, std::string& path) {
  for (int hops = 0; hops < 40; ++hops) {
    FileStatus st;
    if (files.link_status(path, st) != 0 || !st.symlink) return 0;
    std::string target;
    if (int error = files.read_link(path, target)) return error;
    path = !target.empty() && target[0] == '/' ? target : directory_of(path) + "/" + target;
  }
  return ELOOP;
}

struct OutputBatch::Pending {
  enum class Kind { unchanged, rename, in_place } kind = Kind::rename;
  std::string name, target, text;
  std::string temp;  // the new bytes, for a rename
  int fd = -1;       // the open file, for an in-place write
  std::string old;   // its bytes before, to put back
  bool written = false;
  bool exists = false;
  unsigned long long device = 0, inode = 0;
};

OutputBatch::OutputBatch(FileSystem& files) : files_(files) {}

OutputBatch::~OutputBatch() { give_up(); }

void OutputBatch::give_up() {
  for (Pending& p : pending_) {
    if (p.fd >= 0) files_.close(p.fd);
    if (!p.temp.empty()) files_.remove(p.temp);
  }
  pending_.clear();
}

SaveOutcome OutputBatch::prepare(const std::string& name, std::string_view bytes, Content content) {
  auto failed = [&](SaveResult result, int error, bool in_place = false) {
    SaveOutcome outcome;
    outcome.result = result;
    outcome.error = error;
    outcome.name = name;
    outcome.in_place = in_place;
    return outcome;
  };
  Pending p;
  p.name = name;
  p.target = name;
  if (int error = resolve_links(files_, p.target)) return failed(SaveResult::cannot_create, error);
  p.text = content == Content::dos_text ? to_dos_text(bytes) : std::string(bytes);

  FileStatus existing;
  p.exists = files_.status(p.target, existing) == 0;
  if (p.exists) {
    p.device = existing.device;
    p.inode = existing.inode;
  }
  // Two outputs that are one file would leave only the second.
  for (const Pending& earlier : pending_) {
    if (p.exists ? earlier.exists && earlier.device == p.device && earlier.inode == p.inode
                 : !earlier.exists && earlier.target == p.target) {
      SaveOutcome outcome = failed(SaveResult::cannot_create, EEXIST);
      outcome.same_as = earlier.name;
      return outcome;
    }
  }

  SaveOutcome ready;
  ready.name = name;
  bool in_place = false;
  if (p.exists) {
    if (!existing.regular)
      return failed(SaveResult::cannot_create, existing.directory ? EISDIR : EINVAL);
    // The operator's write protection holds, as opening the file would.
    if (int error = files_.may_write(p.target)) return failed(SaveResult::cannot_create, error);
    if (existing.size == p.text.size() && holds(files_, p.target, p.text)) {
      p.kind = Pending::Kind::unchanged;
      ready.unchanged = true;
      pending_.push_back(std::move(p));
      return ready;
    }
    // Renaming a new file into place would lose a hard link, or needs a
    // folder this user may write.
    in_place = existing.links > 1 || files_.may_write(directory_of(p.target)) != 0;
  }

  if (!in_place) {
    std::string temp = temporary_name(p.target);
    int fd = -1;
    // No temporary file is no reason to write over the old one.
    if (int error = files_.create_temporary(temp, fd))
      return failed(SaveResult::cannot_create, error);
    p.temp = temp;
    int error = 0;
    if (p.exists) {
      // The same owner, group and attributes as before, or the existing
      // file in place.
      FileStatus made;
      if ((files_.handle_status(fd, made) == 0 &&
           (made.owner != existing.owner || made.group != existing.group) &&
           files_.change_owner(fd, existing.owner, existing.group) != 0) ||
          files_.copy_attributes(p.target, fd) != 0)
        in_place = true;
    }
    if (!in_place) {
      // The permission bits, never set-id bits on new content. An access
      // control list was copied with its mask, which these bits match.
      error = files_.change_mode(fd, p.exists ? existing.mode & 0777 : files_.creation_mode());
      if (not_kept(error)) error = 0;
      if (error == 0) error = files_.write(fd, p.text);
    }
    const int closed = files_.close(fd);
    if (in_place || error != 0 || closed != 0) {
      files_.remove(p.temp);
      p.temp.clear();
      if (!in_place) return failed(SaveResult::cannot_write, error != 0 ? error : closed);
    }
  }

  if (in_place) {
    // Nothing is written yet: the old bytes are read to put back, and the
    // room for the new ones is found first.
    ready.in_place = true;
    p.kind = Pending::Kind::in_place;
    if (int error = files_.open_existing(p.target, p.fd))
      return failed(SaveResult::cannot_create, error, true);
    int error = read_rest(files_, p.fd, p.old);
    if (error == 0) error = files_.reserve(p.fd, p.text.size());
    if (error != 0) {
      files_.close(p.fd);
      return failed(SaveResult::cannot_write, error, true);
    }
  }
  pending_.push_back(std::move(p));
  return ready;
}

SaveOutcome OutputBatch::commit() {
  SaveOutcome outcome;
  // Puts back every file written in place so far; false when one could not
  // be.
  auto put_back = [&] {
    bool all = true;
    for (Pending& p : pending_) {
      if (!p.written) continue;
      if (files_.write_at(p.fd, 0, p.old) != 0 || files_.truncate(p.fd, p.old.size()) != 0)
        all = false;
    }
    return all;
  };
  auto failed = [&](const Pending& p, int error) {
    outcome.result = SaveResult::cannot_write;
    outcome.error = error;
    outcome.name = p.name;
    outcome.in_place = p.kind == Pending::Kind::in_place;
    const bool back = put_back();
    outcome.restored = outcome.in_place && back;
    outcome.incomplete = outcome.in_place && !back;
    give_up();
    return outcome;
  };

  for (Pending& p : pending_) {
    if (p.kind != Pending::Kind::in_place) continue;
    // Written from the start and cut at the end: a reader meanwhile sees
    // old bytes or new ones, never an empty file.
    p.written = true;
    int error = files_.write_at(p.fd, 0, p.text);
    if (error == 0) error = files_.truncate(p.fd, p.text.size());
    if (error != 0) return failed(p, error);
  }
  for (Pending& p : pending_) {
    if (p.kind != Pending::Kind::rename) continue;
    if (int error = files_.rename(p.temp, p.target)) return failed(p, error);
    p.temp.clear();
  }
  for (Pending& p : pending_) {
    if (p.fd < 0) continue;
    const int error = files_.close(p.fd);
    p.fd = -1;
    if (error != 0 && outcome.result == SaveResult::ok) {
      outcome.result = SaveResult::cannot_write;
      outcome.error = error;
      outcome.name = p.name;
      outcome.in_place = true;
      outcome.incomplete = true;
    }
  }
  pending_.clear();
  return outcome;
}

SaveOutcome save_output(FileSystem& files, const std::string& name, std::string_view bytes,
                        Content content) {
  OutputBatch batch(files);
  SaveOutcome outcome = batch.prepare(name, bytes, content);
  if (outcome.result != SaveResult::ok) return outcome;
  SaveOutcome committed = batch.commit();
  if (committed.result != SaveResult::ok) return committed;
  return outcome;
}

}  // namespace glymora
