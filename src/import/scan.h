// What the value parsers share: a cursor over the bytes that counts their
// lines and keeps the first error, the nesting limit, and the UTF-8 rules.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>

#include "import/value.h"

namespace glymora {

// Deeper than any menu file nests; it bounds the parsers' recursion, and
// the trees' own when they are freed, whatever the bytes.
inline constexpr int kMaxDepth = 64;

struct Scan {
  std::string_view bytes;
  size_t at = 0;
  size_t line = 1;
  std::string error{};  // the first: "line N: what"

  bool more(size_t ahead = 0) const { return at + ahead < bytes.size(); }
  // The byte `ahead` of the cursor, or 0 past the end: check more() where
  // a NUL byte would mean something else.
  unsigned char peek(size_t ahead = 0) const {
    return more(ahead) ? static_cast<unsigned char>(bytes[at + ahead]) : 0;
  }
  bool at_text(std::string_view text) const { return bytes.substr(at).starts_with(text); }
  void advance(size_t count = 1) {
    for (; count > 0 && more(); --count)
      if (bytes[at++] == '\n') ++line;
  }
  // Records the error, unless one came first; always false, for returns.
  bool fail(std::string_view what) { return fail_at(line, what); }
  bool fail_at(size_t where, std::string_view what);
  bool failed() const { return !error.empty(); }
};

// The byte at the cursor as a message shows it: 'c', or the byte in hex.
std::string shown_byte(const Scan& scan);

// Four hex digits at the cursor, moved past; false, with the error, where
// there are none.
bool read_hex(Scan& scan, int digits, uint32_t& value);

// A \u escape's code unit at the cursor, after the "\u": a high surrogate
// joined with the low one that follows it as "\uXXXX", a lone one written
// as U+FFFD, as JSON's and HJSON's readers hand the text on as UTF-8.
bool read_utf16_escape(Scan& scan, std::string& out);

// The first byte that begins no UTF-8 character, by its line; empty when
// the bytes are all UTF-8.
std::string not_utf8(std::string_view bytes);
// The bytes with every byte that begins no character as U+FFFD, as a
// reader that decodes leniently sees them.
std::string lenient_utf8(std::string_view bytes);

// TOML's blanks and line ends, and the control characters neither its
// strings nor its comments hold as they are: tab aside, C0 and DEL.
inline bool toml_blank(unsigned char c) { return c == ' ' || c == '\t'; }
inline bool toml_newline(const Scan& scan) { return scan.peek() == '\n' || scan.at_text("\r\n"); }
inline bool toml_control(unsigned char c) { return (c < 0x20 && c != '\t') || c == 0x7F; }
// A TOML string at the cursor in any of its four forms ("", '', """,
// '''), moved past; and whether a word is an integer or a float as TOML
// writes them (toml_scalars.cc).
bool toml_string(Scan& scan, std::string& out);
bool toml_number(std::string_view word);

// An object's members as a parser sets them: a name given again replaces
// the value in place, as the JavaScript readers of JSON and HJSON do,
// found at once however many members there are.
struct Members {
  Value& object;
  std::unordered_map<std::string, size_t> at{};
  void set(std::string name, Value value);
};

}  // namespace glymora
