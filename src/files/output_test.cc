#include "files/output.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <filesystem>
#include <functional>

#include "support/doubles.h"
#include "support/run.h"

namespace glymora {
namespace {

using support::read_file;
using support::ScratchDir;
using support::write_file;

TEST(Output, LineFeedsBecomeCrLf) {
  EXPECT_EQ(to_dos_text("\nab\n\ncd"), "\r\nab\r\n\r\ncd");
  EXPECT_EQ(to_dos_text("\x1b[2J\xC4"), "\x1b[2J\xC4");
}

TEST(Output, ReplacesWholeAndLeavesNoTemporaryFile) {
  ScratchDir dir;
  write_file(dir / "MAIN.TXT", "old contents that are longer");
  ASSERT_EQ(save_output(system_files(), dir / "MAIN.TXT", "new\n").result, SaveResult::ok);
  EXPECT_EQ(read_file(dir / "MAIN.TXT"), "new\r\n");
  int entries = 0;
  for (auto& e : std::filesystem::directory_iterator(dir.path())) (void)e, ++entries;
  EXPECT_EQ(entries, 1);
}

TEST(Output, FollowsLinkAndKeepsMode) {
  ScratchDir dir;
  std::filesystem::create_directory(dir / "bbs");
  write_file(dir / "bbs/MAIN.ANS", "old");
  chmod((dir / "bbs/MAIN.ANS").c_str(), 0600);
  ASSERT_EQ(symlink("bbs/MAIN.ANS", (dir / "MAIN.ANS").c_str()), 0);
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

struct SaveCase {
  const char* name;
  bool existing;  // MENU.RIP holds "old" before the save
  std::function<void(support::FaultyFiles&, const std::string& dir)> arrange;
  SaveResult result;
  int error;
  bool in_place;
};

// Which path a save takes, and what a failure leaves: the old file whole
// after a failed replacement, and never a temporary file.
TEST(Output, PathsAndFailuresThroughTheDouble) {
  using support::FileCall;
  auto links = [](unsigned n) { return [n](FileStatus& st) { st.links = n; }; };
  const SaveCase cases[] = {
      {"new file", false, [](auto&, auto&) {}, SaveResult::ok, 0, false},
      {"replaced", true, [](auto&, auto&) {}, SaveResult::ok, 0, false},
      {"no Unix modes: ENOSYS, new", false,
       [](auto& f, auto&) { f.fail(FileCall::change_mode, ENOSYS); }, SaveResult::ok, 0, false},
      {"no Unix modes: EPERM, existing", true,
       [](auto& f, auto&) { f.fail(FileCall::change_mode, EPERM); }, SaveResult::ok, 0, false},
      {"no Unix modes: EOPNOTSUPP", true,
       [](auto& f, auto&) { f.fail(FileCall::change_mode, EOPNOTSUPP); }, SaveResult::ok, 0, false},
      {"fchmod EIO", true, [](auto& f, auto&) { f.fail(FileCall::change_mode, EIO); },
       SaveResult::cannot_write, EIO, false},
      {"file too large", true, [](auto& f, auto&) { f.fail(FileCall::write, EFBIG); },
       SaveResult::cannot_write, EFBIG, false},
      {"disk full, new", false, [](auto& f, auto&) { f.fail(FileCall::write, ENOSPC); },
       SaveResult::cannot_write, ENOSPC, false},
      {"close fails", true, [](auto& f, auto&) { f.fail(FileCall::close, EIO); },
       SaveResult::cannot_write, EIO, false},
      {"rename across devices", true, [](auto& f, auto&) { f.fail(FileCall::rename, EXDEV); },
       SaveResult::cannot_write, EXDEV, false},
      {"a second hard link: in place", true,
       [&](auto& f, auto&) { f.report("MENU.RIP", links(2)); }, SaveResult::ok, 0, true},
      {"in place, disk full", true,
       [&](auto& f, auto&) {
         f.report("MENU.RIP", links(2));
         f.fail(FileCall::write, ENOSPC);
       },
       SaveResult::cannot_write, ENOSPC, true},
      {"a foreign owner that cannot be given: in place", true,
       [](auto& f, auto&) {
         f.report("MENU.RIP", [](FileStatus& st) { st.owner = 4242; });
         f.fail(FileCall::change_owner, EPERM);
       },
       SaveResult::ok, 0, true},
      {"no owners kept (ENOSYS) and a foreign owner: in place", true,
       [](auto& f, auto&) {
         f.report("MENU.RIP", [](FileStatus& st) { st.group = 4242; });
         f.fail(FileCall::change_owner, ENOSYS);
       },
       SaveResult::ok, 0, true},
      {"a folder this user may not write: in place", true,
       [](auto& f, const std::string& dir) { f.fail(FileCall::may_write, EACCES, dir); },
       SaveResult::ok, 0, true},
      {"write-protected: refused", true,
       [](auto& f, auto&) { f.fail(FileCall::may_write, EACCES, "MENU.RIP"); },
       SaveResult::cannot_create, EACCES, false},
      {"no temporary file possible, new", false,
       [](auto& f, auto&) { f.fail(FileCall::create_temporary, ENAMETOOLONG); },
       SaveResult::cannot_create, ENAMETOOLONG, false},
      {"no temporary file possible: in place", true,
       [](auto& f, auto&) { f.fail(FileCall::create_temporary, ENAMETOOLONG); }, SaveResult::ok, 0,
       true},
  };
  for (const SaveCase& c : cases) {
    ScratchDir dir;
    if (c.existing) write_file(dir / "MENU.RIP", "old");
    support::FaultyFiles files(system_files());
    c.arrange(files, dir.path());
    const SaveOutcome outcome = save_output(files, dir / "MENU.RIP", "new\n");
    EXPECT_EQ(outcome.result, c.result) << c.name;
    EXPECT_EQ(outcome.error, c.error) << c.name;
    EXPECT_EQ(outcome.in_place, c.in_place) << c.name;
    const bool replaced_whole = c.result == SaveResult::ok;
    const std::string after =
        support::exists(dir / "MENU.RIP") ? read_file(dir / "MENU.RIP") : "(none)";
    if (replaced_whole)
      EXPECT_EQ(after, "new\r\n") << c.name;
    else if (!c.in_place)
      EXPECT_EQ(after, c.existing ? "old" : "(none)") << c.name;
    int entries = 0;
    for (auto& e : std::filesystem::directory_iterator(dir.path())) (void)e, ++entries;
    EXPECT_EQ(entries, c.existing || replaced_whole ? 1 : 0) << c.name << ": a temporary file left";
  }
}

}  // namespace
}  // namespace glymora
