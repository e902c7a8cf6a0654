// The built game in a real X window (Xvfb), played from outside by xdotool
// as a child would: a whole round by keys alone, and one by mouse clicks
// with hold-free dragging. The driver cannot see the screen, so it tries
// each piece in turn; the round's end is read from the progress file.
// Where things are on the screen comes from the same scenes run here.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "e2e/GameRun.h"
#include "game/KeyboardPlay.h"

extern char** environ;

namespace fs = std::filesystem;

namespace {

constexpr int kWidth = 1280, kHeight = 720;
using Clock = std::chrono::steady_clock;

void Sleep(double seconds) { std::this_thread::sleep_for(std::chrono::duration<double>(seconds)); }

bool OnPath(const std::string& tool) {
  return std::system(("command -v " + tool + " >/dev/null 2>&1").c_str()) == 0;
}

// A child process, ended (and waited for) when this goes.
class Child {
 public:
  Child(std::vector<std::string> argv, const std::vector<std::string>& env, int outFd = -1) {
    std::vector<char*> args;
    for (auto& a : argv) args.push_back(a.data());
    args.push_back(nullptr);
    std::vector<std::string> vars;
    for (char** e = environ; *e; ++e) {
      std::string v = *e;
      if (v.rfind("SDL_VIDEODRIVER=", 0) == 0 || v.rfind("DISPLAY=", 0) == 0) continue;
      vars.push_back(v);
    }
    vars.insert(vars.end(), env.begin(), env.end());
    std::vector<char*> envp;
    for (auto& v : vars) envp.push_back(v.data());
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (outFd >= 0) posix_spawn_file_actions_adddup2(&actions, outFd, STDOUT_FILENO);
    if (outFd >= 0) posix_spawn_file_actions_adddup2(&actions, outFd, STDERR_FILENO);
    if (posix_spawnp(&pid_, args[0], &actions, nullptr, args.data(), envp.data()) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
  }
  ~Child() {
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    int status = 0;
    waitpid(pid_, &status, 0);
  }
  bool Running() const { return pid_ > 0 && waitpid(pid_, nullptr, WNOHANG) == 0; }

 private:
  pid_t pid_ = -1;
};

// Screen points for xdotool: from the top-left, as X counts them.
struct Point {
  int x, y;
};
Point ToX(glm::vec2 engine) {
  return {static_cast<int>(engine.x), kHeight - static_cast<int>(engine.y)};
}

// Where the real game will put things, from the same scenes at the same size.
struct Layout {
  Point play{};
  int playTabs = 0;  // Tab presses from the start screen's first focus
  Point card{};
  int cardTabs = 0;
  std::vector<Point> pieces, places;  // drawing 1's, by number
};

Layout Measure() {
  Layout out;
  e2e::GameRun run({kWidth, kHeight});
  auto tabsTo = [&](engine::SceneObject* target) {
    auto targets = dino::KeyboardPlay::Of(&run.world->runtime())->Targets();
    auto it = std::find(targets.begin(), targets.end(), target);
    EXPECT_NE(it, targets.end()) << target->Name();
    return static_cast<int>(it - targets.begin()) + 1;
  };
  run.ReachStartScreen();
  engine::SceneObject* play = run.Find("InicialCanvas/PlayButton");
  out.play = ToX(run.ScreenOf(play));
  out.playTabs = tabsTo(play);
  run.Tap("InicialCanvas/PlayButton");
  run.Run(1.f);
  engine::SceneObject* card = run.Find("SelecaoCanvas/Cards/Dino1");
  out.card = ToX(run.ScreenOf(card));
  out.cardTabs = tabsTo(card);
  run.Tap("SelecaoCanvas/Cards/Dino1");
  run.Run(1.f);
  EXPECT_TRUE(run.Current<dino::MainGameState>());
  for (size_t k = 0; k < run.Game()->pecas.size(); ++k) {
    out.pieces.push_back(ToX(run.ScreenOf(run.Game()->pecas[k].Get())));
    out.places.push_back(ToX(run.ScreenOf(run.Game()->pecasFinais[k].Get())));
  }
  return out;
}

class WindowPlay : public testing::Test {
 protected:
  void SetUp() override {
    if (!OnPath("Xvfb") || !OnPath("xdotool"))
      GTEST_SKIP() << "needs Xvfb and xdotool (tools/setup installs them)";
    layout_ = Measure();
    std::string pattern = (fs::temp_directory_path() / "dino-window-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    // Xvfb says on this pipe which display it took, once it listens.
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    xvfb_ = std::make_unique<Child>(
        std::vector<std::string>{"Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0",
                                 std::to_string(kWidth) + "x" + std::to_string(kHeight) + "x24",
                                 "-nolisten", "tcp"},
        std::vector<std::string>{});
    close(fds[1]);
    std::string number;
    char c;
    while (read(fds[0], &c, 1) == 1 && c != '\n') number += c;
    close(fds[0]);
    ASSERT_FALSE(number.empty()) << "Xvfb did not start";
    display_ = ":" + number;
  }
  void TearDown() override {
    game_.reset();
    xvfb_.reset();
    std::error_code ec;
    if (!dir_.empty()) fs::remove_all(dir_, ec);
  }

  // The game in a window of the display, on its own data folder.
  void StartGame(const nlohmann::json& settings) {
    std::ofstream(dir_ / "settings.json") << settings.dump();
    log_ = dir_ / "game.log";
    int fd = open(log_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    game_ = std::make_unique<Child>(
        std::vector<std::string>{DINO_GAME_EXE, "--window", std::to_string(kWidth),
                                 std::to_string(kHeight), "--data-dir", dir_.string()},
        std::vector<std::string>{"DISPLAY=" + display_, "SDL_AUDIODRIVER=dummy"}, fd);
    close(fd);
    ASSERT_EQ(Xdo("search --sync --name 'Dino Puzzle'"), 0) << "no window";
  }

  int Xdo(const std::string& args) {
    return std::system(
        ("DISPLAY=" + display_ + " timeout 20 xdotool " + args + " >/dev/null").c_str());
  }
  void Key(const std::string& keys) { Xdo("key --delay 20 " + keys); }
  // Pressed and let go at once, as a quick click (the game sees both in one frame).
  static std::string ClickAt(Point p) {
    return "mousemove " + std::to_string(p.x) + " " + std::to_string(p.y) +
           " mousedown 1 mouseup 1 ";
  }
  void Click(Point p) { Xdo(ClickAt(p)); }
  static std::string Repeat(const std::string& key, int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s += key + " ";
    return s;
  }

  // Drawing 1 finished at the middle level, as the progress file keeps it.
  bool Finished() {
    std::ifstream in(dir_ / "progress.json");
    if (!in) return false;
    auto j = nlohmann::json::parse(in, nullptr, false);
    return j.is_object() && j.contains("finished") && j["finished"].value("1", 0) >= 1;
  }
  // With DINO_WINDOW_SHOTS=DIR (and ImageMagick's import), the screen as it is.
  void Shot(const std::string& name) {
    const char* shots = std::getenv("DINO_WINDOW_SHOTS");
    if (!shots || !OnPath("import")) return;
    const std::string test = testing::UnitTest::GetInstance()->current_test_info()->name();
    std::system(("DISPLAY=" + display_ + " import -window root '" + shots + "/" + test + "-" +
                 name + ".png'")
                    .c_str());
  }
  // Tries `attempt` over and over until the round is finished, for at most `seconds`.
  bool PlayUntilFinished(const std::function<void(int)>& attempt, double seconds) {
    const auto end = Clock::now() + std::chrono::duration<double>(seconds);
    Shot("round");
    for (int i = 0; Clock::now() < end; ++i) {
      if (Finished()) {
        Sleep(2.0);
        Shot("end");
        return true;
      }
      EXPECT_TRUE(game_->Running()) << "the game stopped";
      if (!game_->Running()) return false;
      attempt(i);
      if (i % 10 == 9) Shot("try" + std::to_string(i + 1));
    }
    return Finished();
  }
  std::string Log() {
    std::ifstream in(log_);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }

  Layout layout_;
  fs::path dir_, log_;
  std::string display_;
  std::unique_ptr<Child> xvfb_, game_;
};

TEST_F(WindowPlay, AWholeRoundByKeysAlone) {
  StartGame(nlohmann::json::object());
  Sleep(1.5);
  Key("a");  // any key ends the intro after its first second
  Sleep(1.5);
  Key(Repeat("Tab", layout_.playTabs) + "Return");
  Sleep(1.5);
  Key(Repeat("Tab", layout_.cardTabs) + "Return");
  Sleep(1.5);
  // The next piece, picked up over the marked place, dropped there: the right
  // one lands, any other flies home.
  EXPECT_TRUE(PlayUntilFinished(
      [&](int) {
        Key("Tab Return Return");
        Sleep(0.08);
      },
      45.0))
      << Log();
}

TEST_F(WindowPlay, AWholeRoundByMouseClicksWithHoldFreeDragging) {
  StartGame({{"HOLD_FREE_DRAGGING", 1}});
  Sleep(1.5);
  Click({kWidth - 10, 10});  // a tap ends the intro after its first second
  Sleep(1.5);
  Click(layout_.play);
  Sleep(1.5);
  Click(layout_.card);
  Sleep(1.5);
  // Each piece in turn, a click on it and one on its own place: it lands
  // when that place is the marked one.
  const size_t n = layout_.pieces.size();
  ASSERT_EQ(n, 10u);
  EXPECT_TRUE(PlayUntilFinished(
      [&](int i) {
        const size_t k = static_cast<size_t>(i) % n;
        Xdo(ClickAt(layout_.pieces[k]) + "sleep 0.05 " + ClickAt(layout_.places[k]));
        Sleep(0.08);
      },
      45.0))
      << Log();
}

}  // namespace
