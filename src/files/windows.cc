// The file system of Windows: names are UTF-8 inside glymora and UTF-16 at
// the system; every file is opened in binary mode, so the CR LF of DOS text
// is glymora's own and the C runtime adds none.
#include <algorithm>

#include <fcntl.h>
#include <io.h>
#include <share.h>
#include <sys/stat.h>
#include <cerrno>
#include <random>

#include "files/files.h"
#include "files/lock.h"
#include "platform/platform.h"
#include "platform/windows_api.h"

namespace glymora {

namespace {

// The errno a Windows error stands for, so that reasons read as elsewhere.
int errno_of(DWORD error) {
  switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_DRIVE:
    case ERROR_BAD_NETPATH:
      return ENOENT;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
    case ERROR_WRITE_PROTECT:
      return EACCES;
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS:
      return EEXIST;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
      return ENOSPC;
    case ERROR_NOT_SAME_DEVICE:
      return EXDEV;
    case ERROR_FILENAME_EXCED_RANGE:
      return ENAMETOOLONG;
    case ERROR_DIRECTORY:
      return ENOTDIR;
    case ERROR_NOT_SUPPORTED:
    case ERROR_CALL_NOT_IMPLEMENTED:
      return ENOSYS;
    default:
      return EIO;
  }
}

void fill(const BY_HANDLE_FILE_INFORMATION& info, FileStatus& status) {
  status.directory = info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY;
  status.regular = !status.directory && !(info.dwFileAttributes & FILE_ATTRIBUTE_DEVICE);
  status.mode = info.dwFileAttributes & FILE_ATTRIBUTE_READONLY ? 0444 : 0666;
  status.links = info.nNumberOfLinks;
  status.size = static_cast<unsigned long long>(info.nFileSizeHigh) << 32 | info.nFileSizeLow;
  status.device = info.dwVolumeSerialNumber;
  status.inode = static_cast<unsigned long long>(info.nFileIndexHigh) << 32 | info.nFileIndexLow;
}

int status_of(HANDLE handle, FileStatus& status) {
  BY_HANDLE_FILE_INFORMATION info;
  if (!GetFileInformationByHandle(handle, &info)) return errno_of(GetLastError());
  fill(info, status);
  return 0;
}

// A lock on the first byte of the lock file, taken with LockFileEx; let go
// before the handle closes, since Windows may let go of one closed with it
// only later.
class ByteLock : public FileLock {
 public:
  explicit ByteLock(HANDLE handle) : handle_(handle) {}
  ~ByteLock() override {
    OVERLAPPED at = {};
    UnlockFileEx(handle_, 0, 1, 0, &at);
    CloseHandle(handle_);
  }
  ByteLock(const ByteLock&) = delete;
  ByteLock& operator=(const ByteLock&) = delete;

