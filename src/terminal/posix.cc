// The terminal of a POSIX machine: termios for the key, ioctl for the size.
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include "files/descriptor.h"
#include "terminal/terminal.h"

namespace glymora {

namespace {

std::optional<std::string> variable(const char* name) {
  const char* value = std::getenv(name);
  return value ? std::optional<std::string>(value) : std::nullopt;
}

struct termios saved_settings;
volatile sig_atomic_t settings_saved = 0;

void restore_settings() {
  if (settings_saved) tcsetattr(STDIN_FILENO, TCSAFLUSH, &saved_settings);
}

// Gives the terminal back its line mode and echo, then dies of the same
// signal, so the shell sees the usual 128 + signal status.
void on_signal(int sig) {
  restore_settings();
  signal(sig, SIG_DFL);
  raise(sig);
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
    env.no_color = variable("NO_COLOR");
    env.lc_all = variable("LC_ALL");
    env.lc_ctype = variable("LC_CTYPE");
    env.lang = variable("LANG");
    return env;
  }

  int write_output(std::string_view bytes) override { return write_all(STDOUT_FILENO, bytes); }
  void write_error(std::string_view bytes) override { write_all(STDERR_FILENO, bytes); }

  void wait_for_key() override {
    bool raw = false;
    if (isatty(STDIN_FILENO) == 1 && tcgetattr(STDIN_FILENO, &saved_settings) == 0) {
      settings_saved = 1;
      for (int sig : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) signal(sig, on_signal);
      struct termios keypress = saved_settings;
      keypress.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO));
      keypress.c_cc[VMIN] = 1;
      keypress.c_cc[VTIME] = 0;
      raw = tcsetattr(STDIN_FILENO, TCSANOW, &keypress) == 0;  // a key typed ahead counts
    }
    char key;
    while (read(STDIN_FILENO, &key, 1) < 0 && errno == EINTR) {
    }
    if (raw) restore_settings();
    settings_saved = 0;
  }
};

}  // namespace

Terminal& system_terminal() {
  static PosixTerminal terminal;
  return terminal;
}

}  // namespace glymora
