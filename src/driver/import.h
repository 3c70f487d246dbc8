// --import BOARD FILE...: a board's menu files, or folders of them, read
// into NAME.DAT and NAME.KEYS in the current folder or -o DIR, never over
// a file that is there.
#pragma once

#include "driver/session.h"

namespace glymora {

// The run's exit code: 0, or 2 when a file could not be read or written.
int import_menus(Session& session);

}  // namespace glymora
