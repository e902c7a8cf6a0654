/*
 * Sends real requests from RestService, GameRestService and JsonRemote to an HTTP server inside
 * the test process. The server's handlers run on its own threads and note what arrived in Seen,
 * under its mutex. Answers come back through promises that settle on the main thread while frames
 * are stepped, so a test starts a call, steps until its callback has raised a flag, and only then
 * checks the result and Seen. BaseUrl has to be set before a call is made.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "data/GameRestService.h"
#include "data/JsonRemote.h"
#include "data/RestService.h"
#include "data/TaskController.h"
#include "engine/core/Log.h"
#include "engine/net/WebException.h"
#include "engine/settings/StoredSettings.h"
#include "support/HeadlessFixture.h"
#include "support/LocalServer.h"

using dino::RestService;
using testing_support::HeadlessTest;

namespace {

struct Item {
  int n = 0;
  std::string s;
  NLOHMANN_DEFINE_TYPE_INTRUSIVE(Item, n, s)
};

// Records the hook calls.
class TestService : public RestService {
 public:
  // Counts runs of the hook below, which is called for a request made with authorization and not
  // for one made without.
  int extraCalls = 0;
  using RestService::Call;

 protected:
  void AddExtraRequestInfo(engine::HttpRequest& request) override {
    ++extraCalls;
    request.headers.emplace_back("X-Test", "yes");
  }
};

// Holds the latest recorded request only: each new one overwrites every field, so a header that is
// absent this time reads as empty.
struct Seen {
  std::mutex m;
  std::string method, path, body, contentType, accept, extra, auth;
  bool hasContentType = false;
};

class RestServiceTest : public HeadlessTest {
 protected:
  // Creates the controller on the main thread, before any request brings other threads into play.
  void SetUp() override { dino::TaskController::Instance(); }
  // Stepping is bounded, so callers check their own flag afterwards instead of taking the result
  // for granted.
  template <class Pred>
  void StepUntil(Pred done) {
    // Generous: requests settle on other threads, and a loaded machine is slow.
    world.StepUntil(done, 5000);
  }
  // Must stay declared before server: members are initialised in order, and the server's setup
  // copies this pointer. The handlers then share ownership of the record.
  std::shared_ptr<Seen> seen = std::make_shared<Seen>();
  net_test::LocalServer server{[s = seen](httplib::Server& srv) {
    auto record = [s](const httplib::Request& req) {
      std::lock_guard l(s->m);
      s->method = req.method;
      s->path = req.path;
      s->body = req.body;
      s->hasContentType = req.has_header("Content-Type");
      s->contentType = req.get_header_value("Content-Type");
      s->accept = req.get_header_value("Accept");
      s->extra = req.get_header_value("X-Test");
      s->auth = req.get_header_value("Authorization");
    };
    // Captures record by value, because the handlers outlive the setup function that defines it. A
    // request without a body, such as a GET, is answered with a fixed item; otherwise the body is
    // sent straight back.
    auto echo = [record](const httplib::Request& req, httplib::Response& res) {
      record(req);
      res.set_content(req.body.empty() ? R"({"n":1,"s":"got"})" : req.body, "application/json");
    };
    srv.Get(R"(/api/.*)", echo);
    srv.Post(R"(/api/.*)", echo);
    // A base address ending in a slash, joined to an endpoint, gives a path starting with two,
    // which the pattern above doesn't match.
    srv.Post(R"(//api/.*)", echo);
    srv.Get("/secret", [](const auto&, auto& res) {
      res.status = 401;
      res.set_content("no", "text/plain");
    });
    // A success status without a body, which the service has to turn into a failure because there
    // is no item to read.
    srv.Get("/empty", [](const auto&, auto& res) { res.status = 200; });
    srv.Get("/bad",
            [](const auto&, auto& res) { res.set_content("{not json", "application/json"); });
    srv.Get("/slow", [](const auto&, auto& res) {
      std::this_thread::sleep_for(std::chrono::milliseconds(300));
      res.set_content(R"({"n":3,"s":"late"})", "application/json");
    });
    // Answers with an item of its own instead of an echo, so data taken from the server can be
    // told from data that was sent.
    srv.Post(R"(/docs)", [record](const httplib::Request& req, httplib::Response& res) {
      record(req);
      res.set_content(R"({"n":42,"s":"server"})", "application/json");
    });
  }};
  TestService service;
};

TEST_F(RestServiceTest, GetSendsNoBodyAndSettlesOnTheMainThreadInALaterFrame) {
  service.BaseUrl = server.Url("");
  const auto mainThread = std::this_thread::get_id();
  std::thread::id settledOn;
  Item got;
  bool done = false;
  auto p = service.Get<Item>("api/items", false).Then([&](const Item& i) {
    got = i;
    settledOn = std::this_thread::get_id();
    done = true;
  });
  // No frame has been stepped yet, so the promise can't have settled, however fast the server was.
  EXPECT_TRUE(p.IsPending());
  StepUntil([&] { return done; });
  ASSERT_TRUE(done);
  EXPECT_EQ(settledOn, mainThread);
  EXPECT_EQ(got.s, "got");
  EXPECT_EQ(seen->method, "GET");
  EXPECT_EQ(seen->path, "/api/items");
  EXPECT_EQ(seen->accept, "application/json");
  EXPECT_FALSE(seen->hasContentType);
  EXPECT_EQ(service.extraCalls, 0);
}

TEST_F(RestServiceTest, PostSendsJsonBodyWithContentTypeAndAuthHookAndKeepsDoubleSlash) {
  service.BaseUrl = server.Url("/");
  Item got;
  bool done = false;
  service.Post<Item>("api/x", Item{7, "seven"}, true).Then([&](const Item& i) {
    got = i;
    done = true;
  });
  StepUntil([&] { return done; });
  ASSERT_TRUE(done);
  // The slash at the end of the base is kept and another is put before the endpoint: "/" and
  // "api/x" give "//api/x".
  EXPECT_EQ(seen->path, "//api/x");
  EXPECT_EQ(seen->method, "POST");
  EXPECT_EQ(seen->body, R"({"n":7,"s":"seven"})");
  EXPECT_EQ(seen->contentType, "application/json;charset=UTF-8");
  EXPECT_EQ(seen->extra, "yes");
  EXPECT_EQ(service.extraCalls, 1);
  EXPECT_EQ(got.n, 7);
}

TEST_F(RestServiceTest, FailuresRejectWithWhatWentWrong) {
  service.BaseUrl = server.Url("");
  // The two flags say whether the error must count as an authorization failure and whether it must
  // be a WebException. An empty message means that any text will do, as long as there is some.
  struct Case {
    std::string base, endpoint;
    bool authorization, web;
    std::string message;
  } cases[] = {
      {server.Url(""), "secret", true, true, ""},
      {"http://127.0.0.1:" + std::to_string(net_test::ClosedPort()), "x", false, true, ""},
      {server.Url(""), "empty", false, false, "Error loading http request"},
      {server.Url(""), "bad", false, false, ""},
  };
  // A 401 is a web error that also counts as authorization, and a refused connection is a web
  // error only. An empty or unreadable body under a success status is neither, since the exchange
  // itself worked.
  for (const auto& c : cases) {
    service.BaseUrl = c.base;
    std::exception_ptr error;
    bool rejected = false;
    service.Get<Item>(c.endpoint, false).Catch([&](std::exception_ptr e) {
      error = e;
      rejected = true;
    });
    StepUntil([&] { return rejected; });
    ASSERT_TRUE(rejected) << c.endpoint;
    EXPECT_EQ(RestService::IsAuthorizationException(error), c.authorization) << c.endpoint;
    bool isWeb = false;
    std::string what;
    try {
      // An exception_ptr can't be inspected directly; throwing it again is the way to learn its
      // type and message.
      std::rethrow_exception(error);
    } catch (const engine::WebException& e) {
      isWeb = true;
      what = e.what();
    } catch (const std::exception& e) {
      what = e.what();
    }
    EXPECT_EQ(isWeb, c.web) << c.endpoint;
    if (!c.message.empty()) {
      EXPECT_EQ(what, c.message);
    }
    EXPECT_FALSE(what.empty());
  }
}

TEST_F(RestServiceTest, InvalidAddressRejectsBeforeTheCallReturns) {
  for (std::string base : {"", "ftp://127.0.0.1", "file:///etc"}) {
    service.BaseUrl = base;
    auto p = service.Get<Item>("x", false);
    // Checked without stepping a frame: a missing address or a scheme other than HTTP is refused
    // during the call itself.
    EXPECT_TRUE(p.IsRejected()) << base;
  }
}

TEST_F(RestServiceTest, SlowAnswerKeepsFramesRunningAndSettlesOnce) {
  service.BaseUrl = server.Url("");
  int settled = 0, frames = 0;
  service.Get<Item>("slow", false).Then([&](const Item& i) {
    ++settled;
    EXPECT_EQ(i.n, 3);
  });
  StepUntil([&] {
    // The condition is evaluated as frames go by, so it doubles as a frame counter. More than ten
    // during the server's 300 ms pause shows that the main thread wasn't blocked.
    ++frames;
    return settled > 0;
  });
  EXPECT_EQ(settled, 1);
  EXPECT_GT(frames, 10);
}

TEST_F(RestServiceTest, HundredRequestsAtOnceEachSettleExactlyOnceOnTheMainThread) {
  service.BaseUrl = server.Url("");
  const auto mainThread = std::this_thread::get_id();
  // One counter for each request, since a total of 100 could also come from one settling twice and
  // another not at all.
  std::vector<int> settled(100, 0);
  int offThread = 0, total = 0;
  for (int i = 0; i < 100; ++i)
    service.Post<Item>("api/n", Item{i, "x"}, false)
        .Then([&, i](const Item& item) {
          // The server echoes the body, so n shows that this answer belongs to this request and
          // wasn't mixed up with another.
          EXPECT_EQ(item.n, i);
          ++settled[static_cast<size_t>(i)];
          if (std::this_thread::get_id() != mainThread) ++offThread;
          ++total;
        })
        .Catch([&](const std::exception& e) {
          ADD_FAILURE() << e.what();
          ++total;
        });
  StepUntil([&] { return total == 100; });
  // A few more frames give a second settlement the chance to show up before the counts are
  // checked.
  world.Step(3);
  EXPECT_EQ(total, 100);
  EXPECT_EQ(offThread, 0);
  for (int n : settled) EXPECT_EQ(n, 1);
}

TEST_F(RestServiceTest, ProxyOnlyWhenEnabled) {
  // A proxy on a closed port: enabled, the request fails; disabled, it is ignored.
  service.BaseUrl = server.Url("");
  service.ProxyHost = "127.0.0.1";
  service.ProxyPort = net_test::ClosedPort();
  bool ok = false, failed = false;
  service.Get<Item>("api/p", false).Then([&](const Item&) { ok = true; });
  // The first request is already under way here, so it must go by the proxy setting at the time of
  // its call, not by this later change.
  service.EnableProxy = true;
  service.Get<Item>("api/p", false).Catch([&](std::exception_ptr) { failed = true; });
  StepUntil([&] { return ok && failed; });
  EXPECT_TRUE(ok);
  EXPECT_TRUE(failed);
}

TEST_F(RestServiceTest, QuittingWithRequestsInFlightDropsTheirResults) {
  bool called = false;
  {
    // A second world with its own lifetime, so that it can be torn down while the test's server
    // keeps running.
    testing_support::HeadlessWorld other;
    TestService s;
    s.BaseUrl = server.Url("");
    s.Get<Item>("slow", false).Then([&](const Item&) { called = true; });
  }  // the runtime, its dispatcher and the service are gone before the answer
  // The answer takes 300 ms, so after 500 it has arrived with nobody left to receive it.
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  EXPECT_FALSE(called);
}

TEST_F(RestServiceTest, SyncPostsTheDocumentWithAuthAndReplacesDataInMemoryOnly) {
  service.BaseUrl = server.Url("");
  auto doc = std::make_shared<dino::JsonDocument<Item>>("profile");
  doc->data = Item{1, "local"};
  doc->Save();
  dino::JsonRemote remote;
  remote.service = &service;
  remote.endpoint = "docs";
  bool done = false;
  remote.Sync(doc).Then([&] { done = true; });
  StepUntil([&] { return done; });
  ASSERT_TRUE(done);
  // The document's data is wrapped together with its name, and the data comes first.
  EXPECT_EQ(seen->body, R"({"data":{"n":1,"s":"local"},"name":"profile"})");
  EXPECT_EQ(service.extraCalls, 1);
  EXPECT_EQ(doc->data.n, 42);
  // Opened afresh from disk: it still holds "local", because Sync changed the data in memory
  // without saving it.
  dino::JsonDocument<Item> reread("profile");
  EXPECT_EQ(reread.data.s, "local");
}

TEST_F(RestServiceTest, GameServiceTakesAddressAndTokenFromSettingsAndNeverLogsTheToken) {
  auto& settings = engine::StoredSettings::Instance();
  settings.SetString(dino::GameRestService::kBaseUrlKey, server.Url(""));
  settings.SetString(dino::GameRestService::kTokenKey, "s3cret-token");
  {
    // Built while the timeout keys are still unset: connect and stall then match a plain
    // HttpRequest, and the total limit is two minutes.
    dino::GameRestService defaults;
    EXPECT_EQ(defaults.ConnectTimeout, engine::HttpRequest{}.connectTimeout);
    EXPECT_EQ(defaults.StallTimeout, engine::HttpRequest{}.stallTimeout);
    EXPECT_EQ(defaults.TotalTimeout, std::chrono::minutes(2));
  }
  // The stored numbers are milliseconds. They are set before the next service is built, which must
  // pick them up.
  settings.SetInt(dino::GameRestService::kConnectTimeoutKey, 2500);
  settings.SetInt(dino::GameRestService::kStallTimeoutKey, 4000);
  settings.SetInt(dino::GameRestService::kTotalTimeoutKey, 9000);
  dino::GameRestService game;
  EXPECT_EQ(game.BaseUrl, server.Url(""));
  EXPECT_EQ(game.ConnectTimeout, std::chrono::milliseconds(2500));
  EXPECT_EQ(game.StallTimeout, std::chrono::milliseconds(4000));
  EXPECT_EQ(game.TotalTimeout, std::chrono::milliseconds(9000));
  bool done = false;
  game.Get<Item>("api/me", true).Then([&](const Item&) { done = true; });
  StepUntil([&] { return done; });
  ASSERT_TRUE(done);
  EXPECT_EQ(seen->auth, "Bearer s3cret-token");
  EXPECT_FALSE(world.log().Contains("s3cret-token"));
  // Lowered again, or the next wait would end at once on the first request's result.
  done = false;
  game.Get<Item>("api/anon", false).Then([&](const Item&) { done = true; });
  StepUntil([&] { return done; });
  // The same service without authorization sends no token, and the record of the earlier header
  // has been overwritten.
  EXPECT_EQ(seen->auth, "");
}

}  // namespace
