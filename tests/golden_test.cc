// Whole runs against reviewed outputs: each directory under tests/golden
// holds input.dat and what the real binary must make of it. GLYMORA_REGOLD=1
// rewrites the expected files, for review with git diff.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <vector>

#include "ansi/ansi.h"
#include "menu/layout.h"
#include "menu/menu.h"
#include "rip/rip.h"
#include "support/golden.h"
#include "support/run.h"
#include "support/screen.h"

namespace glymora {
namespace {

namespace fs = std::filesystem;
using support::exists;
using support::read_file;
using support::write_file;

const fs::path kGolden = fs::path(GLYMORA_SOURCE_DIR) / "tests/golden";
// Each name here is checked in every case: one that neither the run nor the case folder holds
// passes, and one that a single side holds fails.
const char* const kOutputs[] = {"MENU.RIP", "MENU.ANS", "MENU.TXT", "MENU.40.ANS", "MENU.40.TXT"};

std::vector<std::string> cases() {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(kGolden))
    if (fs::exists(entry.path() / "input.dat")) names.push_back(entry.path().filename().string());
  // Directory iteration has no set order, so the sort keeps the order of the tests the same from
  // run to run.
  std::sort(names.begin(), names.end());
  return names;
}

// The first differing offset, with a hex window around it.
std::string difference(const std::string& expected, const std::string& actual) {
  // When one string is the start of the other, the loop stops at the shorter length: "abc" against
  // "abcd" gives offset 3, and the sizes in the message show why.
  size_t at = 0;
  while (at < expected.size() && at < actual.size() && expected[at] == actual[at]) ++at;
  auto window = [at](const std::string& s) {
    std::string hex;
    // Shows up to eight bytes before the offset and eight from it on: offset 20 shows 12 to 27,
    // offset 3 shows 0 to 10. The test on at keeps the unsigned subtraction from wrapping.
    for (size_t k = at >= 8 ? at - 8 : 0; k < s.size() && k < at + 8; ++k) {
      char byte[4];
      std::snprintf(byte, sizeof byte, "%02X ", static_cast<unsigned char>(s[k]));
      hex += byte;
    }
    return hex;
  };
  return "first difference at offset " + std::to_string(at) + " (sizes " +
         std::to_string(expected.size()) + " and " + std::to_string(actual.size()) +
         ")\n  expected: " + window(expected) + "\n  actual:   " + window(actual);
}

std::string screen_dump(const fs::path& dir, const Layout& layout, Charset charset) {
  const Menu menu = support::golden_menu(dir, layout, charset);
  // The empty string stands for no dump; the test turns it into an absent screen.dump, so a menu
  // that does not fit must have none in its folder.
  if (rip_layout(menu, layout).fit != RipFit::fits) return "";
  Grid grid;
  ans_menu(menu, grid, layout);
  return support::dump_grid(grid);
}

// The golden files stand @VERSION@ for the version, so that a release
// changes the project's version alone.
std::string with_version_marked(std::string out) {
  // The space after the version is part of the match, so a version 1.2 is not marked inside 1.2.3.
  const std::string stated = "glymora " GLYMORA_VERSION " ", marked = "glymora @VERSION@ ";
  for (size_t at = out.find(stated); at != std::string::npos; at = out.find(stated, at))
    out.replace(at, stated.size(), marked);
  return out;
}

// They hold an installed glymora's closing banner; the program run here
// names the manual page built beside it instead (the rest is checked in
// driver_test.cc).
std::string as_installed(std::string out) {
  const std::string built = "beside the examples in the source tree,\nand the manual page: man ";
  const size_t at = out.find(built);
  if (at == std::string::npos) return out;
  const size_t end = out.find('\n', at + built.size());
  return out.replace(at, end - at,
                     "beside the examples in share/doc/glymora,\nand the manual page: man glymora");
}

class Golden : public ::testing::TestWithParam<std::string> {};

TEST_P(Golden, Outputs) {
  const fs::path dir = kGolden / GetParam();
  const std::string input = read_file(dir / "input.dat");
  support::ScratchDir scratch;
  write_file(scratch / "MENU.DAT", input);
  std::vector<std::string> args = support::golden_args(dir);
  const Layout& layout = support::golden_layout(args);
  args.push_back("MENU.DAT");
  support::Run run = support::run_glymora(args, scratch.path());

  std::vector<std::pair<std::string, std::optional<std::string>>> actual = {
      {"status", std::to_string(run.status) + "\n"},
      {"stdout", as_installed(with_version_marked(run.out))},
      {"stderr", run.err}};
  for (const char* name : kOutputs)
    actual.emplace_back(
        name, exists(scratch / name) ? std::optional(read_file(scratch / name)) : std::nullopt);
  // Under --board the outputs have the package's names: every other file
  // the run leaves, and every other file the case holds, is compared too.
  // The lock file the run leaves for the next is none of its menus.
  const std::vector<std::string> case_files = {"input.dat",   "args",         "status",
                                               "stdout",      "stderr",       "MENU.DAT",
                                               "screen.dump", ".glymora.lock"};
  auto listed = [&](const std::string& name) {
    for (const auto& entry : actual)
      if (entry.first == name) return true;
    return std::find(case_files.begin(), case_files.end(), name) != case_files.end();
  };
  for (const fs::path& folder : {fs::path(scratch.path()), dir})
    for (const auto& entry : fs::directory_iterator(folder)) {
      const std::string name = entry.path().filename().string();
      if (!entry.is_regular_file() || listed(name)) continue;
      actual.emplace_back(
          name, exists(scratch / name) ? std::optional(read_file(scratch / name)) : std::nullopt);
    }
  std::string dump = screen_dump(dir, layout, support::golden_charset(args));
  actual.emplace_back("screen.dump", dump.empty() ? std::nullopt : std::optional(dump));

  const bool regold = std::getenv("GLYMORA_REGOLD") != nullptr;
  const fs::path kept = fs::path(GLYMORA_BINARY_DIR) / "golden-actual" / GetParam();
  for (const auto& [name, bytes] : actual) {
    const fs::path expected_path = dir / name;
    if (regold) {
      if (bytes)
        write_file(expected_path, *bytes);
      else
        fs::remove(expected_path);
      continue;
    }
    if (!bytes) {
      EXPECT_FALSE(fs::exists(expected_path)) << name << " was expected but not written";
      continue;
    }
    ASSERT_TRUE(fs::exists(expected_path)) << name << " was written but not expected";
    const std::string expected = read_file(expected_path);
    if (expected != *bytes) {
      fs::create_directories(kept);
      write_file(kept / name, *bytes);
      ADD_FAILURE() << name << ": " << difference(expected, *bytes) << "\n  actual bytes kept in "
                    << (kept / name);
    }
  }
}

// GoogleTest takes only letters, digits and underscores in these names and needs them unique:
// "wide-40" becomes "wide_40", and would clash with a folder of that name.
INSTANTIATE_TEST_SUITE_P(Cases, Golden, ::testing::ValuesIn(cases()), [](const auto& param_info) {
  std::string name = param_info.param;
  for (char& c : name)
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  return name;
});

// The example menus in examples/ are committed with their outputs: they are
// what the program writes for them (a refused menu has none).
TEST(Examples, CommittedOutputsAreWhatTheProgramWrites) {
  const fs::path examples = fs::path(GLYMORA_SOURCE_DIR) / "examples";
  int checked = 0;
  for (const auto& entry : fs::directory_iterator(examples)) {
    if (entry.path().extension() != ".DAT") continue;
    const std::string name = entry.path().stem().string();
    support::ScratchDir scratch;
    write_file(scratch / (name + ".DAT"), read_file(entry.path()));
    std::vector<std::string> args = support::example_args(entry.path());
    args.push_back(name + ".DAT");
    support::Run run = support::run_glymora(args, scratch.path());
    EXPECT_TRUE(run.status == 0 || run.status == 1) << name;
    // No warnings; a refused example says only what to change.
    if (run.status == 0)
      EXPECT_EQ(run.err, "") << name;
    else
      EXPECT_EQ(run.err.rfind("glymora: " + name + ".DAT: longest label ", 0), 0u) << run.err;
    for (const char* ext : {".RIP", ".ANS", ".TXT"}) {
      const fs::path committed = examples / (name + ext);
      // Both sides must agree on each extension. ASSERT stops here, before a file that only one
      // side has would be read.
      ASSERT_EQ(fs::exists(committed), exists(scratch / (name + ext))) << name << ext;
      if (fs::exists(committed)) {
        EXPECT_EQ(read_file(scratch / (name + ext)), read_file(committed)) << name << ext;
      }
    }
    ++checked;
  }
  // Keeps the test from passing when the loop finds no examples and so compares nothing.
  EXPECT_GE(checked, 4);
}

}  // namespace
}  // namespace glymora
