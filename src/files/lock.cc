/*
 * Polls for a lock without blocking, then announces the wait once and blocks in the caller's own
 * attempt.
 */
#include "files/lock.h"

#include <cerrno>
#include <chrono>
#include <thread>

namespace glymora {

int take_lock(const std::function<int(bool wait)>& attempt, const std::function<void()>& waiting) {
  using Clock = std::chrono::steady_clock;
  const Clock::time_point say_so = Clock::now() + std::chrono::seconds(1);
  for (;;) {
    const int error = attempt(false);
    // Success (0) leaves here too; only EAGAIN is retried.
    if (error != EAGAIN) return error;
    if (Clock::now() >= say_so) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  waiting();
  // No retry follows: even EAGAIN goes to the caller.
  return attempt(true);
}

}  // namespace glymora
