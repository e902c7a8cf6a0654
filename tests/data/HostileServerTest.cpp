// Downloads through the asset queue and REST calls against a server that
// misbehaves in every way it can: each outcome is a rejection naming what went
// wrong, nothing that is not content is cached, and every request ends within
// its time-outs.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "DataTestFiles.h"
#include "data/AssetDownloader.h"
#include "data/FileRepository.h"
#include "data/RestService.h"
#include "data/TaskController.h"
#include "support/HeadlessFixture.h"
#include "support/HostileServer.h"
#include "support/LocalServer.h"

// Named, not anonymous: the unused to_json the macro defines would be an
// error under clang.
namespace hostile_test {
struct Item {
  int n = 0;
  std::string s;
  NLOHMANN_DEFINE_TYPE_INTRUSIVE(Item, n, s)
};
}  // namespace hostile_test

namespace {

using hostile_test::Item;
using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;
using Asset = dino::AssetDownloader::DownloadableAsset;
namespace fs = std::filesystem;

class Service : public dino::RestService {};

constexpr milliseconds kStall{1000}, kTotal{2000};

struct Case {
  std::string path;
  // Empty: success. Otherwise a part of the error text.
  std::string downloadError, restError;
  // Generous for a loaded machine, yet below what the old averaged stall
  // watch or a missing overall limit would take.
  milliseconds bound{3000};
};

const std::vector<Case>& Cases() {
  static const std::vector<Case> cases = {
      {"/ok", "", ""},
      {"/long", "", ""},  // the announced length wins
      {"/drip", "timed out: not finished within 2000 ms", "timed out: not finished within 2000 ms",
       milliseconds(5000)},
      {"/endless", "timed out: not finished within 2000 ms",
       "timed out: not finished within 2000 ms", milliseconds(5000)},
      {"/stall", "timed out: no data for 1000 ms", "timed out: no data for 1000 ms",
       milliseconds(2500)},
      {"/204", "HTTP status 204", "Error loading http request"},
      {"/304", "HTTP status 304", "Error loading http request"},
      {"/redirect", "HTTP status 302", "Error loading http request"},
      {"/reset", "reset", "reset"},
      {"/empty", "Empty reply", "Empty reply"},
      {"/short", "remaining", "remaining"},
      {"/500", "HTTP status 500", "HTTP status 500"},
      {"refused", "connect", "connect"},
  };
  return cases;
}

struct Outcome {
  bool pending = true, resolved = false;
  std::string error;
  Clock::time_point start, end;
  milliseconds Took() const { return std::chrono::duration_cast<milliseconds>(end - start); }
};

class HostileServerTest : public testing_support::HeadlessTest {
 protected:
  std::string Url(const Case& c) const {
    return c.path == "refused" ? "http://127.0.0.1:" + std::to_string(net_test::ClosedPort()) + "/x"
                               : server.Url(c.path);
  }
  template <class P>
  void Watch(P promise, Outcome& out) {
    promise
        .Then([&out](auto&&...) {
          out.pending = false;
          out.resolved = true;
          out.end = Clock::now();
        })
        .Catch([&out](const std::exception& e) {
          out.pending = false;
          out.error = e.what();
          out.end = Clock::now();
        });
  }
  net_test::HostileServer server;
};

TEST_F(HostileServerTest, DownloadsRejectWhatIsNotContentAndCacheOnlyContent) {
  auto* repo = dino::FileRepository::Instance();
  repo->StallTimeout = kStall;
  repo->TotalTimeout = kTotal;
  auto* queue = dino::AssetDownloader::Instance();
  std::map<std::string, Outcome> outcomes;
  std::map<std::string, std::string> files;
  // Added in reverse, so the queue (last added first) runs them in table order.
  for (auto c = Cases().rbegin(); c != Cases().rend(); ++c) {
    const Asset asset(Url(*c), data_test::Local(2000));
    files[c->path] = asset.localFilePath();
    Outcome& out = outcomes[c->path];
    Watch(queue->Add(asset).Progress([&out](float p) {
      if (p == 0.f && out.start == Clock::time_point()) out.start = Clock::now();
    }),
          out);
  }
  Outcome run;
  Watch(queue->Download(), run);
  world.StepUntil([&] { return !run.pending; }, 20000);

  int failures = 0;
  for (const Case& c : Cases()) {
    SCOPED_TRACE(c.path);
    const Outcome& out = outcomes[c.path];
    ASSERT_FALSE(out.pending);
    EXPECT_EQ(out.resolved, c.downloadError.empty()) << out.error;
    EXPECT_NE(out.error.find(c.downloadError), std::string::npos) << out.error;
    EXPECT_LT(out.Took(), c.bound);
    EXPECT_EQ(fs::exists(files[c.path]), c.downloadError.empty());
    if (!c.downloadError.empty()) {
      ++failures;
      EXPECT_NE(run.error.find(out.error), std::string::npos) << run.error;
    }
  }
  std::ifstream cached(files["/long"], std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(cached), {}), R"({"n":2,"s":"long"})");
  EXPECT_FALSE(run.resolved);
  EXPECT_NE(run.error.find(std::to_string(failures) + " of " + std::to_string(Cases().size()) +
                           " assets failed"),
            std::string::npos)
      << run.error;
  // A failed asset is not taken for a fresh copy either.
  EXPECT_FALSE(Asset(server.Url("/204"), data_test::Local(2000)).IsAvailableAndUpdated());
}

TEST_F(HostileServerTest, RestCallsSettleWithTheFailureWithinTheirTimeouts) {
  dino::TaskController::Instance();
  Service service;
  service.BaseUrl = server.Url("");
  service.StallTimeout = kStall;
  service.TotalTimeout = kTotal;
  std::map<std::string, Outcome> outcomes;
  for (const Case& c : Cases()) {
    Outcome& out = outcomes[c.path];
    out.start = Clock::now();
    if (c.path == "refused") {
      service.BaseUrl = Url(c).substr(0, Url(c).size() - 2);
      Watch(service.Get<Item>("x", false), out);
      service.BaseUrl = server.Url("");
    } else {
      Watch(service.Get<Item>(c.path.substr(1), false), out);
    }
  }
  world.StepUntil(
      [&] {
        for (auto& [path, out] : outcomes)
          if (out.pending) return false;
        return true;
      },
      5000);
  for (const Case& c : Cases()) {
    SCOPED_TRACE(c.path);
    const Outcome& out = outcomes[c.path];
    ASSERT_FALSE(out.pending);
    EXPECT_EQ(out.resolved, c.restError.empty()) << out.error;
    EXPECT_NE(out.error.find(c.restError), std::string::npos) << out.error;
    EXPECT_LT(out.Took(), c.bound);
  }
}

}  // namespace
