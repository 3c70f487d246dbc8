// The terminal of Windows: the console painted with its own cells. The
// console is the PC's text buffer (a cell is a character and an attribute
// with the PC's bits), so glymora's cursor moves, colours and clears
// (CUP, SGR, ED) are done with the console's functions and its text is
// written into the cells: no console ever sees an escape sequence, which
// Wine's and those before Windows 10 keep as text. One key without Enter
// from the console's input; Ctrl-C and closing the window give the console
// its modes back.
#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "charset/utf8.h"
#include "platform/platform.h"
#include "platform/windows_api.h"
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

// The console's cells written from glymora's own bytes: UTF-8 text and the
// few control sequences its presenter and prompt use.
class ConsoleWriter {
 public:
  explicit ConsoleWriter(HANDLE handle) : handle_(handle) {
    CONSOLE_SCREEN_BUFFER_INFO info;
    if (GetConsoleScreenBufferInfo(handle_, &info)) normal_ = attribute_ = info.wAttributes;
  }

  bool write(std::string_view bytes) {
    size_t k = 0;
    while (k < bytes.size()) {
      const unsigned char c = static_cast<unsigned char>(bytes[k]);
      if (c == 0x1B && k + 1 < bytes.size() && bytes[k + 1] == '[') {
        if (!flush()) return false;
        k = control(bytes, k + 2);
      } else if (c < 0x20 || c == 0x7F) {
        if (!flush()) return false;
        // Line ends, tabs and bells: the console's own handling, which
        // scrolls at the bottom.
        const wchar_t control_char = c;
        DWORD written = 0;
        if (c != 0x1B && !WriteConsoleW(handle_, &control_char, 1, &written, nullptr)) return false;
        ++k;
      } else {
        k = utf8(bytes, k);
      }
    }
    return flush();
  }

 private:
  // PC attributes are BGR, SGR colours RGB.
  static constexpr WORD kRgbToBgr[8] = {0, 4, 2, 6, 1, 5, 3, 7};

  // Reads one character of UTF-8 into the text waiting to be written, as
  // UTF-16; a byte that begins none shows as U+FFFD, and the next byte is
  // read afresh, so that nothing is lost after it.
  size_t utf8(std::string_view bytes, size_t k) {
    const Utf8Char ch = next_utf8(bytes.substr(k));
    char32_t point = ch.length == 0 ? kReplacementCharacter : ch.code_point;
    if (point >= 0x10000) {
      point -= 0x10000;
      text_ += static_cast<wchar_t>(0xD800 + (point >> 10));
      text_ += static_cast<wchar_t>(0xDC00 + (point & 0x3FF));
    } else {
      text_ += static_cast<wchar_t>(point);
    }
    return k + std::max<size_t>(ch.length, 1);
  }

  // A control sequence's parameters and final byte, done with the
  // console's functions; others are skipped. Returns the byte after it.
  size_t control(std::string_view bytes, size_t k) {
    std::vector<int> params(1, 0);
    bool private_mode = false;
    for (; k < bytes.size(); ++k) {
      const char c = bytes[k];
      if (c >= '0' && c <= '9') {
        params.back() = std::min(params.back() * 10 + (c - '0'), 9999);
      } else if (c == ';') {
        params.push_back(0);
      } else if (c >= 0x3C && c <= 0x3F) {
        private_mode = true;
      } else if (c >= 0x40 && c <= 0x7E) {
        if (!private_mode) apply(c, params);
        return k + 1;
      }
    }
    return k;
  }

