// libFuzzer target: arbitrary bytes as a board's menu file, through the
// JSON, HJSON and TOML parsers and every board's reader. Checks what must
// hold for every input: an error names its line, or the tree is within the
// nesting limit and every text in it is UTF-8; a reader gives menus or
// says why not, each key, text and warning by a line of the file.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "charset/utf8.h"
#include "import/read.h"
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

void check_read(const ReadResult& read, size_t lines) {
  require(read.error.empty() != read.menus.empty(), "a reader gives menus or an error");
  for (const ReadMenu& menu : read.menus) {
    require(utf8(menu.title), "a title is UTF-8");
    for (const ReadItem& item : menu.items) {
      require(item.line >= 1 && item.line <= lines, "an item's line is one of the file's");
      require(utf8(item.key) && utf8(item.text) && utf8(item.help), "an item's texts are UTF-8");
    }
    for (const auto& [line, text] : menu.warnings)
      require(line <= lines && !text.empty(), "a warning says something, by a line of the file");
  }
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
  for (auto read : {read_enigma, read_talisman, read_icyboard, read_pcboard, read_synchronet})
    check_read(read(bytes, "main"), lines);
  return 0;
}
