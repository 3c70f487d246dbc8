#include "screen/console.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

namespace glymora {

namespace {

bool utf8_locale() {
  const char* names[] = {"LC_ALL", "LC_CTYPE", "LANG"};
  for (const char* name : names) {
    const char* value = std::getenv(name);
    if (value == nullptr || *value == '\0') continue;
    std::string v(value);
    for (char& c : v) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
    return v.find("utf-8") != std::string::npos || v.find("utf8") != std::string::npos;
  }
  return false;  // the C locale
}

}  // namespace

Console open_console() {
  Console console;
  console.terminal = isatty(STDOUT_FILENO) == 1;
  if (!console.terminal) return console;
  const char* no_colour = std::getenv("NO_COLOR");
  console.colour = no_colour == nullptr || *no_colour == '\0';
  console.utf8 = utf8_locale();
  struct winsize size;
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col > 0 && size.ws_row > 0) {
    console.columns = size.ws_col;
    console.rows = size.ws_row;
  }
  return console;
}

void print(Console& console, std::string_view text) { console.pending += text; }

void set_cursor(Console& console, int column, int row) {
  if (!console.terminal) return;
  // CUP - ECMA-48 8.3.21, counted from 1
  console.pending += "\x1b[" + std::to_string(row + 1) + ";" + std::to_string(column + 1) + "H";
}

void clear_screen(Console& console) {
  if (!console.terminal) return;
  // ED - ECMA-48 8.3.39 erases in the current colours, so select light grey
  // on black first, then give the terminal back its own colours for text.
  console.pending += console.colour ? "\x1b[0;37;40m\x1b[2J\x1b[0m" : "\x1b[0m\x1b[2J";
  set_cursor(console, 0, 0);
}

bool flush(Console& console) {
  std::string_view rest = console.pending;
  while (!rest.empty() && !console.failed) {
    ssize_t n = write(STDOUT_FILENO, rest.data(), rest.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) console.failed = true;
    else rest.remove_prefix(static_cast<size_t>(n));
  }
  console.pending.clear();
  return !console.failed;
}

namespace {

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

}  // namespace

void wait_for_key() {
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

}  // namespace glymora
