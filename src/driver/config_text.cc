/*
 * Finds single settings in a configuration text by plain scanning, with no parse tree and no
 * regard for nesting. text_of loads the file and the other functions work on that text. value_of
 * and list_of let value_at find the key and read on from the offset it returns, while json_strings
 * searches for the quoted key itself and decodes each value through json_string.
 */
#include "driver/config_text.h"

#include <algorithm>
#include <cctype>

#include "charset/utf8.h"
#include "files/files.h"

namespace glymora {

namespace {

// Far beyond any configuration file these read.
constexpr size_t kConfigLimit = size_t{1} << 20;

std::string unquoted(std::string_view value) {
  // The size test keeps a lone quote, which is its own front and back, from making size() - 2 wrap
  // around.
  if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
      value.back() == value.front())
    value = value.substr(1, value.size() - 2);
  return std::string(value);
}

// The JSON string that starts after its quote at `at`, to its closing
// quote, which `at` is left on.
std::string json_string(std::string_view text, size_t& at) {
  std::string value;
  for (; at < text.size() && text[at] != '"'; ++at) {
    if (text[at] != '\\' || at + 1 == text.size()) {
      value += text[at];
      continue;
    }
    const char e = text[++at];
    char32_t code = 0;
    size_t digits = 0;
    while (e == 'u' && digits < 4 && at + 1 + digits < text.size() &&
           std::isxdigit(static_cast<unsigned char>(text[at + 1 + digits]))) {
      const char h = text[at + 1 + digits++];
      code = code * 16 + static_cast<char32_t>(h <= '9' ? h - '0' : (h | 0x20) - 'a' + 10);
    }
    if (digits == 4) {
      append_utf8(value, code);
      // This leaves `at` on the last hex digit, and the loop's own step passes it.
      at += 4;
    } else {
      value += e == 'b'   ? '\b'
               : e == 'f' ? '\f'
               : e == 'n' ? '\n'
               : e == 'r' ? '\r'
               : e == 't' ? '\t'
                          : e;
    }
  }
  return value;
}

}  // namespace

std::optional<std::string> text_of(FileSystem& files, const std::string& path) {
  std::string bytes;
  if (read_file(files, path, bytes, kConfigLimit) != 0) return std::nullopt;
  return bytes;
}

std::string_view trimmed(std::string_view text) {
  const size_t start = text.find_first_not_of(" \t");
  if (start == std::string_view::npos) return {};
  return text.substr(start, text.find_last_not_of(" \t\r") + 1 - start);
}

size_t value_at(std::string_view text, std::string_view key, size_t from) {
  for (size_t at = from; at < text.size();) {
    const size_t end = std::min(text.find('\n', at), text.size());
    const std::string_view line = text.substr(at, end - at);
    const size_t start = line.find_first_not_of(" \t");
    if (start != std::string_view::npos && line.substr(start, key.size()) == key) {
      // The mark must follow the key with only blanks between, so next does not match a line
      // starting nextMenu:. The offset returned counts from the start of the whole text, not of
      // the line.
      const size_t mark = line.find_first_not_of(" \t", start + key.size());
      if (mark != std::string_view::npos && (line[mark] == ':' || line[mark] == '='))
        return at + mark + 1;
    }
    at = end + 1;
  }
  return std::string_view::npos;
}

std::optional<std::string> value_of(std::string_view text, std::string_view key, size_t from) {
  const size_t at = value_at(text, key, from);
  if (at == std::string_view::npos) return std::nullopt;
  // On a last line without a newline, find gives npos and substr cuts the huge count to what is
  // left.
  return unquoted(trimmed(text.substr(at, text.find('\n', at) - at)));
}

std::vector<std::string> list_of(std::string_view text, std::string_view key) {
  std::vector<std::string> words;
  size_t at = value_at(text, key);
  if (at != std::string_view::npos) at = text.find('[', at);
  if (at == std::string_view::npos) return words;
  std::string word;
  auto end_word = [&] {
    if (!word.empty()) words.push_back(unquoted(word));
    word.clear();
  };
  for (++at; at < text.size() && text[at] != ']'; ++at) {
    const char c = text[at];
    const bool line_comment = c == '#' || text.compare(at, 2, "//") == 0;
    if (line_comment || text.compare(at, 2, "/*") == 0) {
      end_word();
      const size_t end = line_comment ? text.find('\n', at) : text.find("*/", at);
      if (end == std::string_view::npos) break;
      // Stops on the newline or the closing slash, which the loop's step then passes.
      at = line_comment ? end : end + 1;
    } else if (c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == ',') {
      end_word();
    } else {
      word += c;
    }
  }
  // The last word may touch the bracket, as b does in [a, b].
  end_word();
  return words;
}

std::vector<std::string> json_strings(std::string_view text, std::string_view key) {
  std::vector<std::string> values;
  std::string quoted(1, '"');
  quoted.append(key).push_back('"');
  for (size_t at = text.find(quoted); at != std::string_view::npos;
       at = text.find(quoted, at + 1)) {
    size_t k = text.find_first_not_of(" \t\r\n", at + quoted.size());
    // The same quoted text standing as a value has no colon after it and is passed over.
    if (k == std::string_view::npos || text[k] != ':') continue;
    k = text.find_first_not_of(" \t\r\n", k + 1);
    if (k == std::string_view::npos || text[k] != '"') continue;
    values.push_back(json_string(text, ++k));
  }
  return values;
}

}  // namespace glymora
