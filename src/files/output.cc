#include "files/output.h"

#include <cerrno>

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

// Where the bytes must go: the name itself, or the file at the end of its
// chain of symbolic links (which may not exist yet).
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

SaveOutcome failed(SaveResult result, int error, bool in_place = false) {
  return {result, error, in_place};
}

// A file system that keeps no Unix modes or owners (FAT, SMB shares) says so
// with these; the file is then written as that file system allows.
bool not_kept(int error) { return error == ENOSYS || error == EPERM || error == EOPNOTSUPP; }

// Writes the existing file itself: owner, group, links and ACLs stay. A
// caller may see a half-written menu for an instant, and a failed write
// leaves it incomplete.
SaveOutcome write_in_place(FileSystem& files, const std::string& target, const std::string& text) {
  int fd = -1;
  if (int error = files.open_existing(target, fd))
    return failed(SaveResult::cannot_create, error, true);
  int error = files.write(fd, text);
  const int closed = files.close(fd);
  if (error == 0) error = closed;
  if (error != 0) return failed(SaveResult::cannot_write, error, true);
  return {SaveResult::ok, 0, true};
}

// The temporary file beside the target: a short name of fixed length, so
// that any name the folder takes can be written.
std::string temporary_name(const std::string& target) {
  return target.substr(0, name_start(target)) + ".glyXXXXXX";
}

}  // namespace

SaveOutcome save_output(FileSystem& files, const std::string& name, std::string_view bytes,
                        Content content) {
  std::string target = name;
  if (int error = resolve_links(files, target)) return failed(SaveResult::cannot_create, error);
  const std::string text = content == Content::dos_text ? to_dos_text(bytes) : std::string(bytes);

  FileStatus existing;
  const bool exists = files.status(target, existing) == 0;
  if (exists) {
    if (!existing.regular)
      return failed(SaveResult::cannot_create, existing.directory ? EISDIR : EINVAL);
    // The operator's write protection holds, as opening the file would.
    if (int error = files.may_write(target)) return failed(SaveResult::cannot_create, error);
    // Renaming a new file into place would lose a hard link, or needs a
    // folder this user may write.
    if (existing.links > 1 || files.may_write(directory_of(target)) != 0)
      return write_in_place(files, target, text);
  }

  std::string temp = temporary_name(target);
  int fd = -1;
  if (int error = files.create_temporary(temp, fd)) {
    if (exists) return write_in_place(files, target, text);
    return failed(SaveResult::cannot_create, error);
  }
  // The temporary file given up: closed and removed.
  auto drop = [&] {
    files.close(fd);
    files.remove(temp);
  };

  if (exists) {
    // The same owner and group as before, or the existing file in place.
    FileStatus made;
    if (files.handle_status(fd, made) == 0 &&
        (made.owner != existing.owner || made.group != existing.group) &&
        files.change_owner(fd, existing.owner, existing.group) != 0) {
      drop();
      return write_in_place(files, target, text);
    }
  }
  // The permission bits, never set-id bits on new content.
  const unsigned mode = exists ? existing.mode & 0777 : files.creation_mode();
  int error = files.change_mode(fd, mode);
  if (not_kept(error)) error = 0;
  if (error == 0) error = files.write(fd, text);
  if (error != 0) {
    drop();
    return failed(SaveResult::cannot_write, error);
  }
  if (int closed = files.close(fd)) {
    files.remove(temp);
    return failed(SaveResult::cannot_write, closed);
  }
  if (int renamed = files.rename(temp, target)) {
    files.remove(temp);
    return failed(SaveResult::cannot_write, renamed);
  }
  return {};
}

}  // namespace glymora
