// libFuzzer target: arbitrary bytes as a command line (words split at NUL
// bytes), through the options parser and then the whole run, on files
// held in memory and a terminal that records. Checks that the parse is
// the same every time and that every run ends with one of the four codes
// and messages of glymora's own form.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "driver/driver.h"
#include "driver/options.h"
#include "support/doubles.h"

namespace {

void require(bool ok, const char* what) {
  if (!ok) {
    std::fprintf(stderr, "invariant broken: %s\n", what);
    std::abort();
  }
}

constexpr std::string_view kMenu =
    "1\nMain Menu\n(F)\nFiles\nFile areas\n(M)\nMessages\nMessage areas\n";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  std::vector<std::string> args;
  for (size_t at = 0; at <= bytes.size() && args.size() < 32;) {
    size_t end = bytes.find('\0', at);
    if (end == std::string_view::npos) end = bytes.size();
    args.emplace_back(bytes.substr(at, end - at));
    at = end + 1;
  }

  const glymora::Options first = glymora::parse_options(args);
  const glymora::Options again = glymora::parse_options(args);
  require(first.error == again.error && first.datafiles == again.datafiles,
          "the same command line parses the same way twice");
  require(first.datafiles.size() <= args.size(), "no more datafiles than words");
  require(first.error.find('\n') == std::string::npos, "a usage error is one line");

  glymora::support::MemoryFiles files;
  files.add_file("MAIN.DAT", std::string(kMenu));
  files.add_folder("out");
  glymora::support::RecordingTerminal terminal;
  const int status = glymora::run(args, terminal, files);
  require(status >= 0 && status <= 3, "the exit code is 0, 1, 2 or 3");
  const std::string& errors = terminal.errors;
  for (size_t at = 0; at < errors.size(); at = errors.find('\n', at) + 1) {
    const std::string_view line = std::string_view(errors).substr(at);
    require(line.rfind("glymora: ", 0) == 0 || line.rfind("Usage: glymora ", 0) == 0 ||
                line.rfind("Try 'glymora --help'", 0) == 0,
            "every line on standard error is glymora's own");
    if (errors.find('\n', at) == std::string::npos) break;
  }
  return 0;
}
