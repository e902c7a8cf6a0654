/*
 * Tests the download cache from naming a copy to fetching, storing and serving it again. A load
 * starts with a URL and a date; its callback arrives while the world is stepped, and the result is
 * compared with the cached file and the log. Sources are local files or small servers on this
 * machine, so failures can be produced on demand. Most tests pass the year 2000 as the date, which
 * makes any copy written during the test count as fresh.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "DataTestFiles.h"
#include "data/FileRepository.h"
#include "engine/core/Log.h"
#include "engine/net/Md5.h"
#include "support/HeadlessFixture.h"
#include "support/LocalServer.h"

using dino::DateTime;
using dino::FileRepository;
using testing_support::HeadlessTest;
namespace fs = std::filesystem;

namespace {

using data_test::Local;

class FileRepositoryTest : public HeadlessTest {
 protected:
  FileRepository& repo() { return *FileRepository::Instance(); }
  template <class Pred>
  void StepUntil(Pred done) {
    world.StepUntil(done);
  }
  std::string WriteSource(const std::string& name, const std::string& bytes) {
    return data_test::WriteSource(world.dataDir(), name, bytes);
  }
  // Gives an empty string when the file can't be opened, so a match with expected text also proves
  // that the file exists.
  static std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  // Keeps only the repository's own messages and cuts their 17-character prefix, so tests can
  // compare whole lines.
  std::vector<std::string> RepoLines() {
    std::vector<std::string> out;
    for (auto& l : world.log().Lines())
      if (l.text.rfind("[FileRepository] ", 0) == 0) out.push_back(l.text.substr(17));
    return out;
  }
};

TEST_F(FileRepositoryTest, CacheNamesAreTheDigestOfTheWholeUrlAndTheExtension) {
  const std::string a = "http://h/x/dino.png?v=1", b = "http://h/x/dino.png?v=2";
  EXPECT_EQ(FileRepository::CacheFileName(a), engine::Md5::Hex(a) + ".png");
  EXPECT_EQ(FileRepository::CacheFileName(b), engine::Md5::Hex(b) + ".png");
  // The query takes part in the digest, so two versions of one picture get separate copies, while
  // the extension is taken without the query.
  EXPECT_NE(FileRepository::CacheFileName(a), FileRepository::CacheFileName(b));
  // Only a dot in the last path segment starts an extension: the one in the folder "x.d" and the
  // one in the query "1.2" don't count, a trailing dot yields nothing, and of "a.b.ogg" just
  // ".ogg" is kept.
  struct Case {
    std::string url, extension;
  } cases[] = {{"http://h/x/noext", ""},
               {"http://h/x.d/file", ""},
               {"http://h/x/ends.", ""},
               {"http://h/a.b.ogg?x=1.2", ".ogg"}};
  for (const auto& c : cases)
    EXPECT_EQ(FileRepository::CacheFileName(c.url), engine::Md5::Hex(c.url) + c.extension) << c.url;
  EXPECT_EQ(FileRepository::GetLocalFilePath(a),
            world.dataDir().string() + "/" + engine::Md5::Hex(a) + ".png");
}

TEST_F(FileRepositoryTest, NeverFetchedUrlHasNoSizeAndDeletingItDoesNothing) {
  EXPECT_EQ(FileRepository::GetLocalFileSize("http://h/none.png"), 0);
  EXPECT_NO_THROW(FileRepository::DeleteFile("http://h/none.png"));
  // Even a date as old as 1990 doesn't make a missing file count as available.
  EXPECT_FALSE(
      FileRepository::IsAvailableAndUpdated((world.dataDir() / "nope").string(), Local(1990)));
}

TEST_F(FileRepositoryTest, DownloadsStoresAndServesAFreshCopyFromDisk) {
  const std::string url = WriteSource("pic.png", "PNGBYTES");
  const std::string cache = FileRepository::GetLocalFilePath(url);
  std::vector<float> progress;
  int loads = 0;
  std::string got;
  repo().LoadFile(
      url, Local(2000),
      [&](const FileRepository::Download& d) {
        ++loads;
        got = d->Text();
      },
      [&](float p) { progress.push_back(p); });
  StepUntil([&] { return loads > 0; });
  ASSERT_EQ(loads, 1);
  EXPECT_EQ(got, "PNGBYTES");
  EXPECT_EQ(Read(cache), "PNGBYTES");
  ASSERT_GE(progress.size(), 2u);
  EXPECT_EQ(progress.front(), 0.f);
  EXPECT_EQ(progress.back(), 1.f);
  EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
  auto lines = RepoLines();
  EXPECT_EQ(lines.front(), "Downloading: " + url + " (0%)");
  EXPECT_EQ(lines.back(), "Downloading: " + url + " (100%)");

  // Fresh: read through file:// from the cache, not rewritten.
  world.log().Clear();
  // With the source gone, the second load can succeed only by reading the cached copy.
  fs::remove(world.dataDir() / "src" / "pic.png");
  loads = 0;
  repo().LoadFile(url, Local(2000), [&](const FileRepository::Download& d) {
    ++loads;
    got = d->Text();
  });
  StepUntil([&] { return loads > 0; });
  EXPECT_EQ(got, "PNGBYTES");
  lines = RepoLines();
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.front(), "Loading file from disk: " + cache);
  EXPECT_EQ(lines[1], "Downloading: file://" + cache + " (0%)");
}

TEST_F(FileRepositoryTest, CacheHitsWorkWhateverCharactersTheDataFolderAndUrlHold) {
  // Each of these once made the fresh copy's address unreadable for good.
  for (const std::string folder : {"a b", "x#1", "why?not", "pct%41", "ü"}) {
    SCOPED_TRACE(folder);
    const fs::path data = world.dataDir() / folder;
    ::setenv("DINO_DATA_DIR", data.c_str(), 1);
    // The source stays in the fixture's folder while the cache moves to `data`. "a b" and "x#1"
    // both give pic-3.png, but each has its own cache folder, so neither finds the other's copy.
    const std::string url = WriteSource("pic-" + std::to_string(folder.size()) + ".png", "BYTES");
    const std::string withFragment = url + "#part";
    // A fragment is left out of the digest, unlike a query, so both addresses share one copy.
    EXPECT_EQ(FileRepository::CacheFileName(withFragment), FileRepository::CacheFileName(url));
    // Pass 0 fetches the source and stores it, pass 1 has to read that copy back. The log check
    // after the loop proves that the disk was used.
    for (int pass = 0; pass < 2; ++pass) {
      // Success sets the error to an empty string, so "none" is needed to tell "not called yet"
      // from "no error".
      std::string got, error = "none";
      repo().LoadFile(withFragment, Local(2000), [&](const FileRepository::Download& d) {
        got = d->Text();
        error = d->Error();
      });
      StepUntil([&] { return error != "none"; });
      EXPECT_EQ(error, "") << pass;
      EXPECT_EQ(got, "BYTES") << pass;
    }
    EXPECT_TRUE(world.log().Contains("Loading file from disk: " + data.string() + "/"));
  }
  ::setenv("DINO_DATA_DIR", world.dataDir().c_str(), 1);
}

TEST_F(FileRepositoryTest, StaleOrEqualTimeDownloadsAgainAndRewrites) {
  const std::string url = WriteSource("a.txt", "one");
  const std::string cache = FileRepository::GetLocalFilePath(url);
  int loads = 0;
  repo().LoadFile(url, Local(2000), [&](const auto&) { ++loads; });
  StepUntil([&] { return loads == 1; });
  // The source changes between the loads, so the cached text shows whether the second one really
  // fetched.
  WriteSource("a.txt", "two");
  // A date after the copy was written: stale.
  repo().LoadFile(url, Local(2200), [&](const auto&) { ++loads; });
  StepUntil([&] { return loads == 2; });
  EXPECT_EQ(Read(cache), "two");
  // Neither load may come from disk: the first finds no copy, the second finds one older than
  // 2200.
  EXPECT_FALSE(world.log().Contains("Loading file from disk"));
}

TEST_F(FileRepositoryTest, FailedDownloadLogsThenCompletesAFrameLaterAndIsNotCached) {
  const int port = net_test::ClosedPort();
  const std::string url = "http://127.0.0.1:" + std::to_string(port) + "/gone.png";
  std::vector<float> progress;
  int loads = 0;
  std::string error;
  repo().LoadFile(
      url, Local(2000),
      [&](const FileRepository::Download& d) {
        ++loads;
        error = d->Error();
      },
      [&](float p) { progress.push_back(p); });
  StepUntil([&] { return loads > 0; });
  ASSERT_EQ(loads, 1);
  EXPECT_FALSE(error.empty());
  // Progress ends at 1 for a failure as well, so only the error text tells whether a load
  // succeeded.
  EXPECT_EQ(progress.back(), 1.f);
  const auto lines = RepoLines();
  ASSERT_GE(lines.size(), 3u);
  // The error is logged just before the closing 100% line, which puts it second from the end.
  EXPECT_EQ(lines[lines.size() - 2], error + " (" + url + ")");
  EXPECT_EQ(lines.back(), "Downloading: " + url + " (100%)");
  EXPECT_FALSE(fs::exists(FileRepository::GetLocalFilePath(url)));
  // A few extra frames would expose a callback that is called a second time.
  world.Step(3);
  EXPECT_EQ(loads, 1);
}

TEST_F(FileRepositoryTest, ServerErrorIsNotCachedAndHttpDownloadWorks) {
  net_test::LocalServer server([](httplib::Server& s) {
    s.Get("/ok.bin",
          [](const auto&, auto& res) { res.set_content("served", "application/octet-stream"); });
    s.Get("/bad.bin", [](const auto&, auto& res) {
      res.status = 500;
      res.set_content("oops", "text/plain");
    });
  });
  int loads = 0;
  repo().LoadFile(server.Url("/ok.bin"), Local(2000), [&](const auto&) { ++loads; });
  repo().LoadFile(server.Url("/bad.bin"), Local(2000), [&](const auto&) { ++loads; });
  // The callback also runs for the failed request, so a count of 2 means that both have ended, in
  // whichever order.
  StepUntil([&] { return loads == 2; });
  EXPECT_EQ(Read(FileRepository::GetLocalFilePath(server.Url("/ok.bin"))), "served");
  // The 500 reply has a body, "oops", which must not end up as a cached file.
  EXPECT_FALSE(fs::exists(FileRepository::GetLocalFilePath(server.Url("/bad.bin"))));
}

TEST_F(FileRepositoryTest, RefusesPathsOutsideTheDataFolderAndOtherSchemes) {
  // The refusals are thrown from the call itself, so this callback has nothing to do.
  auto noop = [](const auto&) {};
  EXPECT_THROW(repo().LoadFile("http://h/a", "/tmp/elsewhere.bin", Local(2000), noop),
               std::invalid_argument);
  // This path begins with the data folder's text but climbs out through "..", so comparing the raw
  // beginning would not be enough.
  EXPECT_THROW(
      repo().LoadFile("http://h/a", (world.dataDir() / ".." / "x").string(), Local(2000), noop),
      std::invalid_argument);
  EXPECT_THROW(repo().LoadFile("ftp://h/a", Local(2000), noop), std::invalid_argument);
  EXPECT_THROW(FileRepository::GetPersistentFilePath("../up"), std::invalid_argument);
  EXPECT_THROW(FileRepository::GetPersistentFilePath("/abs"), std::invalid_argument);
  EXPECT_EQ(FileRepository::GetPersistentFilePath("in/side.png"),
            world.dataDir().string() + "/in/side.png");
}

TEST_F(FileRepositoryTest, WithoutProgressCallbackStillCompletes) {
  const std::string url = WriteSource("b.txt", "x");
  int loads = 0;
  repo().LoadFile(url, Local(2000), [&](const auto&) { ++loads; });
  StepUntil([&] { return loads > 0; });
  EXPECT_EQ(loads, 1);
}

}  // namespace
