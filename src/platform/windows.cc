#include <io.h>
#include <algorithm>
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
    const int n =
        _write(fd, bytes.data(), static_cast<unsigned>(std::min<size_t>(bytes.size(), 1 << 30)));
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
  localtime_s(&t, &now);
  return date_of(t);
}

Date utc_date(long long seconds) {
  const auto when = static_cast<std::time_t>(seconds);
  struct tm t = {};
  gmtime_s(&t, &when);
  return date_of(t);
}

}  // namespace glymora
