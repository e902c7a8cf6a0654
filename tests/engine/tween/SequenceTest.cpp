/*
 * Checks sequences, which place several tweens on one timeline and run them as a single unit. Each
 * test builds a sequence on a transform, advances the headless world by fixed frames and compares
 * the transform with values worked out by hand. Covered are overlapping and appended children, the
 * moment a child reads its start value, completion by Kill, refused inserts, and a routine that
 * waits for the end.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/routines/Routine.h"
#include "engine/runtime/Runtime.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/Tweens.h"
#include "support/HeadlessFixture.h"

using namespace engine;
using testing_support::HeadlessTest;

namespace {
class Sequences : public HeadlessTest {
 protected:
  Transform& NewTransform(const std::string& name = "box") {
    return world.Create(name)->GetTransform();
  }
};

// The handle is taken by value, so the suspended coroutine keeps its own copy. The flag is only
// pointed to and must outlive the routine.
Routine AwaitSequence(Sequence s, bool* resumed) {
  co_await s.WaitForCompletion();
  *resumed = true;
}
}  // namespace

TEST_F(Sequences, InsertedTweensRunOnOneTimeline) {
  Transform& t = NewTransform();
  std::vector<std::string> done;
  // x over [0, 1], y over [0.5, 1], then x again from where the first left it.
  Sequence seq =
      Tweens::Sequence()
          .Insert(0.f, Tweens::LocalMove(t, {10, 0, 0}, 1.f).SetEase(Ease::Linear).OnComplete([&] {
            done.push_back("x");
          }))
          .Insert(0.5f, Tweens::Scale(t, 2.f, 0.5f).SetEase(Ease::Linear).OnComplete([&] {
            done.push_back("scale");
          }))
          .OnComplete([&] { done.push_back("seq"); });
  // Appended at the end of the timeline so far: both inserted tweens end at 1 s, so this one
  // covers 1 s to 2 s.
  seq.Append(Tweens::LocalMove(t, {0, 0, 0}, 1.f).SetEase(Ease::Linear));
  EXPECT_FLOAT_EQ(seq.Duration(), 2.f);

  world.Step(1, 0.25f);
  EXPECT_NEAR(t.LocalPosition().x, 2.5f, 1e-5f);
  EXPECT_EQ(t.LocalScale().x, 1.f) << "not started before its time";
  // Time goes from 0.25 to 0.75. The scale has then run 0.25 s of its 0.5 s, which is halfway from
  // 1 to 2.
  world.Step(1, 0.5f);  // crosses 0.5: the scale runs only for the part after it
  EXPECT_NEAR(t.LocalPosition().x, 7.5f, 1e-5f);
  EXPECT_NEAR(t.LocalScale().x, 1.5f, 1e-5f);
  world.Step(1, 0.25f);
  EXPECT_EQ(t.LocalPosition().x, 10.f);
  EXPECT_EQ(t.LocalScale().x, 2.f);
  // The sequence's own handler has not run yet, because the appended tween is still to come.
  EXPECT_EQ(done, (std::vector<std::string>{"x", "scale"}));
  world.Step(1, 0.5f);
  EXPECT_NEAR(t.LocalPosition().x, 5.f, 1e-5f) << "the appended tween starts from 10";
  EXPECT_TRUE(seq.IsActive());
  world.Step(1, 0.5f);
  EXPECT_EQ(t.LocalPosition().x, 0.f);
  EXPECT_EQ(done.back(), "seq");
  EXPECT_TRUE(seq.IsComplete());
  EXPECT_EQ(rt().Service<TweenManager>().ActiveCount(), 0u);
}

TEST_F(Sequences, StartValueOfAChildIsTakenWhenItBegins) {
  Transform& t = NewTransform();
  // The returned handle is dropped, and the sequence runs on without it.
  Tweens::Sequence().Insert(1.f, Tweens::LocalMove(t, {10, 0, 0}, 1.f).SetEase(Ease::Linear));
  world.Step(1, 0.5f);
  t.SetLocalPosition({4, 0, 0});
  world.Step(1, 0.5f);  // begins now, from 4
  EXPECT_EQ(t.LocalPosition().x, 4.f);
  // Halfway from 4 to 10 is 7. A start value read at creation would give 5.
  world.Step(1, 0.5f);
  EXPECT_NEAR(t.LocalPosition().x, 7.f, 1e-5f);
}

TEST_F(Sequences, KillWithCompleteAppliesGoalsInEndOrder) {
  Transform& t = NewTransform();
  // Inserted out of order: the later-ending tween's goal must win.
  Sequence seq = Tweens::Sequence()
                     .Insert(1.f, Tweens::LocalMove(t, {5, 0, 0}, 1.f))
                     .Insert(0.f, Tweens::LocalMove(t, {9, 0, 0}, 0.5f));
  world.Step(1, 0.1f);
  // At 0.1 s the move to 5 has not even begun. Completing applies 9, which ends at 0.5 s, and then
  // 5, which ends at 2 s. Going by insertion order would leave 9.
  seq.Kill(true);
  EXPECT_EQ(t.LocalPosition().x, 5.f);
  EXPECT_TRUE(seq.IsComplete());
}

TEST_F(Sequences, MisuseIsIgnoredWithAWarning) {
  Transform& t = NewTransform();
  Sequence seq = Tweens::Sequence();
  Tween running = Tweens::Scale(t, 2.f, 1.f);
  world.Step();
  seq.Insert(0.f, running);  // already started
  EXPECT_TRUE(world.log().Contains("Sequence::Insert ignored"));
  EXPECT_TRUE(running.IsActive());
  EXPECT_FALSE(seq.IsActive()) << "an empty sequence ends at its first step";
  // The refused tween stays independent: these ten frames cover its whole second, and it still
  // reaches its goal.
  world.Step(10, 0.1f);
  EXPECT_EQ(t.LocalScale().x, 2.f);
}

TEST_F(Sequences, RoutineWaitsForASequence) {
  Transform& t = NewTransform();
  bool resumed = false;
  Sequence seq =
      Tweens::Sequence().Append(Tweens::Scale(t, 2.f, 0.2f)).Append(Tweens::Scale(t, 1.f, 0.2f));
  t.StartRoutine(AwaitSequence(seq, &resumed));
  world.Step(4, 0.1f);
  EXPECT_TRUE(seq.IsComplete());
  // The second scale ends in the fourth frame, but the routine is resumed only in the frame after
  // that.
  EXPECT_FALSE(resumed);
  world.Step(1, 0.1f);
  EXPECT_TRUE(resumed);
}
