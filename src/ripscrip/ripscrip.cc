/*
 * Turns numbers, text and commands into RIPscrip bytes and back. The writers append to the
 * caller's string: append_command lays the bar and the name, and the parameters follow as base 36
 * digits of fixed width or as escaped text. On the reading side, a bad digit or a missing command
 * character gives an empty optional.
 */
#include "ripscrip/ripscrip.h"

#include <climits>

namespace glymora {

char mega_digit(int d) { return static_cast<char>(d >= 0 && d <= 9 ? '0' + d : d + 55); }

void append_meganum(std::string& out, int v, size_t width) {
  if (width == 2) {  // nearly every number a script holds
    const int high = v / 36;
    out += mega_digit(high);
    out += mega_digit(v - 36 * high);
    return;
  }
  // With no digits to write, the store after the loop would land on out[end], past the last
  // character.
  if (width == 0) return;
  const size_t end = out.size() + width;
  out.resize(end);
  for (size_t k = end - 1; k > end - width; --k) {
    const int rest = v / 36;
    out[k] = mega_digit(v - 36 * rest);
    v = rest;
  }
  out[end - width] = mega_digit(v);
}

void append_meganum(std::string& out, int16_t v) { append_meganum(out, int{v}, 2); }

std::string meganum2(int16_t v) {
  std::string digits;
  append_meganum(digits, v);
  return digits;
}

std::optional<int> meganum_value(std::string_view digits) {
  int value = 0;
  for (char c : digits) {
    const int digit = c >= '0' && c <= '9' ? c - '0' : c >= 'A' && c <= 'Z' ? c - 'A' + 10 : -1;
    // Tested before multiplying, so the int cannot overflow: in ZIK0ZJ the value 59652323 still
    // passes with digit 19, as (INT_MAX - 19) / 36 is 59652323, but digit 20 lowers that limit by
    // one.
    if (digit < 0 || value > (INT_MAX - digit) / 36) return std::nullopt;
    value = value * 36 + digit;
  }
  return value;
}

void append_escaped(std::string& out, std::string_view text) {
  size_t start = 0;
  for (size_t k = 0; k < text.size(); ++k) {
    const char c = text[k];
    if (c == '\\' || c == kCommandBar || c == kCommandLineStart) {
      out.append(text.data() + start, k - start);
      out += '\\';
      // The special character opens the next run, so it is copied right after its backslash.
      start = k;
    }
  }
  out.append(text.data() + start, text.size() - start);
}

std::string unescaped(std::string_view text) {
  std::string out;
  for (size_t k = 0; k < text.size(); ++k) {
    if (text[k] == '\\' && k + 1 < text.size()) ++k;
    out += text[k];
  }
  return out;
}

void append_command(std::string& out, std::string_view name) {
  out += kCommandBar;
  out += name;
}

std::optional<Command> split_command(std::string_view text) {
  size_t level = 0;
  while (level < text.size() && text[level] >= '1' && text[level] <= '9') ++level;
  if (level >= text.size()) return std::nullopt;
  // Both views point into `text`, whose characters must outlive the Command.
  return Command{text.substr(0, level + 1), text.substr(level + 1)};
}

void append_button_style(std::string& out, const ButtonStyle& style) {
  append_command(out, "1B");
  for (const ButtonStyleField& f : kButtonStyleFields) append_meganum(out, style.*f.field, f.width);
}

bool triplex_draws(uint8_t byte) { return byte >= kTriplexFirst && byte <= kTriplexLast; }

std::string triplex_text(std::string_view text) {
  std::string out;
  for (char c : text)
    if (triplex_draws(static_cast<uint8_t>(c)))
      out += c;
    else if (static_cast<uint8_t>(c) == kNoBreakSpace)
      out += ' ';
  return out;
}

}  // namespace glymora
