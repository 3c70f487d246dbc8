#include "files/output.h"

#include <cerrno>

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
  size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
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

SaveOutcome failed(SaveResult result, int error) { return {result, error}; }

}  // namespace

SaveOutcome save_output(FileSystem& files, const std::string& name, std::string_view bytes) {
  std::string target = name;
  if (int error = resolve_links(files, target)) return failed(SaveResult::cannot_create, error);

  unsigned mode = files.creation_mode();
  FileStatus st;
  if (files.status(target, st) == 0) {
    if (!st.regular) return failed(SaveResult::cannot_create, EISDIR);
    mode = st.mode & 0777;  // the permission bits; never set-id bits on new content
  }

  size_t slash = target.rfind('/');
  std::string temp = slash == std::string::npos
                         ? "." + target
                         : target.substr(0, slash + 1) + "." + target.substr(slash + 1);
  temp += ".XXXXXX";
  int fd = -1;
  if (int error = files.create_temporary(temp, fd)) return failed(SaveResult::cannot_create, error);

  int error = files.change_mode(fd, mode);
  if (error == 0) error = files.write(fd, to_dos_text(bytes));
  const int closed = files.close(fd);
  if (error == 0) error = closed;
  if (error == 0) error = files.rename(temp, target);
  if (error != 0) {
    files.remove(temp);
    return failed(SaveResult::cannot_write, error);
  }
  return {};
}

}  // namespace glymora
