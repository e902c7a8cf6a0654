#include <gtest/gtest.h>

#include <thread>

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

}  // namespace