 private:
  HANDLE handle_;
};

// The lock file, made hidden when missing, or opened to read alone where
// this user may not write it, which is all LockFileEx needs; any process may
// read, write or remove it meanwhile.
HANDLE open_lock_file(const std::string& path) {
  const std::wstring name = wide(path);
  constexpr DWORD kShare = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
  HANDLE handle = CreateFileW(name.c_str(), GENERIC_READ | GENERIC_WRITE, kShare, nullptr,
                              OPEN_ALWAYS, FILE_ATTRIBUTE_HIDDEN, nullptr);
  if (handle == INVALID_HANDLE_VALUE && GetLastError() == ERROR_ACCESS_DENIED)
    handle = CreateFileW(name.c_str(), GENERIC_READ, kShare, nullptr, OPEN_EXISTING,
                         FILE_ATTRIBUTE_NORMAL, nullptr);
  return handle;
}

// EAGAIN while another process holds the lock, unless `wait`.
int lock_once(HANDLE handle, bool wait) {
  OVERLAPPED at = {};
  const DWORD flags = LOCKFILE_EXCLUSIVE_LOCK | (wait ? 0 : LOCKFILE_FAIL_IMMEDIATELY);
  if (LockFileEx(handle, flags, 0, 1, 0, &at)) return 0;
  const DWORD error = GetLastError();
  return error == ERROR_LOCK_VIOLATION ? EAGAIN : errno_of(error);
}

// One try at putting `source` in `target`'s place: ReplaceFileW keeps the
// replaced file's ACL and attributes; a new name is moved into place.
DWORD rename_once(const std::wstring& source, const std::wstring& target) {
  if (GetFileAttributesW(target.c_str()) != INVALID_FILE_ATTRIBUTES &&
      ReplaceFileW(target.c_str(), source.c_str(), nullptr, REPLACEFILE_IGNORE_MERGE_ERRORS,
                   nullptr, nullptr))
    return ERROR_SUCCESS;
  if (MoveFileExW(source.c_str(), target.c_str(),
                  MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
    return ERROR_SUCCESS;
  return GetLastError();
}

class WindowsFileSystem : public FileSystem {
 public:
  int status(const std::string& path, FileStatus& status) override {
    // Folders open only with backup semantics; reading attributes is enough.
    HANDLE handle = CreateFileW(wide(path).c_str(), FILE_READ_ATTRIBUTES,
                                FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return errno_of(GetLastError());
    const int error = status_of(handle, status);
    CloseHandle(handle);
    return error;
  }
  // Links are not followed here: a name is the file it names.
  int link_status(const std::string& path, FileStatus& status) override {
    return this->status(path, status);
  }
  int read_link(const std::string&, std::string&) override { return EINVAL; }

  // Shared for deleting too, so that a run reading a menu (-n, or the old
  // bytes compared) never stops another from renaming its new one over it.
  int open_read(const std::string& path, int& fd) override {
    HANDLE handle = CreateFileW(wide(path).c_str(), GENERIC_READ,
                                FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return errno_of(GetLastError());
    fd = _open_osfhandle(reinterpret_cast<intptr_t>(handle), _O_RDONLY | _O_BINARY);
    if (fd < 0) {
      CloseHandle(handle);
      return EMFILE;
    }
    return 0;
  }
  int handle_status(int fd, FileStatus& status) override {
    return status_of(reinterpret_cast<HANDLE>(_get_osfhandle(fd)), status);
  }
  int read(int fd, char* buffer, size_t size, size_t& got) override {
    const int n = _read(fd, buffer, static_cast<unsigned>(std::min<size_t>(size, 1 << 30)));
    if (n < 0) return errno;
    got = static_cast<size_t>(n);
    return 0;
  }

  int create_temporary(std::string& path, int& fd) override {
    static std::mt19937 random(static_cast<unsigned>(GetTickCount64() ^ GetCurrentProcessId()));
    static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    const size_t x = path.rfind("XXXXXX");
    if (x == std::string::npos) return EINVAL;
    for (int tries = 0; tries < 100; ++tries) {
      for (size_t k = 0; k < 6; ++k) path[x + k] = kLetters[random() % 36];
      if (_wsopen_s(&fd, wide(path).c_str(),
                    _O_RDWR | _O_CREAT | _O_EXCL | _O_BINARY | _O_NOINHERIT, _SH_DENYNO,
                    _S_IREAD | _S_IWRITE) == 0)
        return 0;
      if (errno != EEXIST) return errno;
    }
    return EEXIST;
  }
  int open_existing(const std::string& path, int& fd) override {
    if (_wsopen_s(&fd, wide(path).c_str(), _O_RDWR | _O_BINARY | _O_NOINHERIT, _SH_DENYNO, 0) != 0)
      return errno;
    return 0;
  }
  int write(int fd, std::string_view bytes) override { return write_all(fd, bytes); }
  int write_at(int fd, unsigned long long offset, std::string_view bytes) override {
    if (_lseeki64(fd, static_cast<long long>(offset), SEEK_SET) < 0) return errno;
    return write_all(fd, bytes);
  }
  int truncate(int fd, unsigned long long size) override {
    return _chsize_s(fd, static_cast<long long>(size));
  }
  // The file is open to others as it was (_SH_DENYNO).
  int keep_readers_out(int) override { return ENOSYS; }
  void let_readers_in(int) override {}
  // Nothing to keep: no file is written in place here, as no hard link is
  // seen and every folder may be written.
  void remember_old_bytes(int, std::string_view, unsigned long long) override {}
  void forget_old_bytes(int) override {}
  // Windows reports a full disk only as the bytes are written.
  int reserve(int, unsigned long long) override { return 0; }
  // ReplaceFileW, at the rename, keeps the access control list and the
  // attributes.
  int copy_attributes(const std::string&, int) override { return 0; }
  int close(int fd) override { return _close(fd) == 0 ? 0 : errno; }
  // Windows keeps no Unix modes or owners: the files take the folder's.
  int change_mode(int, unsigned) override { return ENOSYS; }
  int change_owner(int, unsigned, unsigned) override { return ENOSYS; }

  int rename(const std::string& from, const std::string& to) override {
    const std::wstring source = wide(from), target = wide(to);
    // A board, a viewer or a virus scanner that has the old file open
    // without sharing it for deleting holds the rename off for a moment:
    // tried again for up to five seconds before the run gives up. Each of
    // these failures leaves both files under their own names.
    DWORD error = ERROR_SUCCESS;
    for (int tries = 0; tries < 100; ++tries) {
      if (tries > 0) Sleep(50);
      error = rename_once(source, target);
      if (error != ERROR_SHARING_VIOLATION && error != ERROR_ACCESS_DENIED &&
          error != ERROR_LOCK_VIOLATION && error != ERROR_UNABLE_TO_REMOVE_REPLACED &&
          error != ERROR_UNABLE_TO_MOVE_REPLACEMENT)
        break;
    }
    return error == ERROR_SUCCESS ? 0 : errno_of(error);
  }
  int remove(const std::string& path) override {
    return DeleteFileW(wide(path).c_str()) ? 0 : errno_of(GetLastError());
  }
  int make_folder(const std::string& path) override {
    return CreateDirectoryW(wide(path).c_str(), nullptr) ? 0 : errno_of(GetLastError());
  }
  int list_folder(const std::string& path, std::vector<std::string>& names) override {
    WIN32_FIND_DATAW found;
    const HANDLE search = FindFirstFileW(wide(path + "\\*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return errno_of(GetLastError());
    do {
      const std::string name = narrow(found.cFileName);
      if (name != "." && name != "..") names.push_back(name);
    } while (FindNextFileW(search, &found));
    const DWORD error = GetLastError();
    FindClose(search);
    return error == ERROR_NO_MORE_FILES ? 0 : errno_of(error);
  }
  // A read-only file is write-protected; a folder's read-only attribute
  // protects nothing on Windows.
  int may_write(const std::string& path) override {
    const DWORD attributes = GetFileAttributesW(wide(path).c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) return errno_of(GetLastError());
    return !(attributes & FILE_ATTRIBUTE_DIRECTORY) && (attributes & FILE_ATTRIBUTE_READONLY)
               ? EACCES
               : 0;
  }
  unsigned creation_mode() override { return 0666; }
  int lock_file(const std::string& path, std::unique_ptr<FileLock>& lock,
                const std::function<void()>& waiting) override {
    HANDLE handle = open_lock_file(path);
    if (handle == INVALID_HANDLE_VALUE) return errno_of(GetLastError());
    if (int error = take_lock([handle](bool wait) { return lock_once(handle, wait); }, waiting)) {
      CloseHandle(handle);
      return error;
    }
    lock = std::make_unique<ByteLock>(handle);
    return 0;
  }
  // Watching is not offered on Windows.
  int watch(const std::string&, std::unique_ptr<FileWatch>&) override { return ENOSYS; }
};

}  // namespace

FileSystem& system_files() {
  static WindowsFileSystem files;
  return files;
}

}  // namespace glymora
