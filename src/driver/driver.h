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

// How a run ends. exit_kept: a menu was written, but the board keeps a
// definition glymora did not write, so the new art goes with its old keys
// and not with those NAME.KEYS names.
enum ExitCode { exit_success = 0, exit_refused = 1, exit_failure = 2, exit_kept = 3 };
// The graver of two exit codes: a failure, then a kept definition, then a
// refused menu, then success. A run of several datafiles ends with the
// gravest of theirs.
int graver(int code, int other);

// One run of the program on its arguments (without the program's name).
int run(const std::vector<std::string>& args, Terminal& terminal, FileSystem& files);

}  // namespace glymora
