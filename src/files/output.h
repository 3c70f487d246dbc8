// Output files: the three menus are DOS text. A menu is replaced through a
// temporary file beside it, renamed over it once complete, whenever the
// result is the same file as before in every way the board can see (owner,
// group, links, a folder this user may write); otherwise the existing file
// is written in place, so that what the board set up stays.
#pragma once

#include <string>
#include <string_view>

#include "files/files.h"

namespace glymora {

enum class SaveResult { ok, cannot_create, cannot_write };

struct SaveOutcome {
  SaveResult result = SaveResult::ok;
  int error = 0;          // the errno behind a failure
  bool in_place = false;  // the existing file was written over
};

// Each line feed becomes CR LF; no other byte changes.
std::string to_dos_text(std::string_view bytes);

// Creates or replaces `name` with `bytes` as DOS text (or as they are, for
// a picture). A symbolic link is
// followed: its target is written and the link stays. A replaced file keeps
// its permission bits, owner and group; a new one gets 0666 less the umask.
// An existing file this user may not write is refused, untouched.
enum class Content { dos_text, binary };
SaveOutcome save_output(FileSystem& files, const std::string& name, std::string_view bytes,
                        Content content = Content::dos_text);

}  // namespace glymora
