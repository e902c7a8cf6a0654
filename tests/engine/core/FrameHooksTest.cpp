#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/runtime/Runtime.h"
#include "support/HeadlessFixture.h"

using namespace engine;
using testing_support::HeadlessTest;

namespace {

// Kinds whose hooks are easy to miss when the runtime leaves components
// without their own OnFrame / OnAfterFrame out of the walks.
class PrivateOverride : public Component {
 public:
  int frames = 0;

 private:
  void OnFrame() override { ++frames; }
};

class MiddleAfter : public Component {
 public:
  int afters = 0;

 protected:
  void OnAfterFrame() override { ++afters; }
};
class LeafOfMiddle : public MiddleAfter {};

class PolledTransform : public Transform {
 public:
  int frames = 0;
  void OnFrame() override { ++frames; }
};

class Counting : public Component {
 public:
  int frames = 0, afters = 0;
  void OnFrame() override { ++frames; }
  void OnAfterFrame() override { ++afters; }
};

using FrameHooksTest = HeadlessTest;

TEST_F(FrameHooksTest, EveryWayOfDeclaringAHookIsCalled) {
  auto* o = world.Create("o");
  auto* priv = o->AddComponent<PrivateOverride>();
  auto* leaf = o->AddComponent<LeafOfMiddle>();
  auto* polled = o->AddComponent<PolledTransform>();
  // Made without the static type: both walks, to be safe.
  auto* untyped = static_cast<Counting*>(o->AddComponent(std::make_unique<Counting>()));
  world.Step(3);
  EXPECT_EQ(priv->frames, 3);
  EXPECT_EQ(leaf->afters, 3);
  EXPECT_EQ(polled->frames, 3);
  EXPECT_EQ(untyped->frames, 3);
  EXPECT_EQ(untyped->afters, 3);
}

TEST_F(FrameHooksTest, HooksFollowDisableEnableAndDestroyOfOthers) {
  std::vector<Counting*> cs;
  for (int i = 0; i < 4; ++i)
    cs.push_back(world.Create("o" + std::to_string(i))->AddComponent<Counting>());
  world.Step();
  cs[1]->SetEnabled(false);
  rt().Destroy(&cs[2]->Owner());
  world.Step();  // compaction runs at the end of this frame
  cs[1]->SetEnabled(true);
  world.Step();
  EXPECT_EQ(cs[0]->frames, 3);
  EXPECT_EQ(cs[0]->afters, 3);
  EXPECT_EQ(cs[1]->frames, 2);
  EXPECT_EQ(cs[1]->afters, 2);
  EXPECT_EQ(cs[3]->frames, 3);
  EXPECT_EQ(cs[3]->afters, 3);
}

}  // namespace

namespace {

// The screen's new size reaches listeners once per change, before the frame's
// pointer dispatch and hooks, so they arrange before this frame's layout.
TEST(ScreenResizeTest, RaisedOncePerChangeBeforeThePointerDispatch) {
  testing_support::HeadlessWorld world({1920, 1080});
  Runtime& rt = world.runtime();
  std::vector<std::string> order;
  rt.AddStage(FrameStage::PointerDispatch, [&] { order.push_back("pointer"); });
  rt.onScreenResized.Add([&](glm::ivec2 s) {
    order.push_back("resized " + std::to_string(s.x) + "x" + std::to_string(s.y));
  });
  world.Step(2);
  EXPECT_EQ(order, (std::vector<std::string>{"pointer", "pointer"}));
  order.clear();
  world.backend().SetScreenSize({1080, 1920});
  world.Step(2);
  EXPECT_EQ(order, (std::vector<std::string>{"resized 1080x1920", "pointer", "pointer"}));
}

}  // namespace
