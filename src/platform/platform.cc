/*
 * Reads the environment and the clock; both date functions share one conversion, which a flag
 * switches between local time and UTC.
 */
#include "platform/platform.h"

#include <cstdlib>
#include <ctime>

namespace glymora {

namespace {

Date calendar(long long seconds, bool local) {
  const auto when = static_cast<std::time_t>(seconds);
  struct tm t = {};
#ifdef _WIN32
  if (local)
    localtime_s(&t, &when);
  else
    gmtime_s(&t, &when);
#else
  if (local)
    localtime_r(&when, &t);
  else
    gmtime_r(&when, &t);
#endif
  // tm counts years from 1900 and months from 0, so tm_year 124 with tm_mon 0 becomes 2024, 1.
  return {t.tm_year + 1900, t.tm_mon + 1, t.tm_mday};
}

}  // namespace

std::optional<std::string> variable(const char* name) {
  const char* value = std::getenv(name);
  return value ? std::optional<std::string>(value) : std::nullopt;
}

Date local_today() { return calendar(std::time(nullptr), true); }

Date utc_date(long long seconds) { return calendar(seconds, false); }

}  // namespace glymora
