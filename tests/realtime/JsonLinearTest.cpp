// Reading a JSON object with many keys on the clock: run alone, so both sizes
// see the same machine.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>

#include "data/JsonDocument.h"
#include "data/JsonUtils.h"

namespace {

using dino::JsonUtils;
using std::chrono::duration;
using std::chrono::steady_clock;

// A quadratic key lookup takes 100 times as long for 10 times the keys.
TEST(JsonObjects, ReadingAnObjectIsLinearInItsNumberOfKeys) {
  auto text = [](int keys) {
    std::string t = "{";
    for (int i = 0; i < keys; ++i)
      t += (i ? ",\"" : "\"") + std::to_string(i * 7919) + "\":" + std::to_string(i);
    return t + "}";
  };
  auto time = [](const std::string& t) {
    const auto start = steady_clock::now();
    const auto j = JsonUtils::Parse<dino::Json>(t);
    const double seconds = duration<double>(steady_clock::now() - start).count();
    EXPECT_TRUE(j.contains("7919"));
    return seconds;
  };
  const std::string small = text(100'000), large = text(1'000'000);
  // The fastest of interleaved runs, so that both sizes see the same load of
  // the machine; more rounds only while the figures say otherwise.
  double fastSmall = 1e9, fastLarge = 1e9;
  time(large);  // the heap grown once, so that no run pays for it alone
  for (int round = 0; round < 6 && (round == 0 || fastLarge > 12 * fastSmall); ++round) {
    for (int r = 0; r < 3; ++r) fastSmall = std::min(fastSmall, time(small));
    fastLarge = std::min(fastLarge, time(large));
  }
  EXPECT_LE(fastLarge, 12 * fastSmall)
      << fastSmall << " s for 100000 keys, " << fastLarge << " s for 1000000";
}

}  // namespace
