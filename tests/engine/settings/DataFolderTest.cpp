/*
 * Checks how the data folder is chosen from an override, two environment variables and the
 * account's home, and that asking for its path also creates it. These inputs belong to the whole
 * process, so the fixture holds a guard that records the variables before a test body runs and
 * puts them back afterwards. One test runs a table of inputs through Resolve, the other calls Path
 * against real folders.
 */
#include <gtest/gtest.h>
#include <pwd.h>
#include <unistd.h>

#include <array>
#include <cstdlib>
#include <fstream>
#include <optional>

#include "engine/settings/DataFolder.h"
#include "support/HeadlessFixture.h"

using namespace engine;
using testing_support::HeadlessTest;
namespace fs = std::filesystem;

namespace {

// Restores the variables and the override the test changes.
class EnvGuard {
 public:
  EnvGuard() {
    for (const char* n : kNames) {
      // The value is copied at once, since a later setenv may invalidate the pointer getenv
      // returned. An unset variable is kept as nullopt rather than as empty text, so the
      // destructor can unset it again.
      const char* v = std::getenv(n);
      saved_.push_back(v ? std::optional<std::string>(v) : std::nullopt);
    }
  }
  ~EnvGuard() {
    DataFolder::ClearOverride();
    for (size_t i = 0; i < kNames.size(); ++i) Set(kNames[i], saved_[i]);
  }
  static void Set(const char* name, const std::optional<std::string>& v) {
    if (v)
      ::setenv(name, v->c_str(), 1);
    else
      ::unsetenv(name);
  }

 private:
  static constexpr std::array<const char*, 3> kNames = {"DINO_DATA_DIR", "XDG_DATA_HOME", "HOME"};
  std::vector<std::optional<std::string>> saved_;
};

using Opt = std::optional<std::string>;

struct FolderCase {
  const char* name;
  Opt override, dinoDir, xdg, home;
  std::string expected;  // relative to the temp folder unless absolute
};

class DataFolderTest : public HeadlessTest {
 protected:
  // As a member of the derived fixture it is built after the base constructor and destroyed before
  // the base destructor.
  EnvGuard guard;
};

TEST_F(DataFolderTest, ResolvesInOrderOverrideEnvXdgHome) {
  const std::string t = world.dataDir().string();
  // Read from the account database, so the HOME values set by the cases cannot change it.
  const std::string pwHome = ::getpwuid(::getuid())->pw_dir;
  const std::vector<FolderCase> cases = {
      {"override wins", t + "/o", t + "/env", t + "/xdg", t + "/h", t + "/o"},
      {"env over XDG", {}, t + "/env", t + "/xdg", t + "/h", t + "/env"},
      {"XDG over home", {}, {}, t + "/xdg", t + "/h", t + "/xdg/dino/dino-puzzle"},
      {"empty values count as unset", {}, "", "", t + "/h", t + "/h/.local/share/dino/dino-puzzle"},
      {"relative XDG is ignored", {}, {}, "rel", t + "/h", t + "/h/.local/share/dino/dino-puzzle"},
      {"no usable HOME: the account's home, never the working directory",
       {},
       {},
       {},
       "rel",
       pwHome + "/.local/share/dino/dino-puzzle"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.override)
      DataFolder::SetOverride(*c.override);
    else
      DataFolder::ClearOverride();
    EnvGuard::Set("DINO_DATA_DIR", c.dinoDir);
    EnvGuard::Set("XDG_DATA_HOME", c.xdg);
    EnvGuard::Set("HOME", c.home);
    EXPECT_EQ(DataFolder::Resolve(), fs::path(c.expected));
  }
}

TEST_F(DataFolderTest, PathCreatesTheFolderAndReportsWhenItCannot) {
  const fs::path t = world.dataDir();
  EnvGuard::Set("DINO_DATA_DIR", std::nullopt);
  EnvGuard::Set("XDG_DATA_HOME", (t / "xdg").string());
  EXPECT_EQ(DataFolder::Path(), t / "xdg/dino/dino-puzzle");
  EXPECT_TRUE(fs::is_directory(t / "xdg/dino/dino-puzzle"));

  // A regular file now stands where a parent folder is needed, so creating the folder below it
  // must fail.
  std::ofstream(t / "file") << "x";
  DataFolder::SetOverride(t / "file" / "sub");
  EXPECT_THROW(DataFolder::Path(), std::exception);
}

}  // namespace
