#include "support/doubles.h"

#include <algorithm>

namespace glymora::support {

void FaultyFiles::fail(FileCall call, int error, std::string path_part) {
  faults_.push_back({call, error, std::move(path_part)});
}

void FaultyFiles::report(std::string path_part, std::function<void(FileStatus&)> edit) {
  reports_.emplace_back(std::move(path_part), std::move(edit));
}

int FaultyFiles::injected(FileCall call, const std::string& path) {
  calls.emplace_back(call, path);
  auto fault = std::find_if(faults_.begin(), faults_.end(), [&](const Fault& f) {
    return f.call == call && path.size() >= f.path_part.size() &&
           path.compare(path.size() - f.path_part.size(), f.path_part.size(), f.path_part) == 0;
  });
  if (fault == faults_.end()) return 0;
  const int error = fault->error;
  faults_.erase(fault);
  return error;
}

void FaultyFiles::edited(const std::string& path, FileStatus& status) {
  for (auto& [part, edit] : reports_)
    if (path.size() >= part.size() &&
        path.compare(path.size() - part.size(), part.size(), part) == 0)
      edit(status);
}

int FaultyFiles::status(const std::string& path, FileStatus& st) {
  if (int e = injected(FileCall::status, path)) return e;
  int e = real_.status(path, st);
  if (e == 0) edited(path, st);
  return e;
}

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
  if (int e = injected(FileCall::write, paths_[fd])) return e;
  return real_.write(fd, bytes);
}

int FaultyFiles::close(int fd) {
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

int FaultyFiles::rename(const std::string& from, const std::string& to) {
  if (int e = injected(FileCall::rename, to)) return e;
  return real_.rename(from, to);
}

int FaultyFiles::remove(const std::string& path) {
  if (int e = injected(FileCall::remove, path)) return e;
  return real_.remove(path);
}

int FaultyFiles::may_write(const std::string& path) {
  if (int e = injected(FileCall::may_write, path)) return e;
  return real_.may_write(path);
}

}  // namespace glymora::support