  void apply(char final_byte, const std::vector<int>& params) {
    CONSOLE_SCREEN_BUFFER_INFO info;
    if (!GetConsoleScreenBufferInfo(handle_, &info)) return;
    const SMALL_RECT& window = info.srWindow;
    if (final_byte == 'H') {  // CUP: row;column from 1, in the window
      const int row = std::max(params[0], 1) - 1;
      const int column = std::max(params.size() > 1 ? params[1] : 1, 1) - 1;
      COORD at{static_cast<SHORT>(std::min(window.Left + column, info.dwSize.X - 1)),
               static_cast<SHORT>(std::min(window.Top + row, info.dwSize.Y - 1))};
      SetConsoleCursorPosition(handle_, at);
    } else if (final_byte == 'J' && params[0] == 2) {  // ED: the whole window
      const DWORD width = static_cast<DWORD>(info.dwSize.X);
      for (SHORT row = window.Top; row <= window.Bottom; ++row) {
        DWORD done = 0;
        FillConsoleOutputCharacterW(handle_, L' ', width, COORD{0, row}, &done);
        FillConsoleOutputAttribute(handle_, attribute_, width, COORD{0, row}, &done);
      }
    } else if (final_byte == 'm') {  // SGR
      for (const int p : params) {
        if (p == 0)
          attribute_ = normal_;
        else if (p == 1)
          attribute_ |= FOREGROUND_INTENSITY;
        else if (p == 22)
          attribute_ &= static_cast<WORD>(~FOREGROUND_INTENSITY);
        else if (p >= 30 && p <= 37)
          attribute_ = static_cast<WORD>((attribute_ & 0xF8) | kRgbToBgr[p - 30]);
        else if (p >= 90 && p <= 97)
          attribute_ = static_cast<WORD>((attribute_ & 0xF0) | 0x08 | kRgbToBgr[p - 90]);
        else if (p >= 40 && p <= 47)
          attribute_ = static_cast<WORD>((attribute_ & 0x8F) | kRgbToBgr[p - 40] << 4);
        else if (p == 39)
          attribute_ = static_cast<WORD>((attribute_ & 0xF0) | (normal_ & 0x0F));
        else if (p == 49)
          attribute_ = static_cast<WORD>((attribute_ & 0x0F) | (normal_ & 0xF0));
      }
      SetConsoleTextAttribute(handle_, attribute_);
    }
  }

  // The waiting text into the cells from the cursor on, in the current
  // attribute, and the cursor after it; what does not fit on the row goes
  // to the console to wrap.
  bool flush() {
    if (text_.empty()) return true;
    std::wstring text = std::move(text_);
    text_.clear();
    CONSOLE_SCREEN_BUFFER_INFO info;
    if (!GetConsoleScreenBufferInfo(handle_, &info)) return false;
    const COORD at = info.dwCursorPosition;
    const int room = std::max(0, info.dwSize.X - at.X);
    const int fits = static_cast<int>(std::min(static_cast<size_t>(room), text.size()));
    if (fits > 0) {
      std::vector<CHAR_INFO> cells(static_cast<size_t>(fits));
      for (size_t k = 0; k < cells.size(); ++k) {
        cells[k].Char.UnicodeChar = text[k];
        cells[k].Attributes = attribute_;
      }
      SMALL_RECT area{at.X, at.Y, static_cast<SHORT>(at.X + fits - 1), at.Y};
      if (!WriteConsoleOutputW(handle_, cells.data(), COORD{static_cast<SHORT>(fits), 1},
                               COORD{0, 0}, &area))
        return false;
      // The cursor stays on the row: after the text, or on its last column.
      SetConsoleCursorPosition(
          handle_, COORD{static_cast<SHORT>(std::min(at.X + fits, info.dwSize.X - 1)), at.Y});
    }
    const size_t done = static_cast<size_t>(fits);
    if (done == text.size()) return true;
    DWORD written = 0;
    return WriteConsoleW(handle_, text.data() + done, static_cast<DWORD>(text.size() - done),
                         &written, nullptr) != 0;
  }

  HANDLE handle_;
  WORD normal_ = 0x07, attribute_ = 0x07;
  std::wstring text_;
};

int write_console(HANDLE handle, std::string_view bytes) {
  // One writer for the process: the colour set by one write holds in the next.
  static ConsoleWriter writer(handle);
  return writer.write(bytes) ? 0 : EIO;
}

bool is_console(HANDLE handle) {
  DWORD mode = 0;
  return GetConsoleMode(handle, &mode) != 0;
}

class WindowsTerminal : public Terminal {
 public:
  Environment environment() override {
    Environment env;
    env.output_is_terminal = is_console(output_handle());
    if (env.output_is_terminal) {
      // Every console: this layer does the cursor moves and colours and
      // writes the characters as UTF-16 itself.
      env.console = Console{true, true};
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

  int write_output(std::string_view bytes) override {
    return is_console(output_handle()) ? write_console(output_handle(), bytes)
                                       : write_handle(output_handle(), bytes);
  }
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
  // Line ends and wrapping as a console does them; no escape sequences are
  // sent, so none need processing.
  SetConsoleMode(output_handle(), mode | ENABLE_PROCESSED_OUTPUT);
  SetConsoleOutputCP(CP_UTF8);
}

Terminal& system_terminal() {
  static WindowsTerminal terminal;
  return terminal;
}

}  // namespace glymora
