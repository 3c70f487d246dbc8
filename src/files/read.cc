/*
 * Appends what is left of an open file, or a whole named one, to a string within a size limit.
 */
#include <cerrno>

#include "files/files.h"

namespace glymora {

int read_rest(FileSystem& files, int fd, std::string& bytes, size_t limit) {
  char buffer[16384];
  for (;;) {
    size_t got = 0;
    if (const int error = files.read(fd, buffer, sizeof buffer, got)) return error;
    if (got == 0) return 0;
    // Bytes held beforehand count too; subtracting cannot wrap: limit 10, 8 held, 3 got is 8 > 7,
    // so EFBIG.
    if (got > limit || bytes.size() > limit - got) return EFBIG;
    bytes.append(buffer, got);
  }
}

int read_file(FileSystem& files, const std::string& path, std::string& bytes, size_t limit) {
  int fd = -1;
  if (const int error = files.open_read(path, fd)) return error;
  const int error = read_rest(files, fd, bytes, limit);
  // Reached after a failed read too; only the read's error is returned.
  files.close(fd);
  return error;
}

}  // namespace glymora
