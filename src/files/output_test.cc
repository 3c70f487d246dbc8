#include "files/output.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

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
  EXPECT_EQ(save_output(system_files(), dir / "nowhere/MAIN.RIP", "x").result, SaveResult::cannot_create);
}

}  // namespace
}  // namespace glymora
