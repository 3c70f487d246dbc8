/*
 * Thin wrappers over POSIX calls, sharing no state, that handle short writes, closed standard
 * descriptors and truncated link names.
 */
#include <fcntl.h>
#include <unistd.h>
#include <cerrno>
#include <climits>

#include "platform/platform.h"

namespace glymora {

int write_all(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return errno;
    // A zero return sets no errno, and retrying it might never end.
    if (n == 0) return EIO;
    bytes.remove_prefix(static_cast<size_t>(n));
  }
  return 0;
}

void make_standard_streams_valid() {
  // Goes upwards, so that the lower descriptors are filled first.
  for (int fd = 0; fd <= 2; ++fd) {
    if (fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
    // open() takes the lowest free descriptor: this one.
    const int opened = open("/dev/null", fd == 0 ? O_RDONLY : O_WRONLY);
    if (opened >= 0 && opened != fd) close(opened);
  }
}

std::optional<std::string> program_file() {
#ifdef __linux__
  char path[PATH_MAX];
  const ssize_t n = readlink("/proc/self/exe", path, sizeof path);
  // readlink cuts a long path silently and adds no NUL, so a full buffer counts as failure.
  if (n > 0 && static_cast<size_t>(n) < sizeof path)
    return std::string(path, static_cast<size_t>(n));
#endif
  return std::nullopt;
}

}  // namespace glymora
