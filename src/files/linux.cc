// The POSIX file system's calls that only Linux has: fallocate, leases,
// its extended attribute calls, inotify.
#include <fcntl.h>
#include <poll.h>
#include <sys/inotify.h>
#include <sys/types.h>
#include <sys/xattr.h>
#include <unistd.h>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "files/files.h"
#include "files/linux.h"

namespace glymora {

namespace {

class InotifyWatch : public FileWatch {
 public:
  InotifyWatch(int fd, std::string name) : fd_(fd), name_(std::move(name)) {}
  ~InotifyWatch() override { ::close(fd_); }
  int descriptor() const override { return fd_; }

  Change take() override {
    Change change = drain();
    // An editor that renames the old file away writes the new one at once.
    for (int tries = 0; change == Change::removed && tries < 5; ++tries) {
      struct pollfd p = {fd_, POLLIN, 0};
      if (poll(&p, 1, 100) <= 0) continue;
      if (drain() == Change::saved) change = Change::saved;
    }
    return change;
  }

 private:
  Change drain() {
    Change change = Change::none;
    alignas(struct inotify_event) char buffer[8192];
    for (;;) {
      ssize_t n = ::read(fd_, buffer, sizeof buffer);
      if (n <= 0) return change;
      for (char* at = buffer; at < buffer + n;) {
        const auto* event = reinterpret_cast<const struct inotify_event*>(at);
        at += sizeof(struct inotify_event) + event->len;
        if (event->mask & (IN_DELETE_SELF | IN_MOVE_SELF | IN_IGNORED)) {
          change = Change::removed;
          continue;
        }
        if (event->len == 0 || name_ != event->name) continue;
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

}  // namespace

int reserve_blocks(int fd, unsigned long long size) {
#ifdef FALLOC_FL_KEEP_SIZE
  // The blocks, without making the file longer for a reader meanwhile.
  for (;;) {
    if (fallocate(fd, FALLOC_FL_KEEP_SIZE, 0, static_cast<off_t>(size)) == 0) return 0;
    if (errno == EINTR) continue;
    return errno == ENOSPC || errno == EDQUOT || errno == EFBIG ? errno : 0;
  }
#else
  (void)fd;
  (void)size;
  return 0;
#endif
}

// A write lease is had only while no one else has the file open, and while
// it is held anyone's open() waits for its end (lease-break-time at most,
// should this process be stopped meanwhile). Readers that have the file
// open are given a tenth of a second to close it; a node that keeps a menu
// open longer is not waited for. A break of the lease is told by SIGURG,
// ignored by default, not by SIGIO, which would end the run.
int take_lease(int fd) {
  if (fcntl(fd, F_SETSIG, SIGURG) != 0) return errno;
  for (int tries = 0;; ++tries) {
    if (fcntl(fd, F_SETLEASE, F_WRLCK) == 0) return 0;
    const int error = errno;
    if (error != EAGAIN || tries == 100) {
      fcntl(fd, F_SETSIG, 0);
      return error;
    }
    const struct timespec millisecond = {0, 1000000};
    nanosleep(&millisecond, nullptr);
  }
}

void end_lease(int fd) {
  fcntl(fd, F_SETLEASE, F_UNLCK);
  fcntl(fd, F_SETSIG, 0);
}

int copy_extended_attributes(const std::string& from, int to_fd) {
  // The access control list is the attribute system.posix_acl_access.
  std::vector<char> names(1024);
  ssize_t n;
  while ((n = listxattr(from.c_str(), names.data(), names.size())) < 0 && errno == ERANGE)
    names.resize(names.size() * 4);
  if (n < 0) return errno == ENOTSUP || errno == ENOSYS ? 0 : errno;
  std::vector<char> value;
  for (const char* name = names.data(); name < names.data() + n; name += strlen(name) + 1) {
    ssize_t size = getxattr(from.c_str(), name, nullptr, 0);
    if (size < 0) return errno;
    value.resize(static_cast<size_t>(size) + 1);
    size = getxattr(from.c_str(), name, value.data(), value.size());
    if (size < 0) return errno;
    if (fsetxattr(to_fd, name, value.data(), static_cast<size_t>(size), 0) != 0) return errno;
  }
  return 0;
}

int watch_saves(const std::string& folder, const std::string& name,
                std::unique_ptr<FileWatch>& watch) {
  int fd = inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
  if (fd < 0) return errno;
  const uint32_t events =
      IN_CLOSE_WRITE | IN_MOVED_TO | IN_DELETE | IN_MOVED_FROM | IN_DELETE_SELF | IN_MOVE_SELF;
  if (inotify_add_watch(fd, folder.c_str(), events) < 0) {
    const int error = errno;
    ::close(fd);
    return error;
  }
  watch = std::make_unique<InotifyWatch>(fd, name);
  return 0;
}

}  // namespace glymora
