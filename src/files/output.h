// Output files: the menus are DOS text. A menu's files change together:
// each is checked and its new bytes written beside it first, and only when
// all are ready are they moved into place. A file is replaced through a
// temporary file renamed over it whenever the result is the same file as
// before in every way the board can see (owner, group, access control
// list, extended attributes, links, a folder this user may write);
// otherwise the existing file is written in place, so that what the board
// set up stays, with its old bytes kept to put back should the write fail,
// and never with the new bytes on the old tail (see switch_in_place).
// A file that holds the new bytes already is left alone.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "files/files.h"

namespace glymora {

enum class SaveResult { ok, cannot_create, cannot_write };

struct SaveOutcome {
  SaveResult result = SaveResult::ok;
  int error = 0;            // the errno behind a failure
  std::string name;         // the output that failed
  std::string same_as;      // the earlier output it is the same file as, if that is why
  bool in_place = false;    // the existing file is written over
  bool unchanged = false;   // it held these bytes already
  bool restored = false;    // an in-place write failed and the old bytes are back
  bool incomplete = false;  // an in-place write failed and its old bytes could not be put back
};

// Where a name's bytes are: the name itself, or the file at the end of its
// chain of symbolic links (which may not exist yet); 0 or the errno.
int resolve_links(FileSystem& files, std::string& path);

// Each line feed becomes CR LF; no other byte changes.
std::string to_dos_text(std::string_view bytes);

enum class Content { dos_text, binary };

// The outputs of one menu. A symbolic link is followed: its target is
// written and the link stays. A replaced file keeps its permission bits,
// owner and group; a new one gets 0666 less the umask. An existing file
// this user may not write is refused, untouched.
class OutputBatch {
 public:
  explicit OutputBatch(FileSystem& files);
  ~OutputBatch();  // what was not moved into place is given up
  OutputBatch(const OutputBatch&) = delete;
  OutputBatch& operator=(const OutputBatch&) = delete;

  // Checks `name` and makes its new bytes ready: in a temporary file, or
  // with the old bytes read and room reserved for an in-place write.
  // Nothing the board sees changes.
  SaveOutcome prepare(const std::string& name, std::string_view bytes,
                      Content content = Content::dos_text);
  // Every prepared file into place: the in-place writes first, all put
  // back if one fails, then the renames.
  SaveOutcome commit();

 private:
  struct Pending;
  void give_up();
  FileSystem& files_;
  std::vector<Pending> pending_;
};

// One output prepared and committed alone.
SaveOutcome save_output(FileSystem& files, const std::string& name, std::string_view bytes,
                        Content content = Content::dos_text);

}  // namespace glymora
