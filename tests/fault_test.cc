// Every fault an operator's machine can throw at a run, through the real
// binary: what it says, how it exits, and that nothing is lost.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <grp.h>
#include <sched.h>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>
#include <atomic>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <random>
#include <thread>

#include "support/run.h"
#include "support/worked.h"

namespace glymora {
namespace {

namespace fs = std::filesystem;
using support::exists;
using support::read_file;
using support::ScratchDir;
using support::write_file;

const auto& kNames = support::kOutputNames;
// What a run leaves in a folder besides the menus, for the next to lock.
const std::string kLockFile = ".glymora.lock";
std::string golden(const std::string& name) { return support::worked_golden(name); }

std::vector<std::string> entries(const std::string& dir) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// What each output should hold afterwards: the run's own bytes, the earlier
// file's, or nothing.
enum class After { written, earlier, absent };

struct FaultCase {
  const char* name;
  std::function<void(const ScratchDir&)> prepare;  // datafile and earlier files
  std::vector<std::string> args;
  support::RunOptions options;
  int status;
  std::string message;  // what standard output ends with
  After rip, txt, ans;
  std::string reason = {};  // what standard error ends with, when anything
};

void with_earlier_outputs_in(const std::string& dir) {
  write_file(dir + "/MENU.DAT", golden("input.dat"));
  for (const char* name : kNames)
    write_file(dir + "/" + name, std::string("earlier ") + name + "\r\n");
}

void with_earlier_outputs(const ScratchDir& dir) { with_earlier_outputs_in(dir.path()); }

long status_size(const std::string& path) {
  struct stat st = {};
  stat(path.c_str(), &st);
  return static_cast<long>(st.st_size);
}

void datafile_only(const ScratchDir& dir) { write_file(dir / "MENU.DAT", golden("input.dat")); }

support::RunOptions size_limit(long bytes) {
  support::RunOptions options;
  options.file_size_limit = bytes;
  return options;
}

const std::string kTooMany = "\n\n ** ERROR **  Too many buttons to fit on screen\n\n";

std::vector<FaultCase> fault_cases() {
  const long rip = static_cast<long>(golden("MENU.RIP").size());
  return {
      {.name = "rip_write_fails",
       .prepare = with_earlier_outputs,
       .args = {"MENU.DAT"},
       .options = size_limit(rip - 1),
       .status = 2,
       .message = "\nCannot write output RIPfile MENU.RIP\n",
       .rip = After::earlier,
       .txt = After::earlier,
       .ans = After::earlier,
       .reason = "glymora: MENU.RIP: File too large\n"},
      // Written in place (a hard link): the limit is found before a byte is
      // written, so the old menu stays whole.
      {.name = "rip_in_place_too_large",
       .prepare =
           [](const ScratchDir& d) {
             with_earlier_outputs(d);
             ASSERT_EQ(link((d / "MENU.RIP").c_str(), (d / "LINKED.RIP").c_str()), 0);
           },
       .args = {"MENU.DAT"},
       .options = size_limit(rip - 1),
       .status = 2,
       .message = "\nCannot write output RIPfile MENU.RIP\n",
       .rip = After::earlier,
       .txt = After::earlier,
       .ans = After::earlier,
       .reason = "glymora: MENU.RIP: File too large\n"},
      {.name = "ans_write_fails",
       .prepare = with_earlier_outputs,
       .args = {"MENU.DAT"},
       .options = size_limit(rip),
       .status = 2,
       .message = "\nCannot write output ANSfile MENU.ANS\n",
       .rip = After::earlier,
       .txt = After::earlier,
       .ans = After::earlier,
       .reason = "glymora: MENU.ANS: File too large\n"},
      {.name = "rip_name_is_a_directory",
       .prepare =
           [](const ScratchDir& d) {
             datafile_only(d);
             fs::create_directory(d / "MENU.RIP");
           },
       .args = {"MENU.DAT"},
       .status = 2,
       .message = "\nCannot create output RIPfile MENU.RIP\n",
       .rip = After::absent,
       .txt = After::absent,
       .ans = After::absent,
       .reason = "glymora: MENU.RIP: Is a directory\n"},
      {.name = "txt_name_is_a_directory",
       .prepare =
           [](const ScratchDir& d) {
             datafile_only(d);
             fs::create_directory(d / "MENU.TXT");
           },
       .args = {"MENU.DAT"},
       .status = 2,
       .message = "\nCannot create output TXTfile MENU.TXT\n",
       .rip = After::absent,
       .txt = After::absent,
       .ans = After::absent,
       .reason = "glymora: MENU.TXT: Is a directory\n"},
      {.name = "ans_name_is_a_directory",
       .prepare =
           [](const ScratchDir& d) {
             datafile_only(d);
             fs::create_directory(d / "MENU.ANS");
           },
       .args = {"MENU.DAT"},
       .status = 2,
       .message = "\nCannot create output ANSfile MENU.ANS\n",
       .rip = After::absent,
       .txt = After::absent,
       .ans = After::absent,
       .reason = "glymora: MENU.ANS: Is a directory\n"},
      {.name = "datafile_missing",
       .prepare = [](const ScratchDir&) {},
       .args = {"MENU.DAT"},
       .status = 2,
       .message = "\nCannot open input datafile MENU.DAT\n",
       .rip = After::absent,
       .txt = After::absent,
       .ans = After::absent,
       .reason = "glymora: MENU.DAT: No such file or directory\n"},
      {.name = "datafile_is_a_directory",
       .prepare = [](const ScratchDir& d) { fs::create_directory(d / "MENU.DAT"); },
       .args = {"MENU.DAT"},
       .status = 2,
       .message = "\nCannot read input datafile MENU.DAT\n",
       .rip = After::absent,
       .txt = After::absent,
       .ans = After::absent,
       .reason = "glymora: MENU.DAT: Is a directory\n"},
      {.name = "datafile_empty",
       .prepare = [](const ScratchDir& d) { write_file(d / "MENU.DAT", ""); },
       .args = {"MENU.DAT"},
       .status = 0,
       .message = "Thank you for using glymora.\n",
       .rip = After::written,
       .txt = After::written,
       .ans = After::written},
      {.name = "datafile_sparse_1gb",
       .prepare =
           [](const ScratchDir& d) {
             int fd = open((d / "MENU.DAT").c_str(), O_CREAT | O_WRONLY, 0644);
             ASSERT_EQ(ftruncate(fd, 1L << 30), 0);
             close(fd);
           },
       .args = {"MENU.DAT"},
       .status = 1,
       .message = kTooMany,
       .rip = After::absent,
       .txt = After::absent,
       .ans = After::absent},
      {.name = "datafile_random_64kb",
       .prepare =
           [](const ScratchDir& d) {
             std::mt19937 random(1994);
             std::string bytes(65536, '\0');
             for (char& c : bytes) c = static_cast<char>(random());
             write_file(d / "MENU.DAT", bytes);
           },
       // A Ctrl-Z comes early in random bytes and ends the file: a small menu.
       .args = {"MENU.DAT"},
       .status = 0,
       .message = "Thank you for using glymora.\n",
       .rip = After::written,
       .txt = After::written,
       .ans = After::written},
      {.name = "datafile_10000_lines",
       .prepare =
           [](const ScratchDir& d) {
             std::string lines;
             for (int k = 0; k < 10000; ++k) lines += "(A)\n";
             write_file(d / "MENU.DAT", lines);
           },
       .args = {"MENU.DAT"},
       .status = 1,
       .message = kTooMany,
       .rip = After::absent,
       .txt = After::absent,
       .ans = After::absent},
      {.name = "datafile_named_like_an_output",
       .prepare = [](const ScratchDir& d) { write_file(d / "MENU.ANS", golden("input.dat")); },
       .args = {"MENU.ANS"},
       .status = 2,
       .message = "\nOutput file MENU.ANS would replace the input datafile\n",
       .rip = After::absent,
       .txt = After::absent,
       .ans = After::earlier},
      {.name = "datafile_linked_from_an_output",
       .prepare =
           [](const ScratchDir& d) {
             datafile_only(d);
             ASSERT_EQ(symlink("MENU.DAT", (d / "MENU.TXT").c_str()), 0);
           },
       .args = {"MENU.DAT"},
       .status = 2,
       .message = "\nOutput file MENU.TXT would replace the input datafile\n",
       .rip = After::absent,
       .txt = After::earlier,
       .ans = After::absent},
#ifdef GLYMORA_PNG
      {.name = "datafile_linked_from_a_picture",
       .prepare =
           [](const ScratchDir& d) {
             with_earlier_outputs(d);
             ASSERT_EQ(symlink("MENU.DAT", (d / "MENU.ANS.png").c_str()), 0);
           },
       .args = {"-q", "--png", "MENU.DAT"},
       .status = 2,
       .message = "\nOutput file MENU.ANS.png would replace the input datafile\n",
       .rip = After::earlier,
       .txt = After::earlier,
       .ans = After::earlier},
#endif
  };
}

class Faults : public ::testing::TestWithParam<FaultCase> {};

void PrintTo(const FaultCase& c, std::ostream* os) { *os << c.name; }

TEST_P(Faults, MessageExitCodeAndFiles) {
  const FaultCase& c = GetParam();
  ScratchDir dir;
  c.prepare(dir);
  std::map<std::string, std::string> before;
  for (const char* name : kNames)
    if (fs::is_regular_file(dir / name)) before[name] = read_file(dir / name);
  const std::vector<std::string> listing = entries(dir.path());

  support::Run run = support::run_glymora(c.args, dir.path(), c.options);
  EXPECT_EQ(run.status, c.status);
  ASSERT_GE(run.out.size(), c.message.size());
  EXPECT_EQ(run.out.substr(run.out.size() - c.message.size()), c.message);
  if (!c.reason.empty()) {
    ASSERT_GE(run.err.size(), c.reason.size());
    EXPECT_EQ(run.err.substr(run.err.size() - c.reason.size()), c.reason);
  }

  const After after[] = {c.rip, c.txt, c.ans};
  for (int k = 0; k < 3; ++k) {
    const std::string name = kNames[k];
    switch (after[k]) {
      case After::written:
        ASSERT_TRUE(fs::is_regular_file(dir / name)) << name;
        if (read_file(dir / "MENU.DAT") == golden("input.dat")) {
          EXPECT_EQ(read_file(dir / name), golden(name)) << name;
        }
        break;
      case After::earlier:
        EXPECT_EQ(read_file(dir / name), before.at(name)) << name;
        break;
      case After::absent:
        if (!before.count(name)) {
          EXPECT_FALSE(fs::is_regular_file(dir / name)) << name;
        }
        break;
    }
  }
  // No temporary file is ever left behind.
  for (const std::string& entry : entries(dir.path()))
    EXPECT_TRUE(std::find(listing.begin(), listing.end(), entry) != listing.end() ||
                entry.rfind("MENU.", 0) == 0 || entry == kLockFile)
        << entry;
}

INSTANTIATE_TEST_SUITE_P(Table, Faults, ::testing::ValuesIn(fault_cases()),
                         [](const auto& param_info) { return std::string(param_info.param.name); });

TEST(Faults, DevZeroEndsPromptly) {
  ScratchDir dir;
  support::Run run = support::run_glymora({"-o", ".", "/dev/zero"}, dir.path());
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out.substr(run.out.size() - kTooMany.size()), kTooMany);
}

TEST(Faults, LinkedOutputReplacesItsTargetAndKeepsItsMode) {
  ScratchDir dir;
  datafile_only(dir);
  fs::create_directory(dir / "bbs");
  write_file(dir / "bbs/menu.ans", "earlier");
  chmod((dir / "bbs/menu.ans").c_str(), 0600);
  ASSERT_EQ(symlink("bbs/menu.ans", (dir / "MENU.ANS").c_str()), 0);
  support::Run run = support::run_glymora({"MENU.DAT"}, dir.path());
  EXPECT_EQ(run.status, 0);
  EXPECT_TRUE(fs::is_symlink(dir / "MENU.ANS"));
  EXPECT_EQ(read_file(dir / "bbs/menu.ans"), golden("MENU.ANS"));
  struct stat st;
  ASSERT_EQ(stat((dir / "bbs/menu.ans").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  EXPECT_EQ(entries(dir / "bbs"), std::vector<std::string>{"menu.ans"});
}

TEST(Faults, FailedStandardOutputIsAFailedRun) {
  ScratchDir dir;
  datafile_only(dir);
  support::RunOptions options;
  options.stdout_path = "/dev/full";
  support::Run run = support::run_glymora({"MENU.DAT"}, dir.path(), options);
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.err, "glymora: cannot write to standard output: No space left on device\n");
}

// The TXT file is always smaller than the RIP file, so a size limit cannot
// fail it alone: here its target lies on a full filesystem instead, mounted
// in a mount namespace of the child's own.
TEST(Faults, TxtWriteFailsOnAFullDisk) {
  ScratchDir dir;
  with_earlier_outputs(dir);
  fs::create_directory(dir / "full");
  fs::remove(dir / "MENU.TXT");
  ASSERT_EQ(symlink("full/MENU.TXT", (dir / "MENU.TXT").c_str()), 0);
  pid_t pid = fork();
  if (pid == 0) {
    if (unshare(CLONE_NEWNS) != 0 ||
        mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        mount("tmpfs", (dir / "full").c_str(), "tmpfs", 0, "size=4k") != 0)
      _exit(77);
    write_file(dir / "full/MENU.TXT", "earlier MENU.TXT\r\n");
    support::Run run = support::run_glymora({"MENU.DAT"}, dir.path());
    // The namespace ends with this process: report what the full disk holds.
    write_file(dir / "stdout", run.out);
    write_file(dir / "stderr", run.err);
    write_file(dir / "txt-after", read_file(dir / "full/MENU.TXT"));
    std::string listing;
    for (const std::string& e : entries(dir / "full")) listing += e + "\n";
    write_file(dir / "full-listing", listing);
    _exit(run.status);
  }
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFEXITED(status));
  if (WEXITSTATUS(status) == 77) GTEST_SKIP() << "no mount namespace here";
  EXPECT_EQ(WEXITSTATUS(status), 2);
  const std::string message = "\nCannot write output TXTfile MENU.TXT\n";
  const std::string out = read_file(dir / "stdout");
  EXPECT_EQ(out.substr(out.size() - message.size()), message);
  EXPECT_EQ(read_file(dir / "stderr"), "glymora: MENU.TXT: No space left on device\n");
  EXPECT_EQ(read_file(dir / "txt-after"), "earlier MENU.TXT\r\n");
  EXPECT_EQ(read_file(dir / "full-listing"), "MENU.TXT\n");
  // The RIP file was ready too, but a menu's files change together.
  EXPECT_EQ(read_file(dir / "MENU.RIP"), "earlier MENU.RIP\r\n");
  EXPECT_EQ(read_file(dir / "MENU.ANS"), "earlier MENU.ANS\r\n");
}

// A signal while the files are written ends the run, and the temporary file
// goes with it: whatever the moment, every output is whole, old or new.
TEST(Faults, SignalsDuringTheWritesLeaveNoTemporaryFile) {
  ScratchDir dir;
  with_earlier_outputs(dir);
  const std::vector<std::string> listing = entries(dir.path());
  for (int k = 0; k < 40; ++k) {
    pid_t pid = fork();
    if (pid == 0) {
      if (chdir(dir.path().c_str()) != 0) _exit(127);
      int null = open("/dev/null", O_RDWR);
      dup2(null, 0), dup2(null, 1), dup2(null, 2);
      execl(GLYMORA_BINARY, GLYMORA_BINARY, "MENU.DAT", static_cast<char*>(nullptr));
      _exit(127);
    }
    usleep(static_cast<useconds_t>(50 * k));
    kill(pid, k % 3 == 0 ? SIGINT : k % 3 == 1 ? SIGTERM : SIGHUP);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
  }
  std::vector<std::string> left = entries(dir.path());
  std::erase(left, kLockFile);  // there once a run got as far as the writes
  EXPECT_EQ(left, listing);
  for (const char* name : kNames) {
    const std::string bytes = read_file(dir / name);
    EXPECT_TRUE(bytes == golden(name) || bytes == std::string("earlier ") + name + "\r\n") << name;
  }
}

int shell(const std::string& command) {
  return std::system((command + " >/dev/null 2>&1").c_str());
}

// How start_glymora runs the binary: some of descriptors 0-2 closed,
// standard input, output and error from these (-1: /dev/null), as another
// user (with a group of the same number) when one is given, and, with a
// gate (a pipe), only once the test closes the gate's writing end, so that
// several runs start at the same moment.
struct Streams {
  std::vector<int> closed = {};
  int in = -1, out = -1, err = -1;
  int gate[2] = {-1, -1};
  long user = -1;
};

pid_t start_glymora(const std::vector<std::string>& args, const std::string& dir,
                    const Streams& streams) {
  pid_t pid = fork();
  if (pid == 0) {
    if (chdir(dir.c_str()) != 0) _exit(127);
    const int null = open("/dev/null", O_RDWR);
    dup2(streams.in >= 0 ? streams.in : null, 0);
    dup2(streams.out >= 0 ? streams.out : null, 1);
    dup2(streams.err >= 0 ? streams.err : null, 2);
    close(null);
    for (int fd : {streams.in, streams.out, streams.err})
      if (fd > 2) close(fd);
    for (int fd : streams.closed) close(fd);
    if (streams.gate[0] >= 0) {
      close(streams.gate[1]);
      char ignored;
      if (read(streams.gate[0], &ignored, 1) != 0) _exit(127);
      close(streams.gate[0]);
    }
    if (streams.user >= 0) {
      const auto id = static_cast<uid_t>(streams.user);
      if (setgroups(0, nullptr) != 0 || setresgid(id, id, id) != 0 || setresuid(id, id, id) != 0)
        _exit(126);
    }
    std::vector<std::string> words{support::glymora_binary()};
    words.insert(words.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    _exit(127);
  }
  return pid;
}

// The exit status of a run start_glymora began, or -1 when it had not ended
// after a minute (then it is killed).
int wait_for(pid_t pid) {
  for (int waited = 0; waited < 6000; ++waited) {
    int status = 0;
    const pid_t ended = waitpid(pid, &status, WNOHANG);
    if (ended == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    if (ended < 0) return -1;
    usleep(10000);
  }
  kill(pid, SIGKILL);
  waitpid(pid, nullptr, 0);
  return -1;
}

// The binary run in `dir` with some of descriptors 0-2 closed and standard
// output and error on `out` and `err` (-1: /dev/null); its exit status, or
// -1 when it had not ended after a minute (then it is killed).
int run_with_streams(const std::vector<std::string>& args, const std::string& dir,
                     const std::vector<int>& closed, int out = -1, int err = -1) {
  return wait_for(start_glymora(args, dir, {.closed = closed, .out = out, .err = err}));
}

// Closed standard streams are made valid first, so that no file the run
// opens takes their place: the menus stay whole, and --watch does not read
// its own inotify events as keys (with standard input at its end, the
// watch ends at once).
TEST(Faults, ClosedStandardStreams) {
  struct Case {
    const char* name;
    std::vector<std::string> args;
    std::vector<int> closed;
  };
  const Case cases[] = {
      {"all three closed", {"MENU.DAT"}, {0, 1, 2}},
      {"standard error closed", {"MENU.DAT"}, {2}},
      {"--watch with standard input closed", {"--watch", "MENU.DAT"}, {0}},
  };
  for (const Case& c : cases) {
    ScratchDir dir;
    datafile_only(dir);
    EXPECT_EQ(run_with_streams(c.args, dir.path(), c.closed), 0) << c.name;
    for (const char* name : kNames) EXPECT_EQ(read_file(dir / name), golden(name)) << c.name;
  }
}

// A reader that closes the pipe early (| head -c10): the run goes on with
// the other datafiles and ends with exit code 2 and the reason.
TEST(Faults, APipeClosedEarly) {
  ScratchDir dir;
  datafile_only(dir);
  write_file(dir / "OTHER.DAT", golden("input.dat"));
  int ends[2];
  ASSERT_EQ(pipe(ends), 0);
  close(ends[0]);
  const int err = open((dir / "stderr").c_str(), O_CREAT | O_WRONLY, 0644);
  EXPECT_EQ(run_with_streams({"MENU.DAT", "OTHER.DAT"}, dir.path(), {}, ends[1], err), 2);
  close(ends[1]);
  close(err);
  EXPECT_EQ(read_file(dir / "stderr"), "glymora: cannot write to standard output: Broken pipe\n");
  EXPECT_EQ(read_file(dir / "OTHER.ANS"), golden("MENU.ANS"));
  EXPECT_EQ(read_file(dir / "MENU.ANS"), golden("MENU.ANS"));
}

// A NAME.KEYS that is a FIFO nobody writes is not waited on; the
// definition made from it cannot be, so nothing of the menu is written.
TEST(Faults, KeysThatAreNotARegularFile) {
  ScratchDir dir;
  datafile_only(dir);
  ASSERT_EQ(mkfifo((dir / "MENU.KEYS").c_str(), 0644), 0);
  const support::Run run = support::run_glymora({"-q", "--board=wwiv", "MENU.DAT"}, dir.path());
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.out, "\nCannot read input key file MENU.KEYS\n");
  EXPECT_EQ(run.err, "glymora: MENU.KEYS: not a regular file\n");
  EXPECT_FALSE(exists(dir / "menu.mnu.json"));
  EXPECT_FALSE(exists(dir / "menu.ans"));
}

// Whether a child waits in a FIFO's open() for a reader, as /proc tells,
// within half a minute (a loaded machine may be slow to start it).
bool waits_in_open(pid_t pid) {
  const std::string path = "/proc/" + std::to_string(pid) + "/wchan";
  for (int tries = 0; tries < 3000; ++tries) {
    if (read_file(path) == "wait_for_partner") return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return false;
}

// A datafile that is no regular file (a FIFO with or without a writer, a
// device, a socket, a name under /dev) is refused without -o, before it is
// opened, so that a batch never waits on one and no output lands in /dev;
// with -o it is read and the outputs are named from it.
TEST(Faults, DatafilesThatAreNotRegularFiles) {
  const std::string not_regular =
      ": not a regular file; glymora -o DIR reads it and writes the menus into DIR\n";
  ScratchDir dir;
  datafile_only(dir);
  write_file(dir / "LAST.DAT", golden("input.dat"));
  ASSERT_EQ(mkfifo((dir / "FIFO.DAT").c_str(), 0644), 0);
  ASSERT_EQ(symlink("/dev/null", (dir / "NULL.DAT").c_str()), 0);
  const int sock = socket(AF_UNIX, SOCK_STREAM, 0);
  struct sockaddr_un address = {};
  address.sun_family = AF_UNIX;
  const std::string sock_path = dir / "SOCK.DAT";
  ASSERT_LT(sock_path.size(), sizeof address.sun_path);
  sock_path.copy(address.sun_path, sock_path.size());
  ASSERT_EQ(bind(sock, reinterpret_cast<struct sockaddr*>(&address), sizeof address), 0);

  // A batch with a FIFO that nobody writes: it ends, the others are made.
  const int err = open((dir / "stderr").c_str(), O_CREAT | O_WRONLY | O_TRUNC, 0644);
  EXPECT_EQ(run_with_streams(
                {"-q", "MENU.DAT", "FIFO.DAT", "NULL.DAT", "SOCK.DAT", "/dev/stdin", "LAST.DAT"},
                dir.path(), {}, -1, err),
            2);
  close(err);
  close(sock);
  EXPECT_EQ(read_file(dir / "stderr"), "glymora: FIFO.DAT" + not_regular + "glymora: NULL.DAT" +
                                           not_regular + "glymora: SOCK.DAT" + not_regular +
                                           "glymora: /dev/stdin" + not_regular);
  EXPECT_EQ(read_file(dir / "LAST.ANS"), golden("MENU.ANS"));
  EXPECT_FALSE(exists(dir / "FIFO.RIP"));
  EXPECT_FALSE(exists("/dev/stdin.RIP"));

  // With -o: a FIFO with a writer is read; one without reads as empty.
  fs::create_directory(dir / "out");
  pid_t writer = fork();
  if (writer == 0) {
    alarm(60);  // never outlives a run that did not read the FIFO
    const int fd = open((dir / "FIFO.DAT").c_str(), O_WRONLY);
    const std::string bytes = golden("input.dat");
    _exit(fd >= 0 && write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size())
              ? 0
              : 1);
  }
  // The writer counts as one only once it waits in open(): before that the
  // FIFO has none and reads as empty.
  EXPECT_TRUE(waits_in_open(writer));
  EXPECT_EQ(run_with_streams({"-q", "-o", "out", "FIFO.DAT"}, dir.path(), {}), 0);
  waitpid(writer, nullptr, 0);
  EXPECT_EQ(read_file(dir / "out/FIFO.RIP"), golden("MENU.RIP"));
  EXPECT_EQ(run_with_streams({"-q", "-o", "out", "FIFO.DAT"}, dir.path(), {}), 0);
}

// A small ext4 volume, loop-mounted in a mount namespace of a child's own,
// with its inodes, its blocks or both used up: a run fails, and the menu
// that was there stays exactly as it was, hard-linked or not.
TEST(Faults, AFullVolumeLeavesTheMenuThatIsThere) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to loop-mount an ext4 volume";
  if (shell("command -v mkfs.ext4 && command -v mount") != 0)
    GTEST_SKIP() << "mkfs.ext4 or mount is missing (e2fsprogs, mount)";
  struct Case {
    const char* name;
    bool inodes, blocks, hard_link;
  };
  const Case cases[] = {
      {"inodes used up", true, false, false},
      {"blocks used up", false, true, false},
      {"inodes and blocks used up", true, true, false},
      {"blocks used up, a hard link written in place", false, true, true},
  };
  for (const Case& c : cases) {
    ScratchDir dir;
    const std::string image = dir / "ext4.img", mnt = dir / "mnt";
    fs::create_directory(mnt);
    ASSERT_EQ(shell("truncate -s 2M " + image + " && mkfs.ext4 -q -F -N 32 -b 1024 -m 0 " + image),
              0);
    pid_t pid = fork();
    if (pid == 0) {
      if (unshare(CLONE_NEWNS) != 0 ||
          mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
          shell("mount -o loop " + image + " " + mnt) != 0)
        _exit(77);
      with_earlier_outputs_in(mnt);
      if (c.hard_link) link((mnt + "/MENU.RIP").c_str(), (mnt + "/LINKED.RIP").c_str());
      fs::create_directory(mnt + "/fill");
      for (int k = 0; c.inodes; ++k) {
        const int fd = open((mnt + "/fill/" + std::to_string(k)).c_str(), O_CREAT | O_WRONLY, 0644);
        if (fd < 0) break;
        close(fd);
      }
      // Blocks held back for delayed allocation come free after a sync.
      for (int k = 0; c.blocks && k < 3; ++k)
        shell("dd if=/dev/zero of=" + mnt + "/fill/blocks" + std::to_string(k) + " bs=1k; sync");
      support::Run run = support::run_glymora({"MENU.DAT"}, mnt);
      // The mount ends with this process: keep what the volume holds.
      write_file(dir / "stdout", run.out);
      write_file(dir / "stderr", run.err);
      for (const char* name : kNames) write_file(dir / name, read_file(mnt + "/" + name));
      std::string listing;
      for (const std::string& e : entries(mnt)) listing += e + "\n";
      write_file(dir / "listing", listing);
      _exit(run.status);
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == 77) GTEST_SKIP() << "loop mounts are refused here";
    EXPECT_EQ(WEXITSTATUS(status), 2) << c.name;
    // Which output finds no room depends on the blocks left over.
    const std::string err = read_file(dir / "stderr");
    EXPECT_TRUE(err.rfind("glymora: MENU.", 0) == 0 &&
                err.find(": No space left on device\n") != std::string::npos)
        << c.name << ": " << err;
    for (const char* name : kNames)
      EXPECT_EQ(read_file(dir / name), std::string("earlier ") + name + "\r\n") << c.name;
    // The empty lock file needs an inode only, and none is left for it.
    EXPECT_EQ(read_file(dir / "listing"),
              (c.inodes ? "" : kLockFile + "\n") + (c.hard_link ? "LINKED.RIP\n" : "") +
                  "MENU.ANS\nMENU.DAT\nMENU.RIP\nMENU.TXT\nfill\nlost+found\n")
        << c.name;
  }
}

// A menu written in place while a node reads it: the reader sees old bytes
// or new, never an empty file.
TEST(Concurrency, AReaderNeverSeesAnEmptyMenuWrittenInPlace) {
  ScratchDir dir;
  with_earlier_outputs(dir);
  write_file(dir / "OTHER.DAT", "1\nOther\n(A)\nAbout\nAbout this board\n");
  ASSERT_EQ(link((dir / "MENU.ANS").c_str(), (dir / "NODE.ANS").c_str()), 0);
  ASSERT_EQ(symlink("MENU.ANS", (dir / "OTHER.ANS").c_str()), 0);
  std::atomic<bool> done = false;
  std::atomic<long> reads = 0, empty = 0;
  std::thread reader([&] {
    struct stat st;
    while (!done) {
      if (stat((dir / "NODE.ANS").c_str(), &st) == 0 && st.st_size == 0) ++empty;
      ++reads;
    }
  });
  // Two menus in turn into the one file, so that every run writes.
  for (int k = 0; k < 60; ++k)
    support::run_glymora({"-q", k % 2 ? "OTHER.DAT" : "MENU.DAT"}, dir.path());
  done = true;
  reader.join();
  EXPECT_EQ(empty, 0) << "in " << reads << " reads";
  EXPECT_GT(status_size(dir / "NODE.ANS"), 0);
}

// Whether the file system under `dir` gives write leases, which keep
// readers out of a file written in place.
bool leases_under(const std::string& dir) {
  const std::string path = dir + "/lease";
  write_file(path, "");
  const int fd = open(path.c_str(), O_RDWR | O_CLOEXEC);
  const bool leased = fd >= 0 && fcntl(fd, F_SETLEASE, F_WRLCK) == 0;
  if (leased) fcntl(fd, F_SETLEASE, F_UNLCK);
  if (fd >= 0) close(fd);
  fs::remove(path);
  return leased;
}

// A node reading a hard-linked menu, one open and one read of it all at a
// time, while it is written in place a hundred times, a longer menu and a
// shorter one by turns: every read is one menu whole (at most followed by
// Ctrl-Z's, which end a display file), never the new bytes on the old
// tail, nor a cut file. Readers wait in open() while the file is written;
// a file system that cannot make them wait lets a read meet the kernel's
// copy half done, and this is not asked of it.
TEST(Concurrency, AReaderSeesOneMenuOrTheOtherWrittenInPlace) {
  const std::vector<std::string> datafiles = {"DOORS.DAT", "MENU.DAT"};
  support::RunOptions options;
  options.env = {{"SOURCE_DATE_EPOCH", "762220800"}};
  auto prepare = [&](const ScratchDir& d) {
    write_file(d / "MENU.DAT", golden("input.dat"));
    write_file(d / "DOORS.DAT", read_file(std::string(GLYMORA_SOURCE_DIR) + "/examples/DOORS.DAT"));
    ASSERT_EQ(symlink("MENU.ANS", (d / "DOORS.ANS").c_str()), 0);
  };
  // The two menus as a run writes them, SAUCE record and all.
  std::vector<std::string> menus;
  {
    ScratchDir once;
    prepare(once);
    for (const std::string& datafile : datafiles) {
      support::run_glymora({"-q", "--sauce", datafile}, once.path(), options);
      menus.push_back(read_file(once / "MENU.ANS"));
    }
  }
  ASSERT_GT(menus[0].size(), menus[1].size()) << "the doors menu is the longer";

  ScratchDir dir;
  if (!leases_under(dir.path())) GTEST_SKIP() << "no write leases on " << dir.path();
  prepare(dir);
  write_file(dir / "MENU.ANS", menus[1]);
  ASSERT_EQ(link((dir / "MENU.ANS").c_str(), (dir / "NODE.ANS").c_str()), 0);
  auto whole = [&](const std::string& bytes) {
    for (const std::string& menu : menus)
      if (bytes.compare(0, menu.size(), menu) == 0 &&
          (bytes.size() == menu.size() ||
           bytes.find_first_not_of('\x1a', menu.size()) == std::string::npos))
        return true;
    return false;
  };
  std::atomic<bool> done = false;
  std::atomic<long> reads = 0, torn = 0;
  std::string first_torn;
  std::thread reader([&] {
    std::vector<char> buffer(1 << 16);
    while (!done) {
      const int fd = open((dir / "NODE.ANS").c_str(), O_RDONLY | O_CLOEXEC);
      if (fd < 0) continue;
      const ssize_t got = read(fd, buffer.data(), buffer.size());
      close(fd);
      const std::string bytes(buffer.data(), got > 0 ? static_cast<size_t>(got) : 0);
      ++reads;
      if (!whole(bytes) && torn++ == 0) first_torn = bytes;
    }
  });
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  for (int k = 0; k < 100 && std::chrono::steady_clock::now() < until; ++k)
    support::run_glymora({"-q", "--sauce", datafiles[k % 2]}, dir.path(), options);
  done = true;
  reader.join();
  EXPECT_EQ(torn, 0) << "in " << reads << " reads; the first was " << first_torn.size() << " bytes";
  EXPECT_EQ(read_file(dir / "NODE.ANS"), menus[1]);
}

TEST(Concurrency, TwentyRunsAtOnceLeaveWholeFiles) {
  ScratchDir dir;
  datafile_only(dir);
  std::vector<pid_t> pids;
  for (int k = 0; k < 20; ++k) {
    pid_t pid = fork();
    if (pid == 0) {
      support::Run run = support::run_glymora({"MENU.DAT"}, dir.path());
      _exit(run.status);
    }
    pids.push_back(pid);
  }
  for (pid_t pid : pids) {
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  for (const char* name : kNames) EXPECT_EQ(read_file(dir / name), golden(name)) << name;
  EXPECT_EQ(entries(dir.path()),
            (std::vector<std::string>{kLockFile, "MENU.ANS", "MENU.DAT", "MENU.RIP", "MENU.TXT"}));
}

// The files of a board that synchronet's names give: the RIP, ANS and text
// menus and the definition.
const std::vector<std::string> kBoardSet = {"menu.rip", "menu.ans", "menu.asc", "menu.js"};

std::vector<std::string> board_set(const std::string& folder) {
  std::vector<std::string> bytes;
  for (const std::string& name : kBoardSet) bytes.push_back(read_file(folder + "/" + name));
  return bytes;
}

// A batch from cron and a --watch making a menu of the same name into one
// folder, over and over: each round leaves one run's whole set there, never
// one run's ANS file beside the other's RIP file or definition, and neither
// run takes the other's definition for one changed by hand.
TEST(Concurrency, TwoRunsIntoOneFolderLeaveOneRunsWholeSet) {
  ScratchDir dir;
  const std::string menus[] = {golden("input.dat"),
                               "1\nOther Menu\n(A)\nAbout\nAbout this board\n(G)\nGoodbye\n"
                               "Log off\n"};
  std::vector<std::string> sets[2];
  std::vector<std::string> args[2];
  for (int k = 0; k < 2; ++k) {
    const std::string side = k == 0 ? "cron" : "watch";
    fs::create_directories(dir / (side + "/alone"));
    write_file(dir / (side + "/MENU.DAT"), menus[k]);
    args[k] = {"-q", "--board=synchronet", "-o", "out", side + "/MENU.DAT"};
    ASSERT_EQ(
        support::run_glymora(
            {"-q", "--board=synchronet", "-o", side + "/alone", side + "/MENU.DAT"}, dir.path())
            .status,
        0);
    sets[k] = board_set(dir / (side + "/alone"));
  }
  ASSERT_NE(sets[0][0], sets[1][0]);
  fs::create_directory(dir / "out");
  const int rounds = 200;
  int mixed = 0;
  for (int round = 0; round < rounds; ++round) {
    int gate[2];
    ASSERT_EQ(pipe(gate), 0);
    pid_t pids[2];
    for (int k = 0; k < 2; ++k) {
      const int err =
          open((dir / ("err" + std::to_string(k))).c_str(), O_CREAT | O_WRONLY | O_TRUNC, 0644);
      pids[k] = start_glymora(args[k], dir.path(), {.err = err, .gate = {gate[0], gate[1]}});
      close(err);
    }
    close(gate[0]);
    close(gate[1]);
    for (int k = 0; k < 2; ++k) {
      EXPECT_EQ(wait_for(pids[k]), 0) << "round " << round;
      EXPECT_EQ(read_file(dir / ("err" + std::to_string(k))).find("changed since"),
                std::string::npos)
          << "round " << round;
    }
    const std::vector<std::string> left = board_set(dir / "out");
    if (left != sets[0] && left != sets[1]) ++mixed;
  }
  EXPECT_EQ(mixed, 0) << "mixed sets in " << mixed << " of " << rounds << " rounds";
  for (const std::string& entry : entries(dir / "out"))
    EXPECT_TRUE(std::find(kBoardSet.begin(), kBoardSet.end(), entry) != kBoardSet.end() ||
                entry == kLockFile)
        << entry;
}

// Whether `done` holds within a minute, asked every 10 ms.
bool within_a_minute(const std::function<bool()>& done) {
  for (int tries = 0; tries < 6000; ++tries) {
    if (done()) return true;
    usleep(10000);
  }
  return false;
}

// The lock another run would hold, taken by the test: the descriptor that
// holds it, -1 while somebody else has it.
int take_lock(const std::string& path) {
  const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (fd >= 0 && flock(fd, LOCK_EX | LOCK_NB) == 0) return fd;
  if (fd >= 0) close(fd);
  return -1;
}

const std::string kWaitingOut = "glymora: out: waiting for another glymora run to finish\n";

// A run that finds its folder locked writes nothing yet, says why once,
// and makes the menu when the lock is let go. The test holds the lock and
// runs glymora as `user` (-1: as itself).
void waits_for_the_lock(const ScratchDir& dir, long user) {
  const int held = take_lock(dir / "out/.glymora.lock");
  ASSERT_GE(held, 0);
  const int err = open((dir / "stderr").c_str(), O_CREAT | O_WRONLY | O_TRUNC, 0644);
  const pid_t pid =
      start_glymora({"-q", "-o", "out", "MENU.DAT"}, dir.path(), {.err = err, .user = user});
  close(err);
  EXPECT_TRUE(within_a_minute([&] { return read_file(dir / "stderr") == kWaitingOut; }))
      << read_file(dir / "stderr");
  siginfo_t ended = {};
  waitid(P_PID, static_cast<id_t>(pid), &ended, WEXITED | WNOHANG | WNOWAIT);
  EXPECT_EQ(ended.si_pid, 0) << "it did not wait";
  for (const char* name : kNames)
    EXPECT_NE(read_file(dir / ("out/" + std::string(name))), golden(name)) << name;
  close(held);
  EXPECT_EQ(wait_for(pid), 0);
  EXPECT_EQ(read_file(dir / "stderr"), kWaitingOut);
  for (const char* name : kNames)
    EXPECT_EQ(read_file(dir / ("out/" + std::string(name))), golden(name)) << name;
}

TEST(Concurrency, ARunWaitsForTheLockAndSaysSo) {
  ScratchDir dir;
  datafile_only(dir);
  fs::create_directory(dir / "out");
  waits_for_the_lock(dir, -1);
}

// --watch holds the lock only to remake the menu, never while it waits for
// a save; a save while another run holds it is made once that run is done.
TEST(Concurrency, WatchLocksOnlyToRemake) {
  ScratchDir dir;
  datafile_only(dir);
  const std::string other = "1\nOther Menu\n(A)\nAbout\nAbout this board\n";
  fs::create_directory(dir / "alone");
  write_file(dir / "alone/MENU.DAT", other);
  ASSERT_EQ(support::run_glymora({"-q", "alone/MENU.DAT"}, dir.path()).status, 0);
  const std::string other_ans = read_file(dir / "alone/MENU.ANS");

  int keys[2];
  ASSERT_EQ(pipe(keys), 0);
  const int err = open((dir / "stderr").c_str(), O_CREAT | O_WRONLY | O_TRUNC, 0644);
  const pid_t pid =
      start_glymora({"-q", "--watch", "MENU.DAT"}, dir.path(), {.in = keys[0], .err = err});
  close(keys[0]);
  close(err);
  EXPECT_TRUE(within_a_minute([&] { return read_file(dir / "MENU.ANS") == golden("MENU.ANS"); }));
  int held = -1;
  EXPECT_TRUE(within_a_minute([&] { return (held = take_lock(dir / ".glymora.lock")) >= 0; }))
      << "the watch holds the lock while it waits for a save";
  write_file(dir / "MENU.DAT", other);
  const std::string waiting = "glymora: .: waiting for another glymora run to finish\n";
  EXPECT_TRUE(within_a_minute([&] { return read_file(dir / "stderr") == waiting; }))
      << read_file(dir / "stderr");
  EXPECT_EQ(read_file(dir / "MENU.ANS"), golden("MENU.ANS"));
  if (held >= 0) close(held);
  EXPECT_TRUE(within_a_minute([&] { return read_file(dir / "MENU.ANS") == other_ans; }));
  EXPECT_EQ(write(keys[1], "q", 1), 1);
  close(keys[1]);
  EXPECT_EQ(wait_for(pid), 0);
  EXPECT_EQ(read_file(dir / "stderr"), waiting);
}

// A folder the operator may not write, its menus written in place: no lock
// file is made there and nothing is said, the menus are made as before; a
// lock file that the folder's owner made there, which the operator may
// only read, is locked all the same.
TEST(Concurrency, AFolderThatTakesNoLockFile) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to run as another user";
  const long op = 65534;
  ScratchDir dir;
  datafile_only(dir);
  fs::create_directory(dir / "out");
  for (const std::string& folder : {dir.path(), dir / "out"}) chmod(folder.c_str(), 0755);
  chmod((dir / "MENU.DAT").c_str(), 0644);
  for (const char* name : kNames) {
    const std::string path = dir / ("out/" + std::string(name));
    write_file(path, std::string("earlier ") + name + "\r\n");
    ASSERT_EQ(chown(path.c_str(), static_cast<uid_t>(op), static_cast<gid_t>(op)), 0);
  }
  const int err = open((dir / "stderr").c_str(), O_CREAT | O_WRONLY | O_TRUNC, 0644);
  EXPECT_EQ(wait_for(start_glymora({"-q", "-o", "out", "MENU.DAT"}, dir.path(),
                                   {.err = err, .user = op})),
            0);
  close(err);
  EXPECT_EQ(read_file(dir / "stderr"), "");
  EXPECT_FALSE(exists(dir / "out/.glymora.lock"));
  for (const char* name : kNames)
    EXPECT_EQ(read_file(dir / ("out/" + std::string(name))), golden(name)) << name;

  for (const char* name : kNames)
    write_file(dir / ("out/" + std::string(name)), std::string("earlier ") + name + "\r\n");
  write_file(dir / "out/.glymora.lock", "");
  chmod((dir / "out/.glymora.lock").c_str(), 0644);
  waits_for_the_lock(dir, op);
}

}  // namespace
}  // namespace glymora
