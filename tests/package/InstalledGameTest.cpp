// The Debian package unpacked into a temporary root and the game started from
// there, offscreen: it has to find its own assets beside itself (nothing points
// it there) and reach the start screen. tools/check-package names the package.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "support/PngProbe.h"

namespace fs = std::filesystem;
using testing_support::PngProbe;
using testing_support::Rgb;

namespace {

std::string Quote(const std::string& s) {
  std::string q = "'";
  for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

// Exit status of a shell command, -1 when it did not exit normally.
int Shell(const std::string& command) {
  int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string ReadText(const fs::path& p) {
  std::ifstream in(p);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

class UnpackedRoot {
 public:
  UnpackedRoot() {
    std::string pattern = (fs::temp_directory_path() / "dino-package-XXXXXX").string();
    if (mkdtemp(pattern.data())) path = pattern;
  }
  ~UnpackedRoot() {
    std::error_code ec;
    if (!path.empty()) fs::remove_all(path, ec);
  }
  fs::path path;
};

bool Orange(Rgb c) { return c.r > 220 && c.g > 120 && c.g < 210 && c.b < 110; }
bool Sky(Rgb c) { return c.b > 200 && c.b > c.r + 20; }

}  // namespace

TEST(InstalledGame, StartsFromTheUnpackedPackageWithItsOwnAssets) {
  const char* deb = std::getenv("DINO_PACKAGE_DEB");
  if (!deb || !*deb) GTEST_SKIP() << "DINO_PACKAGE_DEB names no package (tools/check-package)";
  UnpackedRoot tmp;
  ASSERT_FALSE(tmp.path.empty());
  fs::path root = tmp.path / "root", shot = tmp.path / "start.png", log = tmp.path / "game.log";
  ASSERT_EQ(Shell("dpkg-deb -x " + Quote(deb) + " " + Quote(root.string())), 0) << deb;
  fs::path game = root / "usr/games/dino-puzzle";
  ASSERT_TRUE(fs::exists(game)) << "the package has no " << game;
  ASSERT_TRUE(fs::is_directory(root / "usr/share/dino-puzzle/scenes"));

  // Started from elsewhere, with no variable pointing at any assets folder.
  int rc = Shell("cd " + Quote(tmp.path.string()) + " && env -u DINO_ASSETS_DIR " +
                 Quote(game.string()) + " --offscreen --window 1280 720 --log-level warning" +
                 " --data-dir " + Quote((tmp.path / "data").string()) + " --screenshot " +
                 Quote(shot.string()) + " --screenshot-after 7 >" + Quote(log.string()) + " 2>&1");
  ASSERT_EQ(rc, 0) << ReadText(log);

  PngProbe png(shot.string());
  ASSERT_TRUE(png.ok()) << ReadText(log);
  ASSERT_EQ(png.width(), 1280);
  ASSERT_EQ(png.height(), 720);
  // The start screen: sky at the top, the orange play and help buttons, which
  // the intro before it does not have.
  EXPECT_TRUE(Sky(png.at(20, 700)));
  for (int x : {550, 730, 880}) {
    Rgb c = png.at(x, 145);
    EXPECT_TRUE(Orange(c)) << "no button at " << x << ": " << c.r << "," << c.g << "," << c.b;
  }
}
