#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "DataTestFiles.h"
#include "data/AssetDownloader.h"
#include "data/FileRepository.h"
#include "engine/core/Log.h"
#include "support/HeadlessFixture.h"

using dino::AssetDownloader;
using dino::DateTime;
using dino::FileRepository;
using Asset = dino::AssetDownloader::DownloadableAsset;
using testing_support::HeadlessTest;
namespace fs = std::filesystem;

namespace {

using data_test::Local;

class AssetDownloaderTest : public HeadlessTest {
 protected:
  AssetDownloader& ad() { return *AssetDownloader::Instance(); }
  template <class Pred>
  void StepUntil(Pred done) {
    world.StepUntil(done);
  }
  std::string Source(const std::string& name, const std::string& bytes) {
    return data_test::WriteSource(world.dataDir(), name, bytes);
  }
  // Rebuilds the fetch order from progress lines, one entry per start. Equal "(0%)" lines in a row
  // count once, while a report with another percentage forgets the last URL, so a later fetch of
  // the same one counts again: 0%, 0%, 100%, 0% for u gives {u, u}.
  std::vector<std::string> DownloadOrder() {
    std::vector<std::string> out;
    std::optional<std::string> last;
    for (auto& l : world.log().Lines()) {
      const std::string tag = "[FileRepository] Downloading: ";
      // The first report of a download: its "(0%)" line may repeat while it starts.
      if (l.text.rfind(tag, 0) == 0 && l.text.ends_with(" (0%)")) {
        // Removes the tag in front and the five characters " (0%)" behind, which leaves the bare
        // URL.
        const std::string url = l.text.substr(tag.size(), l.text.size() - tag.size() - 5);
        if (!last || *last != url) out.push_back(url);
        last = url;
      } else if (l.text.rfind(tag, 0) == 0) {
        last.reset();
      }
    }
    return out;
  }
};

TEST_F(AssetDownloaderTest, QueueRunsLastAddedFirstOneAtATimeWithRisingTotalProgress) {
  const std::string a = Source("a.bin", "A"), b = Source("b.bin", "BB"), c = Source("c.bin", "CCC");
  std::string resolved;
  ad().Add(Asset(a, Local(2000))).Then([&] { resolved += "A"; });
  ad().Add(Asset(b, Local(2000))).Then([&] {
    resolved += "B";
    // When B resolves, c and b have logged their starts and a has not, hence 2.
    EXPECT_EQ(DownloadOrder().size(), 2u) << "A starts only after B resolved";
  });
  ad().Add(Asset(c, Local(2000))).Then([&] { resolved += "C"; });
  std::vector<float> total;
  bool runDone = false;
  engine::Promise<> run = ad().Download();
  EXPECT_TRUE(ad().downloading());
  run.Progress([&](float p) { total.push_back(p); });
  run.Then([&] {
    runDone = true;
    EXPECT_EQ(resolved, "CBA");
  });
  // A call during the run gets a promise that waits too, not one already resolved.
  EXPECT_TRUE(ad().Download().IsPending());
  StepUntil([&] { return runDone; });
  ASSERT_TRUE(runDone);
  EXPECT_EQ(DownloadOrder(), (std::vector<std::string>{c, b, a}));
  EXPECT_FALSE(ad().downloading());
  ASSERT_FALSE(total.empty());
  // is_sorted accepts equal neighbours, so progress may stand still but must not fall.
  EXPECT_TRUE(std::is_sorted(total.begin(), total.end()));
  EXPECT_FLOAT_EQ(total.back(), 1.f);
  EXPECT_FLOAT_EQ(ad().totalProgress(), 1.f);
  EXPECT_TRUE(ad().IsAvailableAndUpdated());
  // The run fetched 1, 2 and 3 bytes, yet nothing is counted once it has finished.
  EXPECT_EQ(ad().TotalFileSize(), 0);
}

TEST_F(AssetDownloaderTest, DownloadTwiceJoinsTheRunAndAnEmptyQueueResolvesAtOnce) {
  engine::Promise<> empty1 = ad().Download();
  engine::Promise<> empty2 = ad().Download();
  // Checked before the world takes a step: with nothing queued, no frame is needed to resolve.
  EXPECT_TRUE(empty1.IsResolved());
  EXPECT_TRUE(empty2.IsResolved());
  ad().Add(Asset(Source("x.bin", "x"), Local(2000)));
  engine::Promise<> first = ad().Download();
  engine::Promise<> second = ad().Download();
  StepUntil([&] { return !first.IsPending(); });
  EXPECT_TRUE(first.IsResolved());
  EXPECT_TRUE(second.IsResolved());
  EXPECT_EQ(DownloadOrder().size(), 1u);
}

TEST_F(AssetDownloaderTest, DuplicateUrlsCountOnceAndOwnFileNamesAreUsedForTheRun) {
  const std::string u = Source("d.bin", "12345");
  ad().Add(Asset(u, "copy.bin", Local(2000)));
  bool done = false;
  ad().Download().Then([&] { done = true; });
  StepUntil([&] { return done; });
  EXPECT_TRUE(fs::exists(world.dataDir() / "copy.bin"));
  EXPECT_FALSE(fs::exists(FileRepository::GetLocalFilePath(u)));
  // The digest-named file decides size, delete and the available URL.
  Asset plain(u, Local(2000));
  // copy.bin holds the same bytes, but only the digest-named file matters here, so the source
  // address is returned.
  EXPECT_EQ(plain.GetAvailableUrl(), u);
  ad().Add(plain);
  ad().Add(Asset(u, Local(2000)));
  EXPECT_EQ(ad().TotalFileSize(), 0);
  done = false;
  ad().Download().Then([&] { done = true; });
  StepUntil([&] { return done; });
  ad().Add(Asset(u, Local(2000)));
  ad().Add(Asset(u, "other.bin", Local(2000)));
  // Two queued assets share one URL whose cached copy has 5 bytes: the result is 5, not 10.
  EXPECT_EQ(ad().TotalFileSize(), 5);
  EXPECT_EQ(plain.GetAvailableUrl(), "file://" + FileRepository::GetLocalFilePath(u));
  ad().DeleteFiles();
  EXPECT_FALSE(fs::exists(FileRepository::GetLocalFilePath(u)));
}

TEST_F(AssetDownloaderTest, AssetWithoutDateIsFetchedAgainAndBadNamesAreRefused) {
  const std::string u = Source("e.bin", "e");
  Asset old(u, Local(2000));
  ad().Add(old);
  bool done = false;
  ad().Download().Then([&] { done = true; });
  StepUntil([&] { return done; });
  // Without this, the first run's fetch of u would appear in DownloadOrder as well.
  world.log().Clear();
  ad().Add(Asset(u));  // "now": the copy written before is stale
  EXPECT_FALSE(ad().IsAvailableAndUpdated());
  done = false;
  ad().Download().Then([&] { done = true; });
  StepUntil([&] { return done; });
  EXPECT_EQ(DownloadOrder(), std::vector<std::string>{u});
  EXPECT_THROW(ad().Add(Asset(u, "../escape.bin")), std::invalid_argument);
}

TEST_F(AssetDownloaderTest, AddDuringARunIsDownloadedOnceInThatRun) {
  const std::string a = Source("r1.bin", "1"), b = Source("r2.bin", "2");
  // Progress can be reported repeatedly, so `added` keeps b from being queued more than once.
  bool late = false, added = false;
  // Added from the first progress report: the run is surely under way then.
  ad().Add(Asset(a, Local(2000))).Progress([&](float) {
    if (added) return;
    added = true;
    EXPECT_TRUE(ad().downloading());
    ad().Add(Asset(b, Local(2000))).Then([&] { late = true; });
  });
  bool done = false;
  ad().Download().Then([&] { done = true; });
  StepUntil([&] { return done; });
  // The run's promise resolves only after b, although b was not queued when Download was called.
  EXPECT_TRUE(late);
  EXPECT_EQ(DownloadOrder(), (std::vector<std::string>{a, b}));
}

}  // namespace
