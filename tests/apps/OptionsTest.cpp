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

// Makes one shell word. Nothing is special inside single quotes, so a quote itself closes them, is
// escaped and reopens them: it's becomes 'it'\''s'. An empty string gives '', which is still an
// argument.
std::string Quote(const std::string& s) {
  std::string q = "'";
  for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

// A file that can't be opened reads as an empty string.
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
    // mkdtemp fills in the X's in place, so the name is taken only afterwards.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
  }
  void TearDown() override {
    // With an error_code a file system error isn't thrown, so a failed clean-up doesn't fail the
    // test.
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }

  // Starts the game with ARGS; it quits after its first screenshot. The exit
  // status, -1 when it did not exit normally; its output lands in output().
  int Run(const std::string& args) {
    // args goes in as it is, so callers quote what needs it. The data folder is the same for all
    // runs of one test, which lets a later run see what an earlier one stored; the log is
    // overwritten each time.
    std::string command = Quote(DINO_GAME_EXE) + " --offscreen --window 320 240 --data-dir " +
                          Quote((dir_ / "data").string()) + " --screenshot " +
                          Quote((dir_ / "shot.png").string()) + " --screenshot-after 0.1 " + args +
                          " >" + Quote((dir_ / "out.log").string()) + " 2>&1";
    int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  std::string output() const { return ReadText(dir_ / "out.log"); }

  // A stored setting's text, or "(none)".
  std::string Stored(const char* key) const {
    fs::path file = dir_ / "data" / "settings.json";
    if (!fs::exists(file)) return "(none)";
    // Throws when the file isn't valid JSON, which fails the test.
    auto json = nlohmann::json::parse(ReadText(file));
    return json.contains(key) ? json[key].get<std::string>() : "(none)";
  }
  std::string StoredUrl() const { return Stored("CONTENT_BASE_URL"); }

  fs::path dir_;
};

TEST_F(GameRun, ContentUrlIsStoredAndAnEmptyOneForgetsIt) {
  ASSERT_EQ(Run("--content-url http://127.0.0.1:9/packs"), 0) << output();
  EXPECT_EQ(StoredUrl(), "http://127.0.0.1:9/packs");
  ASSERT_EQ(Run("--content-url https://example.org"), 0) << output();
  EXPECT_EQ(StoredUrl(), "https://example.org");
  // The quoted empty word reaches the game as an argument; without the quotes the option would
  // have no value.
  ASSERT_EQ(Run("--content-url ''"), 0) << output();
  EXPECT_EQ(StoredUrl(), "(none)");
}

TEST_F(GameRun, ContentUrlOfAnotherSchemeIsRefusedAndTheStoredOneKept) {
  // A good value is stored first, so that each refusal can be seen to leave it alone.
  ASSERT_EQ(Run("--content-url http://127.0.0.1:9"), 0) << output();
  // The first four fail on the scheme, the bare address and the single slash among them; the last
  // three have plain http and fail on the host.
  const std::pair<const char*, const char*> refused[] = {
      {"ftp://127.0.0.1/", "a content server's address starts with https://"},
      {"file:///etc/passwd", "a content server's address starts with https://"},
      {"127.0.0.1:9", "a content server's address starts with https://"},
      {"HTTP:/x", "a content server's address starts with https://"},
      // Plain http reaches only this machine; credentials are not the host.
      {"http://example.org", "plain http is only for this machine"},
      {"http://127.0.0.1@example.org/", "plain http is only for this machine"},
      {"http://127.0.0.1.example.org/", "plain http is only for this machine"},
  };
  for (const auto& [bad, says] : refused) {
    SCOPED_TRACE(bad);
    // 2 is the status for a refused option value; a scene that isn't found ends with 1.
    EXPECT_EQ(Run(std::string("--content-url ") + Quote(bad)), 2);
    EXPECT_NE(output().find(std::string("--content-url: ") + says), std::string::npos) << output();
    EXPECT_EQ(StoredUrl(), "http://127.0.0.1:9");
  }
  // This machine by name, by bracketed IPv6 loopback and by another address of the loopback range.
  // Each replaces the one stored before.
  for (const char* here : {"http://localhost:9", "http://[::1]:9/x", "http://127.8.9.10"}) {
    ASSERT_EQ(Run(std::string("--content-url ") + Quote(here)), 0) << output();
    EXPECT_EQ(StoredUrl(), here);
  }
}

TEST_F(GameRun, ContentKeyIsStoredABadOneRefusedAndAnEmptyOneGoesBackToTheBuiltIn) {
  const std::string key = "riDI3JRlTB0Xqby3w7Yc0UUyEhXB409PDgnn1896N5w=";
  // 32 bytes make 44 characters of base64, the last one padding.
  ASSERT_EQ(Run("--content-key " + key), 0) << output();
  EXPECT_EQ(Stored("CONTENT_PUBLIC_KEY"), key);
  // Too short, the good key without its padding, and characters outside the base64 alphabet.
  for (const char* bad : {"abc", "riDI3JRlTB0Xqby3w7Yc0UUyEhXB409PDgnn1896N5w", "not base64!"}) {
    SCOPED_TRACE(bad);
    EXPECT_EQ(Run(std::string("--content-key ") + Quote(bad)), 2);
    EXPECT_NE(output().find("--content-key must be the base64 of 32 bytes"), std::string::npos)
        << output();
    EXPECT_EQ(Stored("CONTENT_PUBLIC_KEY"), key);
  }
  ASSERT_EQ(Run("--content-key ''"), 0) << output();
  EXPECT_EQ(Stored("CONTENT_PUBLIC_KEY"), "(none)");
}

TEST_F(GameRun, UnknownSceneFailsNamingTheFile) {
  EXPECT_EQ(Run("--scene NoSuchScene"), 1);
  EXPECT_NE(output().find("no scene file"), std::string::npos) << output();
  EXPECT_NE(output().find("NoSuchScene.json"), std::string::npos) << output();
  // No picture either: the start fails before a screenshot is taken.
  EXPECT_FALSE(fs::exists(dir_ / "shot.png"));
}

TEST_F(GameRun, KnownSceneStarts) {
  // The counterpart of the test above: the same command with a scene that exists must end with 0
  // and leave a picture.
  EXPECT_EQ(Run("--scene Gallery"), 0) << output();
  EXPECT_TRUE(fs::exists(dir_ / "shot.png"));
}

}  // namespace
