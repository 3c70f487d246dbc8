#include "message/message.h"

#include <cstring>

#include "charset/utf8.h"

namespace glymora {

namespace {

constexpr std::string_view kPrefix = "glymora: ";

// Printable ASCII goes out as it is, and most messages hold nothing else.
bool plain(char c) { return c >= 0x20 && c < 0x7F; }

// `text` as escaped_name shows it, appended to `out`: runs of plain bytes
// copied whole, each other byte looked at alone.
void append_escaped(std::string& out, std::string_view text) {
  for (size_t k = 0; k < text.size();) {
    size_t run = k;
    while (run < text.size() && plain(text[run])) ++run;
    out.append(text.substr(k, run - k));
    if (run == text.size()) return;
    k = run;
    const auto byte = static_cast<unsigned char>(text[k]);
    // Letters beyond ASCII stay as they are where they are UTF-8, as the
    // terminal shows them; any other byte above 0x7F is shown by its value.
    if (byte >= 0x80) {
      const size_t length = next_utf8(text.substr(k)).length;
      if (length > 0) {
        out.append(text.substr(k, length));
        k += length;
        continue;
      }
    }
    ++k;
    if (byte == '\n')
      out += "\\n";
    else if (byte == '\t')
      out += "\\t";
    else if (byte == '\r')
      out += "\\r";
    else
      out += "\\x" + hex_digits(byte);
  }
}

}  // namespace

void append_message(std::string& out, std::string_view text) {
  out += kPrefix;
  // Whatever a message quotes (a key, a raw command, an option's value)
  // reaches the operator's terminal: no byte of it may move the cursor.
  append_escaped(out, text);
  out += '\n';
}

std::string message(std::string_view text) {
  std::string line;
  line.reserve(kPrefix.size() + text.size() + 1);
  append_message(line, text);
  return line;
}

// Prefix and line end are each removed only if present, so plain text passes through, and just one
// line feed goes.
std::string_view message_text(std::string_view line) {
  if (line.substr(0, kPrefix.size()) == kPrefix) line.remove_prefix(kPrefix.size());
  if (!line.empty() && line.back() == '\n') line.remove_suffix(1);
  return line;
}

std::string reason(std::string_view name, int error) {
  return message(std::string(name) + ": " + std::strerror(error));
}

std::string hex_digits(unsigned char byte) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  return {kHex[byte >> 4], kHex[byte & 15]};
}

std::string escaped_name(std::string_view name) {
  std::string shown;
  append_escaped(shown, name);
  return shown;
}

}  // namespace glymora
