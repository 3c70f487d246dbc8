// The file system of a POSIX machine.
#include <fcntl.h>
#include <poll.h>
#include <sys/inotify.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "files/files.h"
#include "platform/platform.h"
#include "platform/signals.h"

namespace glymora {

namespace {

// Turns the 0 or -1 of a system call into 0 or its errno. The call is made as the argument, so
// errno is read before anything else can change it.
int result(int returned) { return returned == 0 ? 0 : errno; }

// symlink can be true only for a status from lstat, since stat and fstat describe what a link
// leads to. The mask drops the file type and keeps the set-ID and sticky bits: 0100644 becomes
// 0644.
void fill(const struct stat& st, FileStatus& status) {
  status.regular = S_ISREG(st.st_mode);
  status.directory = S_ISDIR(st.st_mode);
  status.symlink = S_ISLNK(st.st_mode);
  status.mode = static_cast<unsigned>(st.st_mode & 07777);
  status.owner = st.st_uid;
  status.group = st.st_gid;
  status.links = static_cast<unsigned>(st.st_nlink);
  status.size = static_cast<unsigned long long>(st.st_size);
  status.device = st.st_dev;
  status.inode = st.st_ino;
}

// Watches a folder and picks out one name, because a watch on the file itself would stay with the
// old inode when an editor renames a new file over it. Owns the descriptor.
class InotifyWatch : public FileWatch {
 public:
  InotifyWatch(int fd, std::string name) : fd_(fd), name_(std::move(name)) {}
  ~InotifyWatch() override { ::close(fd_); }
  int descriptor() const override { return fd_; }

  Change take() override {
    Change change = drain();
    // An editor that renames the old file away writes the new one at once.
    for (int tries = 0; change == Change::removed && tries < 5; ++tries) {
      // Waits at most five times 100 ms. An event for another name ends a wait early and uses up a
      // try.
      struct pollfd p = {fd_, POLLIN, 0};
      if (poll(&p, 1, 100) <= 0) continue;
      if (drain() == Change::saved) change = Change::saved;
    }
    return change;
  }

 private:
  // Reads until the queue is empty, which needs the descriptor to be non-blocking. The last event
  // for the name decides: moved away and then moved in gives saved.
  Change drain() {
    Change change = Change::none;
    alignas(struct inotify_event) char buffer[8192];
    for (;;) {
      ssize_t n = ::read(fd_, buffer, sizeof buffer);
      if (n <= 0) return change;
      for (char* at = buffer; at < buffer + n;) {
        const auto* event = reinterpret_cast<const struct inotify_event*>(at);
        // Moves on before the tests below, so that their continue cannot read the same event
        // again. len includes the padding after the name.
        at += sizeof(struct inotify_event) + event->len;
        // These concern the folder itself or the end of its watch, and carry no file name to
        // compare.
        if (event->mask & (IN_DELETE_SELF | IN_MOVE_SELF | IN_IGNORED)) {
          change = Change::removed;
          continue;
        }
        if (event->len == 0 || name_ != event->name) continue;
        // A save counts when the writer closes the file or renames it in, not at each write, so a
        // half-written file is not reported.
        if (event->mask & (IN_CLOSE_WRITE | IN_MOVED_TO))
          change = Change::saved;
        else if (event->mask & (IN_DELETE | IN_MOVED_FROM))
          change = Change::removed;
      }
    }
  }

  int fd_;
  std::string name_;
};

class PosixFileSystem : public FileSystem {
 public:
  int status(const std::string& path, FileStatus& status) override {
    return stat_with(::stat, path, status);
  }
  // Describes the link itself, so a dangling link succeeds here where status gives ENOENT.
  int link_status(const std::string& path, FileStatus& status) override {
    return stat_with(::lstat, path, status);
  }

