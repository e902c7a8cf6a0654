/*
 * Runs the HTTP client against small local servers and checks both what the server received and
 * what the caller got back. Routes are registered while a LocalServer is constructed, after which
 * the tests send to its Url(). Handlers run on the server's threads, so what they record is
 * guarded by a mutex or kept in atomics. A failed exchange is expected as a WebException, with the
 * server's status or with 0 when there was no answer, while a malformed header is an
 * invalid_argument. The last test splits sending into Begin and Finish, with Finish on another
 * thread.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <exception>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "engine/async/Promise.h"
#include "engine/net/HttpClient.h"
#include "engine/net/WebException.h"
#include "support/LocalServer.h"

using engine::HttpClient;
using engine::HttpRequest;
using engine::WebException;
using net_test::LocalServer;

namespace {

// Echoes what arrived: method, chosen headers and the body.
void EchoRoutes(httplib::Server& s) {
  // Joins the parts with bars so that one string comparison covers them all. A missing content
  // type is written as "<no type>", which keeps it apart from one sent empty.
  auto echo = [](const httplib::Request& req, httplib::Response& res) {
    std::string out =
        req.method + "|" + req.get_header_value("X-Dino") + "|" +
        (req.has_header("Content-Type") ? req.get_header_value("Content-Type") : "<no type>") +
        "|" + req.body;
    res.set_header("X-Reply", "rex");
    res.set_content(out, "text/plain");
  };
  s.Get("/echo", echo);
  s.Post("/echo", echo);
  s.Put("/echo", echo);
}

// Returns the exception so that a test can look into it. Other exception types pass through and
// fail the test. If nothing is thrown, the failure is recorded without ending the test, and the
// status of -1 matches none of the expected ones.
WebException SendExpectingFailure(const HttpRequest& request) {
  try {
    HttpClient().Send(request);
  } catch (const WebException& e) {
    return e;
  }
  ADD_FAILURE() << "no WebException for " << request.url;
  return WebException(-1, {}, "none");
}

TEST(HttpClient, SendsMethodHeadersAndBody) {
  LocalServer server(EchoRoutes);
  struct Case {
    std::string method;
    std::string body;
    // With nullopt the request carries no Content-Type header, and the echo shows whether the
    // client added one of its own.
    std::optional<std::string> contentType;
    std::string expected;
  };
  const std::vector<Case> cases = {
      {"GET", "", std::nullopt, "GET|t-rex|<no type>|"},
      {"POST", R"({"a":1})", "application/json;charset=UTF-8",
       R"(POST|t-rex|application/json;charset=UTF-8|{"a":1})"},
      // A POST without content sends no content type either.
      {"POST", "", std::nullopt, "POST|t-rex|<no type>|"},
      {"PUT", "raw", std::nullopt, "PUT|t-rex|<no type>|raw"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.method + " " + c.body);
    HttpRequest request;
    request.method = c.method;
    request.url = server.Url("/echo");
    request.body = c.body;
    request.headers = {{"X-Dino", "t-rex"}};
    if (c.contentType) request.headers.emplace_back("Content-Type", *c.contentType);
    const auto response = HttpClient().Send(request);
    EXPECT_EQ(response.status, 200);
    EXPECT_EQ(response.body, c.expected);
    // The server set "X-Reply"; the lookup has to find it under the lower-case name.
    EXPECT_EQ(response.Header("x-reply"), "rex");
  }
}

// The two requests go through separate HttpClient objects, so the kept connection must outlive the
// object that opened it. The server sees the client's port, and the same port twice means the same
// connection.
TEST(HttpClient, ReusesAKeptAliveConnectionButNotTheLastRequestsHeaders) {
  std::mutex mutex;
  std::vector<std::pair<int, std::string>> seen;  // client port, credential header
  LocalServer server([&](httplib::Server& s) {
    s.Get("/who", [&](const httplib::Request& req, httplib::Response& res) {
      std::lock_guard lock(mutex);
      seen.emplace_back(req.remote_port, req.has_header("Authorization")
                                             ? req.get_header_value("Authorization")
                                             : "<none>");
      res.set_content("ok", "text/plain");
    });
  });
  HttpRequest withToken;
  withToken.url = server.Url("/who");
  withToken.headers = {{"Authorization", "Bearer secret"}};
  HttpRequest plain;
  plain.url = server.Url("/who");
  // The request with the credential goes first: a header left over on the reused connection would
  // show up in the plain one.
  HttpClient().Send(withToken);
  HttpClient().Send(plain);
  std::lock_guard lock(mutex);
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0].first, seen[1].first) << "a second connection was opened";
  EXPECT_EQ(seen[0].second, "Bearer secret");
  EXPECT_EQ(seen[1].second, "<none>");
}

// The hit counter is the answer, so the bodies must read 1, 2, 3. A request that reached the
// handler twice would skip a number, and one lost with the dropped connection would throw.
TEST(HttpClient, AConnectionTheServerDroppedIsReplacedQuietly) {
  std::atomic<int> hits{0};
  LocalServer server([&](httplib::Server& s) {
    // Closes every idle connection at once, without telling the client.
    s.set_keep_alive_timeout(0);
    s.Get("/n", [&](const httplib::Request&, httplib::Response& res) {
      res.set_content(std::to_string(++hits), "text/plain");
    });
  });
  HttpRequest request;
  request.url = server.Url("/n");
  for (int i = 1; i <= 3; ++i) {
    EXPECT_EQ(HttpClient().Send(request).body, std::to_string(i));
    // The pause makes the next request start on a connection that the server has already closed.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));  // the server hangs up
  }
}

TEST(HttpClient, ErrorStatusThrowsWithStatusAndBody) {
  LocalServer server([](httplib::Server& s) {
    s.Get("/private", [](const httplib::Request&, httplib::Response& res) {
      res.status = 401;
      res.set_content(R"({"error":"token expired"})", "application/json");
    });
    s.Get("/broken", [](const httplib::Request&, httplib::Response& res) { res.status = 500; });
  });
  HttpRequest request;
  // The query holds a secret on purpose: the checks below want the status in the message but
  // nothing of the query's value.
  request.url = server.Url("/private?token=secret");
  const auto denied = SendExpectingFailure(request);
  EXPECT_EQ(denied.Status(), 401);
  EXPECT_TRUE(denied.HasResponse());
  // The body of an error answer stays available to the caller, who may need the server's
  // explanation.
  EXPECT_EQ(denied.Body(), R"({"error":"token expired"})");
  EXPECT_NE(std::string(denied.what()).find("401"), std::string::npos);
  EXPECT_EQ(std::string(denied.what()).find("secret"), std::string::npos);

  request.url = server.Url("/broken");
  EXPECT_EQ(SendExpectingFailure(request).Status(), 500);
}

// Covers a success status with an empty body and a 204, which has no body at all. Neither may
// throw.
TEST(HttpClient, EmptyAnswersAreNotFailures) {
  LocalServer server([](httplib::Server& s) {
    s.Get("/empty", [](const httplib::Request&, httplib::Response& res) {
      res.set_content("", "application/json");
    });
    s.Get("/nothing", [](const httplib::Request&, httplib::Response& res) { res.status = 204; });
  });
  for (const char* path : {"/empty", "/nothing"}) {
    HttpRequest request;
    request.url = server.Url(path);
    const auto response = HttpClient().Send(request);
    EXPECT_TRUE(response.body.empty()) << path;
    EXPECT_LT(response.status, 300) << path;
  }
}

// Status 0 stands for no usable HTTP answer, whatever the cause: a refused connection, endless
// redirects, a redirect to a file, or a URL whose scheme is not HTTP or is missing.
TEST(HttpClient, TransportFailuresHaveStatusZeroAndAReason) {
  LocalServer server([](httplib::Server& s) {
    s.Get("/loop",
          [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/loop"); });
    // The server itself answers properly here; it is the target that must be refused, so that a
    // redirect cannot make the client read a local file.
    s.Get("/to-file", [](const httplib::Request&, httplib::Response& res) {
      res.set_redirect("file:///etc/passwd");
    });
  });
  const std::vector<std::string> urls = {
      "http://127.0.0.1:" + std::to_string(net_test::ClosedPort()) + "/refused",
      server.Url("/loop"),
      server.Url("/to-file"),
      "file:///etc/passwd",
      "ftp://127.0.0.1/x",
      "127.0.0.1/no-scheme",
  };
  for (const auto& url : urls) {
    SCOPED_TRACE(url);
    HttpRequest request;
    request.url = url;
    const auto failure = SendExpectingFailure(request);
    EXPECT_EQ(failure.Status(), 0);
    EXPECT_FALSE(failure.HasResponse());
    EXPECT_TRUE(failure.Body().empty());
    // A message longer than the URL cannot be the bare URL, so there has to be some reason in it.
    EXPECT_GT(std::string(failure.what()).size(), url.size());
  }
}

// /hop/n redirects n times before it lands. From 5 the server is asked for 5, 4, 3, 2, 1 and 0,
// which makes six hits with five redirects.
TEST(HttpClient, RedirectsStopAfterFive) {
  std::atomic<int> hits{0};
  LocalServer server([&](httplib::Server& s) {
    s.Get(R"(/hop/(\d+))", [&](const httplib::Request& req, httplib::Response& res) {
      ++hits;
      const int n = std::stoi(req.matches[1]);
      if (n == 0) {
        res.set_content("landed", "text/plain");
      } else {
        res.set_redirect("/hop/" + std::to_string(n - 1));
      }
    });
  });
  HttpRequest request;
  request.url = server.Url("/hop/5");
  EXPECT_EQ(HttpClient().Send(request).body, "landed");
  EXPECT_EQ(hits.load(), 6);

  hits = 0;
  request.url = server.Url("/hop/6");
  EXPECT_EQ(SendExpectingFailure(request).Status(), 0);
  // The hits are for 6, 5, 4, 3, 2 and 1; the redirect from 1 to 0 would be the sixth.
  EXPECT_EQ(hits.load(), 6);  // the sixth redirect is never followed
}

TEST(HttpClient, StalledAnswerFailsAfterTheStallTimeout) {
  // The handler needs the server that is still being constructed, so it captures this pointer. It
  // is set before the first request is sent, and the handler does not run earlier.
  LocalServer* self = nullptr;
  LocalServer server([&](httplib::Server& s) {
    s.Get("/slow", [&](const httplib::Request&, httplib::Response& res) {
      // Ten seconds against a stall timeout of one: the client has to give up long before the
      // answer is due.
      self->Hold(std::chrono::seconds(10));
      res.set_content("too late", "text/plain");
    });
  });
  self = &server;
  HttpRequest request;
  request.url = server.Url("/slow");
  request.stallTimeout = std::chrono::seconds(1);
  const auto failure = SendExpectingFailure(request);
  EXPECT_EQ(failure.Status(), 0);
  EXPECT_NE(std::string(failure.what()).find("slow"), std::string::npos) << failure.what();
}

// The refusal is an invalid_argument and not a WebException, since the request itself is at fault
// and not the exchange. The message names the header so that the caller can find it, but must not
// repeat its value, which may be a credential.
TEST(HttpClient, HeaderWithLineBreakIsRefusedWithoutQuotingIt) {
  HttpRequest request;
  request.url = "http://127.0.0.1:1/";
  request.headers = {{"Authorization", "Bearer abc\r\nX-Evil: 1"}};
  try {
    HttpClient().Send(request);
    FAIL() << "sent a header with a line break";
  } catch (const std::invalid_argument& e) {
    EXPECT_NE(std::string(e.what()).find("Authorization"), std::string::npos);
    EXPECT_EQ(std::string(e.what()).find("abc"), std::string::npos);
  }
}

TEST(HttpClient, UsesAProxyOnlyWhenGivenOne) {
  std::vector<std::string> proxied;
  std::mutex mutex;
  LocalServer proxy([&](httplib::Server& s) {
    // Matches every target, because a client talking to a proxy sends the full URL in the request
    // line and not just the path.
    s.Get(".*", [&](const httplib::Request& req, httplib::Response& res) {
      std::lock_guard lock(mutex);
      proxied.push_back(req.target);
      res.set_content("via proxy", "text/plain");
    });
  });
  LocalServer direct([](httplib::Server& s) {
    s.Get("/hello", [](const httplib::Request&, httplib::Response& res) {
      res.set_content("direct", "text/plain");
    });
  });

  HttpRequest request;
  // Names under .invalid never resolve, so this answer can only have come by way of the proxy.
  request.url = "http://dino.invalid/bones";
  request.proxy = HttpRequest::Proxy{"127.0.0.1", proxy.Port()};
  EXPECT_EQ(HttpClient().Send(request).body, "via proxy");

  // Without one, the environment's proxy is ignored too.
  const std::string env = "http://127.0.0.1:" + std::to_string(proxy.Port());
  ::setenv("http_proxy", env.c_str(), 1);
  HttpRequest plain;
  plain.url = direct.Url("/hello");
  // The body is kept and compared after the variable is removed again, so that a failed comparison
  // cannot leave it set for later tests.
  const auto body = HttpClient().Send(plain).body;
  ::unsetenv("http_proxy");
  EXPECT_EQ(body, "direct");
  std::lock_guard lock(mutex);
  // Exactly one entry: the first request arrived with its full URL, and the second did not pass
  // through here.
  EXPECT_EQ(proxied, std::vector<std::string>{"http://dino.invalid/bones"});
}

// Each thread works on the promise, counter and body of its own index. The vectors get their full
// size up front, so no element moves while threads refer to it.
TEST(HttpClient, HundredThreadsEachSettleTheirPromiseOnce) {
  LocalServer server([](httplib::Server& s) {
    s.Get(R"(/n/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
      res.set_content("n=" + std::string(req.matches[1]), "text/plain");
    });
  });
  constexpr int kThreads = 100;
  std::vector<engine::Promise<std::string>> promises(kThreads);
  // Raised by both the success and the failure callback, so a promise settled in both ways, or
  // twice in one, would count 2.
  std::atomic<int> settled[kThreads] = {};
  std::vector<std::string> bodies(kThreads);
  for (int i = 0; i < kThreads; ++i) {
    // The callbacks are attached before any thread starts, so a quick answer cannot come ahead of
    // them.
    promises[i]
        .Then([&, i](const std::string& body) {
          bodies[i] = body;
          ++settled[i];
        })
        .Catch([&, i](const std::exception& e) {
          bodies[i] = e.what();
          ++settled[i];
        });
  }
  std::vector<std::thread> threads;
  for (int i = 0; i < kThreads; ++i) {
    threads.emplace_back([&, i] {
      HttpRequest request;
      request.url = server.Url("/n/" + std::to_string(i));
      try {
        promises[i].Resolve(HttpClient().Send(request).body);
      } catch (...) {
        // Hands the failure to the promise, since an exception that leaves a thread's function
        // ends the process. The text then lands in bodies and shows up in the comparison.
        promises[i].Reject(std::current_exception());
      }
    });
  }
  // Nothing else runs between the joins and the checks, so the callbacks must have finished by the
  // time their threads end.
  for (auto& t : threads) t.join();
  for (int i = 0; i < kThreads; ++i) {
    EXPECT_EQ(settled[i].load(), 1) << i;
    EXPECT_EQ(bodies[i], "n=" + std::to_string(i));
  }
}

// Finishes a begun request on a thread of its own, as a worker would.
std::exception_ptr FinishElsewhere(std::unique_ptr<HttpClient::Pending> pending,
                                   std::string& body) {
  std::exception_ptr error;
  // The join before the return keeps the locals captured by reference alive and makes body and
  // error readable here. The exception crosses over as a pointer, because it cannot propagate out
  // of the thread.
  std::thread([&] {
    try {
      body = pending->Finish().body;
    } catch (...) {
      error = std::current_exception();
    }
  }).join();
  return error;
}

// Gives the status of the WebException raised by Finish and replaces body with the body of the
// error answer. Success and other exceptions both end in a recorded failure and -1.
long FailedStatus(std::unique_ptr<HttpClient::Pending> pending, std::string& body) {
  const std::exception_ptr error = FinishElsewhere(std::move(pending), body);
  try {
    if (error) std::rethrow_exception(error);
  } catch (const WebException& e) {
    body = e.Body();
    return e.Status();
  } catch (...) {
  }
  ADD_FAILURE() << "no WebException";
  return -1;
}

// Follows one request through the split: Begin sends it, the server confirms that it arrived, and
// only then does another thread call Finish.
TEST(HttpClient, ABegunRequestIsSentAtOnceAndItsAnswerOrFailureFinishedOnAnotherThread) {
  LocalServer* self = nullptr;
  LocalServer server([&](httplib::Server& s) {
    s.Get("/n", [](const httplib::Request&, httplib::Response& res) {
      res.set_content("n", "text/plain");
    });
    s.Get("/held", [&](const httplib::Request&, httplib::Response& res) {
      self->Hold(std::chrono::seconds(10));
      res.status = 503;
      res.set_content("later", "text/plain");
    });
  });
  self = &server;
  HttpClient client;
  HttpRequest request;
  request.url = server.Url("/n");
  client.Send(request);  // a kept-alive connection takes the next request at once

  // The server holds the answer until the request has reached it, before
  // anyone waits for it.
  request.url = server.Url("/held");
  auto held = client.Begin(request);
  // Polls for up to 1000 * 5 ms, about five seconds, so a request that is not sent until Finish
  // fails the check below instead of hanging the test.
  for (int i = 0; i < 1000 && !server.Holding(); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  EXPECT_TRUE(server.Holding()) << "the request waited for Finish to be sent";
  server.Release();
  std::string body;
  // The 503 arrives after Begin has returned, so it can surface only through Finish.
  EXPECT_EQ(FailedStatus(std::move(held), body), 503);
  EXPECT_EQ(body, "later");

  // One begun and never finished leaves nothing behind for the next.
  request.url = server.Url("/n");
  // Drops the pending request without Finish. The next one goes to the same server and must get
  // its own answer undisturbed.
  client.Begin(request).reset();
  // A null exception pointer means that Finish returned normally.
  EXPECT_EQ(FinishElsewhere(client.Begin(request), body), nullptr);
  EXPECT_EQ(body, "n");

  request.url = "http://127.0.0.1:" + std::to_string(net_test::ClosedPort()) + "/";
  // Begin does not throw for a closed port; the failure is kept and comes out of Finish with
  // status 0.
  EXPECT_EQ(FailedStatus(client.Begin(request), body), 0);

  request.headers = {{"X-Dino", "a\nb"}};
  // A malformed header, by contrast, is refused by Begin itself, and a lone line feed is enough
  // for that.
  EXPECT_THROW(client.Begin(request), std::invalid_argument);
}

}  // namespace
