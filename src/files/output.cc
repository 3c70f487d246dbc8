#include "files/output.h"

#include <algorithm>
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

// What preparing `name` came to; `error` is the errno behind a failure.
SaveOutcome prepared(const std::string& name, SaveResult result = SaveResult::ok, int error = 0,
                     bool in_place = false) {
  SaveOutcome outcome;
  outcome.result = result;
  outcome.error = error;
  outcome.name = name;
  outcome.in_place = in_place;
  return outcome;
}

// A new file given the owner, group and attributes of the one it replaces;
// false when it cannot have them.
bool same_owner_and_attributes(FileSystem& files, int fd, const std::string& target,
                               const FileStatus& existing) {
  FileStatus made;
  const bool owner_lost = files.handle_status(fd, made) == 0 &&
                          (made.owner != existing.owner || made.group != existing.group) &&
                          files.change_owner(fd, existing.owner, existing.group) != 0;
  return !owner_lost && files.copy_attributes(target, fd) == 0;
}

// The permission bits, never set-id bits on new content, and the bytes. An
// access control list was copied with its mask, which these bits match.
int write_new_file(FileSystem& files, int fd, const std::string& text, const FileStatus* existing) {
  int error = files.change_mode(fd, existing ? existing->mode & 0777 : files.creation_mode());
  if (not_kept(error)) error = 0;
  if (error == 0) error = files.write(fd, text);
  return error;
}

// Ctrl-Z: the end of a DOS text file, and of a display file for the boards.
constexpr char kEndOfFile = '\x1a';

// `bytes` with Ctrl-Z's after them up to `length`.
std::string padded(std::string_view bytes, size_t length) {
  std::string write(bytes);
  if (write.size() < length) write.append(length - write.size(), kEndOfFile);
  return write;
}

// A file written in place goes from one content to the other by one write
// from its start, `write`, and then a cut to `size`, with readers kept out
// meanwhile where the system can: whoever opens the file then waits. Where
// it cannot, a reader may come in between the calls, or a kill may stop the
// run there, and so the switch never leaves the new bytes on the old tail,
// nor the new head cut short. The write is as long as the longer of the two
// contents, the shorter followed in it by Ctrl-Z's, and a file shorter than
// that is first lengthened with Ctrl-Z's, so that the write never moves the
// file's end. Between any two calls the file is then one content whole, the
// old or the new, with nothing after it but Ctrl-Z's, which end a display
// file for the boards and a DOS text file. Cutting first would show a cut
// or empty file meanwhile; one Ctrl-Z alone would leave the old tail behind
// it, and with it the old SAUCE record as the last 128 bytes, there to be
// read as the new screen's: with Ctrl-Z's to the end an ANS file shows its
// own screen up to its own Ctrl-Z, and a viewer finds no record rather than
// a stale one. Putting the old bytes back is the same switch the other way.
// Only readers kept out, or a rename, rule out the rest: a reader that
// copies the bytes while the kernel copies them in (as Linux allows on
// ext4), and one that reads in pieces across the write.
int switch_in_place(FileSystem& files, int fd, const std::string& write, size_t size) {
  const bool alone = files.keep_readers_out(fd) == 0;
  FileStatus now;
  int error = files.handle_status(fd, now);
  if (error == 0 && now.size < write.size())
    error = files.write_at(fd, now.size,
                           std::string(write.size() - static_cast<size_t>(now.size), kEndOfFile));
  if (error == 0) error = files.write_at(fd, 0, write);
  if (error == 0) error = files.truncate(fd, size);
  if (alone) files.let_readers_in(fd);
  return error;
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
  // What is written in place, to the new bytes and back to the old; both
  // as long as the longer of the two (see switch_in_place).
  std::string forward, back;
  size_t old_size = 0;
  bool written = false;
  bool exists = false;
  FileIdentity file;  // the existing file the target names

  // Two outputs that are one file would leave only the second.
  bool same_file(const Pending& other) const {
    return exists ? other.exists && other.file == file : !other.exists && other.target == target;
  }
  SaveOutcome check_existing(FileSystem& files, const FileStatus& existing);
  SaveOutcome prepare_rename(FileSystem& files, const FileStatus* existing);
  SaveOutcome prepare_in_place(FileSystem& files);
};

// Refused, holding these bytes already, or to be replaced: by a rename
// unless that would change what the board sees.
SaveOutcome OutputBatch::Pending::check_existing(FileSystem& files, const FileStatus& existing) {
  if (!existing.regular)
    return prepared(name, SaveResult::cannot_create, existing.directory ? EISDIR : EINVAL);
  // The operator's write protection holds, as opening the file would.
  if (int error = files.may_write(target)) return prepared(name, SaveResult::cannot_create, error);
  SaveOutcome ready = prepared(name);
  if (existing.size == text.size() && holds(files, target, text)) {
    kind = Kind::unchanged;
    ready.unchanged = true;
    return ready;
  }
  // Renaming a new file into place would lose a hard link, or needs a
  // folder this user may write.
  if (existing.links > 1 || files.may_write(directory_of(target)) != 0) kind = Kind::in_place;
  return ready;
}