  int read_link(const std::string& path, std::string& target) override {
    target.assign(PATH_MAX, '\0');
    ssize_t n = readlink(path.c_str(), target.data(), target.size());
    if (n < 0) return errno;
    // readlink cuts a long target without an error, so one that fills the buffer may be incomplete
    // and is refused.
    if (n == 0 || static_cast<size_t>(n) >= target.size()) return ENAMETOOLONG;
    target.resize(static_cast<size_t>(n));
    return 0;
  }

  // Opened without waiting: a FIFO with no writer opens at once (and then
  // reads as empty), a serial line without its carrier; then reads wait
  // as usual.
  int open_read(const std::string& path, int& fd) override {
    // O_NOCTTY keeps a terminal opened by name from becoming the controlling one.
    fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) return errno;
    const int flags = fcntl(fd, F_GETFL);
    if (flags != -1) fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    return 0;
  }

  int handle_status(int fd, FileStatus& status) override {
    struct stat st;
    if (fstat(fd, &st) != 0) return errno;
    fill(st, status);
    return 0;
  }

  int read(int fd, char* buffer, size_t size, size_t& got) override {
    for (;;) {
      ssize_t n = ::read(fd, buffer, size);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) return errno;
      got = static_cast<size_t>(n);
      return 0;
    }
  }

  // path must end in XXXXXX; mkostemp writes the chosen name into it. The hold spans creating and
  // remembering, so that the two steps stay together, as in rename and remove.
  int create_temporary(std::string& path, int& fd) override {
    SignalsHeld held;
    fd = mkostemp(path.data(), O_CLOEXEC);
    if (fd < 0) return errno;
    remember_temporary(path);
    return 0;
  }

