#include "platform/signals.h"

#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <climits>
#include <iterator>

namespace glymora {

namespace {

// The temporary files being written (a menu's outputs are all written
// before the first is moved into place), removed if a signal ends the run
// before they are renamed into place.
constexpr int kTemporarySlots = 16;
char pending_temp[kTemporarySlots][PATH_MAX + 16];
volatile sig_atomic_t temp_pending[kTemporarySlots] = {};

// The files being written in place, and how each is put back, made ready
// before its first byte is written, so that the handler only writes.
struct InPlace {
  int fd = -1;
  const char* bytes = nullptr;
  size_t count = 0;
  off_t size = 0;
};
constexpr int kInPlaceSlots = 16;
InPlace in_place[kInPlaceSlots];
volatile sig_atomic_t in_place_pending[kInPlaceSlots] = {};

// Every one of `count` bytes at `offset`, with calls a handler may make.
bool write_at(int fd, const char* bytes, size_t count, off_t offset) {
  while (count > 0) {
    const ssize_t n = pwrite(fd, bytes, count, offset);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    bytes += n;
    count -= static_cast<size_t>(n);
    offset += n;
  }
  return true;
}

// The switch of files/output.cc back to the old bytes: Ctrl-Z's to their
// length, then the bytes from the start, then the cut. A step that fails
// leaves the rest undone; the run ends either way.
void put_back(const InPlace& file) {
  static constexpr auto kMarks = [] {
    std::array<char, 512> marks{};
    marks.fill('\x1a');
    return marks;
  }();
  const auto length = static_cast<off_t>(file.count);
  struct stat st;
  if (fstat(file.fd, &st) != 0) return;
  for (off_t at = st.st_size; at < length;) {
    const auto n = static_cast<size_t>(std::min<off_t>(length - at, kMarks.size()));
    if (!write_at(file.fd, kMarks.data(), n, at)) return;
    at += static_cast<off_t>(n);
  }
  if (!write_at(file.fd, file.bytes, file.count, 0)) return;
  while (ftruncate(file.fd, file.size) != 0 && errno == EINTR) {
  }
}

KeyWaitHooks hooks = {};
volatile sig_atomic_t waiting = 0;  // `hooks` are in force
volatile sig_atomic_t interrupt_is_key = 0;
volatile sig_atomic_t interrupted_flag = 0;
volatile sig_atomic_t continued = 0;
volatile sig_atomic_t resized = 0;
struct sigaction before_resize;

void on_resize(int) { resized = 1; }

constexpr int kEndingSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};

// Every signal whose default action ends the process.
constexpr int kFatalSignals[] = {SIGHUP,  SIGINT,    SIGQUIT, SIGILL,  SIGTRAP, SIGABRT, SIGBUS,
                                 SIGFPE,  SIGUSR1,   SIGSEGV, SIGUSR2, SIGPIPE, SIGALRM, SIGTERM,
                                 SIGXCPU, SIGVTALRM, SIGPROF, SIGPOLL, SIGSYS};

void on_ending(int sig) {
  if (sig == SIGINT && interrupt_is_key) {
    interrupted_flag = 1;
    return;
  }
  for (int k = 0; k < kInPlaceSlots; ++k)
    if (in_place_pending[k]) put_back(in_place[k]);
  for (int k = 0; k < kTemporarySlots; ++k)
    if (temp_pending[k]) unlink(pending_temp[k]);
  if (waiting) hooks.give_back();
  signal(sig, SIG_DFL);
  raise(sig);
}

void on_stop(int) {
  const int saved_errno = errno;
  if (waiting) hooks.give_back();
  signal(SIGTSTP, SIG_DFL);
  sigset_t stop;
  sigemptyset(&stop);
  sigaddset(&stop, SIGTSTP);
  sigprocmask(SIG_UNBLOCK, &stop, nullptr);
  raise(SIGTSTP);  // stopped here until SIGCONT
  struct sigaction again = {};
  again.sa_handler = on_stop;
  sigemptyset(&again.sa_mask);
  sigaction(SIGTSTP, &again, nullptr);
  if (waiting) hooks.take_again();
  continued = 1;
  errno = saved_errno;
}

// The handler for `sig` unless the process inherited it ignored.
void handle(int sig, void (*handler)(int), struct sigaction* earlier) {
  struct sigaction mine = {};
  mine.sa_handler = handler;
  sigemptyset(&mine.sa_mask);
  struct sigaction before;
  sigaction(sig, nullptr, &before);
  if (earlier) *earlier = before;
  if (before.sa_handler != SIG_IGN) sigaction(sig, &mine, nullptr);
}

constexpr size_t kWaitSignals = std::size(kFatalSignals) + 1;
struct sigaction before_wait[kWaitSignals];

int wait_signal(size_t k) { return k < std::size(kFatalSignals) ? kFatalSignals[k] : SIGTSTP; }

void on_pipe_closed(int) {}

}  // namespace

