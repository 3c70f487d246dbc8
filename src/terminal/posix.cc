// The terminal of a POSIX machine: termios for the key, ioctl for the size;
// the signal policy gives the terminal back at a signal that ends or stops
// the process.
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>
#include <cerrno>
#include <csignal>

#include "platform/platform.h"
#include "platform/signals.h"
#include "terminal/terminal.h"

namespace glymora {

namespace {

struct termios saved_settings, keypress_settings;
volatile sig_atomic_t settings_saved = 0;

void restore_settings() {
  if (settings_saved) tcsetattr(STDIN_FILENO, TCSAFLUSH, &saved_settings);
}

void keypress_again() {
  if (settings_saved) tcsetattr(STDIN_FILENO, TCSANOW, &keypress_settings);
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
    env.program = program_file();
    return env;
  }

  int write_output(std::string_view bytes) override { return write_all(STDOUT_FILENO, bytes); }
  void write_error(std::string_view bytes) override { write_all(STDERR_FILENO, bytes); }

  void hold_keys(bool interrupt_is_key) override {
    if (held_) return;
    held_raw_ = key_mode(interrupt_is_key);
    held_ = true;
  }

  void release_keys() override {
    if (!held_) return;
    held_ = false;
    wait_over(held_raw_);
  }

  Wake wait_for_key(const KeyWait& wait) override {
    const int also = wait.also;
    const bool raw = held_ ? held_raw_ : key_mode(wait.interrupt_is_key);
    Wake wake;
    if (write_all(STDOUT_FILENO, wait.show) != 0) {
      wake.key = wake.input_ended = wake.output_failed = true;
      if (!held_) wait_over(raw);
      return wake;
    }
    // A resize is held back outside the wait itself, so that one that comes
    // between the look and the wait still breaks it.
    sigset_t resize, before, unheld;
    sigemptyset(&resize);
    sigaddset(&resize, SIGWINCH);
    sigprocmask(SIG_BLOCK, &resize, &before);
    unheld = before;
    sigdelset(&unheld, SIGWINCH);
    for (;;) {
      if (take_continued()) write_all(STDOUT_FILENO, wait.repaint);
      if (take_resized()) {
        wake.resized = true;
        break;
      }
      if (interrupted()) {
        wake.key = true;
        wake.ch = '\x03';
        break;
      }
      struct pollfd fds[2] = {{STDIN_FILENO, POLLIN, 0}, {also, POLLIN, 0}};
      if (ppoll(fds, also >= 0 ? 2 : 1, nullptr, &unheld) < 0) {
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
    sigprocmask(SIG_SETMASK, &before, nullptr);
    if (!held_) wait_over(raw);
    return wake;
  }

 private:
  // One-key mode on, where standard input is a terminal; whether it took.
  static bool key_mode(bool interrupt_is_key) {
    if (isatty(STDIN_FILENO) != 1 || tcgetattr(STDIN_FILENO, &saved_settings) != 0) return false;
    keypress_settings = saved_settings;
    keypress_settings.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO));
    keypress_settings.c_cc[VMIN] = 1;
    keypress_settings.c_cc[VTIME] = 0;
    settings_saved = 1;
    begin_key_wait({restore_settings, keypress_again}, interrupt_is_key);
    return tcsetattr(STDIN_FILENO, TCSANOW, &keypress_settings) == 0;  // a key typed ahead counts
  }

  static void wait_over(bool raw) {
    if (raw) restore_settings();
    if (settings_saved) end_key_wait();
    settings_saved = 0;
  }

  bool held_ = false;  // hold_keys: the waits leave one-key mode on
  bool held_raw_ = false;
};

}  // namespace

Terminal& system_terminal() {
  static PosixTerminal terminal;
  return terminal;
}

}  // namespace glymora
