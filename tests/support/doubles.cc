#include "support/doubles.h"

#include <algorithm>

namespace glymora::support {

// Fails one matching call, then is used up; two such faults for the same call and path fail two
// calls in turn. For write and write_at, `after` bytes still reach the file before the error.
void FaultyFiles::fail(FileCall call, int error, std::string path_part, size_t after) {
  faults_.push_back({call, error, std::move(path_part), after});
}

// Stays in the list after it fires, so it also hides a matching fault added later.
void FaultyFiles::fail_always(FileCall call, int error, std::string path_part) {
  faults_.push_back({call, error, std::move(path_part), 0, true});
}

// The edit is applied to what the real call reported, and only when that call succeeded.
void FaultyFiles::report(std::string path_part, std::function<void(FileStatus&)> edit) {
  reports_.emplace_back(std::move(path_part), std::move(edit));
}

namespace {

// The size test comes first because the subtraction below would wrap for a path shorter than the
// part. "out/MENU.RIP" matches "MENU.RIP", and so does "OLDMENU.RIP": the match need not begin at
// a slash.
bool ends_with(const std::string& path, const std::string& part) {
  return path.size() >= part.size() &&
         path.compare(path.size() - part.size(), part.size(), part) == 0;
}

}  // namespace

// With `after` at 0 the action runs before the call; above 0 it runs in the middle of a write,
// once that many bytes are in the file.
void FaultyFiles::on(FileCall call, std::function<void()> action, std::string path_part,
                     size_t after) {
  hooks_.push_back({call, std::move(action), std::move(path_part), after});
}

// Finds the hook that interrupts a write. `after` is left alone when there is none, and the
// pointer is good only while hooks_ is unchanged.
const std::function<void()>* FaultyFiles::within(FileCall call, const std::string& path,
                                                 size_t& after) const {
  for (const Hook& hook : hooks_)
    if (hook.call == call && hook.after > 0 && ends_with(path, hook.path_part)) {
      after = hook.after;
      return &hook.action;
    }
  return nullptr;
}

// Returns 0 to let the call go on, or the error it must give. The call is recorded even when it is
// made to fail.
int FaultyFiles::injected(FileCall call, const std::string& path, size_t* after) {
  calls.emplace_back(call, path);
  // Hooks run before the faults are searched, so an action can still add a fault for this very
  // call.
  for (const Hook& hook : hooks_)
    if (hook.call == call && hook.after == 0 && ends_with(path, hook.path_part)) hook.action();
  auto fault = std::find_if(faults_.begin(), faults_.end(), [&](const Fault& f) {
    return f.call == call && ends_with(path, f.path_part);
  });
  if (fault == faults_.end()) return 0;
  // Copied out first, since the erase below destroys the fault.
  const int error = fault->error;
  if (after) *after = fault->after;
  if (!fault->always) faults_.erase(fault);
  return error;
}

void FaultyFiles::edited(const std::string& path, FileStatus& status) {
  for (auto& [part, edit] : reports_)
    if (ends_with(path, part)) edit(status);
}

int FaultyFiles::status(const std::string& path, FileStatus& st) {
  if (int e = injected(FileCall::status, path)) return e;
  int e = real_.status(path, st);
  if (e == 0) edited(path, st);
  return e;
}

// A link's own status is passed on unedited: the edits are for the file behind it.
int FaultyFiles::link_status(const std::string& path, FileStatus& st) {
  if (int e = injected(FileCall::link_status, path)) return e;
  int e = real_.link_status(path, st);
  if (e == 0 && !st.symlink) edited(path, st);
  return e;
}

int FaultyFiles::read_link(const std::string& path, std::string& target) {
  if (int e = injected(FileCall::read_link, path)) return e;
  return real_.read_link(path, target);
}

int FaultyFiles::open_read(const std::string& path, int& fd) {
  if (int e = injected(FileCall::open_read, path)) return e;
  int e = real_.open_read(path, fd);
  // Later calls have only the number, so this is where their path comes from.
  if (e == 0) paths_[fd] = path;
  return e;
}

int FaultyFiles::handle_status(int fd, FileStatus& st) {
  if (int e = injected(FileCall::handle_status, paths_[fd])) return e;
  int e = real_.handle_status(fd, st);
  if (e == 0) edited(paths_[fd], st);
  return e;
}

int FaultyFiles::read(int fd, char* buffer, size_t size, size_t& got) {
  if (int e = injected(FileCall::read, paths_[fd])) return e;
  return real_.read(fd, buffer, size, got);
}

// A fault is matched against the path as the caller passed it, while the descriptor is remembered
// under the path the real call leaves there.
int FaultyFiles::create_temporary(std::string& path, int& fd) {
  if (int e = injected(FileCall::create_temporary, path)) return e;
  int e = real_.create_temporary(path, fd);
  if (e == 0) paths_[fd] = path;
  return e;
}

int FaultyFiles::open_existing(const std::string& path, int& fd) {
  if (int e = injected(FileCall::open_existing, path)) return e;
  int e = real_.open_existing(path, fd);
  if (e == 0) paths_[fd] = path;
  return e;
}

int FaultyFiles::write(int fd, std::string_view bytes) {
  size_t after = 0;
  if (int e = injected(FileCall::write, paths_[fd], &after)) {
    // A short write before the failure: with `after` 3 and ten bytes, three are written and the
    // error is returned. The result of this write is ignored, as the injected error is the one to
    // report.
    real_.write(fd, bytes.substr(0, after));
    return e;
  }
  // The action runs only if bytes remain after it. With `after` 4 and ten bytes, four are written,
  // the action runs and the other six follow; with `after` 10 it does not run.
  if (const auto* action = within(FileCall::write, paths_[fd], after);
      action && after < bytes.size()) {
    if (int e = real_.write(fd, bytes.substr(0, after))) return e;
    (*action)();
    bytes.remove_prefix(after);
  }
  return real_.write(fd, bytes);
}

int FaultyFiles::write_at(int fd, unsigned long long offset, std::string_view bytes) {
  size_t after = 0;
  if (int e = injected(FileCall::write_at, paths_[fd], &after)) {
    real_.write_at(fd, offset, bytes.substr(0, after));
    return e;
  }
  if (const auto* action = within(FileCall::write_at, paths_[fd], after);
      action && after < bytes.size()) {
    if (int e = real_.write_at(fd, offset, bytes.substr(0, after))) return e;
    (*action)();
    // The offset moves with the bytes: ten bytes at 100, split after 4, go to 100 and then 104.
    offset += after;
    bytes.remove_prefix(after);
  }
  return real_.write_at(fd, offset, bytes);
}

int FaultyFiles::truncate(int fd, unsigned long long size) {
  if (int e = injected(FileCall::truncate, paths_[fd])) return e;
  return real_.truncate(fd, size);
}

int FaultyFiles::keep_readers_out(int fd) {
  if (int e = injected(FileCall::keep_readers_out, paths_[fd])) return e;
  return real_.keep_readers_out(fd);
}

// There is no result to carry an error, so a fault here changes nothing for the caller; the call
// is still recorded and its hooks run.
void FaultyFiles::let_readers_in(int fd) {
  injected(FileCall::let_readers_in, paths_[fd]);
  real_.let_readers_in(fd);
}

void FaultyFiles::remember_old_bytes(int fd, std::string_view bytes, unsigned long long size) {
  injected(FileCall::remember_old_bytes, paths_[fd]);
  real_.remember_old_bytes(fd, bytes, size);
}

void FaultyFiles::forget_old_bytes(int fd) {
  injected(FileCall::forget_old_bytes, paths_[fd]);
  real_.forget_old_bytes(fd);
}

int FaultyFiles::reserve(int fd, unsigned long long size) {
  if (int e = injected(FileCall::reserve, paths_[fd])) return e;
  return real_.reserve(fd, size);
}

// Matched by the source's path, not by the descriptor written to.
int FaultyFiles::copy_attributes(const std::string& from, int to_fd) {
  if (int e = injected(FileCall::copy_attributes, from)) return e;
  return real_.copy_attributes(from, to_fd);
}

int FaultyFiles::close(int fd) {
  // Copied before the entry goes, because the fault below still needs it and the number may be
  // given out again.
  const std::string path = paths_[fd];
  paths_.erase(fd);
  const int real = real_.close(fd);  // the descriptor goes whatever the double says
  if (int e = injected(FileCall::close, path)) return e;
  return real;
}

int FaultyFiles::change_mode(int fd, unsigned mode) {
  if (int e = injected(FileCall::change_mode, paths_[fd])) return e;
  return real_.change_mode(fd, mode);
}

int FaultyFiles::change_owner(int fd, unsigned owner, unsigned group) {
  if (int e = injected(FileCall::change_owner, paths_[fd])) return e;
  return real_.change_owner(fd, owner, group);
}

// Matched and recorded by the new name, so a test need not know what a temporary file was called.
int FaultyFiles::rename(const std::string& from, const std::string& to) {
  if (int e = injected(FileCall::rename, to)) return e;
  return real_.rename(from, to);
}

int FaultyFiles::remove(const std::string& path) {
  if (int e = injected(FileCall::remove, path)) return e;
  return real_.remove(path);
}

int FaultyFiles::lock_file(const std::string& path, std::unique_ptr<FileLock>& lock,
                           const std::function<void()>& waiting) {
  if (int e = injected(FileCall::lock_file, path)) return e;
  // Plays a lock that another holder has: the caller is told it must wait, then the real lock is
  // taken.
  if (locks_held_elsewhere) waiting();
  std::unique_ptr<FileLock> real;
  // On failure the caller's `lock` is left as it was.
  if (int e = real_.lock_file(path, real, waiting)) return e;
  // The real lock inside one that says when it is let go.
  struct Recorded : FileLock {
    Recorded(std::unique_ptr<FileLock> lock, FaultyFiles& faulty, std::string at)
        : real(std::move(lock)), files(faulty), path(std::move(at)) {}
    // The body runs before the members are destroyed, so the unlock is recorded just before the
    // real lock goes. It does not pass through injected(), so no hook or fault sees it. The lock
    // must not outlive the FaultyFiles it refers to.
    ~Recorded() override { files.calls.emplace_back(FileCall::unlock_file, path); }
    std::unique_ptr<FileLock> real;
    FaultyFiles& files;
    std::string path;
  };
  lock = std::make_unique<Recorded>(std::move(real), *this, path);
  return 0;
}

int FaultyFiles::make_folder(const std::string& path) {
  if (int e = injected(FileCall::make_folder, path)) return e;
  return real_.make_folder(path);
}

int FaultyFiles::list_folder(const std::string& path, std::vector<std::string>& names) {
  if (int e = injected(FileCall::list_folder, path)) return e;
  return real_.list_folder(path, names);
}

int FaultyFiles::may_write(const std::string& path) {
  if (int e = injected(FileCall::may_write, path)) return e;
  return real_.may_write(path);
}

}  // namespace glymora::support

