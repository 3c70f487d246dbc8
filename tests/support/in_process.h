// One run of glymora in this process, on files in memory or doubles:
// standard output is not a terminal and standard input is at its end, as
// for the binary in a pipe, so no key is ever awaited.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "driver/driver.h"
#include "support/doubles.h"
#include "support/run.h"

namespace glymora::support {

inline Run run_on(FileSystem& files, const std::vector<std::string>& args,
                  const Environment& env = {}) {
  RecordingTerminal terminal;
  terminal.env = env;
  const int status = run(args, terminal, files);
  EXPECT_EQ(terminal.keys_waited, 0);
  return {status, terminal.output, terminal.errors};
}

}  // namespace glymora::support
