// Test doubles for the two layers the driver talks to: a terminal that
// records what it is given, a file system held in memory that records what
// was read and written, and one over any other file system that can make
// any one call fail or report any owner, mode or link count.
#pragma once

#include <cerrno>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "files/files.h"
#include "terminal/terminal.h"

namespace glymora::support {

class RecordingTerminal : public Terminal {
 public:
  Environment env;
  std::string output, errors;
  int keys_waited = 0;
  int output_error = 0;  // an errno to fail standard output with

  Environment environment() override { return env; }
  int write_output(std::string_view bytes) override {
    if (output_error) return output_error;
    output += bytes;
    return 0;
  }
  void write_error(std::string_view bytes) override { errors += bytes; }
  std::string keys = "x";  // what the operator presses, in turn; then input ends
  Wake wait_for_key(const KeyWait& wait) override {
    ++keys_waited;
    output += wait.show;
    Wake wake;
    wake.key = true;
    wake.input_ended = keys.empty();
    if (!keys.empty()) {
      wake.ch = keys[0];
      keys.erase(0, 1);
    }
    return wake;
  }
};

// Files, folders and symbolic links in memory, for runs of the driver in
// this process. Paths are taken as relative to one working folder, which
// always exists; "a/./b" and "a/b" name the same file.
class MemoryFiles : public FileSystem {
 public:
  // A file with these bytes (its folder must exist), a folder, a link.
  void add_file(const std::string& path, std::string bytes);
  void add_folder(const std::string& path);
  void add_link(const std::string& path, const std::string& target);
  // The bytes of a file, following links; nullopt when there is none.
  std::optional<std::string> contents(const std::string& path) const;
  // Every regular file by its path, links and folders left out.
  std::map<std::string, std::string> all_files() const;

  // The paths opened for reading, and those that got new bytes (by a rename
  // into place or a write in place), in order.
  std::vector<std::string> opened, written;

  int status(const std::string& path, FileStatus& status) override;
  int link_status(const std::string& path, FileStatus& status) override;
  int read_link(const std::string& path, std::string& target) override;
  int open_read(const std::string& path, int& fd) override;
  int handle_status(int fd, FileStatus& status) override;
  int read(int fd, char* buffer, size_t size, size_t& got) override;
  int create_temporary(std::string& path, int& fd) override;
  int open_existing(const std::string& path, int& fd) override;
  int write(int fd, std::string_view bytes) override;
  int write_at(int fd, unsigned long long offset, std::string_view bytes) override;
  int truncate(int fd, unsigned long long size) override;
  int keep_readers_out(int) override { return 0; }
  void let_readers_in(int) override {}
  void remember_old_bytes(int, std::string_view, unsigned long long) override {}
  void forget_old_bytes(int) override {}
  int reserve(int, unsigned long long) override { return 0; }
  int copy_attributes(const std::string&, int) override { return 0; }
  int close(int fd) override;
  int change_mode(int fd, unsigned mode) override;
  int change_owner(int fd, unsigned owner, unsigned group) override;
  int rename(const std::string& from, const std::string& to) override;
  int remove(const std::string& path) override;
  int make_folder(const std::string& path) override;
  int list_folder(const std::string& path, std::vector<std::string>& names) override;
  int may_write(const std::string& path) override;
  unsigned creation_mode() override { return 0644; }
  // A watch that sees no change, when asked for one; else none is had.
  bool watchable = false;
  int watch(const std::string&, std::unique_ptr<FileWatch>& watch) override {
    struct Still : FileWatch {
      int descriptor() const override { return -1; }
      Change take() override { return Change::none; }
    };
    if (!watchable) return ENOSYS;
    watch = std::make_unique<Still>();
    return 0;
  }
  // Always granted at once, and no file is made for it.
  int lock_file(const std::string&, std::unique_ptr<FileLock>& lock,
                const std::function<void()>&) override {
    lock = std::make_unique<FileLock>();
    return 0;
  }

 private:
  struct Node {
    bool directory = false;
    std::string bytes, target;  // a link's target, when not empty
    FileStatus status;
  };
  struct Open {
    std::shared_ptr<Node> node;
    std::string path;
    size_t at = 0;
  };
  // The node at a path, after links when `follow`; null when there is none.
  std::shared_ptr<Node> find(const std::string& path, bool follow, std::string* at = nullptr) const;
  std::shared_ptr<Node> made(const std::string& path);
  bool folder_exists(const std::string& path) const;
  Open* descriptor(int fd);

