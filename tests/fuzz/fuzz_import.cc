// libFuzzer target: arbitrary bytes as a board's menu file, through the
// JSON, HJSON and TOML parsers. Checks what must hold for every input:
// an error names its line, or the tree is within the nesting limit and
// every text in it is UTF-8.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "charset/utf8.h"
#include "import/value.h"

namespace {

using namespace glymora;

void require(bool ok, const char* what) {
  if (!ok) {
    std::fprintf(stderr, "invariant broken: %s\n", what);
    std::abort();
  }
}

bool utf8(std::string_view text) {
  while (!text.empty()) {
    const size_t length = next_utf8(text).length;
    if (length == 0) return false;
    text.remove_prefix(length);
  }
  return true;
}

// Its depth, checked on the way: every text UTF-8, every line within the
// file's.
int check_tree(const Value& value, size_t lines) {
  require(value.line >= 1 && value.line <= lines, "a value's line is one of the file's");
  require(utf8(value.text), "a value's text is UTF-8");
  int deepest = 0;
  for (const Value& e : value.elements) deepest = std::max(deepest, check_tree(e, lines));
  for (const auto& [name, member] : value.members) {
    require(utf8(name), "a member's name is UTF-8");
    deepest = std::max(deepest, check_tree(member, lines));
  }
  return deepest + 1;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  size_t lines = 1;
  for (char c : bytes) lines += c == '\n';
  for (auto parse : {parse_json, parse_hjson, parse_toml}) {
    const Parsed parsed = parse(bytes);
    if (!parsed.error.empty()) {
      require(parsed.error.starts_with("line "), "an error names its line");
      continue;
    }
    // 64 levels of arrays or tables, and a TOML array of tables counts
    // twice: the array and its table.
    require(check_tree(parsed.root, lines) <= 2 * 64 + 2, "the tree is within the nesting limit");
  }
  return 0;
}
