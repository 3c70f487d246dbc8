/*
 * Runs the program under test as a child process and gathers its output and exit status. The child
 * sets its directory, streams, limits and identity between fork and exec, while the parent drains
 * both pipes together and only then waits for it. The scratch directory gives a run its own place
 * to work, and the file helpers fill it and look at what is left there.
 */
#include "support/run.h"

#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace glymora::support {

ScratchDir::ScratchDir() {
  std::string templ = (std::filesystem::temp_directory_path() / "glymora-test-XXXXXX").string();
  if (mkdtemp(templ.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  path_ = templ;
}

ScratchDir::~ScratchDir() {
  // The error_code overload reports a failed removal without throwing, which a destructor must not
  // do.
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

// GLYMORA_TEST_BINARY runs these tests against another build, an earlier
// release's for one.
std::string glymora_binary() {
  const char* other = std::getenv("GLYMORA_TEST_BINARY");
  return other != nullptr && *other != '\0' ? other : GLYMORA_BINARY;
}

Run run_glymora(const std::vector<std::string>& args, const std::string& dir,
                const RunOptions& options) {
  int out_pipe[2], err_pipe[2];
  if (pipe(out_pipe) != 0 || pipe(err_pipe) != 0) throw std::runtime_error("pipe failed");
  pid_t pid = fork();
  if (pid == 0) {
    if (chdir(dir.c_str()) != 0) _exit(127);
    int in = open("/dev/null", O_RDONLY);
    dup2(in, 0);
    if (!options.stdout_path.empty()) {
      // Opened after chdir, so a relative path starts at the run's directory, and before the user
      // changes, so with the caller's rights.
      int out = open(options.stdout_path.c_str(), O_WRONLY);
      dup2(out, 1);
    } else {
      dup2(out_pipe[1], 1);
    }
    dup2(err_pipe[1], 2);
    close(out_pipe[0]);
    close(err_pipe[0]);
    if (options.file_size_limit >= 0) {
      struct rlimit limit;
      limit.rlim_cur = limit.rlim_max = static_cast<rlim_t>(options.file_size_limit);
      setrlimit(RLIMIT_FSIZE, &limit);
    }
    // Groups go before the user: once root is given up, the process may no longer change them.
    if (options.group >= 0 &&
        (setgroups(0, nullptr) != 0 ||
         setresgid(static_cast<gid_t>(options.group), static_cast<gid_t>(options.group),
                   static_cast<gid_t>(options.group)) != 0))
      _exit(126);
    if (options.user >= 0 &&
        setresuid(static_cast<uid_t>(options.user), static_cast<uid_t>(options.user),
                  static_cast<uid_t>(options.user)) != 0)
      _exit(126);
    for (const auto& [name, value] : options.env) setenv(name.c_str(), value.c_str(), 1);
    std::vector<std::string> argv_strings{glymora_binary()};
    argv_strings.insert(argv_strings.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& s : argv_strings) argv.push_back(s.data());
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    _exit(127);
  }
  // The parent must drop its write ends, or the reads below would never meet end of file.
  close(out_pipe[1]);
  close(err_pipe[1]);
  Run run;
  struct pollfd fds[2] = {{out_pipe[0], POLLIN, 0}, {err_pipe[0], POLLIN, 0}};
  std::string* sinks[2] = {&run.out, &run.err};
  int open_count = 2;
  while (open_count > 0) {
    if (poll(fds, 2, 60000) <= 0) break;  // a hang is a failure, not a stuck test
    for (int k = 0; k < 2; ++k) {
      if (fds[k].fd < 0 || fds[k].revents == 0) continue;
      char buf[4096];
      ssize_t n = read(fds[k].fd, buf, sizeof buf);
      if (n <= 0) {
        close(fds[k].fd);
        // poll ignores a negative descriptor, so the other stream is read on alone.
        fds[k].fd = -1;
        --open_count;
      } else {
        sinks[k]->append(buf, static_cast<size_t>(n));
      }
    }
  }
  for (auto& fd : fds)
    if (fd.fd >= 0) close(fd.fd);
  int status = 0;
  // Streams still open mean the loop gave up; without the kill, waitpid could block forever.
  if (open_count > 0) kill(pid, SIGKILL);
  waitpid(pid, &status, 0);
  // A child ended by SIGKILL, signal 9, gives 128 + 9 = 137.
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return run;
}

std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

void write_file(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
}

bool exists(const std::string& path) {
  std::error_code ignored;
  // symlink_status does not follow links, so a dangling symbolic link counts as existing.
  return std::filesystem::exists(std::filesystem::symlink_status(path, ignored));
}

}  // namespace glymora::support
