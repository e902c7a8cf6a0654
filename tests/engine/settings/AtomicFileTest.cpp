/*
 * Checks that a file is replaced whole or left as it was, that reads are bounded, and that
 * leftovers of dead writers are cleared. Failed writes are provoked with real file system
 * conditions, each arranged in a fresh folder; a snapshot taken before the write must equal one
 * taken after it, which catches both a damaged old file and a forgotten temporary. Errors arrive
 * as FileError, whose errno and message are checked as well. The helpers that prepare and inspect
 * files use plain streams, so they do not depend on the code under test.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>

#include "engine/settings/AtomicFile.h"
#include "support/HeadlessFixture.h"

using namespace engine;
using testing_support::HeadlessTest;
namespace fs = std::filesystem;

namespace {

void WriteRaw(const fs::path& p, const std::string& bytes) {
  std::ofstream(p, std::ios::binary) << bytes;
}

// A file that cannot be opened reads as an empty string here; no error is raised.
std::string ReadRaw(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// Every entry under `dir` with the content of its files: shows both a
// changed old file and a temporary left behind.
std::map<std::string, std::string> Snapshot(const fs::path& dir) {
  // The map sorts by relative path, so two snapshots compare equal whatever order the folder is
  // walked in.
  std::map<std::string, std::string> out;
  for (auto& e : fs::recursive_directory_iterator(dir))
    out[fs::relative(e.path(), dir).string()] = e.is_regular_file() ? ReadRaw(e.path()) : "<dir>";
  return out;
}

// Makes writes past `bytes` fail with EFBIG instead of killing the process.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    old_ = ::signal(SIGXFSZ, SIG_IGN);
    ::getrlimit(RLIMIT_FSIZE, &saved_);
    rlimit lim = saved_;
    // Only the soft limit is lowered. The hard limit stays, which lets the destructor raise the
    // soft one again without privileges.
    lim.rlim_cur = bytes;
    ::setrlimit(RLIMIT_FSIZE, &lim);
  }
  ~FileSizeLimit() {
    ::setrlimit(RLIMIT_FSIZE, &saved_);
    ::signal(SIGXFSZ, old_);
  }

 private:
  rlimit saved_{};
  sighandler_t old_;
};

class AtomicFileTest : public HeadlessTest {
 protected:
  fs::path dir() const { return world.dataDir(); }
};

TEST_F(AtomicFileTest, ReplacesContentAndLeavesNoTemporary) {
  const auto file = dir() / "a.json";
  AtomicFile::Write(file, "first");
  // The explicit length of 15 (6 + 1 + 8) carries the text past the nul, where a plain literal
  // would end after 6 characters.
  AtomicFile::Write(file, std::string("second\0with nul", 15));
  EXPECT_EQ(AtomicFile::Read(file, 100), std::string("second\0with nul", 15));
  EXPECT_EQ(Snapshot(dir()).size(), 1u);
  AtomicFile::Write(file, "");
  EXPECT_EQ(AtomicFile::Read(file, 0), "");
  // Readable by its owner only, whatever the umask.
  auto perms = fs::status(file).permissions();
  EXPECT_EQ(perms & (fs::perms::group_all | fs::perms::others_all), fs::perms::none);
}

struct WriteFailure {
  const char* name;
  // Prepares the folder; returns the target to write.
  std::function<fs::path(const fs::path& dir)> arrange;
  int expectedErrno;
  bool limitFileSize = false;
  bool needsNonRoot = false;
};

TEST_F(AtomicFileTest, FailedWriteLeavesOldFileAndNoTemporary) {
  const std::vector<WriteFailure> cases = {
      {"folder is a plain file",
       [](const fs::path& d) {
         WriteRaw(d / "plain", "old");
         return d / "plain" / "settings.json";
       },
       ENOTDIR},
      {"rename fails: target is a folder",
       [](const fs::path& d) {
         // A file cannot be renamed over a folder, so the failure comes only at the last step,
         // when the temporary is already written and has to be removed.
         fs::create_directory(d / "settings.json");
         WriteRaw(d / "settings.json" / "inside", "old");
         return d / "settings.json";
       },
       EISDIR},
      {"write fails: file size limit",
       [](const fs::path& d) {
         WriteRaw(d / "settings.json", "old");
         return d / "settings.json";
       },
       EFBIG, true},
      {"folder not writable",
       [](const fs::path& d) {
         fs::create_directory(d / "ro");
         WriteRaw(d / "ro" / "settings.json", "old");
         // Reading and traversing stay allowed so that Snapshot can still look inside; only
         // creating or removing entries is refused.
         fs::permissions(d / "ro", fs::perms::owner_read | fs::perms::owner_exec);
         return d / "ro" / "settings.json";
       },
       EACCES, false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Root ignores permission bits, so that case only means something for a user.
    if (c.needsNonRoot && ::geteuid() == 0) continue;
    const fs::path d = dir() / "case";
    fs::create_directory(d);
    const fs::path target = c.arrange(d);
    const auto before = Snapshot(d);
    try {
      std::string big(4096, 'x');
      if (c.limitFileSize) {
        // The limit holds for the whole process, so it lives just around this write. An exception
        // leaving the block restores it before the catch clause and the snapshot run.
        FileSizeLimit limit(16);
        AtomicFile::Write(target, big);
      } else {
        AtomicFile::Write(target, big);
      }
      ADD_FAILURE() << "no exception";
    } catch (const FileError& e) {
      EXPECT_EQ(e.Errno(), c.expectedErrno);
      // The message must name the path the caller gave. A temporary's name starts with a dot, so a
      // message with only that path would not match.
      EXPECT_NE(std::string(e.what()).find(target.string()), std::string::npos) << e.what();
      EXPECT_NE(std::string(e.what()).find(std::strerror(c.expectedErrno)), std::string::npos)
          << e.what();
    }
    EXPECT_EQ(Snapshot(d), before);
    fs::permissions(d, fs::perms::owner_all, fs::perm_options::add);
    // A folder without write permission would keep its entries from being deleted, so access is
    // given back before remove_all.
    for (auto& e : fs::directory_iterator(d)) fs::permissions(e.path(), fs::perms::owner_all);
    fs::remove_all(d);
  }
}

TEST_F(AtomicFileTest, ReadReportsMissingAndOversizedFiles) {
  const auto file = dir() / "f";
  try {
    AtomicFile::Read(file, 10);
    ADD_FAILURE() << "no exception";
  } catch (const FileError& e) {
    EXPECT_EQ(e.Errno(), ENOENT);
  }
  WriteRaw(file, "0123456789");
  EXPECT_EQ(AtomicFile::Read(file, 10), "0123456789");
  try {
    // The limit is inclusive: the same 10 bytes pass with a limit of 10 and are refused with 9.
    AtomicFile::Read(file, 9);
    ADD_FAILURE() << "no exception";
  } catch (const FileError& e) {
    EXPECT_NE(std::string(e.what()).find("limit of 9 bytes"), std::string::npos) << e.what();
  }
  // Devices and pipes are refused; a pipe without a writer once blocked the open.
  EXPECT_THROW(AtomicFile::Read("/dev/zero", 1000), FileError);
  ASSERT_EQ(::mkfifo((dir() / "pipe").c_str(), 0600), 0);
  EXPECT_THROW(AtomicFile::Read(dir() / "pipe", 1000), FileError);
}

TEST_F(AtomicFileTest, StaleTemporariesOfDeadWritersGoAndOthersStay) {
  // A child that has exited and been waited for leaves a process id that no longer belongs to a
  // process, as after a killed save.
  const pid_t dead = ::fork();
  // _Exit skips exit handlers and stream flushing, so the child does not write out test output
  // buffered by the parent.
  if (dead == 0) std::_Exit(0);
  ::waitpid(dead, nullptr, 0);
  const std::string deadPid = std::to_string(dead), self = std::to_string(::getpid());
  fs::create_directory(dir() / "sub");
  const std::map<std::string, bool> files = {
      {".settings.json.tmp-" + deadPid + "-0", false},  // a killed save
      {"sub/.page.json.tmp-" + deadPid + "-7", false},  // in a subfolder too
      {".settings.json.tmp-" + self + "-0", true},      // a save in progress here
      {".settings.json.tmp-1-0", true},                 // a live process's
      {"settings.json", true},                          // the files themselves
      {"notes.tmp-" + deadPid + "-0", true},            // not hidden: not ours
      {".x.tmp-" + deadPid + "-", true},                // not our pattern
  };
  for (const auto& [name, kept] : files) WriteRaw(dir() / name, "x");
  // The result counts the files removed: the two marked false above.
  EXPECT_EQ(AtomicFile::RemoveStaleTemporaries(dir()), 2);
  for (const auto& [name, kept] : files) EXPECT_EQ(fs::exists(dir() / name), kept) << name;
}

}  // namespace
