// The file system of a POSIX machine. What only Linux has (fallocate,
// leases, its extended attribute calls, inotify) is in linux.cc.
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <climits>
#include <cstdlib>

#include "files/files.h"
#include "files/linux.h"
#include "files/lock.h"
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

// A lock taken with flock(2), let go as its descriptor closes.
class FlockLock : public FileLock {
 public:
  explicit FlockLock(int fd) : fd_(fd) {}
  ~FlockLock() override { ::close(fd_); }
  FlockLock(const FlockLock&) = delete;
  FlockLock& operator=(const FlockLock&) = delete;

 private:
  int fd_;
};

// The lock file, made when missing with the permission bits of its folder
// (execute aside), or opened to read alone where this user may not write
// it, which is all flock needs. Opened without waiting, so that a FIFO of
// that name never holds the run up.
int open_lock_file(const std::string& path, int& fd) {
  constexpr int kFlags = O_CLOEXEC | O_NOCTTY | O_NONBLOCK;
  const size_t slash = path.rfind('/');
  const std::string folder = slash == std::string::npos ? "."
                             : slash == 0               ? "/"
                                                        : path.substr(0, slash);
  // Twice: a run that made it meanwhile leaves it to be opened as theirs.
  for (int tries = 0; tries < 2; ++tries) {
    fd = ::open(path.c_str(), O_RDWR | kFlags);
    if (fd >= 0) return 0;
    if (errno == EACCES || errno == EROFS) {
      fd = ::open(path.c_str(), O_RDONLY | kFlags);
      return fd < 0 ? errno : 0;
    }
    if (errno != ENOENT) return errno;
    struct stat st;
    const mode_t mode = stat(folder.c_str(), &st) == 0 ? st.st_mode & 0666 : 0644;
    fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | kFlags, mode);
    if (fd >= 0) {
      fchmod(fd, mode);  // past the umask; where modes are not kept, as made
      return 0;
    }
    if (errno != EEXIST) return errno;
  }
  return EEXIST;
}

// EAGAIN while another process holds the lock, unless `wait`. A caught
// signal that returns (SIGPIPE) does not end the wait; one that ends the
// run ends it, and the lock goes with the process.
int flock_once(int fd, bool wait) {
  for (;;) {
    if (flock(fd, LOCK_EX | (wait ? 0 : LOCK_NB)) == 0) return 0;
    if (errno == EWOULDBLOCK) return EAGAIN;
    if (errno != EINTR) return errno;
  }
}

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
  int write_at(int fd, unsigned long long offset, std::string_view bytes) override {
    while (!bytes.empty()) {
      ssize_t n = pwrite(fd, bytes.data(), bytes.size(), static_cast<off_t>(offset));
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) return errno;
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
  int keep_readers_out(int fd) override { return take_lease(fd); }
  void let_readers_in(int fd) override { end_lease(fd); }
  void remember_old_bytes(int fd, std::string_view bytes, unsigned long long size) override {
    remember_in_place(fd, bytes, size);
  }
  void forget_old_bytes(int fd) override { forget_in_place(fd); }
  int reserve(int fd, unsigned long long size) override {
    struct rlimit limit;
    if (getrlimit(RLIMIT_FSIZE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY &&
        size > limit.rlim_cur)
      return EFBIG;
    if (size == 0) return 0;
    return reserve_blocks(fd, size);
  }
  int copy_attributes(const std::string& from, int to_fd) override {
    return copy_extended_attributes(from, to_fd);
  }
  int close(int fd) override { return result(::close(fd)); }
  int change_mode(int fd, unsigned mode) override {
    return result(fchmod(fd, static_cast<mode_t>(mode)));
  }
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
    if (error == 0) forget_temporary(from);
    return error;
  }
  int remove(const std::string& path) override {
    SignalsHeld held;
    const int error = result(unlink(path.c_str()));
    forget_temporary(path);
    return error;
  }
  int make_folder(const std::string& path) override { return result(mkdir(path.c_str(), 0777)); }
  int list_folder(const std::string& path, std::vector<std::string>& names) override {
    DIR* folder = opendir(path.c_str());
    if (!folder) return errno;
    errno = 0;
    while (const dirent* entry = readdir(folder)) {
      const std::string name = entry->d_name;
      if (name != "." && name != "..") names.push_back(name);
    }
    const int error = errno;
    closedir(folder);
    return error;
  }

  int watch(const std::string& path, std::unique_ptr<FileWatch>& watch) override {
    const size_t slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? "."
                               : slash == 0               ? "/"
                                                          : path.substr(0, slash);
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    return watch_saves(folder, name, watch);
  }

  int lock_file(const std::string& path, std::unique_ptr<FileLock>& lock,
                const std::function<void()>& waiting) override {
    int fd = -1;
    if (int error = open_lock_file(path, fd)) return error;
    if (int error = take_lock([fd](bool wait) { return flock_once(fd, wait); }, waiting)) {
      ::close(fd);
      return error;
    }
    lock = std::make_unique<FlockLock>(fd);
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
