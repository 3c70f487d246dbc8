#include <io.h>
#include <algorithm>
#include <cerrno>

#include "platform/platform.h"

namespace glymora {

int write_all(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    // The 1 GiB cap keeps each count within _write's int result.
    const int n =
        _write(fd, bytes.data(), static_cast<unsigned>(std::min<size_t>(bytes.size(), 1 << 30)));
    if (n < 0) return errno;
    // Zero bytes taken would repeat the loop forever.
    if (n == 0) return EIO;
    bytes.remove_prefix(static_cast<size_t>(n));
  }
  return 0;
}

void make_standard_streams_valid() {}

// No manual page is looked up beside a Windows program: there is no man.
std::optional<std::string> program_file() { return std::nullopt; }

}  // namespace glymora
