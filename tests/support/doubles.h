// Test doubles for the two layers the driver talks to: a terminal that
// records what it is given, and a file system over the real disk that can
// make any one call fail or report any owner, mode or link count.
#pragma once

#include <functional>
#include <map>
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
  rename,
  remove,
  may_write,
};

class FaultyFiles : public FileSystem {
 public:
  explicit FaultyFiles(FileSystem& real) : real_(real) {}

  // The next call of that kind (whose path ends with `path_part`, when one
  // is given) fails with `error`; calls with other paths go through.
  void fail(FileCall call, int error, std::string path_part = {});
  // What status, link_status and handle_status report for paths ending with
  // `path_part`, changed by `edit` after the real call.
  void report(std::string path_part, std::function<void(FileStatus&)> edit);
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
  int rename(const std::string& from, const std::string& to) override;
  int remove(const std::string& path) override;
  int may_write(const std::string& path) override;
  unsigned creation_mode() override { return real_.creation_mode(); }
  int watch(const std::string& path, std::unique_ptr<FileWatch>& watch) override {
    return real_.watch(path, watch);
  }

 private:
  int injected(FileCall call, const std::string& path);
  void edited(const std::string& path, FileStatus& status);

  FileSystem& real_;
  struct Fault {
    FileCall call;
    int error;
    std::string path_part;
  };
  std::vector<Fault> faults_;
  std::vector<std::pair<std::string, std::function<void(FileStatus&)>>> reports_;
  std::map<int, std::string> paths_;  // open descriptors and the paths they came from
};

}  // namespace glymora::support