// The new bytes in a temporary file beside the target, to be renamed over
// it; the existing file is written in place instead when the new one
// cannot have its owner, group and attributes.
SaveOutcome OutputBatch::Pending::prepare_rename(FileSystem& files, const FileStatus* existing) {
  std::string made = temporary_name(target);
  int temp_fd = -1;
  // No temporary file is no reason to write over the old one.
  if (int error = files.create_temporary(made, temp_fd))
    return prepared(name, SaveResult::cannot_create, error);
  temp = made;
  const bool alike = !existing || same_owner_and_attributes(files, temp_fd, target, *existing);
  const int error = alike ? write_new_file(files, temp_fd, text, existing) : 0;
  const int closed = files.close(temp_fd);
  if (alike && error == 0 && closed == 0) return prepared(name);
  files.remove(temp);
  temp.clear();
  if (alike) return prepared(name, SaveResult::cannot_write, error != 0 ? error : closed);
  kind = Kind::in_place;
  return prepared(name);
}

// Nothing is written yet: the old bytes are read to put back, and the room
// for the longer of the two is found first.
SaveOutcome OutputBatch::Pending::prepare_in_place(FileSystem& files) {
  if (int error = files.open_existing(target, fd))
    return prepared(name, SaveResult::cannot_create, error, true);
  int error = read_rest(files, fd, back);
  if (error == 0) {
    old_size = back.size();
    const size_t length = std::max(old_size, text.size());
    forward = padded(text, length);
    back = padded(back, length);
    error = files.reserve(fd, length);
  }
  if (error != 0) {
    files.close(fd);
    return prepared(name, SaveResult::cannot_write, error, true);
  }
  return prepared(name, SaveResult::ok, 0, true);
}

OutputBatch::OutputBatch(FileSystem& files) : files_(files) {}

OutputBatch::~OutputBatch() { give_up(); }

void OutputBatch::give_up() {
  for (Pending& p : pending_) {
    if (p.written) files_.forget_old_bytes(p.fd);
    if (p.fd >= 0) files_.close(p.fd);
    if (!p.temp.empty()) files_.remove(p.temp);
  }
  pending_.clear();
}

SaveOutcome OutputBatch::prepare(const std::string& name, std::string_view bytes, Content content) {
  Pending p;
  p.name = name;
  p.target = name;
  if (int error = resolve_links(files_, p.target))
    return prepared(name, SaveResult::cannot_create, error);
  p.text = content == Content::dos_text ? to_dos_text(bytes) : std::string(bytes);

  FileStatus existing;
  p.exists = files_.status(p.target, existing) == 0;
  if (p.exists) p.file = identity(existing);
  for (const Pending& earlier : pending_)
    if (p.same_file(earlier)) {
      SaveOutcome outcome = prepared(name, SaveResult::cannot_create, EEXIST);
      outcome.same_as = earlier.name;
      return outcome;
    }

  SaveOutcome outcome = p.exists ? p.check_existing(files_, existing) : prepared(name);
  if (outcome.result == SaveResult::ok && p.kind == Pending::Kind::rename)
    outcome = p.prepare_rename(files_, p.exists ? &existing : nullptr);
  if (outcome.result == SaveResult::ok && p.kind == Pending::Kind::in_place)
    outcome = p.prepare_in_place(files_);
  if (outcome.result == SaveResult::ok) pending_.push_back(std::move(p));
  return outcome;
}

SaveOutcome OutputBatch::commit() {
  SaveOutcome outcome;
  // Puts back every file written in place so far; false when one could not
  // be.
  auto put_back = [&] {
    bool all = true;
    for (Pending& p : pending_) {
      if (p.written && switch_in_place(files_, p.fd, p.back, p.old_size) != 0) all = false;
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
    // Until the batch is done, a signal that ends the run puts the old
    // bytes back, as a failure does.
    files_.remember_old_bytes(p.fd, p.back, p.old_size);
    p.written = true;
    if (int error = switch_in_place(files_, p.fd, p.forward, p.text.size()))
      return failed(p, error);
  }
  for (Pending& p : pending_) {
    if (p.kind != Pending::Kind::rename) continue;
    if (int error = files_.rename(p.temp, p.target)) return failed(p, error);
    p.temp.clear();
  }
  // All are in place: from here a signal leaves the new menu.
  for (Pending& p : pending_)
    if (p.written) files_.forget_old_bytes(p.fd);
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
