// The game's executable started with its own options, offscreen, in a data
// folder of its own: what it refuses, and what it stores for the next start.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

namespace fs = std::filesystem;

namespace {

std::string Quote(const std::string& s) {
  std::string q = "'";
  for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

std::string ReadText(const fs::path& p) {
  std::ifstream in(p);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

class GameRun : public testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "dino-options-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }

  // Starts the game with ARGS; it quits after its first screenshot. The exit
  // status, -1 when it did not exit normally; its output lands in output().
  int Run(const std::string& args) {
    std::string command = Quote(DINO_GAME_EXE) + " --offscreen --window 320 240 --data-dir " +
                          Quote((dir_ / "data").string()) + " --screenshot " +
                          Quote((dir_ / "shot.png").string()) + " --screenshot-after 0.1 " + args +
                          " >" + Quote((dir_ / "out.log").string()) + " 2>&1";
    int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  std::string output() const { return ReadText(dir_ / "out.log"); }

  // The stored content address, or "(none)".
  std::string StoredUrl() const {
    fs::path file = dir_ / "data" / "settings.json";
    if (!fs::exists(file)) return "(none)";
    auto json = nlohmann::json::parse(ReadText(file));
    return json.contains("CONTENT_BASE_URL") ? json["CONTENT_BASE_URL"].get<std::string>()
                                             : "(none)";
  }

  fs::path dir_;
};

TEST_F(GameRun, ContentUrlIsStoredAndAnEmptyOneForgetsIt) {
  ASSERT_EQ(Run("--content-url http://127.0.0.1:9/packs"), 0) << output();
  EXPECT_EQ(StoredUrl(), "http://127.0.0.1:9/packs");
  ASSERT_EQ(Run("--content-url https://example.org"), 0) << output();
  EXPECT_EQ(StoredUrl(), "https://example.org");
  ASSERT_EQ(Run("--content-url ''"), 0) << output();
  EXPECT_EQ(StoredUrl(), "(none)");
}

TEST_F(GameRun, ContentUrlOfAnotherSchemeIsRefusedAndTheStoredOneKept) {
  ASSERT_EQ(Run("--content-url http://127.0.0.1:9"), 0) << output();
  for (const char* bad : {"ftp://127.0.0.1/", "file:///etc/passwd", "127.0.0.1:9", "HTTP:/x"}) {
    SCOPED_TRACE(bad);
    EXPECT_EQ(Run(std::string("--content-url ") + Quote(bad)), 2);
    EXPECT_NE(output().find("--content-url must start with http:// or https://"), std::string::npos)
        << output();
    EXPECT_EQ(StoredUrl(), "http://127.0.0.1:9");
  }
}

TEST_F(GameRun, UnknownSceneFailsNamingTheFile) {
  EXPECT_EQ(Run("--scene NoSuchScene"), 1);
  EXPECT_NE(output().find("no scene file"), std::string::npos) << output();
  EXPECT_NE(output().find("NoSuchScene.json"), std::string::npos) << output();
  EXPECT_FALSE(fs::exists(dir_ / "shot.png"));
}

TEST_F(GameRun, KnownSceneStarts) {
  EXPECT_EQ(Run("--scene Gallery"), 0) << output();
  EXPECT_TRUE(fs::exists(dir_ / "shot.png"));
}

}  // namespace
