#include <gtest/gtest.h>

#include "engine/core/Component.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/routines/Routine.h"
#include "engine/runtime/Runtime.h"
#include "engine/ui/Image.h"
#include "support/HeadlessFixture.h"

using namespace engine;
using testing_support::HeadlessWorld;

namespace {

class Ticker : public Component {
 public:
  int frames = 0;
  int resumed = 0;
  void OnFrame() override { ++frames; }
  Routine Wait() {
    co_await NextFrame();
    ++resumed;
  }
};

// Objects and components reach the runtime of their own scene, even while
// another runtime is the newest one (the process-wide current).
TEST(SceneHostTest, ObjectsUseTheRuntimeOfTheirSceneNotTheNewest) {
  HeadlessWorld world;
  SceneObject* piece = world.Create("piece");
  auto* ticker = piece->AddComponent<Ticker>();
  ticker->SetEnabled(false);
  Runtime other;
  ASSERT_EQ(Runtime::Current(), &other);

  EXPECT_EQ(ticker->GetRuntime(), &world.runtime());
  EXPECT_EQ(&piece->GetRuntime(), &world.runtime());
  SceneObject* child = SceneObject::Create("child", piece);
  EXPECT_EQ(child->GetScene(), piece->GetScene());

  world.runtime().ClearRedraw();
  other.ClearRedraw();
  piece->GetTransform().SetLocalPosition({1, 0, 0});
  EXPECT_TRUE(world.runtime().RedrawRequested());
  EXPECT_FALSE(other.RedrawRequested());

  // Enabled and routine started while the other runtime is current: both run
  // in the frames of the object's own runtime.
  ticker->SetEnabled(true);
  ticker->StartRoutine(ticker->Wait());
  world.Step(2);
  EXPECT_EQ(ticker->frames, 2);
  EXPECT_EQ(ticker->resumed, 1);
}

TEST(SceneHostTest, AComponentOnNoObjectHasNoRuntimeAndChangesSafely) {
  Image image;
  EXPECT_EQ(image.GetRuntime(), nullptr);
  image.SetColor(Color(1, 0, 0));
  image.CrossFadeColor(Color::White(), 0.5f);
  EXPECT_EQ(image.GetColor(), Color(1, 0, 0));
}

}  // namespace
