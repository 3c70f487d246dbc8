#include <unistd.h>
#include <cerrno>
#include <cstdlib>
#include <ctime>

#include "platform/platform.h"

namespace glymora {

namespace {

Date date_of(const struct tm& t) { return {t.tm_year + 1900, t.tm_mon + 1, t.tm_mday}; }

}  // namespace

int write_all(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return errno;
    if (n == 0) return EIO;
    bytes.remove_prefix(static_cast<size_t>(n));
  }
  return 0;
}

std::optional<std::string> variable(const char* name) {
  const char* value = std::getenv(name);
  return value ? std::optional<std::string>(value) : std::nullopt;
}

Date local_today() {
  const std::time_t now = std::time(nullptr);
  struct tm t = {};
  localtime_r(&now, &t);
  return date_of(t);
}

Date utc_date(long long seconds) {
  const auto when = static_cast<std::time_t>(seconds);
  struct tm t = {};
  gmtime_r(&when, &t);
  return date_of(t);
}

}  // namespace glymora
