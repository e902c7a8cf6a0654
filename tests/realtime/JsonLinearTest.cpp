// Reading a JSON object with many keys, timed: run alone, so both sizes see
// the same machine.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include <time.h>

#include "data/JsonDocument.h"
#include "data/JsonUtils.h"

namespace {

using dino::JsonUtils;

// A quadratic key lookup takes 100 times as long for 10 times the keys; a
// linear read takes 10 times, and a little more as the larger table outgrows
// the processor's caches (and the index's depth grows by a step).
TEST(JsonObjects, ReadingAnObjectIsLinearInItsNumberOfKeys) {
#ifndef NDEBUG
  GTEST_SKIP() << "the times of an unoptimised (sanitizer) build say nothing of the code";
#endif
  auto text = [](int keys) {
    std::string t = "{";
    for (int i = 0; i < keys; ++i)
      t += (i ? ",\"" : "\"") + std::to_string(i * 7919) + "\":" + std::to_string(i);
    return t + "}";
  };
  // The thread's own processor time: a busy machine's other work is not counted.
  auto cpu = [] {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
  };
  auto time = [&](const std::string& t) {
    const double start = cpu();
    const auto j = JsonUtils::Parse<dino::Json>(t);
    const double seconds = cpu() - start;
    EXPECT_TRUE(j.contains("7919"));
    return seconds;
  };
  constexpr double kRatio = 15;
  const std::string small = text(100'000), large = text(1'000'000);
  // The fastest of interleaved runs, so that both sizes see the same load of
  // the machine; more rounds only while the figures say otherwise.
  double fastSmall = 1e9, fastLarge = 1e9;
  time(large);  // the heap grown once, so that no run pays for it alone
  for (int round = 0; round < 6 && (round == 0 || fastLarge > kRatio * fastSmall); ++round) {
    for (int r = 0; r < 3; ++r) fastSmall = std::min(fastSmall, time(small));
    fastLarge = std::min(fastLarge, time(large));
  }
  EXPECT_LE(fastLarge, kRatio * fastSmall)
      << fastSmall << " s for 100000 keys, " << fastLarge << " s for 1000000";
}

}  // namespace
