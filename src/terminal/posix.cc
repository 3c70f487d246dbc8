// The terminal of a POSIX machine: termios for the key, ioctl for the size,
// and the signals that must never leave the terminal in one-key mode.
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <iterator>

#include "platform/platform.h"
#include "terminal/terminal.h"

namespace glymora {

namespace {

struct termios saved_settings, keypress_settings;
volatile sig_atomic_t settings_saved = 0;
volatile sig_atomic_t continued = 0;
volatile sig_atomic_t interrupt_is_key = 0;
volatile sig_atomic_t interrupted = 0;

void restore_settings() {
  if (settings_saved) tcsetattr(STDIN_FILENO, TCSAFLUSH, &saved_settings);
}

// Every signal whose default action ends the process: the terminal gets its
// line mode and echo back first, then the process dies of the same signal,
// so the shell sees the usual 128 + signal status.
constexpr int kFatalSignals[] = {SIGHUP,  SIGINT,    SIGQUIT, SIGILL,  SIGTRAP, SIGABRT, SIGBUS,
                                 SIGFPE,  SIGUSR1,   SIGSEGV, SIGUSR2, SIGPIPE, SIGALRM, SIGTERM,
                                 SIGXCPU, SIGVTALRM, SIGPROF, SIGPOLL, SIGSYS};

void on_fatal(int sig) {
  if (sig == SIGINT && interrupt_is_key) {
    interrupted = 1;
    return;
  }
  restore_settings();
  signal(sig, SIG_DFL);
  raise(sig);
}

// Ctrl-Z: the shell gets the terminal as it was; back in the foreground the
// one-key mode is set again and the picture repainted by the waiting loop.
void on_stop(int) {
  const int saved_errno = errno;
  restore_settings();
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
  if (settings_saved) tcsetattr(STDIN_FILENO, TCSANOW, &keypress_settings);
  continued = 1;
  errno = saved_errno;
}

constexpr size_t kHandled = std::size(kFatalSignals) + 1;
struct sigaction earlier[kHandled];

// The handlers while the key is awaited; what was there before comes back
// afterwards, an inherited "ignore" included.
void handle_signals() {
  for (size_t k = 0; k < kHandled; ++k) {
    const int sig = k < std::size(kFatalSignals) ? kFatalSignals[k] : SIGTSTP;
    struct sigaction action = {};
    action.sa_handler = sig == SIGTSTP ? on_stop : on_fatal;  // no SA_RESTART: the wait sees EINTR
    sigemptyset(&action.sa_mask);
    sigaction(sig, nullptr, &earlier[k]);
    if (earlier[k].sa_handler != SIG_IGN) sigaction(sig, &action, nullptr);
  }
}

void restore_signals() {
  for (size_t k = 0; k < kHandled; ++k)
    sigaction(k < std::size(kFatalSignals) ? kFatalSignals[k] : SIGTSTP, &earlier[k], nullptr);
}

class PosixTerminal : public Terminal {
 public:
  Environment environment() override {
    Environment env;
    env.output_is_terminal = isatty(STDOUT_FILENO) == 1;
    struct winsize size;
    if (env.output_is_terminal && ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0) {
      env.columns = size.ws_col;
      env.rows = size.ws_row;
    }
    env.term = variable("TERM");
    env.no_color = variable("NO_COLOR");
    env.lc_all = variable("LC_ALL");
    env.lc_ctype = variable("LC_CTYPE");
    env.lang = variable("LANG");
    env.source_date_epoch = variable("SOURCE_DATE_EPOCH");
    return env;
  }

  int write_output(std::string_view bytes) override { return write_all(STDOUT_FILENO, bytes); }
  void write_error(std::string_view bytes) override { write_all(STDERR_FILENO, bytes); }

  Wake wait_for_key(const KeyWait& wait) override {
    const int also = wait.also;
    interrupt_is_key = wait.interrupt_is_key;
    interrupted = 0;
    bool raw = false;
    if (isatty(STDIN_FILENO) == 1 && tcgetattr(STDIN_FILENO, &saved_settings) == 0) {
      keypress_settings = saved_settings;
      keypress_settings.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO));
      keypress_settings.c_cc[VMIN] = 1;
      keypress_settings.c_cc[VTIME] = 0;
      settings_saved = 1;
      handle_signals();
      raw = tcsetattr(STDIN_FILENO, TCSANOW, &keypress_settings) == 0;  // a key typed ahead counts
    }
    Wake wake;
    if (write_all(STDOUT_FILENO, wait.show) != 0) {
      wake.key = wake.input_ended = wake.output_failed = true;
      wait_over(raw);
      return wake;
    }
    for (;;) {
      if (continued) {
        continued = 0;
        write_all(STDOUT_FILENO, wait.repaint);
      }
      if (interrupted) {
        wake.key = true;
        wake.ch = '\x03';
        break;
      }
      struct pollfd fds[2] = {{STDIN_FILENO, POLLIN, 0}, {also, POLLIN, 0}};
      if (poll(fds, also >= 0 ? 2 : 1, -1) < 0) {
        if (errno == EINTR) continue;
        wake.input_ended = wake.key = true;
        break;
      }
      if (also >= 0 && (fds[1].revents & (POLLIN | POLLHUP | POLLERR))) {
        wake.descriptor = true;
        break;
      }
      if (fds[0].revents == 0) continue;
      const ssize_t n = read(STDIN_FILENO, &wake.ch, 1);
      if (n < 0 && errno == EINTR) continue;
      wake.key = true;
      wake.input_ended = n <= 0;
      break;
    }
    wait_over(raw);
    return wake;
  }

 private:
  static void wait_over(bool raw) {
    if (raw) restore_settings();
    if (settings_saved) restore_signals();
    settings_saved = 0;
    interrupt_is_key = 0;
  }
};

}  // namespace

Terminal& system_terminal() {
  static PosixTerminal terminal;
  return terminal;
}

}  // namespace glymora
