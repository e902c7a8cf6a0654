/*
 * Replaces files whole: new bytes go to a temporary beside the target, are synced and closed, and
 * only then renamed over it, so a reader opening the path gets the old content or the new.
 * One-shot writing and the incremental Writer follow the same steps, and both then sync the
 * folder. A temporary's name carries its process id, which lets the stale sweep tell leftovers of
 * ended processes from files still being written. Reading is bounded by a size limit.
 */
#include "engine/settings/AtomicFile.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <string>
#include <string_view>
#include <utility>

#include "engine/core/Platform.h"

namespace engine {

namespace {

// Keeps names apart within one process, across threads too; the process id in the name does so
// between processes.
std::atomic<unsigned> g_tempCounter{0};

// Closes on scope exit unless released.
class Fd {
 public:
  explicit Fd(int fd) : fd_(fd) {}
  ~Fd() {
    if (fd_ >= 0) ::close(fd_);
  }
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  int get() const { return fd_; }
  // Closes now and reports close's own error (it can carry a failed write-back).
  int Close() {
    int rc = ::close(fd_);
    fd_ = -1;
    return rc == 0 ? 0 : errno;
  }

 private:
  int fd_;
};

std::filesystem::path FolderOf(const std::filesystem::path& path) {
  auto parent = path.parent_path();
  // A bare "a.json" has an empty parent, which open would reject; "." names the same folder.
  return parent.empty() ? std::filesystem::path(".") : parent;
}

constexpr std::string_view kTempMark = ".tmp-";

// Same folder as the target, because rename can't cross file systems. For "data/a.json", process
// 1234 and counter 0 this gives "data/.a.json.tmp-1234-0", the form WriterOf parses.
std::filesystem::path TempBeside(const std::filesystem::path& path) {
  auto name = "." + path.filename().string() + std::string(kTempMark) + std::to_string(::getpid()) +
              "-" + std::to_string(g_tempCounter.fetch_add(1));
  return FolderOf(path) / name;
}

// The writer's process id of a temporary name ".NAME.tmp-PID-N", or 0.
pid_t WriterOf(const std::string& name) {
  // The last mark counts, since the target's own name may contain one.
  const size_t mark = name.rfind(kTempMark);
  if (name.empty() || name[0] != '.' || mark == std::string::npos || mark < 2) return 0;
  const std::string_view rest = std::string_view(name).substr(mark + kTempMark.size());
  const size_t dash = rest.find('-');
  if (dash == 0 || dash == std::string_view::npos || dash + 1 == rest.size()) return 0;
  const auto digits = [](std::string_view d) {
    return d.find_first_not_of("0123456789") == std::string_view::npos;
  };
  // At most nine digits, so stol can't overflow even a 32-bit long. ".a.json.tmp-1234-0" leaves
  // "1234-0" here, with dash at 4, and yields 1234.
  if (!digits(rest.substr(0, dash)) || !digits(rest.substr(dash + 1)) || dash > 9) return 0;
  return static_cast<pid_t>(std::stol(std::string(rest.substr(0, dash))));
}

// Signal 0 delivers nothing and only checks that the process exists; EPERM means it does, under
// another user.
bool Alive(pid_t pid) { return ::kill(pid, 0) == 0 || errno == EPERM; }

// Returns 0 or the errno. One write may take only part of the bytes, so the loop goes on from
// where it stopped.
int WriteAll(int fd, std::string_view bytes) {
  const char* p = bytes.data();
  size_t left = bytes.size();
  while (left > 0) {
    ssize_t n = ::write(fd, p, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    p += n;
    left -= static_cast<size_t>(n);
  }
  return 0;
}

}  // namespace

void AtomicFile::Write(const std::filesystem::path& path, std::string_view bytes) {
  const auto temp = TempBeside(path);
  // Owner only: the data folder holds settings, and a credential may be among them.
  Fd fd(::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
  if (fd.get() < 0) throw FileError(path, "cannot create a temporary file beside it", errno);

  // The error arrives as an argument, read before unlink can overwrite errno.
  auto fail = [&](const char* what, int err) {
    ::unlink(temp.c_str());
    throw FileError(path, what, err);
  };
  if (int err = WriteAll(fd.get(), bytes)) fail("cannot write the new content", err);
  // Must come before the rename, or a crash could leave the new name on content that never reached
  // the disk.
  if (::fsync(fd.get()) != 0) fail("cannot flush the new content", errno);
  if (int err = fd.Close()) fail("cannot close the new content", err);
  if (::rename(temp.c_str(), path.c_str()) != 0)
    fail("cannot rename the new content over it", errno);

  // The rename is only durable once the folder entry is on disk too.
  Fd dir(::open(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  // A throw from here on doesn't mean the old content is still there: the rename has already
  // happened.
  if (dir.get() < 0 || ::fsync(dir.get()) != 0)
    throw FileError(path, "replaced, but cannot sync its folder", errno);
  Platform::PersistFiles();
}

// temp_ is built from path_, so path_ has to be declared before it in the class.
AtomicFile::Writer::Writer(std::filesystem::path path)
    : path_(std::move(path)), temp_(TempBeside(path_)) {
  fd_ = ::open(temp_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd_ < 0) throw FileError(path_, "cannot create a temporary file beside it", errno);
}

// A Writer dropped without a successful rename removes its temporary and leaves the target
// untouched.
AtomicFile::Writer::~Writer() {
  if (fd_ >= 0) ::close(fd_);
  if (!committed_) ::unlink(temp_.c_str());
}

void AtomicFile::Writer::Append(std::string_view bytes) {
  if (fd_ < 0) throw FileError(path_, "cannot write the new content: already closed");
  if (int err = WriteAll(fd_, bytes)) throw FileError(path_, "cannot write the new content", err);
}

void AtomicFile::Writer::Commit() {
  if (fd_ < 0) throw FileError(path_, "cannot write the new content: already closed");
  if (::fsync(fd_) != 0) throw FileError(path_, "cannot flush the new content", errno);
  const int rc = ::close(fd_);
  // Cleared even when close failed, so the destructor won't close the number again and later
  // Append or Commit calls throw.
  fd_ = -1;
  if (rc != 0) throw FileError(path_, "cannot close the new content", errno);
  if (::rename(temp_.c_str(), path_.c_str()) != 0)
    throw FileError(path_, "cannot rename the new content over it", errno);
  // Set right after the rename, before the folder sync can throw: the temporary name is gone by
  // then, and the destructor has nothing to unlink.
  committed_ = true;
  Fd dir(::open(FolderOf(path_).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (dir.get() < 0 || ::fsync(dir.get()) != 0)
    throw FileError(path_, "replaced, but cannot sync its folder", errno);
  Platform::PersistFiles();
}

// Only picks a free name, in UTC with milliseconds; nothing is created or reserved, so the caller
// does the move.
std::filesystem::path AtomicFile::DamagedAside(const std::filesystem::path& path) {
  namespace fs = std::filesystem;
  const auto now = std::chrono::system_clock::now();
  const std::time_t t = std::chrono::system_clock::to_time_t(now);
  const auto ms =
      std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()) % 1000;
  std::tm tm{};
  gmtime_r(&t, &tm);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%dT%H%M%S", &tm);
  char when[48];
  std::snprintf(when, sizeof when, "%s.%03dZ", stamp, static_cast<int>(ms.count()));
  fs::path aside = path;
  aside += std::string(".damaged-") + when;
  std::error_code ec;
  // symlink_status doesn't follow links, so even a dangling link counts as taken. The second try
  // ends in "-2", the next in "-3".
  for (int n = 2; fs::exists(fs::symlink_status(aside, ec)); ++n) {
    aside = path;
    aside += std::string(".damaged-") + when + "-" + std::to_string(n);
  }
  return aside;
}

int AtomicFile::RemoveStaleTemporaries(const std::filesystem::path& folder) {
  namespace fs = std::filesystem;
  int removed = 0;
  std::error_code ec;
  // Symbolic links are not followed: only what lies in the folder itself.
  for (fs::recursive_directory_iterator
           it(folder, fs::directory_options::skip_permission_denied, ec),
       end;
       !ec && it != end; it.increment(ec)) {
    // Entries directly in the folder have depth 0; those at depth 9 are still examined, but not
    // descended into.
    if (it.depth() > 8) it.disable_recursion_pending();
    std::error_code typeError;
    // is_regular_file follows links, hence the separate link check.
    if (!it->is_regular_file(typeError) || it->is_symlink(typeError)) continue;
    const pid_t writer = WriterOf(it->path().filename().string());
    // A process id reused by a live process keeps the file, which errs towards not deleting one in
    // use.
    if (writer <= 0 || writer == ::getpid() || Alive(writer)) continue;
    std::error_code removeError;
    if (fs::remove(it->path(), removeError)) ++removed;
  }
  return removed;
}

std::string AtomicFile::Read(const std::filesystem::path& path, std::size_t maxBytes) {
  // Non-blocking: opening a pipe must not wait for a writer.
  Fd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
  if (fd.get() < 0) throw FileError(path, "cannot open", errno);
  struct stat st {};
  if (::fstat(fd.get(), &st) != 0) throw FileError(path, "cannot inspect it", errno);
  if (S_ISDIR(st.st_mode)) throw FileError(path, "cannot read", EISDIR);
  if (!S_ISREG(st.st_mode)) throw FileError(path, "not a regular file (a pipe or a device)");
  const auto tooBig = [&] {
    return FileError(path, "larger than the limit of " + std::to_string(maxBytes) + " bytes");
  };
  // Refuses early, before reading anything; a file of exactly maxBytes passes.
  if (S_ISREG(st.st_mode) && static_cast<std::size_t>(st.st_size) > maxBytes) throw tooBig();

  // Read past the limit by one byte: the file may have grown since fstat.
  std::string out;
  char buf[16384];
  for (;;) {
    ssize_t n = ::read(fd.get(), buf, sizeof buf);
    if (n < 0) {
      if (errno == EINTR) continue;
      throw FileError(path, "cannot read", errno);
    }
    if (n == 0) break;
    out.append(buf, static_cast<size_t>(n));
    // Checked after each chunk, so a growing file overshoots the limit by at most one buffer
    // before the throw.
    if (out.size() > maxBytes) throw tooBig();
  }
  return out;
}

}  // namespace engine
