// The worked example's golden case, shared by the whole-run suites.
#pragma once

#include <string>

#include "support/run.h"

namespace glymora::support {

// The outputs, in the order the program writes them.
inline const char* const kOutputNames[] = {"MENU.RIP", "MENU.TXT", "MENU.ANS"};

// A file of tests/golden/worked-example: input.dat or an output.
inline std::string worked_golden(const std::string& name) {
  return read_file(std::string(GLYMORA_SOURCE_DIR) + "/tests/golden/worked-example/" + name);
}

}  // namespace glymora::support
