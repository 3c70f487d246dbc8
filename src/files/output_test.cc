#include "files/output.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <cerrno>
#include <csignal>
#include <filesystem>
#include <functional>

#include "platform/signals.h"
#include "support/doubles.h"
#include "support/run.h"

namespace glymora {
namespace {

using support::read_file;
using support::ScratchDir;
using support::write_file;

TEST(Output, LineFeedsBecomeCrLf) {
  // The line feeds at the start and side by side get their own CR, so 7 bytes become 10.
  EXPECT_EQ(to_dos_text("\nab\n\ncd"), "\r\nab\r\n\r\ncd");
  // Escape codes and bytes above 0x7F pass through, as ANSI screens need.
  EXPECT_EQ(to_dos_text("\x1b[2J\xC4"), "\x1b[2J\xC4");
}

TEST(Output, ReplacesWholeAndLeavesNoTemporaryFile) {
  ScratchDir dir;
  // The old text is 28 bytes and the new one 5, so a write over it without a cut would leave a
  // visible tail.
  write_file(dir / "MAIN.TXT", "old contents that are longer");
  ASSERT_EQ(save_output(system_files(), dir / "MAIN.TXT", "new\n").result, SaveResult::ok);
  EXPECT_EQ(read_file(dir / "MAIN.TXT"), "new\r\n");
  // The folder is counted because a temporary file is made beside its target; one left behind
  // would make this 2.
  int entries = 0;
  for (auto& e : std::filesystem::directory_iterator(dir.path())) (void)e, ++entries;
  EXPECT_EQ(entries, 1);
}

TEST(Output, FollowsLinkAndKeepsMode) {
  ScratchDir dir;
  std::filesystem::create_directory(dir / "bbs");
  write_file(dir / "bbs/MAIN.ANS", "old");
  // 0600 is narrower than the 0644 a new file gets under umask 022, so a replacement that took the
  // default mode would show.
  chmod((dir / "bbs/MAIN.ANS").c_str(), 0600);
  ASSERT_EQ(symlink("bbs/MAIN.ANS", (dir / "MAIN.ANS").c_str()), 0);
  // This target does not exist yet. The link's text is relative, so it has to be resolved against
  // the link's folder and not the current directory.
  ASSERT_EQ(symlink("bbs/NEW.ANS", (dir / "NEW.ANS").c_str()), 0);

  ASSERT_EQ(save_output(system_files(), dir / "MAIN.ANS", "menu").result, SaveResult::ok);
  EXPECT_TRUE(std::filesystem::is_symlink(dir / "MAIN.ANS"));
  EXPECT_EQ(read_file(dir / "bbs/MAIN.ANS"), "menu");
  struct stat st;
  ASSERT_EQ(stat((dir / "bbs/MAIN.ANS").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);

  // A dangling link creates its target, as opening the name would.
  ASSERT_EQ(save_output(system_files(), dir / "NEW.ANS", "x").result, SaveResult::ok);
  EXPECT_TRUE(std::filesystem::is_symlink(dir / "NEW.ANS"));
  EXPECT_EQ(read_file(dir / "bbs/NEW.ANS"), "x");
}

TEST(Output, NewFileGetsUmaskMode) {
  ScratchDir dir;
  // The umask belongs to the whole process and varies between machines; fixing it at 022 makes the
  // expected mode 0666 & ~022 = 0644.
  mode_t old = umask(022);
  ASSERT_EQ(save_output(system_files(), dir / "A.RIP", "x").result, SaveResult::ok);
  umask(old);
  struct stat st;
  ASSERT_EQ(stat((dir / "A.RIP").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0644u);
}

TEST(Output, DirectoryOrMissingFolderCannotBeCreated) {
  ScratchDir dir;
  std::filesystem::create_directory(dir / "MAIN.RIP");
  EXPECT_EQ(save_output(system_files(), dir / "MAIN.RIP", "x").result, SaveResult::cannot_create);
  EXPECT_EQ(save_output(system_files(), dir / "nowhere/MAIN.RIP", "x").result,
            SaveResult::cannot_create);
}

// One row of the table below. The fields from result on are compared with the SaveOutcome and the
// disk; a null before or after means that MENU.RIP is absent at that point.
struct SaveCase {
  const char* name;
  const char* before;  // what MENU.RIP holds before the save, or none
  // Runs after the old file is written and before the save. It gets the folder's path so that a
  // fault can be aimed at the folder itself and not at MENU.RIP.
  std::function<void(support::FaultyFiles&, const std::string& dir)> arrange;
  SaveResult result;
  int error;
  bool in_place;
  const char* after;  // what it holds after, or none
  bool restored = false;
  bool incomplete = false;
};

// Which path a save takes, and what a failure leaves: the old file whole,
// or put back after a failed write in place, and never a temporary file.
TEST(Output, PathsAndFailuresThroughTheDouble) {
  using support::FileCall;
  auto links = [](unsigned n) { return [n](FileStatus& st) { st.links = n; }; };
  // Only the reported link count is 2. That is enough to choose the write in place, and with no
  // real second name the folder still counts one entry.
  auto hard_link = [&](auto& f, auto&) { f.report("MENU.RIP", links(2)); };
  // The saved text "new menu\n" in its DOS form, 10 bytes against the 20 of kOld, so a write in
  // place also has to shorten the file.
  const char* const kNew = "new menu\r\n";
  const char* const kOld = "the old menu, longer";
  const SaveCase cases[] = {
      {"new file", nullptr, [](auto&, auto&) {}, SaveResult::ok, 0, false, kNew},
      {"replaced", kOld, [](auto&, auto&) {}, SaveResult::ok, 0, false, kNew},
      {"no Unix modes: ENOSYS, new", nullptr,
       [](auto& f, auto&) { f.fail(FileCall::change_mode, ENOSYS); }, SaveResult::ok, 0, false,
       kNew},
      {"no Unix modes: EPERM, existing", kOld,
       [](auto& f, auto&) { f.fail(FileCall::change_mode, EPERM); }, SaveResult::ok, 0, false,
       kNew},
      {"no Unix modes: EOPNOTSUPP", kOld,
       [](auto& f, auto&) { f.fail(FileCall::change_mode, EOPNOTSUPP); }, SaveResult::ok, 0, false,
       kNew},
      {"fchmod EIO", kOld, [](auto& f, auto&) { f.fail(FileCall::change_mode, EIO); },
       SaveResult::cannot_write, EIO, false, kOld},
      {"file too large", kOld, [](auto& f, auto&) { f.fail(FileCall::write, EFBIG, "", 4); },
       SaveResult::cannot_write, EFBIG, false, kOld},
      {"disk full, new", nullptr, [](auto& f, auto&) { f.fail(FileCall::write, ENOSPC); },
       SaveResult::cannot_write, ENOSPC, false, nullptr},
      {"close fails", kOld, [](auto& f, auto&) { f.fail(FileCall::close, EIO); },
       SaveResult::cannot_write, EIO, false, kOld},
      {"rename across devices", kOld, [](auto& f, auto&) { f.fail(FileCall::rename, EXDEV); },
       SaveResult::cannot_write, EXDEV, false, kOld},
      {"no temporary file possible, new", nullptr,
       [](auto& f, auto&) { f.fail(FileCall::create_temporary, ENAMETOOLONG); },
       SaveResult::cannot_create, ENAMETOOLONG, false, nullptr},
      // Out of inodes or quota: the old file is no fallback to write over.
      {"no temporary file possible, existing: refused", kOld,
       [](auto& f, auto&) { f.fail(FileCall::create_temporary, ENOSPC); },
       SaveResult::cannot_create, ENOSPC, false, kOld},
      {"EMFILE for the temporary file: refused", kOld,
       [](auto& f, auto&) { f.fail(FileCall::create_temporary, EMFILE); },
       SaveResult::cannot_create, EMFILE, false, kOld},
      {"write-protected: refused", kOld,
       [](auto& f, auto&) { f.fail(FileCall::may_write, EACCES, "MENU.RIP"); },
       SaveResult::cannot_create, EACCES, false, kOld},
      {"a second hard link: in place", kOld, hard_link, SaveResult::ok, 0, true, kNew},
      {"a foreign owner that cannot be given: in place", kOld,
       [](auto& f, auto&) {
         // A reported owner other than the user's own forces an attempt to give the new file away.
         // The failure is arranged too, because a test run as root could really do it.
         f.report("MENU.RIP", [](FileStatus& st) { st.owner = 4242; });
         f.fail(FileCall::change_owner, EPERM);
       },
       SaveResult::ok, 0, true, kNew},
      {"no owners kept (ENOSYS) and a foreign owner: in place", kOld,
       [](auto& f, auto&) {
         f.report("MENU.RIP", [](FileStatus& st) { st.group = 4242; });
         // ENOSYS is excused for change_mode in the rows above, but not here: replacing the file
         // would lose its foreign group, so it is written in place.
         f.fail(FileCall::change_owner, ENOSYS);
       },
       SaveResult::ok, 0, true, kNew},
      {"attributes that cannot be given: in place", kOld,
       [](auto& f, auto&) { f.fail(FileCall::copy_attributes, EPERM); }, SaveResult::ok, 0, true,
       kNew},
      {"a folder this user may not write: in place", kOld,
       [](auto& f, const std::string& dir) { f.fail(FileCall::may_write, EACCES, dir); },
       SaveResult::ok, 0, true, kNew},
      {"in place, no room: untouched", kOld,
       [&](auto& f, auto& d) {
         hard_link(f, d);
         // The room is reserved before the first byte is written, so the old file is whole without
         // being put back, and restored stays false.
         f.fail(FileCall::reserve, ENOSPC);
       },
       SaveResult::cannot_write, ENOSPC, true, kOld},
      {"in place, EIO half-way: the old bytes put back", kOld,
       [&](auto& f, auto& d) {
         hard_link(f, d);
         // The 4 lets four bytes through before the error, leaving "new old menu, longer". The
         // fault is used up by then, so the write that puts the old bytes back succeeds.
         f.fail(FileCall::write_at, EIO, "", 4);
       },
       SaveResult::cannot_write, EIO, true, kOld, true},
      {"in place, the cut fails: the old bytes put back", kOld,
       [&](auto& f, auto& d) {
         hard_link(f, d);
         // Ten new bytes over twenty old ones need a cut; its failure must undo the save just as a
         // failed write does.
         f.fail(FileCall::truncate, EIO);
       },
       SaveResult::cannot_write, EIO, true, kOld, true},
      {"in place, nothing can be put back: said so", kOld,
       [&](auto& f, auto& d) {
         hard_link(f, d);
         f.fail(FileCall::write_at, EIO, "", 4);
         // A second fault for the same call: the first stops the new bytes after four, this one
         // stops the putting back. The file keeps "new " followed by the old text from its fifth
         // byte, and incomplete reports it.
         f.fail(FileCall::write_at, EIO);
       },
       SaveResult::cannot_write, EIO, true, "new old menu, longer", false, true},
  };
  for (const SaveCase& c : cases) {
    // A fresh folder and a fresh double for each row keep unused faults and leftover files out of
    // the next one.
    ScratchDir dir;
    if (c.before) write_file(dir / "MENU.RIP", c.before);
    support::FaultyFiles files(system_files());
    c.arrange(files, dir.path());
    const SaveOutcome outcome = save_output(files, dir / "MENU.RIP", "new menu\n");
    EXPECT_EQ(outcome.result, c.result) << c.name;
    EXPECT_EQ(outcome.error, c.error) << c.name;
    EXPECT_EQ(outcome.in_place, c.in_place) << c.name;
    EXPECT_EQ(outcome.restored, c.restored) << c.name;
    EXPECT_EQ(outcome.incomplete, c.incomplete) << c.name;
    // A missing file is compared as the text "(none)", so absence and contents go through one
    // check.
    const std::string after =
        support::exists(dir / "MENU.RIP") ? read_file(dir / "MENU.RIP") : "(none)";
    EXPECT_EQ(after, c.after ? c.after : "(none)") << c.name;
    int entries = 0;
    for (auto& e : std::filesystem::directory_iterator(dir.path())) (void)e, ++entries;
    EXPECT_EQ(entries, c.after ? 1 : 0) << c.name << ": a temporary file left";
  }
}

// Where readers cannot be kept out, a file written in place is, between
// any two calls, one of its contents whole, the old or the new, with
// nothing after it but Ctrl-Z's: never the new bytes on the old tail (nor,
// in an ANS file, the old SAUCE record at its end), never the new head cut
// short. So it is on the way back too, when the cut fails.
TEST(Output, InPlaceEveryStepIsOneFileThenCtrlZs) {
  using support::FileCall;
  const std::string record = "\x1aSAUCE00" + std::string(121, 'r');
  struct Case {
    const char* name;
    std::string before, after;
  };
  const Case cases[] = {
      {"shorter", "the old menu, which is longer\r\n", "new menu\r\n"},
      {"longer", "old menu\r\n", "the new menu, which is longer\r\n"},
      {"as long", "old menu\r\n", "new menu\r\n"},
      {"from an empty file", "", "new menu\r\n"},
      {"a screen and record, shorter by more than a record", std::string(400, 'o') + record,
       std::string(200, 'n') + record},
      {"a screen and record, shorter by less", std::string(400, 'o') + record,
       std::string(350, 'n') + record},
  };
  for (const Case& c : cases)
    for (const bool cut_fails : {false, true}) {
      const std::string name = std::string(c.name) + (cut_fails ? ", the cut failing" : "");
      ScratchDir dir;
      const std::string path = dir / "MENU.ANS";
      write_file(path, c.before);
      support::FaultyFiles files(system_files());
      files.report("MENU.ANS", [](FileStatus& st) { st.links = 2; });
      // As where no lease can be had; the test's own looks are readers.
      files.fail_always(FileCall::keep_readers_out, ENOSYS);
      if (cut_fails) files.fail(FileCall::truncate, EIO);
      std::vector<std::string> seen;
      auto look = [&] { seen.push_back(read_file(path)); };
      for (FileCall call : {FileCall::write_at, FileCall::truncate})
        files.on(call, look, "MENU.ANS");
      const SaveOutcome outcome = save_output(files, path, c.after, Content::binary);
      look();
      EXPECT_TRUE(outcome.in_place) << name;
      EXPECT_EQ(outcome.restored, cut_fails) << name;
      EXPECT_EQ(seen.back(), cut_fails ? c.before : c.after) << name;
      for (const std::string& bytes : seen) {
        const std::string& whole =
            bytes.compare(0, c.after.size(), c.after) == 0 ? c.after : c.before;
        EXPECT_TRUE(bytes.compare(0, whole.size(), whole) == 0 &&
                    bytes.find_first_not_of('\x1a', whole.size()) == std::string::npos)
            << name << ": " << bytes;
      }
    }
}

// Bytes the file holds already are not written again: the same file, the
// same modification time, no temporary file made.
TEST(Output, UnchangedBytesAreLeftAlone) {
  ScratchDir dir;
  write_file(dir / "MENU.RIP", "same\r\n");
  // The second entry is the modification time. A date far in the past shows any rewrite, where a
  // current time could match by chance within one clock tick.
  struct timespec old_times[2] = {{1000000000, 0}, {1000000000, 0}};
  ASSERT_EQ(utimensat(AT_FDCWD, (dir / "MENU.RIP").c_str(), old_times, 0), 0);
  struct stat before, after;
  ASSERT_EQ(stat((dir / "MENU.RIP").c_str(), &before), 0);
  support::FaultyFiles files(system_files());
  // The text passed has a bare line feed while the file holds CR LF, so the comparison has to be
  // made on the converted bytes.
  const SaveOutcome outcome = save_output(files, dir / "MENU.RIP", "same\n");
  EXPECT_EQ(outcome.result, SaveResult::ok);
  EXPECT_TRUE(outcome.unchanged);
  ASSERT_EQ(stat((dir / "MENU.RIP").c_str(), &after), 0);
  // A replacement by rename would bring another inode even with equal bytes.
  EXPECT_EQ(after.st_ino, before.st_ino);
  EXPECT_EQ(after.st_mtim.tv_sec, 1000000000);
  // The recorded calls are read before the next save, which does write and would add its own to
  // the list.
  for (const auto& [call, path] : files.calls)
    EXPECT_TRUE(call != support::FileCall::create_temporary && call != support::FileCall::write &&
                call != support::FileCall::open_existing)
        << path;
  // One byte different is written.
  EXPECT_FALSE(save_output(files, dir / "MENU.RIP", "sane\n").unchanged);
  // "sane" is as long as "same", so comparing sizes alone would have missed the change.
  EXPECT_EQ(read_file(dir / "MENU.RIP"), "sane\r\n");
}

// A menu's outputs change together: when one cannot be made ready, none is
// replaced; when a write in place fails, every file written in place is
// put back and no rename happens.
TEST(Output, ABatchChangesAllOrNone) {
  using support::FileCall;
  // commit_reached tells the two kinds of failure apart: false when a prepare is refused, true
  // when the three are ready and commit itself fails.
  struct Case {
    const char* name;
    std::function<void(support::FaultyFiles&)> arrange;
    bool commit_reached;
  };
  // The faults in prepare hit the third file, when A.RIP and B.TXT are already prepared and have
  // to be given up.
  const Case cases[] = {
      {"the third is write-protected",
       [](auto& f) { f.fail(FileCall::may_write, EACCES, "C.ANS"); }, false},
      {"the third has no room in place",
       [](auto& f) {
         f.report("C.ANS", [](FileStatus& st) { st.links = 2; });
         f.fail(FileCall::reserve, ENOSPC, "C.ANS");
       },
       false},
      {"the second's write in place fails",
       [](auto& f) {
         f.report("B.TXT", [](FileStatus& st) { st.links = 2; });
         // Three bytes, "new", land over "old" before the error. B.TXT alone is written in place,
         // and as such writes come before the renames, A.RIP and C.ANS are still untouched.
         f.fail(FileCall::write_at, EIO, "B.TXT", 3);
       },
       true},
  };
  for (const Case& c : cases) {
    ScratchDir dir;
    for (const char* name : {"A.RIP", "B.TXT", "C.ANS"}) write_file(dir / name, "old");
    support::FaultyFiles files(system_files());
    c.arrange(files);
    bool all_ready = true;
    SaveOutcome outcome;
    {
      // The inner scope ends the batch before the checks; its destructor removes the temporary
      // files that the count below would otherwise find.
      OutputBatch batch(files);
      for (const char* name : {"A.RIP", "B.TXT", "C.ANS"}) {
        outcome = batch.prepare(dir / name, "new\n");
        if (outcome.result != SaveResult::ok) {
          all_ready = false;
          break;
        }
      }
      if (all_ready) outcome = batch.commit();
    }
    EXPECT_EQ(all_ready, c.commit_reached) << c.name;
    // outcome is that of the refused prepare or of commit, whichever came last.
    EXPECT_NE(outcome.result, SaveResult::ok) << c.name;
    for (const char* name : {"A.RIP", "B.TXT", "C.ANS"})
      EXPECT_EQ(read_file(dir / name), "old") << c.name << ": " << name;
    int entries = 0;
    for (auto& e : std::filesystem::directory_iterator(dir.path())) (void)e, ++entries;
    EXPECT_EQ(entries, 3) << c.name << ": a temporary file left";
  }
}

// A signal that ends the run while a menu's files are written in place
// puts their old bytes back before the process ends by it, wherever it
// comes: part-way through a write, between the write and the cut, in the
// next file's write once the first is done, at the rename of a third. The
// temporary file goes too. The signal is raised in a child, at that call,
// with the run's own signal policy in force.
TEST(Output, ASignalPutsBackTheFilesWrittenInPlace) {
  using support::FileCall;
  struct Case {
    const char* name;
    FileCall call;
    const char* file;
    int nth;       // at that call of the file's
    size_t after;  // bytes into the write
    int signal;
  };
  const Case cases[] = {
      {"part-way through a shorter file's write", FileCall::write_at, "A.ANS", 1, 5, SIGTERM},
      {"between the write and the cut", FileCall::truncate, "A.ANS", 1, 0, SIGINT},
      {"part-way through the next, longer, file's write", FileCall::write_at, "B.TXT", 2, 5,
       SIGHUP},
      {"at the rename of the third", FileCall::rename, "C.RIP", 1, 0, SIGTERM},
  };
  struct File {
    const char* name;
    std::string before, after;
  };
  // The first two are hard-linked, written in place: one grows shorter,
  // one longer.
  const File files[] = {
      {"A.ANS", "the old screen, which is longer\r\n", "new screen\r\n"},
      {"B.TXT", "old text\r\n", "the new text, which is longer\r\n"},
      {"C.RIP", "old script\r\n", "new script\r\n"},
  };
  for (const Case& c : cases) {
    ScratchDir dir;
    for (const File& f : files) write_file(dir / f.name, f.before);
    const pid_t pid = fork();
    if (pid == 0) {
      install_signal_policy();
      support::FaultyFiles faulty(system_files());
      for (const char* name : {"A.ANS", "B.TXT"})
        faulty.report(name, [](FileStatus& st) { st.links = 2; });
      int calls = 0;
      faulty.on(
          c.call,
          [&] {
            if (++calls == c.nth) raise(c.signal);
          },
          c.file, c.after);
      OutputBatch batch(faulty);
      for (const File& f : files)
        if (batch.prepare(dir / f.name, f.after, Content::binary).result != SaveResult::ok)
          _exit(2);
      batch.commit();
      _exit(0);  // the signal did not end the run
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid) << c.name;
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == c.signal) << c.name << ": " << status;
    for (const File& f : files) EXPECT_EQ(read_file(dir / f.name), f.before) << c.name;
    int entries = 0;
    for (auto& e : std::filesystem::directory_iterator(dir.path())) (void)e, ++entries;
    EXPECT_EQ(entries, 3) << c.name << ": a temporary file left";
  }
}

// A menu with every extra file has twelve outputs at most (with --board,
// --layout=narrow, --utf8 and --png): a signal at the first rename removes
// every one of their temporary files.
TEST(Output, ASignalRemovesEveryTemporaryFileOfABatch) {
  ScratchDir dir;
  const pid_t pid = fork();
  if (pid == 0) {
    install_signal_policy();
    support::FaultyFiles faulty(system_files());
    faulty.on(support::FileCall::rename, [] { raise(SIGTERM); });
    OutputBatch batch(faulty);
    for (int k = 0; k < 12; ++k)
      if (batch.prepare(dir / ("MENU" + std::to_string(k)), "new\n").result != SaveResult::ok)
        _exit(2);
    batch.commit();
    _exit(0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM) << status;
  for (auto& e : std::filesystem::directory_iterator(dir.path()))
    ADD_FAILURE() << e.path().filename() << " left";
}

// Two names for one file are refused, naming the first.
TEST(Output, TwoOutputsThatAreOneFileAreRefused) {
  ScratchDir dir;
  write_file(dir / "MENU.ANS", "old");
  // The link and its target are two names but one file, which shows only once the link is
  // followed.
  ASSERT_EQ(symlink("MENU.ANS", (dir / "MENU.RIP").c_str()), 0);
  OutputBatch batch(system_files());
  ASSERT_EQ(batch.prepare(dir / "MENU.ANS", "a").result, SaveResult::ok);
  const SaveOutcome second = batch.prepare(dir / "MENU.RIP", "b");
  EXPECT_EQ(second.result, SaveResult::cannot_create);
  EXPECT_EQ(second.same_as, dir / "MENU.ANS");
  // Not there yet, the same name twice.
  ASSERT_EQ(batch.prepare(dir / "NEW.TXT", "c").result, SaveResult::ok);
  // With no file there yet to compare, the name alone has to give the duplicate away. The refusal
  // above did not end the batch, which still took NEW.TXT once.
  EXPECT_EQ(batch.prepare(dir / "NEW.TXT", "d").same_as, dir / "NEW.TXT");
}

}  // namespace
}  // namespace glymora
