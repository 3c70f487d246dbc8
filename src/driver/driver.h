// The program's entry: banners, the command line, the output names, the
// writers in their fixed order, the closing prompt. The only place that
// chooses how the process ends.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "files/files.h"
#include "names/names.h"
#include "terminal/terminal.h"

namespace glymora {

enum ExitCode { exit_success = 0, exit_refused = 1, exit_failure = 2 };

// One run of the program on its arguments (without the program's name).
int run(const std::vector<std::string>& args, Terminal& terminal, FileSystem& files);

}  // namespace glymora