  std::map<std::string, std::shared_ptr<Node>> nodes_;
  std::map<int, Open> open_;
  int next_fd_ = 3;
  unsigned long long next_inode_ = 1;
  unsigned temporaries_ = 0;
};

enum class FileCall {
  status,
  link_status,
  read_link,
  open_read,
  handle_status,
  read,
  create_temporary,
  write,
  close,
  change_mode,
  change_owner,
  open_existing,
  write_at,
  truncate,
  keep_readers_out,
  let_readers_in,
  remember_old_bytes,
  forget_old_bytes,
  reserve,
  copy_attributes,
  watch,
  lock_file,
  unlock_file,  // a lock let go, with the path it was taken on
  rename,
  remove,
  make_folder,
  list_folder,
  may_write,
};

class FaultyFiles : public FileSystem {
 public:
  explicit FaultyFiles(FileSystem& real) : real_(real) {}

  // The next call of that kind (whose path ends with `path_part`, when one
  // is given) fails with `error`; calls with other paths go through. A
  // write or write_at writes its first `after` bytes before it fails.
  void fail(FileCall call, int error, std::string path_part = {}, size_t after = 0);
  // Every call of that kind (whose path ends with `path_part`, when one
  // is given) fails with `error`, from now on.
  void fail_always(FileCall call, int error, std::string path_part = {});
  // What status, link_status and handle_status report for paths ending with
  // `path_part`, changed by `edit` after the real call.
  void report(std::string path_part, std::function<void(FileStatus&)> edit);
  // `action` run at every call of that kind (whose path ends with
  // `path_part`, when one is given) before the call goes through; in a
  // write or write_at, with `after`, once its first `after` bytes are
  // written, before the rest. A test looks at the disk there, or raises a
  // signal.
  void on(FileCall call, std::function<void()> action, std::string path_part = {},
          size_t after = 0);
  // Every call made, in order, with its path where it has one.
  std::vector<std::pair<FileCall, std::string>> calls;

  int status(const std::string& path, FileStatus& status) override;
  int link_status(const std::string& path, FileStatus& status) override;
  int read_link(const std::string& path, std::string& target) override;
  int open_read(const std::string& path, int& fd) override;
  int handle_status(int fd, FileStatus& status) override;
  int read(int fd, char* buffer, size_t size, size_t& got) override;
  int create_temporary(std::string& path, int& fd) override;
  int write(int fd, std::string_view bytes) override;
  int close(int fd) override;
  int change_mode(int fd, unsigned mode) override;
  int change_owner(int fd, unsigned owner, unsigned group) override;
  int open_existing(const std::string& path, int& fd) override;
  int write_at(int fd, unsigned long long offset, std::string_view bytes) override;
  int truncate(int fd, unsigned long long size) override;
  int keep_readers_out(int fd) override;
  void let_readers_in(int fd) override;
  void remember_old_bytes(int fd, std::string_view bytes, unsigned long long size) override;
  void forget_old_bytes(int fd) override;
  int reserve(int fd, unsigned long long size) override;
  int copy_attributes(const std::string& from, int to_fd) override;
  int rename(const std::string& from, const std::string& to) override;
  int remove(const std::string& path) override;
  int make_folder(const std::string& path) override;
  int list_folder(const std::string& path, std::vector<std::string>& names) override;
  int may_write(const std::string& path) override;
  unsigned creation_mode() override { return real_.creation_mode(); }
  int watch(const std::string& path, std::unique_ptr<FileWatch>& watch) override {
    if (int e = injected(FileCall::watch, path)) return e;
    return real_.watch(path, watch);
  }
  // Another process holds every lock for a while: `waiting` is told, as
  // the real lock_file tells it after a second, and then the lock is had.
  bool locks_held_elsewhere = false;
  int lock_file(const std::string& path, std::unique_ptr<FileLock>& lock,
                const std::function<void()>& waiting) override;

 private:
  int injected(FileCall call, const std::string& path, size_t* after = nullptr);
  // The action to run part-way through this write, and after how many bytes.
  const std::function<void()>* within(FileCall call, const std::string& path, size_t& after) const;
  void edited(const std::string& path, FileStatus& status);

  FileSystem& real_;
  struct Fault {
    FileCall call;
    int error;
    std::string path_part;
    size_t after;
    bool always = false;
  };
  std::vector<Fault> faults_;
  struct Hook {
    FileCall call;
    std::function<void()> action;
    std::string path_part;
    size_t after;
  };
  std::vector<Hook> hooks_;
  std::vector<std::pair<std::string, std::function<void(FileStatus&)>>> reports_;
  std::map<int, std::string> paths_;  // open descriptors and the paths they came from
};

}  // namespace glymora::support
