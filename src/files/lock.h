// How lock_file waits for a lock that another process holds, the same on
// every system: quietly at first, since runs that meet mostly part within
// moments, then saying so.
#pragma once

#include <functional>

namespace glymora {

// `attempt(false)` takes the lock, or returns EAGAIN at once while another
// process holds it; `attempt(true)` waits for it. Tried at once and then
// every 10 ms; after a second `waiting` is called and attempt(true) waits
// on. 0, or the errno of a failure.
int take_lock(const std::function<int(bool wait)>& attempt, const std::function<void()>& waiting);

}  // namespace glymora
