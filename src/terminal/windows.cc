// The terminal of Windows: the console in UTF-8 with virtual-terminal
// processing for the picture (Windows 10 and later); where that cannot be
// had, the plain-text preview. One key without Enter from the console's
// input; Ctrl-C and closing the window give the console its modes back.
#include <algorithm>
#include <cstdlib>

#include "files/windows_api.h"
#include "platform/platform.h"
#include "terminal/terminal.h"

namespace glymora {

namespace {

HANDLE output_handle() { return GetStdHandle(STD_OUTPUT_HANDLE); }
HANDLE input_handle() { return GetStdHandle(STD_INPUT_HANDLE); }

DWORD saved_input_mode = 0, saved_output_mode = 0;
UINT saved_output_code_page = 0;
volatile LONG modes_saved = 0;

void restore_console() {
  if (InterlockedExchange(&modes_saved, 0) == 0) return;
  SetConsoleMode(input_handle(), saved_input_mode);
  SetConsoleMode(output_handle(), saved_output_mode);
  if (saved_output_code_page != 0) SetConsoleOutputCP(saved_output_code_page);
}

// Ctrl-C, Ctrl-Break, closing the window: the console as it was, then the
// system's own handling ends the process.
BOOL WINAPI on_console_event(DWORD) {
  restore_console();
  return FALSE;
}

int write_handle(HANDLE handle, std::string_view bytes) {
  while (!bytes.empty()) {
    DWORD written = 0;
    const DWORD chunk = static_cast<DWORD>(std::min<size_t>(bytes.size(), 1 << 20));
    if (!WriteFile(handle, bytes.data(), chunk, &written, nullptr) || written == 0) return EIO;
    bytes.remove_prefix(written);
  }
  return 0;
}

class WindowsTerminal : public Terminal {
 public:
  Environment environment() override {
    Environment env;
    DWORD mode = 0;
    env.output_is_terminal = GetConsoleMode(output_handle(), &mode);
    if (env.output_is_terminal) {
      // A console without escape sequences gets the plain-text menu, as a
      // dumb terminal does.
      env.console = Console{(mode & ENABLE_VIRTUAL_TERMINAL_PROCESSING) != 0,
                            GetConsoleOutputCP() == CP_UTF8};
      CONSOLE_SCREEN_BUFFER_INFO info;
      if (GetConsoleScreenBufferInfo(output_handle(), &info)) {
        env.columns = info.srWindow.Right - info.srWindow.Left + 1;
        env.rows = info.srWindow.Bottom - info.srWindow.Top + 1;
      }
    }
    env.no_color = variable("NO_COLOR");
    env.source_date_epoch = variable("SOURCE_DATE_EPOCH");
    return env;
  }

  int write_output(std::string_view bytes) override { return write_handle(output_handle(), bytes); }
  void write_error(std::string_view bytes) override {
    write_handle(GetStdHandle(STD_ERROR_HANDLE), bytes);
  }

  Wake wait_for_key(const KeyWait& wait) override {
    Wake wake;
    if (write_output(wait.show) != 0) {
      wake.key = wake.input_ended = wake.output_failed = true;
      return wake;
    }
    HANDLE in = input_handle();
    DWORD mode = 0;
    if (!GetConsoleMode(in, &mode)) {
      // Not a console: one byte, the end of input counting as the key.
      DWORD got = 0;
      wake.key = true;
      wake.input_ended = !ReadFile(in, &wake.ch, 1, &got, nullptr) || got == 0;
      return wake;
    }
    SetConsoleMode(in, mode & ~static_cast<DWORD>(ENABLE_LINE_INPUT | ENABLE_ECHO_INPUT));
    for (;;) {
      INPUT_RECORD record;
      DWORD got = 0;
      if (!ReadConsoleInputW(in, &record, 1, &got) || got == 0) {
        wake.key = wake.input_ended = true;
        break;
      }
      if (record.EventType == KEY_EVENT && record.Event.KeyEvent.bKeyDown &&
          record.Event.KeyEvent.uChar.UnicodeChar != 0) {
        wake.key = true;
        wake.ch = static_cast<char>(record.Event.KeyEvent.uChar.UnicodeChar & 0x7F);
        break;
      }
    }
    SetConsoleMode(in, mode);
    return wake;
  }
};

}  // namespace

void set_console_modes() {
  DWORD mode = 0;
  if (modes_saved || !GetConsoleMode(output_handle(), &mode)) return;
  saved_output_mode = mode;
  GetConsoleMode(input_handle(), &saved_input_mode);
  saved_output_code_page = GetConsoleOutputCP();
  modes_saved = 1;
  SetConsoleCtrlHandler(on_console_event, TRUE);
  std::atexit(restore_console);
  SetConsoleMode(output_handle(),
                 mode | ENABLE_VIRTUAL_TERMINAL_PROCESSING | ENABLE_PROCESSED_OUTPUT);
  SetConsoleOutputCP(CP_UTF8);
}

Terminal& system_terminal() {
  static WindowsTerminal terminal;
  return terminal;
}

}  // namespace glymora
