// The disk, behind a small interface: the real one for this system, and in
// the tests a double that can make any call fail or report any owner, mode
// or link count. Every call returns 0, or the errno it failed with.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace glymora {

struct FileStatus {
  bool regular = false;  // a plain file, not a folder or a device
  bool directory = false;
  bool symlink = false;  // only from link_status
  unsigned mode = 0;     // the permission bits
  unsigned owner = 0, group = 0;
  unsigned links = 1;
  unsigned long long size = 0;  // in bytes
  unsigned long long device = 0, inode = 0;
};

// Which file a name stands for: two names are one file when these agree.
struct FileIdentity {
  unsigned long long device = 0, inode = 0;
  friend bool operator==(const FileIdentity&, const FileIdentity&) = default;
};
inline FileIdentity identity(const FileStatus& status) { return {status.device, status.inode}; }

// A file watched for saves: in place, or by an editor that writes a new
// file and renames it over the old one.
class FileWatch {
 public:
  enum class Change { none, saved, removed };
  virtual ~FileWatch() = default;
  // Readable (for poll) when something may have happened.
  virtual int descriptor() const = 0;
  // What happened since the last call; a removal that a new file follows
  // at once is a save.
  virtual Change take() = 0;
};

// A lock one process holds at a time, let go when this is destroyed (or
// the process ends).
class FileLock {
 public:
  virtual ~FileLock() = default;
};

class FileSystem {
 public:
  virtual ~FileSystem() = default;

  // What a path names, following symbolic links or not.
  virtual int status(const std::string& path, FileStatus& status) = 0;
  virtual int link_status(const std::string& path, FileStatus& status) = 0;
  virtual int read_link(const std::string& path, std::string& target) = 0;

  virtual int open_read(const std::string& path, int& fd) = 0;
  virtual int handle_status(int fd, FileStatus& status) = 0;
  // `got` is 0 at the end of the file.
  virtual int read(int fd, char* buffer, size_t size, size_t& got) = 0;

  // A new file from a name ending in six X's, which become unique.
  virtual int create_temporary(std::string& path, int& fd) = 0;
  // An existing file opened for reading and writing, its bytes as they are.
  virtual int open_existing(const std::string& path, int& fd) = 0;
  virtual int write(int fd, std::string_view bytes) = 0;  // every byte
  // Every byte, from `offset` on.
  virtual int write_at(int fd, unsigned long long offset, std::string_view bytes) = 0;
  // The file made `size` bytes long.
  virtual int truncate(int fd, unsigned long long size) = 0;
  // Readers kept out of an open file for a moment, while it is written in
  // place: one that has it open is waited for, briefly, and one that opens
  // it meanwhile waits in open() until let_readers_in. 0, or the errno
  // where that cannot be had: a file system without it, another user's
  // file, a reader that keeps the file open.
  virtual int keep_readers_out(int fd) = 0;
  virtual void let_readers_in(int fd) = 0;
  // While a file is written in place: should a signal end the run before
  // forget_old_bytes, `bytes` are written over it from its start (a file
  // shorter than them first lengthened with Ctrl-Z's) and it is cut to
  // `size`. The bytes stay the caller's, as they are, until then.
  virtual void remember_old_bytes(int fd, std::string_view bytes, unsigned long long size) = 0;
  virtual void forget_old_bytes(int fd) = 0;
  // Room for `size` bytes, found before any is written: EFBIG past the
  // size limit, ENOSPC or EDQUOT when the volume has no room; 0 where the
  // file system cannot say.
  virtual int reserve(int fd, unsigned long long size) = 0;
  // The access control list and extended attributes of `from` given to the
  // new file too; 0 when there are none.
  virtual int copy_attributes(const std::string& from, int to_fd) = 0;
  virtual int close(int fd) = 0;
  virtual int change_mode(int fd, unsigned mode) = 0;
  virtual int change_owner(int fd, unsigned owner, unsigned group) = 0;
  virtual int rename(const std::string& from, const std::string& to) = 0;
  virtual int remove(const std::string& path) = 0;
  // A new, empty folder (0777 less the umask); EEXIST where the name is
  // taken, ENOENT where the folder it goes in is missing.
  virtual int make_folder(const std::string& path) = 0;
  // The names a folder holds, in no order, . and .. left out.
  virtual int list_folder(const std::string& path, std::vector<std::string>& names) = 0;
  // 0 when this user may write the file or folder (as the kernel decides).
  virtual int may_write(const std::string& path) = 0;
  // The permission bits a new file gets (0666 less the umask).
  virtual unsigned creation_mode() = 0;

  // Watches the folder of `path` for what happens to that name.
  virtual int watch(const std::string& path, std::unique_ptr<FileWatch>& watch) = 0;

  // The lock on the file at `path`, which is made when missing (with its
  // folder's permission bits, execute aside, so that whoever may write the
  // folder may lock it) and left in place. While another process holds it
  // the call waits: after a second, `waiting` is called once, and the wait
  // goes on until it is let go. An existing file this user may only read
  // is locked all the same. On POSIX an flock(2) lock, which ends with the
  // process; on Windows LockFileEx on its first byte.
  virtual int lock_file(const std::string& path, std::unique_ptr<FileLock>& lock,
                        const std::function<void()>& waiting) = 0;
};

// All of an open file's bytes from where it stands, or the errno of the
// failure; EFBIG once they pass `limit`.
int read_rest(FileSystem& files, int fd, std::string& bytes,
              size_t limit = static_cast<size_t>(-1));
// A whole file by name, as read_rest; ENOENT when there is none.
int read_file(FileSystem& files, const std::string& path, std::string& bytes,
              size_t limit = static_cast<size_t>(-1));

// The real file system of this machine.
FileSystem& system_files();

}  // namespace glymora
