// A process saving settings and a JSON document in a loop is killed at random
// moments, again and again: each file must always be whole, holding either
// the value before or after the save in flight, and the next start clears
// the temporary files the killed writers left.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <thread>

#include <nlohmann/json.hpp>

#include "data/JsonDocument.h"
#include "engine/settings/StoredSettings.h"
#include "support/HeadlessFixture.h"

namespace {

namespace fs = std::filesystem;

struct Page {
  int n = 0;
  std::string text;  // n's letter, long enough that a write takes a while
  template <class J>
  friend void to_json(J& j, const Page& p) {
    j["n"] = p.n;
    j["text"] = p.text;
  }
  template <class J>
  friend void from_json(const J& j, Page& p) {
    j.at("n").get_to(p.n);
    j.at("text").get_to(p.text);
  }
};

std::string Letters(int n) { return std::string(64 * 1024, static_cast<char>('a' + n % 26)); }

// The child: continues counting from what is stored, until killed.
[[noreturn]] void SaveForever(const fs::path& folder) {
  ::setenv("DINO_DATA_DIR", folder.c_str(), 1);
  engine::StoredSettings settings(folder);
  dino::JsonDocument<Page> page("page");
  const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  for (int n = settings.GetInt("COUNTER", 0) + 1; std::chrono::steady_clock::now() < give_up; ++n) {
    settings.SetInt("COUNTER", n);
    page.Save(Page{n, Letters(n)});
  }
  std::_Exit(0);
}

nlohmann::json ReadJson(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return nlohmann::json::parse(text.str());  // throws when the file is not whole
}

int Temporaries(const fs::path& folder) {
  int n = 0;
  for (const auto& e : fs::directory_iterator(folder))
    n += e.path().filename().string().find(".tmp-") != std::string::npos;
  return n;
}

class KillDuringSaveTest : public testing_support::HeadlessTest {};

TEST_F(KillDuringSaveTest, EveryFileStaysWholeAndTheNextStartClearsTemporaries) {
  const fs::path folder = world.dataDir() / "killed";
  fs::create_directories(folder);
  std::mt19937 random(14);
  std::uniform_int_distribution<int> delayUs(1000, 30000);
  int lastCounter = 0, lastPage = 0, kills = 0;
  for (int round = 0; round < 200; ++round) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) SaveForever(folder);
    std::this_thread::sleep_for(std::chrono::microseconds(delayUs(random)));
    ::kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    kills += WIFSIGNALED(status);

    SCOPED_TRACE("round " + std::to_string(round));
    if (fs::exists(folder / "settings.json")) {
      const int counter = ReadJson(folder / "settings.json").at("COUNTER").get<int>();
      EXPECT_GE(counter, lastCounter);  // never an older value than one seen before
      lastCounter = counter;
    }
    if (fs::exists(folder / "page.json")) {
      const Page page = ReadJson(folder / "page.json").get<Page>();
      EXPECT_GE(page.n, lastPage);
      EXPECT_EQ(page.text, Letters(page.n));
      lastPage = page.n;
    }
    if (HasFailure()) return;
  }
  EXPECT_EQ(kills, 200);
  EXPECT_GT(lastCounter, 0);  // the saves did run

  // The next start.
  engine::StoredSettings settings(folder);
  EXPECT_EQ(settings.GetInt("COUNTER", -1), lastCounter);
  EXPECT_EQ(Temporaries(folder), 0);
}

}  // namespace
