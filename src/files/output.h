// Output files: the three menus are DOS text, written whole to a temporary
// file beside their target and renamed over it only once complete, so a
// caller never sees half a menu and a failed run leaves the old file as it
// was.
#pragma once

#include <string>
#include <string_view>

#include "files/files.h"

namespace glymora {

enum class SaveResult { ok, cannot_create, cannot_write };

struct SaveOutcome {
  SaveResult result = SaveResult::ok;
  int error = 0;  // the errno behind a failure
};

// Each line feed becomes CR LF; no other byte changes.
std::string to_dos_text(std::string_view bytes);

// Creates or replaces `name` with `bytes` as DOS text. A symbolic link is
// followed: its target is replaced and the link stays. A replaced file keeps
// its permission bits; a new one gets 0666 less the umask.
SaveOutcome save_output(FileSystem& files, const std::string& name, std::string_view bytes);

}  // namespace glymora
