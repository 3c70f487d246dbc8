// Replacing menus in a board's own set-up, through the real binary: files
// that belong to the board's account, hard links into the board's folders,
// folders and files with different rights, and a FAT volume. Root is needed
// for the scratch user and the mounts; elsewhere these tests skip.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cstdlib>
#include <filesystem>

#include "support/run.h"
#include "support/worked.h"

namespace glymora {
namespace {

namespace fs = std::filesystem;
using support::read_file;
using support::ScratchDir;
using support::write_file;

const auto& kNames = support::kOutputNames;
std::string golden(const std::string& name) { return support::worked_golden(name); }

int shell(const std::string& command) {
  return std::system((command + " >/dev/null 2>&1").c_str());
}

// A system account made for one test and removed after it.
class ScratchUser {
 public:
  ScratchUser() : name_("glytest" + std::to_string(getpid())) {
    if (geteuid() != 0) return;
    // Tests run side by side: useradd may find the user database locked,
    // for seconds on a loaded machine.
    bool added = false;
    for (int tries = 0; tries < 300 && !added; ++tries) {
      added = shell("useradd --system --no-create-home --user-group --shell /usr/sbin/nologin " +
                    name_) == 0;
      if (!added) usleep(100000);
    }
    if (!added) return;
    if (const struct passwd* pw = getpwnam(name_.c_str())) {
      uid_ = static_cast<long>(pw->pw_uid);
      gid_ = static_cast<long>(pw->pw_gid);
    }
  }
  ~ScratchUser() {
    for (int tries = 0; uid_ >= 0 && tries < 300 && shell("userdel " + name_) != 0; ++tries)
      usleep(100000);
  }
  bool ok() const { return uid_ >= 0; }
  long uid() const { return uid_; }
  long gid() const { return gid_; }

