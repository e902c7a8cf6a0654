/*
 * Tests reading, saving, numbering and deleting files by names relative to the data folder, along
 * with the search for that folder. Tests save or plant files, call the utility and then compare
 * the full list of files left behind, which also exposes stray temporary files. Names or links
 * that lead outside must throw before anything is touched. JSON loading builds on the same file
 * access but reports damaged content as its own kind of error.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "data/FileUtils.h"
#include "engine/settings/DataFolder.h"
#include "engine/settings/FileError.h"
#include "support/HeadlessFixture.h"

using dino::Bytes;
using dino::FileUtils;
using testing_support::HeadlessTest;
namespace fs = std::filesystem;

namespace {

Bytes B(const std::string& s) { return Bytes(s.begin(), s.end()); }
std::string Text(const Bytes& b) { return std::string(b.begin(), b.end()); }

class FileUtilsTest : public HeadlessTest {
 protected:
  // Lists regular files in all subfolders by relative path. Folders are left out, so an empty
  // result means no files, not necessarily an empty data folder.
  std::set<std::string> Files() {
    std::set<std::string> out;
    for (auto& e : fs::recursive_directory_iterator(world.dataDir()))
      if (e.is_regular_file()) out.insert(fs::relative(e.path(), world.dataDir()).string());
    return out;
  }
  // Writes directly, without the utility's checks, to plant content it would not produce itself.
  // The parent folder must already exist.
  void Write(const std::string& name, const std::string& content) {
    std::ofstream(world.dataDir() / name, std::ios::binary) << content;
  }
};

TEST_F(FileUtilsTest, ClearFileNameCutsAtTheFirstQuestionMark) {
  EXPECT_EQ(FileUtils::ClearFileName("cover.png?v=3"), "cover.png");
  EXPECT_EQ(FileUtils::ClearFileName("a?b?c"), "a");
  EXPECT_EQ(FileUtils::ClearFileName("plain.txt"), "plain.txt");
}

TEST_F(FileUtilsTest, QueryIsClearedForSaveExistsAndDelete) {
  FileUtils::SaveToFile("cover.png?v=3", B("png"), false);
  EXPECT_EQ(Files(), std::set<std::string>{"cover.png"});
  EXPECT_TRUE(FileUtils::FileExists("cover.png?v=3"));
  // Saved with "?v=3" and opened with "?v=9": both are cut to cover.png, so they reach the same
  // file.
  EXPECT_EQ(Text(FileUtils::OpenFile("cover.png?v=9")), "png");
  EXPECT_TRUE(FileUtils::DeleteFile("cover.png?v=3"));
  EXPECT_FALSE(FileUtils::FileExists("cover.png"));
  // Deleting a file that is already gone returns false and doesn't throw.
  EXPECT_FALSE(FileUtils::DeleteFile("cover.png?v=3"));
}

// Links already in the data folder, to a file or a folder outside it.
TEST_F(FileUtilsTest, SymbolicLinksAreNeverFollowedOutOfTheDataFolder) {
  // A sibling whose path starts with the data folder's own path, so a plain text-prefix test would
  // take it for a file inside.
  const fs::path outside =
      world.dataDir().parent_path() / (world.dataDir().filename().string() + "-outside");
  fs::create_directories(outside);
  { std::ofstream(outside / "secret.json") << "{\"finished\": {}}"; }
  fs::create_directory_symlink(outside, world.dataDir() / "content");
  fs::create_symlink(outside / "secret.json", world.dataDir() / "progress.json");
  fs::create_directory(world.dataDir() / "inside");
  fs::create_symlink(world.dataDir() / "inside", world.dataDir() / "here");
  for (const char* name : {"content/secret.json", "progress.json"}) {
    SCOPED_TRACE(name);
    EXPECT_THROW(FileUtils::OpenFile(name), std::invalid_argument);
    EXPECT_THROW(FileUtils::SaveToFile(name, dino::Bytes{'x'}, false), std::invalid_argument);
    EXPECT_THROW(FileUtils::DeleteFile(name), std::invalid_argument);
  }
  // A link that stays inside is fine.
  FileUtils::SaveToFile("here/a.json", dino::Bytes{'1'}, false);
  EXPECT_EQ(FileUtils::OpenFile("here/a.json"), dino::Bytes{'1'});
  // Read directly, since the utility refuses this path. Unchanged content shows that neither the
  // saves nor the deletes went through the links.
  std::ifstream in(outside / "secret.json");
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "{\"finished\": {}}");
  // This folder lies beside the data folder, so the test removes it itself.
  fs::remove_all(outside);
}

TEST_F(FileUtilsTest, OpenFileRefusesFoldersPipesAndHugeFilesWithWhatTheyAre) {
  fs::create_directory(world.dataDir() / "folder");
  // Opening a pipe for reading normally blocks until someone writes. Nobody does here, so the
  // refusal must come without waiting.
  ASSERT_EQ(::mkfifo((world.dataDir() / "pipe").c_str(), 0600), 0);
  { std::ofstream(world.dataDir() / "huge"); }
  // One byte over the limit, 268435457 in all, which makes this the smallest size that must be
  // refused.
  fs::resize_file(world.dataDir() / "huge", FileUtils::kMaxOpenFileBytes + 1);  // sparse
  const struct {
    const char* name;
    const char* error;
  } cases[] = {{"folder", "Is a directory"},
               {"pipe", "not a regular file"},
               {"huge", "larger than the limit of 268435456 bytes"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    try {
      FileUtils::OpenFile(c.name);
      // Records the failure without leaving the loop, so the remaining cases still run.
      ADD_FAILURE() << "no exception";
    } catch (const engine::FileError& e) {
      EXPECT_NE(std::string(e.what()).find(c.error), std::string::npos) << e.what();
      EXPECT_NE(std::string(e.what()).find(c.name), std::string::npos) << e.what();
    }
  }
  EXPECT_THROW(FileUtils::OpenFile("missing"), fs::filesystem_error);
  // A pipe is reported as an error even for an optional, which would come back empty if the file
  // were merely missing.
  EXPECT_THROW(FileUtils::LoadFile<std::optional<int>>("pipe"), dino::JsonError);
}

TEST_F(FileUtilsTest, LocalPathIsInTheDataFolderAndNotCleared) {
  // The query stays in this path, unlike in saving or opening, so the result can differ from the
  // file that those use.
  EXPECT_EQ(FileUtils::GetLocalFilePath("a.json?x"), (world.dataDir() / "a.json?x").string());
}

TEST_F(FileUtilsTest, NumberingKeepsExistingFilesAndPicksTheFirstFreeName) {
  // The contents "0", "1" and "2" record the order of the saves: the third finds x.json and
  // x0000.json taken and lands in x0001.json.
  for (int i = 0; i < 3; ++i) FileUtils::SaveToFile("x.json", B(std::to_string(i)), true);
  EXPECT_EQ(Files(), (std::set<std::string>{"x.json", "x0000.json", "x0001.json"}));
  EXPECT_EQ(Text(FileUtils::OpenFile("x0001.json")), "2");

  // The counter is padded to four digits and goes before the last extension; 12345 is longer and
  // stays whole. Without an extension it goes in front of the name, and the dot in the folder
  // "d.x" is not mistaken for one.
  struct Case {
    const char* name;
    int counter;
    const char* expected;
  } cases[] = {{"photo.png", 0, "photo0000.png"},
               {"a.b.c", 0, "a.b0000.c"},
               {"notes", 0, "0000.notes"},
               {"photo.png", 12345, "photo12345.png"},
               {"d.x/notes", 1, "d.x/0001.notes"}};
  for (const auto& c : cases) EXPECT_EQ(FileUtils::NumberedName(c.name, c.counter), c.expected);
}

TEST_F(FileUtilsTest, ReplacingLeavesNoTailAndNoTemporaryFile) {
  FileUtils::SaveToFile("n.txt", B("a much longer content"), false);
  // The new content is shorter on purpose: overwriting in place without truncating would leave the
  // end of the old text behind it.
  FileUtils::SaveToFile("n.txt", B("short"), false);
  EXPECT_EQ(Text(FileUtils::OpenFile("n.txt")), "short");
  EXPECT_EQ(Files(), std::set<std::string>{"n.txt"});
}

TEST_F(FileUtilsTest, FailedReplacementLeavesWhatWasThereAndNoTemporaryFile) {
  // A folder in the way makes the final rename fail, for root too.
  fs::create_directory(world.dataDir() / "taken");
  Write("taken/inner.txt", "old");
  EXPECT_THROW(FileUtils::SaveToFile("taken", B("new"), false), engine::FileError);
  // A leftover temporary file would show up here as a second entry.
  EXPECT_EQ(Files(), std::set<std::string>{"taken/inner.txt"});
  EXPECT_EQ(Text(FileUtils::OpenFile("taken/inner.txt")), "old");
}

TEST_F(FileUtilsTest, NullObjectWritesNothingAndObjectsAreWrittenAsJson) {
  FileUtils::SaveToFile("none.json", std::shared_ptr<int>(), false);
  FileUtils::SaveToFile("none.json", std::optional<int>(), false);
  EXPECT_TRUE(Files().empty());
  // A null object does have a JSON text, "{}", so writing no file is a decision of SaveToFile and
  // not a result of empty output.
  EXPECT_EQ(dino::JsonUtils::ToJson(std::shared_ptr<int>()), "{}");

  FileUtils::SaveToFile("v.json", std::vector<std::string>{"é", "b"}, false);
  EXPECT_EQ(Text(FileUtils::OpenFile("v.json")), "[\"é\",\"b\"]");  // UTF-8, no BOM
  EXPECT_EQ(FileUtils::LoadFile<std::vector<std::string>>("v.json"),
            (std::vector<std::string>{"é", "b"}));
}

TEST_F(FileUtilsTest, MissingFiles) {
  EXPECT_THROW(FileUtils::OpenFile("nope.bin"), fs::filesystem_error);
  // A missing file is not an error for LoadFile: it gives the type's empty value, nullopt here and
  // 0 for an int, whereas OpenFile throws.
  EXPECT_EQ(FileUtils::LoadFile<std::optional<int>>("nope.json"), std::nullopt);
  EXPECT_EQ(FileUtils::LoadFile<int>("nope.json"), 0);
}

TEST_F(FileUtilsTest, DamagedJsonFileIsAnErrorNamingTheFile) {
  // The cases are broken syntax, valid JSON of the wrong type, and a null that stands for 100000
  // opening brackets. The last must end in an error about depth and not exhaust the stack.
  struct Case {
    const char* content;
    const char* fragment;
  } cases[] = {{"{\"a\": ", "parse error"},
               {"\"text\"", "type must be number"},
               {nullptr, "nested deeper than"}};
  for (const auto& c : cases) {
    Write("bad.json", c.content ? c.content : std::string(100000, '['));
    try {
      FileUtils::LoadFile<int>("bad.json");
      ADD_FAILURE() << "no error for " << (c.content ? c.content : "deep nesting");
    } catch (const dino::JsonError& e) {
      const std::string what = e.what();
      EXPECT_NE(what.find((world.dataDir() / "bad.json").string()), std::string::npos) << what;
      EXPECT_NE(what.find(c.fragment), std::string::npos) << what;
    }
  }
}

TEST_F(FileUtilsTest, NamesThatLeaveTheDataFolderAreRefused) {
  // "a/../../outside.txt" enters a, returns to the data folder and then leaves it. "?v=1" is cut
  // to an empty name, which is refused like "".
  for (const char* name : {"/etc/passwd", "../outside.txt", "a/../../outside.txt", "", "?v=1"}) {
    EXPECT_THROW(FileUtils::SaveToFile(name, B("x"), false), std::invalid_argument) << name;
    // An outside name throws here too; answering false would hide the difference from a file that
    // is simply absent.
    EXPECT_THROW(FileUtils::FileExists(name), std::invalid_argument) << name;
    // LoadFile takes the name uncleared: "?v=1" is a plain name there.
    if (name[0] != '?') {
      EXPECT_THROW(FileUtils::LoadFile<int>(name), std::invalid_argument) << name;
    }
  }
  EXPECT_FALSE(fs::exists(world.dataDir().parent_path() / "outside.txt"));
  // The refusals don't extend to subfolders: sub doesn't exist yet and is created by the save.
  FileUtils::SaveToFile("sub/inside.txt", B("ok"), false);
  EXPECT_EQ(Files(), std::set<std::string>{"sub/inside.txt"});
}

TEST_F(FileUtilsTest, DataFolderComesFromTheEnvironment) {
  // The environment belongs to the whole process, so the old values are kept and put back for
  // later tests. The variable must be set at this point, because a string can't be built from a
  // null pointer.
  const std::string saved = std::getenv("DINO_DATA_DIR");
  const char* home = std::getenv("HOME");
  const std::string savedHome = home ? home : "";
  const char* xdg = std::getenv("XDG_DATA_HOME");
  // The optional keeps "not set" apart from "set to an empty string".
  const std::optional<std::string> savedXdg = xdg ? std::optional<std::string>(xdg) : std::nullopt;

  // Checks the order of precedence by removing one source at a time: the program's own variable is
  // used as it stands, then XDG_DATA_HOME and last HOME, both with a subfolder appended.
  EXPECT_EQ(engine::DataFolder::Resolve(), fs::path(saved));
  ::unsetenv("DINO_DATA_DIR");
  ::setenv("XDG_DATA_HOME", "/x/data", 1);
  EXPECT_EQ(engine::DataFolder::Resolve(), fs::path("/x/data/dino/dino-puzzle"));
  ::unsetenv("XDG_DATA_HOME");
  ::setenv("HOME", "/h", 1);
  EXPECT_EQ(engine::DataFolder::Resolve(), fs::path("/h/.local/share/dino/dino-puzzle"));

  ::setenv("DINO_DATA_DIR", saved.c_str(), 1);
  ::setenv("HOME", savedHome.c_str(), 1);
  // The variable was unset above, so doing nothing is right when it didn't exist before.
  if (savedXdg) ::setenv("XDG_DATA_HOME", savedXdg->c_str(), 1);
}

}  // namespace