namespace glymora::support {

namespace {

// The path with "." and empty components gone and ".." applied: one
// spelling for each file; "." for the working folder itself.
std::string normal(const std::string& path) {
  std::vector<std::string> parts;
  // The test is <= so that the piece after a last slash is taken too; it is empty and dropped.
  // "./out//a/../b" gives "out/b".
  for (size_t at = 0; at <= path.size();) {
    size_t end = path.find('/', at);
    if (end == std::string::npos) end = path.size();
    const std::string part = path.substr(at, end - at);
    // Applied to the text alone, without looking at links. With nothing left to remove it has no
    // effect, so "../a" is "a" and "/.." is "/".
    if (part == "..") {
      if (!parts.empty()) parts.pop_back();
    } else if (!part.empty() && part != ".") {
      parts.push_back(part);
    }
    at = end + 1;
  }
  std::string joined = !path.empty() && path[0] == '/' ? "/" : "";
  for (size_t k = 0; k < parts.size(); ++k) joined += (k ? "/" : "") + parts[k];
  return joined.empty() ? "." : joined;
}

// Needs a path from normal(): "out/MENU.RIP" gives "out", "MENU.RIP" gives "." and "/a" gives "/".
std::string folder_of(const std::string& normal_path) {
  const size_t slash = normal_path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : normal_path.substr(0, slash);
}

}  // namespace

// A node already at the path is replaced by one with a new inode; descriptors open on the old one
// keep its bytes. The parent folder is not checked here.
std::shared_ptr<MemoryFiles::Node> MemoryFiles::made(const std::string& path) {
  auto node = std::make_shared<Node>();
  node->status.inode = next_inode_++;
  node->status.device = 1;
  nodes_[normal(path)] = node;
  return node;
}

void MemoryFiles::add_file(const std::string& path, std::string bytes) {
  auto node = made(path);
  node->bytes = std::move(bytes);
  node->status.regular = true;
  node->status.mode = 0644;
}

void MemoryFiles::add_folder(const std::string& path) {
  auto node = made(path);
  node->directory = node->status.directory = true;
  node->status.mode = 0755;
}

// The target is kept as given and resolved only when followed, so it may name nothing.
void MemoryFiles::add_link(const std::string& path, const std::string& target) {
  auto node = made(path);
  node->target = target;
  node->status.symlink = true;
  node->status.mode = 0777;
}

// Null when there is no such entry. With `follow`, a link at the end of the path is followed, and
// `at` receives the name finally reached; a link used as a folder within the path is not resolved.
std::shared_ptr<MemoryFiles::Node> MemoryFiles::find(const std::string& path, bool follow,
                                                     std::string* at) const {
  std::string name = normal(path);
  // The limit ends links that lead in a circle; they give null, which callers report as ENOENT.
  for (int hops = 0; hops < 40; ++hops) {
    // The working folder and the root exist without being added, and share one node.
    if (name == "." || name == "/") {
      static const auto working = [] {
        auto folder = std::make_shared<Node>();
        folder->directory = folder->status.directory = true;
        folder->status.mode = 0755;
        return folder;
      }();
      if (at) *at = name;
      return working;
    }
    const auto found = nodes_.find(name);
    if (found == nodes_.end()) return nullptr;
    if (!follow || found->second->target.empty()) {
      if (at) *at = name;
      return found->second;
    }
    const std::string& target = found->second->target;
    // A relative target starts from the link's own folder: "out/now" pointing to "../a" becomes
    // "out/../a", so "a".
    name = normal(target[0] == '/' ? target : folder_of(name) + "/" + target);
  }
  return nullptr;
}

bool MemoryFiles::folder_exists(const std::string& path) const {
  const auto folder = find(path, true);
  return folder && folder->directory;
}

MemoryFiles::Open* MemoryFiles::descriptor(int fd) {
  const auto found = open_.find(fd);
  return found == open_.end() ? nullptr : &found->second;
}

std::optional<std::string> MemoryFiles::contents(const std::string& path) const {
  const auto node = find(path, true);
  if (!node || node->directory) return std::nullopt;
  return node->bytes;
}

std::map<std::string, std::string> MemoryFiles::all_files() const {
  std::map<std::string, std::string> files;
  // Links and folders are left out, so a file reached through a link appears once, under its own
  // name.
  for (const auto& [path, node] : nodes_)
    if (node->status.regular) files[path] = node->bytes;
  return files;
}

int MemoryFiles::status(const std::string& path, FileStatus& status) {
  const auto node = find(path, true);
  if (!node) return ENOENT;
  status = node->status;
  // Taken from the bytes at each call, since writes do not update the stored status.
  status.size = node->bytes.size();
  return 0;
}

int MemoryFiles::link_status(const std::string& path, FileStatus& status) {
  const auto node = find(path, false);
  if (!node) return ENOENT;
  status = node->status;
  // A link's size is the length of its target.
  status.size = node->target.empty() ? node->bytes.size() : node->target.size();
  return 0;
}

int MemoryFiles::read_link(const std::string& path, std::string& target) {
  const auto node = find(path, false);
  if (!node) return ENOENT;
  if (node->target.empty()) return EINVAL;
  target = node->target;
  return 0;
}

int MemoryFiles::open_read(const std::string& path, int& fd) {
  const auto node = find(path, true);
  if (!node) return ENOENT;
  // The name asked for, not the one a link leads to. A folder can be opened as well; read() is
  // what refuses it.
  opened.push_back(normal(path));
  fd = next_fd_++;
  open_[fd] = {node, normal(path), 0};
  return 0;
}

int MemoryFiles::handle_status(int fd, FileStatus& status) {
  const Open* file = descriptor(fd);
  if (!file) return EBADF;
  status = file->node->status;
  status.size = file->node->bytes.size();
  return 0;
}

int MemoryFiles::read(int fd, char* buffer, size_t size, size_t& got) {
  Open* file = descriptor(fd);
  if (!file) return EBADF;
  if (file->node->directory) return EISDIR;
  const std::string& bytes = file->node->bytes;
  // The test is needed because copy() throws when the position is past the end, as after a
  // truncate. Ten bytes read by fours give 4, 4, 2 and then 0.
  got = file->at < bytes.size() ? bytes.copy(buffer, size, file->at) : 0;
  file->at += got;
  return 0;
}

int MemoryFiles::create_temporary(std::string& path, int& fd) {
  if (path.size() < 6 || path.compare(path.size() - 6, 6, "XXXXXX") != 0) return EINVAL;
  if (!folder_exists(folder_of(normal(path)))) return ENOENT;
  // Keeps the last six digits, so the name's length never changes: a count of 5 gives 100005, and
  // 1000000 would give 000000. The caller's path is rewritten to the new name.
  const std::string unique = std::to_string(100000 + temporaries_++);
  path.replace(path.size() - 6, 6, unique.substr(unique.size() - 6));
  add_file(path, {});
  fd = next_fd_++;
  open_[fd] = {find(path, false), normal(path), 0};
  return 0;
}

int MemoryFiles::open_existing(const std::string& path, int& fd) {
  std::string at;
  const auto node = find(path, true, &at);
  if (!node) return ENOENT;
  if (node->directory) return EISDIR;
  fd = next_fd_++;
  // Opened under the resolved name, so `written` lists the file itself and not the link.
  open_[fd] = {node, at, 0};
  return 0;
}

int MemoryFiles::write(int fd, std::string_view bytes) {
  Open* file = descriptor(fd);
  if (!file) return EBADF;
  // Appends at the end whatever has been read; the position in `at` serves read() alone.
  file->node->bytes += bytes;
  return 0;
}

int MemoryFiles::write_at(int fd, unsigned long long offset, std::string_view bytes) {
  Open* file = descriptor(fd);
  if (!file) return EBADF;
  std::string& held = file->node->bytes;
  const size_t at = static_cast<size_t>(offset);
  // A gap is filled with NULs: four bytes at offset 8 of a five-byte file leave three between, and
  // twelve in all.
  if (held.size() < at + bytes.size()) held.resize(at + bytes.size());
  held.replace(at, bytes.size(), bytes);
  // Only a write at the start is listed, so a file written in several pieces from offset 0 up
  // appears once.
  if (at == 0) written.push_back(file->path);
  return 0;
}

int MemoryFiles::truncate(int fd, unsigned long long size) {
  Open* file = descriptor(fd);
  if (!file) return EBADF;
  // A size above the present one lengthens the file with NULs.
  file->node->bytes.resize(static_cast<size_t>(size));
  return 0;
}

int MemoryFiles::close(int fd) { return open_.erase(fd) ? 0 : EBADF; }

int MemoryFiles::change_mode(int fd, unsigned mode) {
  Open* file = descriptor(fd);
  if (!file) return EBADF;
  file->node->status.mode = mode;
  return 0;
}

int MemoryFiles::change_owner(int fd, unsigned owner, unsigned group) {
  Open* file = descriptor(fd);
  if (!file) return EBADF;
  file->node->status.owner = owner;
  file->node->status.group = group;
  return 0;
}

int MemoryFiles::rename(const std::string& from, const std::string& to) {
  const auto found = nodes_.find(normal(from));
  if (found == nodes_.end()) return ENOENT;
  if (!folder_exists(folder_of(normal(to)))) return ENOENT;
  // Not followed: a link at the new name is itself replaced, and its target stays as it was.
  const auto existing = find(to, false);
  if (existing && existing->directory) return EISDIR;
  // Held here so that the node survives the erase. The old name must go before the new one is set,
  // or a rename to the same name would lose the file.
  const auto node = found->second;
  nodes_.erase(found);
  nodes_[normal(to)] = node;
  written.push_back(normal(to));
  return 0;
}

int MemoryFiles::remove(const std::string& path) {
  // Looked up without following, so removing a link leaves its target.
  const auto found = nodes_.find(normal(path));
  if (found == nodes_.end()) return ENOENT;
  if (found->second->directory) return EISDIR;
  nodes_.erase(found);
  return 0;
}

int MemoryFiles::make_folder(const std::string& path) {
  // Not followed, so even a link to nothing counts as existing.
  if (find(path, false)) return EEXIST;
  if (!folder_exists(folder_of(normal(path)))) return ENOENT;
  add_folder(path);
  return 0;
}

int MemoryFiles::list_folder(const std::string& path, std::vector<std::string>& names) {
  std::string at;
  const auto node = find(path, true, &at);
  if (!node) return ENOENT;
  if (!node->directory) return ENOTDIR;
  for (const auto& [name, entry] : nodes_)
    if (name != at && folder_of(name) == at) names.push_back(name.substr(name.rfind('/') + 1));
  return 0;
}

int MemoryFiles::may_write(const std::string& path) {
  const auto node = find(path, true);
  if (!node) return ENOENT;
  // Only the owner's write bit counts: mode 0644 passes, 0444 gives EACCES.
  return node->status.mode & 0200 ? 0 : EACCES;
}

}  // namespace glymora::support
