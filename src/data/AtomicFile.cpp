/*
 * Writes the bytes to a temporary file in the target's folder, then swaps it in by name. A step
 * that fails between creating that file and renaming it goes through one clean-up path that
 * closes, deletes and throws. Once the rename is done, a failed folder sync is not reported.
 */
#include "data/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <system_error>

namespace dino {

namespace {
[[noreturn]] void Fail(const char* what, const std::filesystem::path& path, int err) {
  throw std::filesystem::filesystem_error(what, path, std::error_code(err, std::generic_category()));
}

// write may take only a part: of 10 bytes it may accept 4, which leaves p 4 further on and n at 6.
// Zero bytes succeed without a call.
bool WriteAll(int fd, const char* p, size_t n) {
  while (n > 0) {
    ssize_t w = ::write(fd, p, n);
    if (w < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    p += w;
    n -= static_cast<size_t>(w);
  }
  return true;
}
}  // namespace

void AtomicFile::Write(const std::filesystem::path& target, const void* data, size_t size) {
  std::filesystem::path dir = target.parent_path();
  if (dir.empty()) dir = ".";
  // In the same folder because rename can't cross file systems.
  std::string tmpl = (dir / ("." + target.filename().string() + ".tmp-XXXXXX")).string();
  int fd = ::mkstemp(tmpl.data());
  if (fd < 0) Fail("Can't create a temporary file for", target, errno);
  const std::filesystem::path tmp = tmpl;
  auto abandon = [&](const char* what) {
    // Saved first, since close and unlink may overwrite errno.
    int err = errno;
    if (fd >= 0) ::close(fd);
    ::unlink(tmp.c_str());
    Fail(what, target, err);
  };
  // mkstemp makes the file 0600; data files are ordinary user files.
  if (::fchmod(fd, 0644) != 0) abandon("Can't set the mode of");
  if (!WriteAll(fd, static_cast<const char*>(data), size)) abandon("Can't write");
  if (::fsync(fd) != 0) abandon("Can't flush");
  if (::close(fd) != 0) {
    // Keeps abandon from closing twice: the number may already belong to another thread's file.
    fd = -1;
    abandon("Can't close");
  }
  fd = -1;
  if (::rename(tmp.c_str(), target.c_str()) != 0) abandon("Can't replace");
  // The rename itself must reach the disk.
  int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  // No error is raised from here on: the target is already replaced, and a throw would mean it was
  // untouched.
  if (dfd >= 0) {
    ::fsync(dfd);
    ::close(dfd);
  }
}

}  // namespace dino
