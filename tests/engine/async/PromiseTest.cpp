/*
 * Drives engine::Promise through attaching, settling and chaining, with handlers that note what
 * they saw in local variables. Most checks come straight after Resolve or Reject with no event
 * loop in between, so handlers have to run inside the call that settles the promise, or inside the
 * attaching call if it is already settled. The last test does the same from several threads at
 * once.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "engine/async/Promise.h"

using engine::Promise;

namespace {

// An exception_ptr can't be read directly, so it is thrown again and caught by type. The pointer
// must not be null, and an exception that doesn't derive from std::exception passes through to the
// caller.
std::string MessageOf(const std::exception_ptr& e) {
  try {
    std::rethrow_exception(e);
  } catch (const std::exception& ex) {
    return ex.what();
  }
}

TEST(Promise, SettlesOnceAndIgnoresLaterCalls) {
  Promise<int> p;
  std::vector<int> seen;
  int failures = 0;
  p.Then([&](int v) { seen.push_back(v); });
  p.Catch([&](std::exception_ptr) { ++failures; });
  p.Resolve(1);
  p.Resolve(2);
  p.Reject(std::runtime_error("late"));
  EXPECT_EQ(seen, std::vector<int>{1});
  EXPECT_EQ(failures, 0);
  EXPECT_TRUE(p.IsResolved());

  Promise<> q;
  std::string message;
  // Appends rather than assigns, so a second run of the handler would show as "firstsecond".
  q.Catch([&](const std::exception& e) { message += e.what(); });
  q.Reject(std::runtime_error("first"));
  q.Reject(std::runtime_error("second"));
  q.Resolve();
  EXPECT_EQ(message, "first");
  EXPECT_TRUE(q.IsRejected());
}

TEST(Promise, HandlersAttachedAfterSettlingRunAtOnce) {
  auto ok = Promise<std::string>::Resolved("dino");
  std::string value;
  bool finallyRan = false;
  ok.Then([&](const std::string& v) { value = v; });
  ok.Finally([&] { finallyRan = true; });
  EXPECT_EQ(value, "dino");
  EXPECT_TRUE(finallyRan);

  auto failed = Promise<>::Rejected(std::make_exception_ptr(std::logic_error("nope")));
  std::string message;
  failed.Catch([&](const std::exception& e) { message = e.what(); });
  EXPECT_EQ(message, "nope");
}

TEST(Promise, ThenChainsValuesPromisesAndFailures) {
  // Trace: 21 is doubled to 42, the second handler returns inner, and the third waits. Resolving
  // start therefore leaves result empty, and only inner's "done" fills it.
  Promise<int> start;
  Promise<std::string> inner;
  std::string result;
  start.Then([](int v) { return v * 2; })
      .Then([&](int v) {
        EXPECT_EQ(v, 42);
        return inner;  // the chain waits for this one
      })
      .Then([&](const std::string& s) { result = s; });
  start.Resolve(21);
  EXPECT_EQ(result, "");
  inner.Resolve("done");
  EXPECT_EQ(result, "done");

  // A throw in a handler skips the following Thens and reaches the Catch.
  Promise<> p;
  int skipped = 0;
  std::string caught;
  p.Then([] { throw std::runtime_error("bad answer"); })
      .Then([&] { ++skipped; })
      .Catch([&](std::exception_ptr e) { caught = MessageOf(e); });
  p.Resolve();
  EXPECT_EQ(skipped, 0);
  EXPECT_EQ(caught, "bad answer");
}

TEST(Promise, CatchRecoversOrPassesTheFailureOn) {
  struct Case {
    const char* name;
    bool recover;
  };
  for (const Case c : {Case{"recovers with a value", true}, Case{"only observes", false}}) {
    SCOPED_TRACE(c.name);
    Promise<int> p;
    // The handler's return type decides the outcome. One that returns an int settles the new
    // promise with 7, while a void one has no int to offer, so the failure travels on to the next
    // Catch.
    Promise<int> after = c.recover ? p.Catch([](const std::exception&) { return 7; })
                                   : p.Catch([](const std::exception&) {});
    int value = 0;
    std::string failure;
    after.Then([&](int v) { value = v; }).Catch([&](const std::exception& e) {
      failure = e.what();
    });
    p.Reject(std::runtime_error("offline"));
    EXPECT_EQ(value, c.recover ? 7 : 0);
    EXPECT_EQ(failure, c.recover ? "" : "offline");
  }

  // Without a value, handling the failure is the recovery.
  Promise<> v;
  bool resumed = false;
  v.Catch([](std::exception_ptr) {}).Then([&] { resumed = true; });
  v.Reject(std::runtime_error("x"));
  EXPECT_TRUE(resumed);

  // A failure that is not a std::exception still reaches the handler.
  Promise<> odd;
  std::string message;
  odd.Catch([&](const std::exception& e) { message = e.what(); });
  // The pointer holds a plain int, yet the handler takes a std::exception, so the promise has to
  // supply one. The test asks only that its message is not empty.
  odd.Reject(std::make_exception_ptr(42));
  EXPECT_FALSE(message.empty());
}

TEST(Promise, FinallyRunsOnBothOutcomesAndKeepsThem) {
  Promise<int> ok;
  Promise<int> bad;
  std::vector<std::string> calls;
  // The Finally handler takes no argument, but the promise it returns still carries the 3, and
  // below the error, to the next handler.
  ok.Finally([&] { calls.push_back("ok.finally"); }).Then([&](int v) {
    calls.push_back("ok " + std::to_string(v));
  });
  bad.Finally([&] { calls.push_back("bad.finally"); }).Catch([&](const std::exception& e) {
    calls.push_back(std::string("bad ") + e.what());
  });
  ok.Resolve(3);
  bad.Reject(std::runtime_error("lost"));
  EXPECT_EQ(calls, (std::vector<std::string>{"ok.finally", "ok 3", "bad.finally", "bad lost"}));
}

TEST(Promise, ProgressArrivesInOrderClampedUntilSettled) {
  Promise<> p;
  std::vector<float> direct;
  std::vector<float> chained;
  p.Progress([&](float v) { direct.push_back(v); });
  // This handler sits on the promise that Then returned, so it hears reports made on p only if
  // they are passed down the chain.
  p.Then([] {}).Progress([&](float v) { chained.push_back(v); });
  p.ReportProgress(0.f);
  p.ReportProgress(0.25f);
  p.ReportProgress(0.5f);
  // Above the range, so it arrives as 1. The 0.75 reported after Resolve must not arrive at all.
  p.ReportProgress(1.5f);
  p.Resolve();
  p.ReportProgress(0.75f);
  const std::vector<float> expected{0.f, 0.25f, 0.5f, 1.f};
  EXPECT_EQ(direct, expected);
  EXPECT_EQ(chained, expected);
}

TEST(Promise, ReleasesHandlersOnceSettled) {
  auto token = std::make_shared<int>(0);
  std::weak_ptr<int> watch = token;
  Promise<int> p;
  p.Then([token](int) {}).Catch([token](std::exception_ptr) {});
  p.Progress([token](float) {});
  // Drops the test's own reference, leaving only the copies captured by the handlers. Since p is
  // still alive at the last check, the release must come from settling and not from its
  // destructor.
  token.reset();
  EXPECT_FALSE(watch.expired());  // held by the pending chain
  p.Resolve(1);
  EXPECT_TRUE(watch.expired());
}

// Four even-numbered threads try to resolve with 1, 3, 5 or 7 while four odd-numbered ones attach
// a handler. Whichever value wins, each handler must run once, whether it was attached before or
// after settling. Twenty rounds give the threads more chances to interleave.
TEST(Promise, RacingSettlersAndAttachersRunEachHandlerOnce) {
  for (int round = 0; round < 20; ++round) {
    Promise<int> p;
    // Atomic because a handler may run on the resolving thread or on the attaching one, at the
    // same time as others.
    std::atomic<int> runs{0};
    std::atomic<int> seen[8] = {};
    std::vector<std::thread> threads;
    for (int i = 0; i < 8; ++i) {
      // i is captured by value because the loop changes it while the threads run. The other locals
      // can be captured by reference, since all threads are joined before the round ends.
      threads.emplace_back([&, i] {
        if (i % 2 == 0) {
          p.Resolve(i + 1);
        } else {
          p.Then([&, i](int v) {
            ++runs;
            seen[i] = v;
          });
        }
      });
    }
    for (auto& t : threads) t.join();
    EXPECT_EQ(runs.load(), 4);
    // Every handler saw the same, single value.
    for (int i = 3; i < 8; i += 2) EXPECT_EQ(seen[i].load(), seen[1].load());
  }
}

}  // namespace
