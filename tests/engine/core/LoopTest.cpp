#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/routines/Routine.h"
#include "engine/runtime/Runtime.h"
#include "engine/tween/Tweens.h"
#include "support/HeadlessFixture.h"

using testing_support::HeadlessTest;

namespace {

class LoopTest : public HeadlessTest {
 protected:
  // One turn of the real-time loop with nothing to draw; true when it slept.
  bool TickSlept() {
    rt().ClearRedraw();
    const int before = world.backend().Waits();
    rt().Tick();
    return world.backend().Waits() > before;
  }
};

TEST_F(LoopTest, SleepsOnlyWhenNothingMovesAndNoWakeCame) {
  rt().Tick();  // the first frame is always drawn
  EXPECT_TRUE(TickSlept());

  std::thread([this] { rt().Wake(); }).join();
  EXPECT_FALSE(TickSlept());
  EXPECT_TRUE(TickSlept());  // one wake, one turn without sleep

  rt().RequestRedraw();
  const int before = world.backend().Waits();
  rt().Tick();
  EXPECT_EQ(world.backend().Waits(), before);
}

TEST_F(LoopTest, ATimedRoutineWaitRestsTheLoopUntilItIsDueNotAFrameAtATime) {
  auto* holder = world.Create("Timer")->AddComponent<engine::Component>();
  bool done = false;
  holder->StartRoutine([](bool* d) -> engine::Routine {
    co_await engine::WaitSeconds(0.5f);
    *d = true;
  }(&done));
  rt().AddStage(engine::FrameStage::Render, [this] { rt().ClearRedraw(); });
  const int waits = world.backend().Waits();
  rt().Tick();  // the wait's first frame, then one rest until it is due
  EXPECT_EQ(world.backend().Waits(), waits + 1);
  EXPECT_NEAR(world.backend().Now(), 0.5, 1e-9);
  EXPECT_FALSE(done);
  rt().Tick();
  EXPECT_TRUE(done);
  // Nothing left to wait for: the idle wait, which counts whole as the next frame's time.
  const double before = world.backend().Now();
  ASSERT_TRUE(TickSlept());
  EXPECT_DOUBLE_EQ(world.backend().Now() - before, engine::Runtime::kIdleInterval);
  const double time = rt().Time();
  rt().Tick();
  EXPECT_NEAR(rt().Time() - time, engine::Runtime::kIdleInterval, 1e-6);
}

// Acts at a set time of the backend's clock, as the stuck hint does: asks for
// a wake until then, and starts a half-second move at that time.
struct ActsLater : engine::Component {
  double at = 2.5;
  bool started = false;
  void OnFrame() override {
    engine::Runtime& rt = *GetRuntime();
    const double now = rt.GetBackend()->Now();
    if (started) return;
    if (now + 1e-9 < at) {
      rt.RequestWakeIn(at - now);
      return;
    }
    started = true;
    engine::Tweens::LocalMove(Owner().GetTransform(), {10, 0, 0}, 0.5f);
  }
};

TEST_F(LoopTest, AWakeEndsTheRestOnTimeAndWhatStartsThenPlaysFromItsStart) {
  rt().AddStage(engine::FrameStage::Render, [this] { rt().ClearRedraw(); });
  auto* later = world.Create("Later")->AddComponent<ActsLater>();
  engine::Transform& t = later->Owner().GetTransform();
  int turns = 0;
  while (!later->started && turns < 50) {
    rt().Tick();
    ++turns;
  }
  ASSERT_TRUE(later->started);
  // Rests of at most a second each, the last one ending on the time asked.
  EXPECT_LE(turns, 5);
  EXPECT_NEAR(rt().Time(), 2.5, 1e-6);
  // The move began in the frame after a rest: it took one display frame of
  // that rest, not the rest, and then runs at display rate.
  EXPECT_LE(t.LocalPosition().x, 10.f * 2.f / 30.f + 1e-3f);
  int frames = 0;
  while (t.LocalPosition().x < 10.f && frames < 200) {
    rt().Tick();
    ++frames;
  }
  EXPECT_GE(frames, 25);
}

TEST_F(LoopTest, AnAnimationKeepsFramesComingAfterItsFrameWasDrawn) {
  // Stands in for the renderer: every frame's drawing clears the request.
  rt().AddStage(engine::FrameStage::Render, [this] { rt().ClearRedraw(); });
  engine::Transform& t = world.Create("box")->GetTransform();
  engine::Tweens::LocalMove(t, {10, 0, 0}, 0.5f);
  rt().Tick();
  const double start = world.backend().Now();
  int frames = 0;
  double lastTurn = start;  // when the turn that ended the tween began
  while (t.LocalPosition().x < 10.f && frames < 200) {
    lastTurn = world.backend().Now();
    rt().Tick();
    ++frames;
  }
  EXPECT_EQ(t.LocalPosition().x, 10.f);
  // Half a second at display rate, not at the idle loop's slow tick; the
  // loop may idle once the tween has ended.
  EXPECT_GE(frames, 25);
  EXPECT_LE(lastTurn - start, 0.6);
}

TEST_F(LoopTest, AFrameReportsTheTimeThatPassedUpToAThirdOfASecond) {
  // A wake before each turn keeps the loop from sleeping, so only `passed`
  // lies between two frames.
  rt().Wake();
  rt().Tick();
  for (auto [passed, reported] :
       {std::pair{0.05, 0.05}, {0.25, 0.25}, {1.0 / 3.0, 1.0 / 3.0}, {2.0, 1.0 / 3.0}}) {
    world.backend().Advance(passed);
    rt().Wake();
    rt().Tick();
    EXPECT_NEAR(rt().DeltaTime(), reported, 1e-6) << passed;
  }
}

}  // namespace
