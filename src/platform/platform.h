// The few calls that differ between POSIX and Windows and that more than
// one layer needs: writing to a descriptor, the environment's variables,
// the clock.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace glymora {

// Every byte to a descriptor, retried when a signal breaks in; 0, or the
// errno that stopped the write.
int write_all(int fd, std::string_view bytes);

// Descriptors 0, 1 and 2 made to exist (on /dev/null where one was
// closed), so that no file or watch the run opens takes their place: with
// standard input closed, an inotify descriptor would become fd 0 and be
// read as keys. Nothing to do on Windows.
void make_standard_streams_valid();

// An environment variable; nullopt when it is not set.
std::optional<std::string> variable(const char* name);

// The running program's own file, links resolved (Linux: /proc/self/exe);
// nullopt where the system does not say.
std::optional<std::string> program_file();

// A calendar day. The default is what a zeroed struct tm reads as: the
// date of a time the system could not convert.
struct Date {
  int year = 1900;
  int month = 1;
  int day = 0;
};

// Today by this machine's clock and time zone.
Date local_today();
// The day, in UTC, of a time in seconds since 1970.
Date utc_date(long long seconds);

}  // namespace glymora