void install_signal_policy() {
  signal(SIGXFSZ, SIG_IGN);
  // A reader that closes the pipe early (| head) fails the writes to
  // standard output with EPIPE, reported as any failed write, and the
  // other datafiles are still made. Caught rather than ignored, so that at
  // the prompt a SIGPIPE sent to the process still ends it as any other.
  handle(SIGPIPE, on_pipe_closed, nullptr);
  for (int sig : kEndingSignals) handle(sig, on_ending, nullptr);
}

// A name too long to keep, or more files than the slots, go unremembered:
// a signal would then leave them behind.
void remember_temporary(const std::string& path) {
  if (path.size() >= sizeof pending_temp[0]) return;
  for (int k = 0; k < kTemporarySlots; ++k) {
    if (temp_pending[k]) continue;
    path.copy(pending_temp[k], path.size());
    pending_temp[k][path.size()] = '\0';
    temp_pending[k] = 1;
    return;
  }
}

void forget_temporary(const std::string& path) {
  for (int k = 0; k < kTemporarySlots; ++k)
    if (temp_pending[k] && path == pending_temp[k]) temp_pending[k] = 0;
}

// A slot is taken only once it is filled in, for a handler may run at any
// point in between.
void remember_in_place(int fd, std::string_view bytes, unsigned long long size) {
  for (int k = 0; k < kInPlaceSlots; ++k) {
    if (in_place_pending[k]) continue;
    in_place[k] = {fd, bytes.data(), bytes.size(), static_cast<off_t>(size)};
    std::atomic_signal_fence(std::memory_order_seq_cst);
    in_place_pending[k] = 1;
    return;
  }
}

void forget_in_place(int fd) {
  for (int k = 0; k < kInPlaceSlots; ++k)
    if (in_place_pending[k] && in_place[k].fd == fd) in_place_pending[k] = 0;
}

SignalsHeld::SignalsHeld() {
  sigset_t held;
  sigemptyset(&held);
  for (int sig : kEndingSignals) sigaddset(&held, sig);
  sigprocmask(SIG_BLOCK, &held, &earlier_);
}

SignalsHeld::~SignalsHeld() { sigprocmask(SIG_SETMASK, &earlier_, nullptr); }

void begin_key_wait(KeyWaitHooks wait_hooks, bool interrupt_key) {
  hooks = wait_hooks;
  waiting = 1;
  interrupt_is_key = interrupt_key;
  interrupted_flag = 0;
  for (size_t k = 0; k < kWaitSignals; ++k) {
    const int sig = wait_signal(k);
    handle(sig, sig == SIGTSTP ? on_stop : on_ending, &before_wait[k]);
  }
  resized = 0;
  handle(SIGWINCH, on_resize, &before_resize);
}

void end_key_wait() {
  for (size_t k = 0; k < kWaitSignals; ++k) sigaction(wait_signal(k), &before_wait[k], nullptr);
  sigaction(SIGWINCH, &before_resize, nullptr);
  waiting = 0;
  interrupt_is_key = 0;
  interrupted_flag = 0;
}

bool interrupted() { return interrupted_flag != 0; }

bool take_resized() {
  if (!resized) return false;
  resized = 0;
  return true;
}

bool take_continued() {
  if (!continued) return false;
  continued = 0;
  return true;
}

}  // namespace glymora
