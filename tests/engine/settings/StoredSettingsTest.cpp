/*
 * Checks a key-value store kept as a JSON file in a data folder: what a new instance reads back,
 * and how missing, damaged, wrongly typed or non-regular files are treated. Most tests put raw
 * text into the settings file, open a store on the folder, and compare the values read, the
 * warnings logged and the files left on disk. A second store opened on the same folder serves as
 * proof of what was really written. The later tests cover the shared instance, which follows
 * DINO_DATA_DIR, and writes from several threads.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <fstream>
#include <limits>
#include <sstream>
#include <thread>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/settings/StoredSettings.h"
#include "support/HeadlessFixture.h"

using namespace engine;
using testing_support::HeadlessTest;
namespace fs = std::filesystem;

namespace {

// Binary mode keeps the bytes exact for comparison. A file that cannot be opened gives an empty
// string, just as an empty file does, so callers that need the difference must check that the file
// exists.
std::string ReadRaw(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// The rfind with position 0 is a starts-with test: it matches the prefix and ignores whatever
// suffix the store added to the name.
std::vector<fs::path> DamagedFiles(const fs::path& dir) {
  std::vector<fs::path> out;
  for (auto& e : fs::directory_iterator(dir))
    if (e.path().filename().string().rfind("settings.json.damaged-", 0) == 0)
      out.push_back(e.path());
  return out;
}

int Warnings(const LogCapture& log) {
  int n = 0;
  for (auto& l : log.Lines()) n += l.level == LogLevel::Warning;
  return n;
}

class StoredSettingsTest : public HeadlessTest {
 protected:
  fs::path dir() const { return world.dataDir(); }
  fs::path file() const { return dir() / StoredSettings::kFileName; }
  // The temporary stream is closed at the end of the statement, so the text is on disk before a
  // store opens the file. Earlier content is replaced.
  void WriteFile(const std::string& text) { std::ofstream(file(), std::ios::binary) << text; }
};

TEST_F(StoredSettingsTest, ValuesSurviveANewInstanceOnTheSameFolder) {
  {
    // The inner block ends this instance, so the reads after it can only be answered from the
    // file.
    StoredSettings s(dir());
    s.SetInt("AUDIO_ON", 0);
    s.SetInt("MUSIC_ON", 1);
    s.SetInt("min", std::numeric_limits<int>::min());
    s.SetFloat("volume", 0.1f);
    s.SetFloat("whole", 2.0f);  // stays a float, not an integer
    s.SetString("name", "Tiranossauro \"rex\" \xC3\xBC");
    s.SetString("gone", "x");
    s.DeleteKey("gone");
  }
  StoredSettings s(dir());
  EXPECT_EQ(s.GetInt("AUDIO_ON", 1), 0);
  EXPECT_EQ(s.GetInt("MUSIC_ON", 0), 1);
  EXPECT_EQ(s.GetInt("min"), std::numeric_limits<int>::min());
  EXPECT_EQ(s.GetFloat("volume"), 0.1f);
  EXPECT_EQ(s.GetFloat("whole"), 2.0f);
  EXPECT_EQ(s.GetString("name"), "Tiranossauro \"rex\" \xC3\xBC");
  EXPECT_FALSE(s.HasKey("gone"));
  // Widened to double, 0.1f would print as 0.10000000149011612. The file has to hold the short
  // form.
  EXPECT_EQ(nlohmann::json::parse(ReadRaw(file()))["volume"].dump(), "0.1");

  s.DeleteAll();
  // A fresh instance is asked while s still exists, so the deletion must have reached the file
  // already.
  EXPECT_FALSE(StoredSettings(dir()).HasKey("AUDIO_ON"));
  EXPECT_EQ(Warnings(world.log()), 0);
}

TEST_F(StoredSettingsTest, MissingFileGivesDefaultsQuietly) {
  StoredSettings s(dir());
  EXPECT_EQ(s.GetInt("AUDIO_ON", 1), 1);
  EXPECT_EQ(s.GetString("x", "d"), "d");
  EXPECT_FALSE(s.HasKey("AUDIO_ON"));
  // Reading defaults must not create the file.
  EXPECT_FALSE(fs::exists(file()));
  EXPECT_TRUE(world.log().Lines().empty());
}

TEST_F(StoredSettingsTest, DamagedFileIsMovedAsideWithOneWarning) {
  // Valid JSON that is 8 characters over the limit, so its size is the only reason to refuse it.
  const std::string huge = "{\"k\":\"" + std::string(StoredSettings::kMaxFileBytes, 'x') + "\"}";
  // The deep nesting row is never closed, yet the expected reason is the array at the top. The
  // refusal therefore has to come before the parser follows all 100000 brackets.
  const struct {
    const char* name;
    std::string text;
    const char* reason;
  } cases[] = {
      {"invalid JSON", "{\"AUDIO_ON\": 1,", "invalid JSON"},
      {"empty file", "", "invalid JSON"},
      {"array at the top level", "[1, 2]", "top level is an array"},
      {"number at the top level", "1", "top level is a number"},
      {"nested object", "{\"AUDIO_ON\": {\"a\": 1}}", "value of 'AUDIO_ON' is an object"},
      {"deep nesting", std::string(100000, '['), "top level is an array"},
      {"huge file", huge, "limit of 1048576 bytes"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Files set aside by the previous row and its log lines would spoil the exact counts below.
    for (auto& p : DamagedFiles(dir())) fs::remove(p);
    world.log().Clear();
    WriteFile(c.text);

    StoredSettings s(dir());
    // No text in the table contains a 7, so this value proves that nothing was salvaged, not even
    // the 1 in the first row.
    EXPECT_EQ(s.GetInt("AUDIO_ON", 7), 7);
    ASSERT_EQ(Warnings(world.log()), 1);
    const std::string line = world.log().Lines().at(0).text;
    EXPECT_NE(line.find(file().string()), std::string::npos) << line;
    EXPECT_NE(line.find(c.reason), std::string::npos) << line;

    auto aside = DamagedFiles(dir());
    ASSERT_EQ(aside.size(), 1u);
    // The damaged file must be kept byte for byte, under a new name only.
    EXPECT_EQ(ReadRaw(aside[0]), c.text);
    EXPECT_FALSE(fs::exists(file()));

    // A new value starts a fresh file; the damaged one stays for a person to look at.
    s.SetInt("AUDIO_ON", 0);
    EXPECT_EQ(StoredSettings(dir()).GetInt("AUDIO_ON", 7), 0);
    // Opening the folder again must not set a second file aside.
    EXPECT_EQ(DamagedFiles(dir()).size(), 1u);
  }
}

TEST_F(StoredSettingsTest, WrongTypeReadsGiveTheDefault) {
  WriteFile(R"({"i": 3, "f": 0.5, "s": "text"})");
  StoredSettings s(dir());
  EXPECT_EQ(s.GetInt("i", 9), 3);
  // Integers and floats are not converted into each other: the stored 3 is not widened to 3.0, and
  // the 0.5 below is not cut to 0. Each default differs from the stored value, so the two cannot
  // be confused.
  EXPECT_EQ(s.GetFloat("i", 9.f), 9.f);
  EXPECT_EQ(s.GetString("i", "d"), "d");
  EXPECT_EQ(s.GetInt("f", 9), 9);
  EXPECT_EQ(s.GetString("f", "d"), "d");
  EXPECT_EQ(s.GetInt("s", 9), 9);
  EXPECT_EQ(s.GetFloat("s", 9.f), 9.f);
  EXPECT_TRUE(s.HasKey("s"));

  // Values JSON cannot hold are refused rather than written into a file
  // that would read back as damaged.
  world.log().Clear();
  s.SetFloat("f", std::numeric_limits<float>::infinity());
  // These two bytes are not valid UTF-8, which JSON text requires.
  s.SetString("s", "\xFF\xFE");
  EXPECT_EQ(Warnings(world.log()), 2);
  StoredSettings again(dir());
  // A refused write leaves the earlier value in place instead of removing the key.
  EXPECT_EQ(again.GetFloat("f"), 0.5f);
  EXPECT_EQ(again.GetString("s"), "text");
  EXPECT_TRUE(DamagedFiles(dir()).empty());
}

TEST_F(StoredSettingsTest, WrongTypedSwitchGivesTheDefaultWithOneWarningAndIsKept) {
  // The value 4294967296 is 2 to the power of 32 and would become 0 if cut to 32 bits, silently
  // switching the setting off. The 1.0 is refused although it is a whole number.
  const struct {
    std::string value, kind;
  } cases[] = {
      {R"("1")", "a string"},
      {"1.0", "a float"},
      {"4294967296", "an integer beyond int"},
      {"-99999999999999999999", "a float"},  // beyond 64 bits: read as a number with a fraction
      {"true", "true or false"},
      {"null", "null"},
      {"1e300", "a number beyond float"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    world.log().Clear();
    WriteFile(R"({"AUDIO_ON": )" + c.value + R"(, "MUSIC_ON": 0})");
    {
      StoredSettings s(dir());
      EXPECT_EQ(s.GetInt("AUDIO_ON", 1), 1);
      // The repeated read gives the default again but must not add a second warning.
      EXPECT_EQ(s.GetInt("AUDIO_ON", 1), 1);
      EXPECT_EQ(s.GetInt("MUSIC_ON", 1), 0);
      ASSERT_EQ(Warnings(world.log()), 1);
      const std::string line = world.log().Lines().at(0).text;
      EXPECT_NE(line.find("'AUDIO_ON' holds " + c.kind + ", not an integer"), std::string::npos)
          << line;
      s.SetInt("MUSIC_ON", 1);  // rewrites the file: the odd value stays as it was
    }
    const auto saved = nlohmann::json::parse(ReadRaw(file()));
    // Both sides are parsed, so the comparison is of type and value, not of spelling.
    EXPECT_EQ(saved["AUDIO_ON"], nlohmann::json::parse(c.value));
    EXPECT_EQ(saved["MUSIC_ON"], 1);
    EXPECT_TRUE(DamagedFiles(dir()).empty());
  }
}

TEST_F(StoredSettingsTest, SettingsFileThatIsNotARegularFileIsLeftAlone) {
  for (const std::string kind : {"pipe", "folder"}) {
    SCOPED_TRACE(kind);
    world.log().Clear();
    // Clears what the previous kind left at this path, be it a pipe or a folder.
    fs::remove_all(file());
    // Opening a pipe for reading waits until someone opens it for writing, so the store has to
    // look at the file's type first.
    if (kind == "pipe")
      ASSERT_EQ(::mkfifo(file().c_str(), 0600), 0);
    else
      fs::create_directory(file());
    StoredSettings s(dir());
    EXPECT_EQ(s.GetInt("AUDIO_ON", 1), 1);  // a pipe once blocked here for good
    s.SetInt("AUDIO_ON", 0);
    EXPECT_EQ(s.GetInt("AUDIO_ON", 1), 0);  // kept in memory
    // One warning covers the read and the write together.
    ASSERT_EQ(Warnings(world.log()), 1);
    EXPECT_NE(world.log().Lines().at(0).text.find("is not a regular file"), std::string::npos);
    EXPECT_EQ(fs::is_fifo(file()), kind == "pipe");
    EXPECT_EQ(fs::is_directory(file()), kind == "folder");
    EXPECT_TRUE(DamagedFiles(dir()).empty());
  }
}

TEST_F(StoredSettingsTest, InstanceFollowsTheDataFolder) {
  const fs::path other = dir() / "other";
  fs::create_directory(other);
  StoredSettings::Instance().SetInt("MUSIC_ON", 0);
  ::setenv("DINO_DATA_DIR", other.c_str(), 1);
  // The other folder has no settings file, so the default 1 comes back instead of the 0 stored in
  // the first.
  EXPECT_EQ(StoredSettings::Instance().GetInt("MUSIC_ON", 1), 1);
  ::setenv("DINO_DATA_DIR", dir().c_str(), 1);
  EXPECT_EQ(StoredSettings::Instance().GetInt("MUSIC_ON", 1), 0);
}

// A caller's range warning comes once per key and text while a folder's values
// are in memory, and again once they are read from another folder: a warning
// kept for the whole process would stay silent about a second folder's value.
TEST_F(StoredSettingsTest, ARangeWarningComesOncePerFolderRead) {
  const fs::path other = dir() / "other";
  fs::create_directory(other);
  // The same reference is used across both folder changes, so WarnOnce itself has to notice that
  // the folder is a different one.
  auto& s = StoredSettings::Instance();
  s.WarnOnce("LEVEL", "is 7");
  s.WarnOnce("LEVEL", "is 7");
  s.WarnOnce("LEVEL", "is 8");
  s.WarnOnce("SOUND", "is 7");
  // Four calls but three different pairs of key and text.
  EXPECT_EQ(Warnings(world.log()), 3);
  EXPECT_NE(world.log().Lines().at(0).text.find("Stored settings: 'LEVEL' is 7"),
            std::string::npos);
  ::setenv("DINO_DATA_DIR", other.c_str(), 1);
  s.WarnOnce("LEVEL", "is 7");
  ::setenv("DINO_DATA_DIR", dir().c_str(), 1);
  s.WarnOnce("LEVEL", "is 7");
  // One more warning for the other folder and one more after returning: coming back counts as a
  // new read, so 3 + 1 + 1 = 5.
  EXPECT_EQ(Warnings(world.log()), 5);
}

TEST_F(StoredSettingsTest, ConcurrentWritersLoseNothing) {
  StoredSettings s(dir());
  std::vector<std::thread> threads;
  // The threads write separate keys: thread 2 with i = 3 writes k23 = 3, which is why the check
  // below expects k % 10.
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([&s, t] {
      for (int i = 0; i < 10; ++i) s.SetInt("k" + std::to_string(t * 10 + i), i);
    });
  for (auto& th : threads) th.join();
  // Read through a new instance, so a write that dropped another thread's key from the file would
  // show as -1.
  StoredSettings again(dir());
  for (int k = 0; k < 40; ++k) EXPECT_EQ(again.GetInt("k" + std::to_string(k), -1), k % 10);
}

}  // namespace