 private:
  std::string name_;
  long uid_ = -1, gid_ = -1;
};

// A scratch folder the scratch user may enter, holding the datafile.
void board_folder(const ScratchDir& dir) {
  chmod(dir.path().c_str(), 0755);
  write_file(dir / "MENU.DAT", golden("input.dat"));
  chmod((dir / "MENU.DAT").c_str(), 0644);
}

void earlier_outputs(const ScratchDir& dir, long uid, long gid, mode_t mode) {
  for (const char* name : kNames) {
    write_file(dir / name, std::string("earlier ") + name);
    ASSERT_EQ(chown((dir / name).c_str(), static_cast<uid_t>(uid), static_cast<gid_t>(gid)), 0);
    chmod((dir / name).c_str(), mode);
  }
}

struct stat status_of(const std::string& path) {
  struct stat st = {};
  stat(path.c_str(), &st);
  return st;
}

#define NEEDS_SCRATCH_USER(user) \
  if (!(user).ok()) GTEST_SKIP() << "needs root and useradd to make a scratch user"

TEST(BoardFiles, RootKeepsTheBoardsOwnerGroupAndMode) {
  ScratchUser bbs;
  NEEDS_SCRATCH_USER(bbs);
  ScratchDir dir;
  board_folder(dir);
  earlier_outputs(dir, bbs.uid(), bbs.gid(), 0640);
  support::Run run = support::run_glymora({"MENU.DAT"}, dir.path());
  EXPECT_EQ(run.status, 0) << run.err;
  for (const char* name : kNames) {
    const struct stat st = status_of(dir / name);
    EXPECT_EQ(static_cast<long>(st.st_uid), bbs.uid()) << name;
    EXPECT_EQ(static_cast<long>(st.st_gid), bbs.gid()) << name;
    EXPECT_EQ(st.st_mode & 07777, 0640u) << name;
    EXPECT_EQ(read_file(dir / name), golden(name)) << name;
  }
}

TEST(BoardFiles, AHardLinkIntoTheBoardSeesTheNewMenu) {
  ScratchDir dir;
  board_folder(dir);
  earlier_outputs(dir, static_cast<long>(geteuid()), static_cast<long>(getegid()), 0644);
  fs::create_directories(dir / "board/text/menu");
  ASSERT_EQ(link((dir / "MENU.ANS").c_str(), (dir / "board/text/menu/main.ans").c_str()), 0);
  support::Run run = support::run_glymora({"MENU.DAT"}, dir.path());
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(read_file(dir / "board/text/menu/main.ans"), golden("MENU.ANS"));
  EXPECT_EQ(status_of(dir / "MENU.ANS").st_nlink, 2u);
}

TEST(BoardFiles, AReadOnlyFolderWithWritableFiles) {
  ScratchUser op;
  NEEDS_SCRATCH_USER(op);
  ScratchDir dir;  // root's, 0755: the operator may not create files in it
  board_folder(dir);
  earlier_outputs(dir, op.uid(), op.gid(), 0644);
  support::RunOptions as_operator;
  as_operator.user = op.uid();
  as_operator.group = op.gid();
  support::Run run = support::run_glymora({"MENU.DAT"}, dir.path(), as_operator);
  EXPECT_EQ(run.status, 0) << run.out << run.err;
  for (const char* name : kNames) EXPECT_EQ(read_file(dir / name), golden(name)) << name;
}

TEST(BoardFiles, WriteProtectedMenusAreRefused) {
  ScratchUser op;
  NEEDS_SCRATCH_USER(op);
  ScratchDir dir;
  board_folder(dir);
  ASSERT_EQ(chown(dir.path().c_str(), static_cast<uid_t>(op.uid()), static_cast<gid_t>(op.gid())),
            0);
  earlier_outputs(dir, op.uid(), op.gid(), 0444);
  support::RunOptions as_operator;
  as_operator.user = op.uid();
  as_operator.group = op.gid();
  support::Run run = support::run_glymora({"MENU.DAT"}, dir.path(), as_operator);
  EXPECT_EQ(run.status, 2);
  const std::string message = "\nCannot create output RIPfile MENU.RIP\n";
  EXPECT_EQ(run.out.substr(run.out.size() - message.size()), message);
  EXPECT_EQ(run.err, "glymora: MENU.RIP: Permission denied\n");
  for (const char* name : kNames)
    EXPECT_EQ(read_file(dir / name), std::string("earlier ") + name) << name;
}

// What the board set up beyond the mode: an access control list that lets
// the board's account read a menu its group may not, and an extended
// attribute. The new file has both, and the mode is no wider.
TEST(BoardFiles, AccessControlListsAndAttributesAreKept) {
  if (shell("command -v setfacl && command -v getfacl && command -v setfattr && "
            "command -v getfattr") != 0)
    GTEST_SKIP() << "setfacl or setfattr is missing (Debian acl, attr)";
  ScratchDir dir;
  board_folder(dir);
  earlier_outputs(dir, static_cast<long>(geteuid()), static_cast<long>(getegid()), 0600);
  const std::string ans = dir / "MENU.ANS";
  if (shell("setfacl -m u:nobody:r " + ans) != 0 ||
      shell("setfattr -n user.board -v main-menu " + ans) != 0)
    GTEST_SKIP() << "this file system keeps no access control lists or user attributes";
  auto attributes = [&] {
    const std::string listing = dir / "listing";
    std::system(("(getfacl --omit-header " + ans + "; getfattr -d " + ans + ") >" + listing +
                 " 2>/dev/null")
                    .c_str());
    return read_file(listing);
  };
  const std::string before = attributes();
  ASSERT_NE(before.find("user:nobody:r--"), std::string::npos) << before;
  ASSERT_NE(before.find("user.board=\"main-menu\""), std::string::npos) << before;
  const mode_t mode = status_of(ans).st_mode & 07777;
  support::Run run = support::run_glymora({"MENU.DAT"}, dir.path());
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(read_file(ans), golden("MENU.ANS"));
  EXPECT_EQ(attributes(), before);
  EXPECT_EQ(status_of(ans).st_mode & 07777, mode);
}

// A run that makes the same bytes again leaves every file alone, so that
// make and rsync see only real changes.
TEST(BoardFiles, UnchangedMenusAreNotWrittenAgain) {
  ScratchDir dir;
  board_folder(dir);
  ASSERT_EQ(support::run_glymora({"-q", "MENU.DAT"}, dir.path()).status, 0);
  struct timespec long_ago[2] = {{1000000000, 0}, {1000000000, 0}};
  for (const char* name : kNames)
    ASSERT_EQ(utimensat(AT_FDCWD, (dir / name).c_str(), long_ago, 0), 0);
  const struct stat rip_before = status_of(dir / "MENU.RIP");
  write_file(dir / "MENU.TXT", "changed by hand\r\n");
  ASSERT_EQ(support::run_glymora({"-q", "MENU.DAT"}, dir.path()).status, 0);
  for (const char* name : {"MENU.RIP", "MENU.ANS"})
    EXPECT_EQ(status_of(dir / name).st_mtim.tv_sec, 1000000000) << name;
  EXPECT_EQ(status_of(dir / "MENU.RIP").st_ino, rip_before.st_ino);
  EXPECT_EQ(read_file(dir / "MENU.TXT"), golden("MENU.TXT"));
}

TEST(BoardFiles, AFatVolumeTakesAllThreeFiles) {
  if (access("/dev/fuse", R_OK | W_OK) != 0) GTEST_SKIP() << "no /dev/fuse here";
  if (shell("(command -v fusefat && command -v mkfs.vfat && command -v fusermount)") != 0)
    GTEST_SKIP() << "fusefat, mkfs.vfat or fusermount is missing";
  ScratchDir dir;
  const std::string image = dir / "fat.img", mount = dir / "mnt";
  fs::create_directory(mount);
  ASSERT_EQ(shell("truncate -s 4M " + image + " && mkfs.vfat " + image), 0);
  if (shell("fusefat -o rw+ " + image + " " + mount) != 0)
    GTEST_SKIP() << "fusefat could not mount here";
  write_file(mount + "/MENU.DAT", golden("input.dat"));
  support::Run run = support::run_glymora({"MENU.DAT"}, mount);
  std::string contents[3];
  for (int k = 0; k < 3; ++k) contents[k] = read_file(mount + "/" + kNames[k]);
  shell("fusermount -u " + mount);
  EXPECT_EQ(run.status, 0) << run.out << run.err;
  for (int k = 0; k < 3; ++k) EXPECT_EQ(contents[k], golden(kNames[k])) << kNames[k];
}

}  // namespace
}  // namespace glymora