  int open_existing(const std::string& path, int& fd) override {
    // Without O_CREAT a missing file is an error, and without O_TRUNC the old bytes survive the
    // opening and can still be read.
    fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC | O_NOCTTY);
    return fd < 0 ? errno : 0;
  }

  int write(int fd, std::string_view bytes) override { return write_all(fd, bytes); }
  // A short write continues where it stopped: if 4 of 10 bytes at offset 0 are taken, the next
  // call writes 6 at offset 4.
  int write_at(int fd, unsigned long long offset, std::string_view bytes) override {
    while (!bytes.empty()) {
      ssize_t n = pwrite(fd, bytes.data(), bytes.size(), static_cast<off_t>(offset));
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) return errno;
      // No progress and no error would otherwise loop for ever.
      if (n == 0) return EIO;
      bytes.remove_prefix(static_cast<size_t>(n));
      offset += static_cast<unsigned long long>(n);
    }
    return 0;
  }
  int truncate(int fd, unsigned long long size) override {
    for (;;) {
      if (ftruncate(fd, static_cast<off_t>(size)) == 0) return 0;
      if (errno != EINTR) return errno;
    }
  }
  int reserve(int fd, unsigned long long size) override {
    struct rlimit limit;
    // Checked beforehand because a write past this limit raises SIGXFSZ, which ends the process by
    // default.
    if (getrlimit(RLIMIT_FSIZE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY &&
        size > limit.rlim_cur)
      return EFBIG;
    if (size == 0) return 0;
#ifdef FALLOC_FL_KEEP_SIZE
    // The blocks, without making the file longer for a reader meanwhile.
    for (;;) {
      if (fallocate(fd, FALLOC_FL_KEEP_SIZE, 0, static_cast<off_t>(size)) == 0) return 0;
      if (errno == EINTR) continue;
      // Only a lack of space or too large a size refuses the file. A file system without fallocate
      // counts as ready, and a full disk then shows at the write.
      return errno == ENOSPC || errno == EDQUOT || errno == EFBIG ? errno : 0;
    }
#else
    return 0;
#endif
  }
  // Stops at the first attribute that cannot be read or set; those already copied stay on to_fd.
  int copy_attributes(const std::string& from, int to_fd) override {
    // The access control list is the attribute system.posix_acl_access.
    std::vector<char> names(1024);
    ssize_t n;
    while ((n = listxattr(from.c_str(), names.data(), names.size())) < 0 && errno == ERANGE)
      names.resize(names.size() * 4);
    // A file system without extended attributes has none to lose, so this is success.
    if (n < 0) return errno == ENOTSUP || errno == ENOSYS ? 0 : errno;
    std::vector<char> value;
    // The names lie end to end, each closed by a NUL: "a\0bc\0" has n = 5 and is read at 0 and 2.
    for (const char* name = names.data(); name < names.data() + n; name += strlen(name) + 1) {
      ssize_t size = getxattr(from.c_str(), name, nullptr, 0);
      if (size < 0) return errno;
      // The extra byte keeps the buffer from being empty: given size 0, getxattr reports the
      // length instead of reading.
      value.resize(static_cast<size_t>(size) + 1);
      size = getxattr(from.c_str(), name, value.data(), value.size());
      if (size < 0) return errno;
      if (fsetxattr(to_fd, name, value.data(), static_cast<size_t>(size), 0) != 0) return errno;
    }
    return 0;
  }
  // Not retried on EINTR, since Linux has released the descriptor by then and its number may be in
  // use again.
  int close(int fd) override { return result(::close(fd)); }
  int change_mode(int fd, unsigned mode) override {
    return result(fchmod(fd, static_cast<mode_t>(mode)));
  }
  // fchown may clear the set-ID bits, so a caller that wants them sets the mode afterwards.
  int change_owner(int fd, unsigned owner, unsigned group) override {
    return result(fchown(fd, static_cast<uid_t>(owner), static_cast<gid_t>(group)));
  }
  // As the kernel decides for this process's effective user: root may write
  // a file whatever its mode.
  int may_write(const std::string& path) override {
    return result(faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS));
  }
  int rename(const std::string& from, const std::string& to) override {
    SignalsHeld held;
    const int error = result(::rename(from.c_str(), to.c_str()));
    // After a failed rename the temporary file is still there and must stay remembered until it is
    // removed.
    if (error == 0) forget_temporary(from);
    return error;
  }
  int remove(const std::string& path) override {
    SignalsHeld held;
    const int error = result(unlink(path.c_str()));
    forget_temporary(path);
    return error;
  }

  // Splits the path into folder and name: "menus/A.TXT" gives "menus" and "A.TXT", "A.TXT" gives
  // ".", and "/A.TXT" gives "/".
  int watch(const std::string& path, std::unique_ptr<FileWatch>& watch) override {
    const size_t slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? "."
                               : slash == 0               ? "/"
                                                          : path.substr(0, slash);
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    int fd = inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
    if (fd < 0) return errno;
    const uint32_t events =
        IN_CLOSE_WRITE | IN_MOVED_TO | IN_DELETE | IN_MOVED_FROM | IN_DELETE_SELF | IN_MOVE_SELF;
    if (inotify_add_watch(fd, folder.c_str(), events) < 0) {
      // Kept before close, which may set errno itself.
      const int error = errno;
      ::close(fd);
      return error;
    }
    // From here the watch owns the descriptor and closes it.
    watch = std::make_unique<InotifyWatch>(fd, name);
    return 0;
  }

  // The umask can be read only by setting it, so the second call puts it back. 022 gives 0644.
  unsigned creation_mode() override {
    mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~static_cast<unsigned>(mask);
  }

 private:
  // Takes stat or lstat as call; on failure status is left as it was.
  template <typename Stat>
  static int stat_with(Stat call, const std::string& path, FileStatus& status) {
    struct stat st;
    if (call(path.c_str(), &st) != 0) return errno;
    fill(st, status);
    return 0;
  }
};

}  // namespace

// Made at the first call and shared by all callers; it has no fields of its own.
FileSystem& system_files() {
  static PosixFileSystem files;
  return files;
}

}  // namespace glymora
