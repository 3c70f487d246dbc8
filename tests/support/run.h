// Running the real glymora binary in a scratch directory, as an operator
// would, with standard input from /dev/null.
#pragma once

#include <string>
#include <vector>

namespace glymora::support {

struct Run {
  int status = -1;  // exit code, or 128 + signal
  std::string out;  // standard output
  std::string err;  // standard error
};

struct RunOptions {
  long file_size_limit = -1;   // RLIMIT_FSIZE in bytes; SIGXFSZ as the shell leaves it
  std::string stdout_path;     // when set, standard output goes to this file
  long user = -1, group = -1;  // run as this user and group (needs root), as setpriv does
  std::vector<std::pair<std::string, std::string>> env;  // set for the run
};

// A fresh directory under the system's temporary folder, removed with it.
class ScratchDir {
 public:
  ScratchDir();
  ~ScratchDir();
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;
  const std::string& path() const { return path_; }
  std::string operator/(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

std::string glymora_binary();
Run run_glymora(const std::vector<std::string>& args, const std::string& dir,
                const RunOptions& options = {});

std::string read_file(const std::string& path);
void write_file(const std::string& path, const std::string& bytes);
bool exists(const std::string& path);

}  // namespace glymora::support
