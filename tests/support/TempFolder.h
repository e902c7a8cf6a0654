#pragma once
// A folder of the test's own under the system's temporary folder, at a path
// no other folder of this process had: the process-wide stored settings read
// a folder again only when its path changes, so a reused path would hand a
// test what the one before it stored. Removed with its contents at the end.
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <string>
#include <system_error>

namespace testing_support {

class TempFolder {
 public:
  explicit TempFolder(const std::string& prefix = "dino-test-") : path_(Make(prefix)) {}
  ~TempFolder() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }

 private:
  static std::filesystem::path Make(const std::string& prefix) {
    static std::atomic<unsigned> made{0};
    const std::filesystem::path base = std::filesystem::temp_directory_path();
    for (;;) {
      // The pid keeps other processes' folders apart, the count this one's.
      auto p = base / (prefix + std::to_string(::getpid()) + "-" + std::to_string(made++));
      if (std::filesystem::create_directory(p)) return p;
    }
  }

  std::filesystem::path path_;
};

}  // namespace testing_support
