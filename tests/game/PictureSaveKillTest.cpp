// A process making, cutting again and removing drawings from a picture is
// killed at random moments: each time the next start finds every listed
// drawing whole (none dropped), and nothing but the listed drawings' files
// left in the data folder.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <set>
#include <sstream>
#include <thread>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/settings/DataFolder.h"
#include "game/PicturePacks.h"
#include "support/HeadlessFixture.h"
#include "support/PictureFixtures.h"

namespace {

namespace fs = std::filesystem;
using dino::PicturePacks;

// Runs in the forked child and never returns: it leaves through _Exit or dies by the parent's
// signal, so the child cannot fall back into the test body. Each turn imports the picture and cuts
// it again; odd turns also remove the first listed drawing, so a kill can land in an import, a
// recut or a removal.
[[noreturn]] void MakeForever(const fs::path& folder, const std::vector<uint8_t>& picture) {
  engine::DataFolder::SetOverride(folder.string());
  // The parent kills after 1200 ms at most, so this limit matters only when the parent itself is
  // gone; the child then ends by itself.
  const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  try {
    for (int n = 0; std::chrono::steady_clock::now() < giveUp; ++n) {
      const int index = PicturePacks::Import(picture);
      PicturePacks::Recut(index);
      if (n % 2) PicturePacks::Remove(PicturePacks::Indexes().front());
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "maker: %s\n", e.what());
    // _Exit skips the exit handlers and static destructors copied from the test process by the
    // fork. Ending with a status instead of a signal leaves this round out of the kill count.
    std::_Exit(2);
  }
  std::_Exit(0);
}

class PictureSaveKillTest : public testing_support::HeadlessTest {};

TEST_F(PictureSaveKillTest, AKillLeavesEachDrawingWholeOrNotThere) {
  const fs::path folder = world.dataDir() / "killed";
  fs::create_directories(folder);
  const std::vector<uint8_t> picture = testing_support::ReadPicture("picture.webp");
  // A fixed seed repeats the same delays on each run, though the step a kill interrupts still
  // depends on the machine's speed.
  std::mt19937 random(27);
  std::uniform_int_distribution<int> delayMs(50, 1200);
  int kills = 0;
  size_t mostListed = 0;
  // The folder is kept between rounds, so each child goes on from what the last kill left behind.
  for (int round = 0; round < 12; ++round) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) MakeForever(folder, picture);
    std::this_thread::sleep_for(std::chrono::milliseconds(delayMs(random)));
    ::kill(child, SIGKILL);
    int status = 0;
    // Waiting also makes sure the child is gone before its files are read; until then it could
    // still be writing.
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    kills += WIFSIGNALED(status);

    SCOPED_TRACE("round " + std::to_string(round));
    size_t listed = 0;
    // An early kill can come before the first list is written; no list counts as zero drawings.
    if (fs::exists(folder / "pictures.json")) {
      std::ifstream in(folder / "pictures.json");
      std::stringstream text;
      text << in.rdbuf();
      listed = nlohmann::json::parse(text.str()).at("packs").size();  // whole, or this throws
    }
    mostListed = std::max(mostListed, listed);
    engine::DataFolder::SetOverride(folder.string());
    // Emptied here so that a "dropped" message can come only from the reload below.
    world.log().Clear();
    PicturePacks::Reload();
    EXPECT_FALSE(world.log().Contains("dropped"));
    EXPECT_EQ(PicturePacks::Indexes().size(), listed);
    // Names are gathered without extension in a set, so files that share a stem count as one
    // drawing.
    std::set<std::string> left;
    std::error_code none;  // no folder before the first write
    for (const auto& e : fs::directory_iterator(folder / "content", none))
      left.insert(e.path().stem().string());
    std::string names;
    for (const std::string& n : left) names += n + " ";
    EXPECT_EQ(left.size(), listed) << "a stray or missing file: " << names;
    // A failed round would spoil the state the next one starts from, so the loop stops at the
    // first.
    if (HasFailure()) break;
  }
  EXPECT_EQ(kills, 12);
  EXPECT_GT(mostListed, 0u);  // the saves did run
  engine::DataFolder::ClearOverride();
}

}  // namespace
