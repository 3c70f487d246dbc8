// What the POSIX file system (posix.cc) does with calls only Linux has
// (linux.cc). A port to another POSIX system starts here: these,
// in a file of its own.
#pragma once

#include <memory>
#include <string>

#include "files/files.h"

namespace glymora {

// Blocks for `size` bytes (more than 0), without making the file longer:
// ENOSPC, EDQUOT or EFBIG when there is no room, 0 where the file system
// cannot say.
int reserve_blocks(int fd, unsigned long long size);

// A write lease on the open file, and its end (see keep_readers_out).
int take_lease(int fd);
void end_lease(int fd);

// Every extended attribute of `from`, its access control list among them,
// set on `to_fd` too; 0 where the file system has none.
int copy_extended_attributes(const std::string& from, int to_fd);

// `name` in `folder` watched for saves, in place or by renaming over it.
int watch_saves(const std::string& folder, const std::string& name,
                std::unique_ptr<FileWatch>& watch);

}  // namespace glymora
