#include "message/message.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <utility>

namespace glymora {
namespace {

TEST(Message, OneLineWithTheProgramsName) {
  EXPECT_EQ(message("MAIN.DAT: 20 choices"), "glymora: MAIN.DAT: 20 choices\n");
  EXPECT_EQ(message_text(message("a: b")), "a: b");
  EXPECT_EQ(message_text("no prefix"), "no prefix");
  // Nothing a message quotes reaches the terminal as a control.
  EXPECT_EQ(message("raw \x1b[2J\a\r"), "glymora: raw \\x1B[2J\\x07\\r\n");
  EXPECT_EQ(message(escaped_name("a\nb")), "glymora: a\\nb\n");
}

TEST(Message, NamesStayOnOneLine) {
  const std::pair<std::string, std::string> cases[] = {
      {"MAIN.DAT", "MAIN.DAT"},
      {"a\nb.dat", "a\\nb.dat"},
      {"tab\there", "tab\\there"},
      {std::string("nul\0x", 5), "nul\\x00x"},
      {"del\x7f", "del\\x7F"},
      {"caf\xC3\xA9", "caf\xC3\xA9"},
      // Bytes that are no UTF-8 (a code page 437 letter, a cut sequence).
      {"key \x9A", "key \\x9A"},
      {"cut\xC3", "cut\\xC3"}};
  for (const auto& [name, shown] : cases) EXPECT_EQ(escaped_name(name), shown);
  EXPECT_EQ(reason("a\nb.dat", ENOENT),
            "glymora: a\\nb.dat: " + std::string(std::strerror(ENOENT)) + "\n");
}

}  // namespace
}  // namespace glymora
