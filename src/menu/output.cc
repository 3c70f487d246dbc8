/*
 * Saves screen or menu bytes as DOS text without leaving a half-written file under the output's
 * name. save_output follows symbolic links to the real file, settles its permissions, writes the
 * converted bytes to a temporary file beside it and renames that into place. When a step before
 * the rename fails, the old file keeps its contents.
 */
#include "menu/output.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace glymora {

// Expects bare line feeds: "a\nb" becomes "a\r\nb", but a CR LF already there would come out as CR
// CR LF.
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
bool resolve_links(std::string& path) {
  for (int hops = 0; hops < 40; ++hops) {
    struct stat st;
    if (lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return true;
    std::string target(PATH_MAX, '\0');
    ssize_t n = readlink(path.c_str(), target.data(), target.size());
    // readlink neither adds a closing zero nor reports a cut, so a completely filled buffer counts
    // as a failure.
    if (n <= 0 || static_cast<size_t>(n) >= target.size()) return false;
    target.resize(static_cast<size_t>(n));
    // A relative target counts from the link's own folder: out/A pointing to ../B gives out/../B.
    path = target[0] == '/' ? target : directory_of(path) + "/" + target;
  }
  return false;  // a loop of links
}

mode_t creation_mode() {
  // The mask can only be read by setting it, so it is put back at once; 022 gives mode 0644.
  mode_t mask = umask(0);
  umask(mask);
  return 0666 & ~mask;
}

bool write_all(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t n = write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    // A write of 0 bytes is a failure too, or the loop could spin forever.
    if (n <= 0) return false;
    bytes.remove_prefix(static_cast<size_t>(n));
  }
  return true;
}

}  // namespace

SaveResult save_output(const std::string& name, std::string_view bytes) {
  std::string target = name;
  if (!resolve_links(target)) return SaveResult::cannot_create;

  mode_t mode = creation_mode();
  struct stat st;
  if (stat(target.c_str(), &st) == 0) {
    if (!S_ISREG(st.st_mode)) return SaveResult::cannot_create;
    mode = st.st_mode & 0777;  // the permission bits; never set-id bits on new content
  }

  // Staying in the target's folder keeps the rename within one file system: out/MAIN.ANS is
  // written as out/.MAIN.ANS.XXXXXX.
  size_t slash = target.rfind('/');
  std::string temp = slash == std::string::npos
                         ? "." + target
                         : target.substr(0, slash + 1) + "." + target.substr(slash + 1);
  temp += ".XXXXXX";
  int fd = mkstemp(temp.data());
  if (fd < 0) return SaveResult::cannot_create;

  // mkstemp opens the file to its owner alone, so the mode has to be set here.
  bool written = fchmod(fd, mode) == 0 && write_all(fd, to_dos_text(bytes));
  // close runs even after a failed write, and its result counts because some file systems report
  // write errors only then.
  bool closed = close(fd) == 0;
  if (!written || !closed || rename(temp.c_str(), target.c_str()) != 0) {
    unlink(temp.c_str());
    return SaveResult::cannot_write;
  }
  return SaveResult::ok;
}

}  // namespace glymora
