/*
 * Drives JsonDocument through real files in the fixture's data folder. File, Read and Write go
 * round the class, so a test can plant damaged text and compare saved files character for
 * character. A typical test builds a document by name, which already loads it, changes or saves
 * its data, then opens a second document to see what was really stored.
 */
#include <gtest/gtest.h>

#include <set>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "data/JsonDocument.h"
#include "engine/core/Log.h"
#include "support/HeadlessFixture.h"

using dino::JsonDocument;
using engine::LogLevel;
using testing_support::HeadlessTest;
namespace fs = std::filesystem;

namespace {

// The values 5 and "rex" are how the tests recognise a default record, so stored samples use other
// values where the difference matters.
struct Prefs {
  int volume = 5;
  std::string drawing = "rex";
  template <class J>
  friend void to_json(J& j, const Prefs& p) {
    j["volume"] = p.volume;
    j["drawing"] = p.drawing;
  }
  template <class J>
  friend void from_json(const J& j, Prefs& p) {
    // at() throws on a missing key and get_to() on a wrong type, so a file with "volume":"loud" is
    // refused before drawing is touched.
    j.at("volume").get_to(p.volume);
    j.at("drawing").get_to(p.drawing);
  }
};

class JsonDocumentTest : public HeadlessTest {
 protected:
  fs::path File(const std::string& n) { return world.dataDir() / n; }
  std::string Read(const std::string& n) {
    // A file that can't be opened reads as an empty string.
    std::ifstream in(File(n));
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  void Write(const std::string& n, const std::string& text) { std::ofstream(File(n)) << text; }
};

TEST_F(JsonDocumentTest, MissingFileGivesDefaultsAndSaveWritesTheDataAlone) {
  JsonDocument<Prefs> doc("settings");
  EXPECT_EQ(doc.data.volume, 5);
  EXPECT_FALSE(doc.Exists());
  doc.Save();
  EXPECT_EQ(Read("settings.json"), "{\"volume\":5,\"drawing\":\"rex\"}");

  doc.Save(Prefs{9, "tri"});
  JsonDocument<Prefs> again("settings");
  EXPECT_EQ(again.data.volume, 9);
  EXPECT_EQ(again.data.drawing, "tri");
  EXPECT_TRUE(again.Delete());
  // The first call removed the file, so the second has nothing to delete and says so by returning
  // false.
  EXPECT_FALSE(again.Delete());
  again.Load();  // no file: back to a default T
  EXPECT_EQ(again.data.volume, 5);
}

TEST_F(JsonDocumentTest, DamagedFileIsReportedKeepsTheDataHeldAndIsKeptAsideOnSave) {
  for (const char* damaged :
       {"{\"volume\": 7,", "{\"volume\":\"loud\",\"drawing\":\"x\"}", "[[[[", ""}) {
    // Each round starts with an empty folder, so any copy found later comes from this round's
    // text.
    fs::remove_all(world.dataDir());
    fs::create_directories(world.dataDir());
    Write("settings.json", damaged);
    world.log().Clear();

    JsonDocument<Prefs> doc("settings");
    EXPECT_EQ(doc.data.volume, 5) << damaged;
    EXPECT_TRUE(world.log().Contains(File("settings.json").string())) << damaged;
    doc.data.volume = 8;
    // The file is still damaged, so this load must leave the 8 in memory instead of going back to
    // 5.
    doc.Load();
    EXPECT_EQ(doc.data.volume, 8) << damaged;

    doc.Save();
    std::string aside;
    for (const auto& e : fs::directory_iterator(world.dataDir()))
      if (e.path().filename().string().rfind("settings.json.damaged-", 0) == 0)
        aside = Read(e.path().filename().string());
    EXPECT_EQ(aside, damaged);
    EXPECT_EQ(Read("settings.json"), "{\"volume\":8,\"drawing\":\"rex\"}");
  }
  // A second damaged save of the same name does not overwrite the first copy.
  Write("settings.json", "{");
  JsonDocument<Prefs> doc("settings");
  doc.Save();
  // Directory order is unspecified, so the copies are compared as a multiset. The "" is left from
  // the last round of the loop above, and "{" comes from the save just made.
  std::multiset<std::string> kept;
  for (const auto& e : fs::directory_iterator(world.dataDir()))
    if (e.path().filename().string().rfind("settings.json.damaged-", 0) == 0)
      kept.insert(Read(e.path().filename().string()));
  EXPECT_EQ(kept, (std::multiset<std::string>{"", "{"}));
}

TEST_F(JsonDocumentTest, NullFileGivesDefaults) {
  Write("n.json", "null");
  JsonDocument<Prefs> doc("n");
  EXPECT_EQ(doc.data.drawing, "rex");
  // A null file counts as having no data, not as damage, so nothing is reported.
  EXPECT_FALSE(world.log().Contains("JsonDocument"));
}

TEST_F(JsonDocumentTest, NamesMustStayInsideTheDataFolder) {
  // In "saves/../../up" the first ".." only returns to the data folder; the second one leaves it.
  for (const char* bad : {"../up", "saves/../../up", "/abs", "", "q?x"})
    EXPECT_THROW(JsonDocument<Prefs>{bad}, std::invalid_argument) << bad;
  // A subfolder of the data folder is inside it.
  JsonDocument<Prefs> slot("saves/slot1");
  slot.data.drawing = "trike";
  slot.Save();
  EXPECT_TRUE(std::filesystem::is_regular_file(world.dataDir() / "saves" / "slot1.json"));
  JsonDocument<Prefs> again("saves/slot1");
  EXPECT_EQ(again.data.drawing, "trike");
}

}  // namespace
