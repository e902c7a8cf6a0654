// Stored progress: counts survive a new store on the same folder; any damaged
// file is kept aside once and progress starts over.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/Log.h"
#include "game/ProgressStore.h"
#include "support/HeadlessFixture.h"

namespace {

namespace fs = std::filesystem;

TEST(ProgressStore, CountsAreKeptPerDrawingAcrossStores) {
  testing_support::HeadlessWorld world;
  {
    dino::ProgressStore store;
    store.RecordFinished(2);
    store.RecordFinished(2);
    store.RecordFinished(7);
  }
  dino::ProgressStore again;
  EXPECT_EQ(again.Finished(2), 2);
  EXPECT_EQ(again.Finished(7), 1);
  EXPECT_EQ(again.Finished(1), 0);
  again.Clear();
  EXPECT_EQ(dino::ProgressStore().Finished(2), 0);
}

TEST(ProgressStore, LevelsCountApartAndAFileFromBeforeTheLevelsReadsAsMiddle) {
  testing_support::HeadlessWorld world;
  { std::ofstream(world.dataDir() / "progress.json") << R"({"finished": {"2": 3}})"; }
  {
    dino::ProgressStore store;
    EXPECT_EQ(store.Finished(2, dino::GameLevel::Middle), 3);
    EXPECT_EQ(store.Finished(2, dino::GameLevel::Little), 0);
    store.RecordFinished(2, dino::GameLevel::Little);
    store.RecordFinished(5, dino::GameLevel::Big);
  }
  dino::ProgressStore again;
  EXPECT_EQ(again.Finished(2, dino::GameLevel::Middle), 3);
  EXPECT_EQ(again.Finished(2, dino::GameLevel::Little), 1);
  EXPECT_EQ(again.Finished(5, dino::GameLevel::Big), 1);
  EXPECT_EQ(again.Finished(5, dino::GameLevel::Middle), 0);
  for (const auto& e : fs::directory_iterator(world.dataDir()))
    EXPECT_NE(e.path().filename().string().rfind("progress.json.damaged", 0), 0u) << e.path();
}

TEST(ProgressStore, ADamagedFileIsKeptAsideAndProgressStartsOver) {
  const char* damaged[] = {
      "{\"finished\": {\"2\": 1",                     // cut off
      "[1, 2]",                                       // not an object
      "{\"finished\": {\"two\": 1}}",                 // key not a number
      "{\"finished\": {\"2\": -1}}",                  // negative count
      "{\"finished\": {\"2\": \"many\"}}",            // not a number
      "{\"finished\": {\"2\": 1e300}}",               // not a whole number
      "{\"done\": {}}",                               // another document
      "{\"finished\": {}, \"big\": [1]}",             // a level that is not an object
      "{\"finished\": {}, \"little\": {\"1\": -2}}",  // a bad count at a level
      "",                                             // empty
  };
  for (const char* text : damaged) {
    SCOPED_TRACE(text);
    testing_support::HeadlessWorld world;
    const fs::path file = world.dataDir() / "progress.json";
    { std::ofstream(file) << text; }
    dino::ProgressStore store;
    EXPECT_EQ(store.Finished(2), 0);
    int aside = 0;
    for (const auto& e : fs::directory_iterator(world.dataDir()))
      aside += e.path().filename().string().rfind("progress.json.damaged-", 0) == 0;
    EXPECT_EQ(aside, 1);
    store.RecordFinished(3);
    EXPECT_EQ(dino::ProgressStore().Finished(3), 1);
    EXPECT_TRUE(world.log().Contains("progress"));
  }
}

}  // namespace
