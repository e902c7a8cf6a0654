/*
 * Checks single tweens from creation to their end: eased values frame by frame, each kind of
 * property, rotation modes, snapping, killing, and targets or callbacks that go away or throw
 * while tweens run. Tests start tweens through the Tweens functions or directly on the
 * TweenManager service, then advance the headless world by fixed frames, which steps the manager.
 * A tween reads its start value at its first step, not when it is created, and many expected
 * numbers rest on that. The returned handles serve to ask whether a tween is active or complete,
 * also after it has ended.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "TweenProbes.h"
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
using tween_test::Box;
using tween_test::Group;
using tween_test::Tint;

namespace {

class Tweening : public HeadlessTest {
 protected:
  Transform& NewTransform(const std::string& name = "box") {
    return world.Create(name)->GetTransform();
  }
  float X(Transform& t) { return t.LocalPosition().x; }
  // Gives direct access to the service, for counting live tweens and for stepping tweens without
  // running a whole frame.
  TweenManager& Manager() { return rt().Service<TweenManager>(); }
};

// The handle is copied into the coroutine, while the flag must stay alive until the routine ends.
Routine AwaitTween(Tween t, bool* resumed) {
  co_await t.WaitForCompletion();
  *resumed = true;
}

}  // namespace

TEST_F(Tweening, EasedValuesAtFixedFrames) {
  struct Case {
    const char* name;
    bool setEase;
    Ease ease;
    std::vector<float> expected;  // after each 0.25 s frame of a 1 s move 0 -> 10
  };
  // Worked for the first frame at a quarter of the time: out-quad gives 1 - 0.75 * 0.75 = 0.4375,
  // so 4.375. In-quad gives 0.25 * 0.25 = 0.0625, so 0.625. In-out-quad gives 2 * 0.0625 = 0.125,
  // so 1.25. The ease in the first row is not applied, since setEase is false there.
  const std::vector<Case> cases = {
      {"default is out-quad", false, Ease::Linear, {4.375f, 7.5f, 9.375f, 10.f}},
      {"linear", true, Ease::Linear, {2.5f, 5.f, 7.5f, 10.f}},
      {"in-quad", true, Ease::InQuad, {0.625f, 2.5f, 5.625f, 10.f}},
      {"in-out-quad", true, Ease::InOutQuad, {1.25f, 5.f, 8.75f, 10.f}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Transform& t = NewTransform();
    int completions = 0;
    Tween tw = Tweens::LocalMove(t, {10, 0, 0}, 1.f).OnComplete([&] { ++completions; });
    if (c.setEase) tw.SetEase(c.ease);
    EXPECT_EQ(X(t), 0.f) << "nothing moves before the first tween step";
    for (size_t i = 0; i < c.expected.size(); ++i) {
      world.Step(1, 0.25f);
      EXPECT_NEAR(X(t), c.expected[i], 1e-4f) << "frame " << i + 1;
      // Active through the first three frames, ended in the fourth, the very frame that reaches
      // the goal.
      EXPECT_EQ(tw.IsActive(), i + 1 < c.expected.size());
    }
    EXPECT_EQ(X(t), 10.f) << "ends exactly on the goal";
    EXPECT_TRUE(tw.IsComplete());
    // Frames after the end must not call the handler again.
    world.Step(3, 0.25f);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(Manager().ActiveCount(), 0u);
  }
}

TEST_F(Tweening, EveryPropertyKindReachesItsGoal) {
  auto* o = world.Create("thing");
  Transform& t = o->GetTransform();
  auto* tint = o->AddComponent<Tint>();
  auto* group = o->AddComponent<Group>();
  auto* box = o->AddComponent<Box>();
  float value = 2.f;
  auto* child = world.Create("child", o);
  o->GetTransform().SetLocalPosition({100, 0, 0});

  tint->color = Color(1, 0, 0, 1);
  Tweens::Color(*tint, Color(0, 0, 1, 0), 1.f).SetEase(Ease::Linear);
  Tweens::Fade(*group, 0.f, 1.f).SetEase(Ease::Linear);
  Tweens::Size(*box, {200, 150}, 1.f).SetEase(Ease::Linear);
  Tweens::Scale(t, 3.f, 1.f).SetEase(Ease::Linear);
  // The goal is in world space while the parent is scaled from 1 to 3 at the same time. A local
  // goal of 4 worked out once at the start would end at 100 + 4 * 3 = 112 instead of 104.
  Tweens::Move(child->GetTransform(), {104, 0, 0}, 1.f).SetEase(Ease::Linear);
  Tweens::Float(
      *o, [&] { return value; }, [&](float v) { value = v; }, 4.f, 1.f)
      .SetEase(Ease::Linear);

  // At half time each value is midway: the size goes from 100 by 50 to 200 by 150, so 150 by 100,
  // the scale from 1 to 3, so 2, and the float from 2 to 4, so 3.
  world.Step(1, 0.5f);
  EXPECT_NEAR(tint->color.r, 0.5f, 1e-5f);
  EXPECT_NEAR(tint->color.b, 0.5f, 1e-5f);
  EXPECT_NEAR(tint->color.a, 0.5f, 1e-5f);
  EXPECT_NEAR(group->alpha, 0.5f, 1e-5f);
  EXPECT_NEAR(box->size.x, 150.f, 1e-4f);
  EXPECT_NEAR(box->size.y, 100.f, 1e-4f);
  EXPECT_NEAR(t.LocalScale().y, 2.f, 1e-5f);
  EXPECT_NEAR(value, 3.f, 1e-5f);
  world.Step(1, 0.5f);
  // Compared exactly, because the last step has to leave the goal itself and not a rounded
  // interpolation.
  EXPECT_EQ(tint->color, Color(0, 0, 1, 0));
  EXPECT_EQ(group->alpha, 0.f);
  EXPECT_EQ(box->size, glm::vec2(200, 150));
  EXPECT_EQ(t.LocalScale(), glm::vec3(3.f));
  EXPECT_EQ(value, 4.f);
  // The world goal holds under the parent's scale of 3: local (104-100)/3.
  EXPECT_NEAR(child->GetTransform().Position().x, 104.f, 1e-4f);
  EXPECT_NEAR(child->GetTransform().LocalPosition().x, 4.f / 3.f, 1e-4f);
}

TEST_F(Tweening, AlphaOfAColourTargetLeavesTheColourAlone) {
  auto* tint = world.Create("img")->AddComponent<Tint>();
  tint->color = Color(1, 0, 0, 1);
  Tweens::Fade(*tint, 0.f, 1.f).SetEase(Ease::Linear);
  world.Step(1, 0.5f);
  // The fade has to read the current colour at each step and replace only its alpha. Writing back
  // a colour remembered from the start would reset green to 0.
  tint->color.g = 0.7f;  // someone else recolours it meanwhile
  world.Step(1, 0.5f);
  EXPECT_EQ(tint->color, Color(1, 0.7f, 0, 0));
}

TEST_F(Tweening, ZeroDurationJumpsAtTheNextTweenStep) {
  Transform& t = NewTransform();
  int completions = 0;
  Tween tw = Tweens::Scale(t, 0.5f, 0.f).OnComplete([&] { ++completions; });
  // A negative duration behaves like zero: the goal is reached at the next step.
  Tween negative = Tweens::LocalMove(t, {3, 0, 0}, -1.f);
  EXPECT_EQ(t.LocalScale(), glm::vec3(1.f));
  EXPECT_TRUE(tw.IsActive());
  Manager().Step(0.f);  // even a frame of no time
  EXPECT_EQ(t.LocalScale(), glm::vec3(0.5f));
  EXPECT_EQ(X(t), 3.f);
  EXPECT_TRUE(tw.IsComplete());
  EXPECT_TRUE(negative.IsComplete());
  EXPECT_EQ(completions, 1);
}

TEST_F(Tweening, StartValueIsTakenAtTheFirstStepNotAtCreation) {
  Transform& t = NewTransform();
  Tweens::LocalMove(t, {10, 0, 0}, 1.f).SetEase(Ease::Linear);
  t.SetLocalPosition({6, 0, 0});  // changed before the tween's first step
  // Halfway from 6 to 10 is 8. Starting from the position at creation would give 5.
  world.Step(1, 0.5f);
  EXPECT_NEAR(X(t), 8.f, 1e-5f);
}

TEST_F(Tweening, ANewTweenEveryFrameGrowsFromTheScaleOfTheMoment) {
  // A place jumps to half size, then each frame starts another 0.3 s tween
  // to full size without killing the earlier ones.
  Transform& t = NewTransform();
  Tweens::Scale(t, 0.5f, 0.f);
  world.Step(1, 0.05f);
  ASSERT_EQ(t.LocalScale().x, 0.5f);
  float last = 0.5f;
  for (int frame = 0; frame < 20; ++frame) {
    // Several tweens now drive the same scale at once, and each has to start from the scale it
    // finds at its own first step.
    Tweens::Scale(t, 1.f, 0.3f);
    world.Step(1, 0.05f);
    // A tween working from an older, smaller scale would make the value fall back and fail here.
    EXPECT_GT(t.LocalScale().x, last) << "frame " << frame;
    EXPECT_LE(t.LocalScale().x, 1.f);
    last = t.LocalScale().x;
  }
  // The last tween has already run one frame of 0.05 s, so five more would complete its 0.3 s. The
  // sixth leaves room for rounding.
  world.Step(6, 0.05f);
  EXPECT_EQ(t.LocalScale(), glm::vec3(1.f));
  EXPECT_EQ(Manager().ActiveCount(), 0u);
}

TEST_F(Tweening, RotationModes) {
  struct Case {
    const char* name;
    float from, to;
    RotateMode mode;
    float half;  // after half the (linear) time
  };
  // The literal mode interpolates the numbers as given, so 10 to 350 passes 180. The fast mode
  // turns by the smaller angle: 10 to 350 becomes a turn of -20 with 0 at its middle, and 170 to
  // -170 becomes a turn of +20 with 180 at its middle.
  const std::vector<Case> cases = {
      {"literal passes 360 on the way to 720", 0, 720, RotateMode::FastBeyond360, 360},
      {"literal takes the long way", 10, 350, RotateMode::FastBeyond360, 180},
      {"fast takes the short way through 0", 10, 350, RotateMode::Fast, 0},
      {"fast turns negative goals the short way", 170, -170, RotateMode::Fast, 180},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Transform& t = NewTransform();
    t.SetLocalEulerAngles({0, 0, c.from});
    Tweens::Rotate(t, {0, 0, c.to}, 1.f, c.mode).SetEase(Ease::Linear);
    world.Step(1, 0.5f);
    EXPECT_NEAR(t.LocalEulerAngles().z, c.half, 1e-3f);
    world.Step(1, 0.5f);
    // The short way would end at -10 or 190, so the last step has to write the given 350 or -170
    // instead.
    EXPECT_EQ(t.LocalEulerAngles().z, c.to) << "ends on the goal as given";
  }
}

TEST_F(Tweening, SnappingRoundsToWholeUnits) {
  Transform& t = NewTransform();
  // The last argument switches snapping on. Without it the x values would be 1.4, 2.8, 4.2, 5.6
  // and 7, which round to 1, 3, 4, 6 and 7. The negative y mirrors them.
  Tweens::LocalMove(t, {7, -7, 0}, 1.f, true).SetEase(Ease::Linear);
  std::vector<glm::vec3> seen;
  for (int i = 0; i < 5; ++i) {
    world.Step(1, 0.2f);
    seen.push_back(t.LocalPosition());
  }
  const std::vector<glm::vec3> expected = {
      {1, -1, 0}, {3, -3, 0}, {4, -4, 0}, {6, -6, 0}, {7, -7, 0}};
  EXPECT_EQ(seen, expected);
}

TEST_F(Tweening, KillByTargetWithAndWithoutCompleting) {
  for (bool complete : {false, true}) {
    SCOPED_TRACE(complete ? "complete" : "no complete");
    Transform& a = NewTransform("a");
    Transform& b = NewTransform("b");
    std::vector<std::string> done;
    Tween move = Tweens::LocalMove(a, {10, 0, 0}, 1.f).OnComplete([&] { done.push_back("move"); });
    Tweens::Scale(a, 2.f, 1.f).OnComplete([&] { done.push_back("scale"); });
    Tween other = Tweens::LocalMove(b, {10, 0, 0}, 1.f).OnComplete([&] { done.push_back("b"); });
    // After the first 0.25 s only the turn of b is running, and the turn of a has not begun. That
    // waiting child is enough for a kill on a to end the whole sequence.
    Sequence seq = Tweens::Sequence()
                       .Append(Tweens::Rotate(b, {0, 0, 90}, 0.5f))
                       .Append(Tweens::Rotate(a, {0, 0, 90}, 0.5f))
                       .OnComplete([&] { done.push_back("seq"); });
    world.Step(1, 0.25f);
    const float mid = X(a);

    // Ends the tweens of a and the sequence that contains one, but not the separate move of b.
    Tweens::Kill(a, complete);
    EXPECT_FALSE(move.IsActive());
    EXPECT_EQ(move.IsComplete(), complete);
    EXPECT_FALSE(seq.IsActive()) << "a sequence holding a tween of the target goes too";
    EXPECT_TRUE(other.IsActive());
    if (complete) {
      EXPECT_EQ(X(a), 10.f);
      EXPECT_EQ(a.LocalScale(), glm::vec3(2.f));
      EXPECT_EQ(a.LocalEulerAngles().z, 90.f);
      // Completing a sequence applies the goals of all its children, including the one on b, which
      // was not the target of the kill.
      EXPECT_EQ(b.LocalEulerAngles().z, 90.f);
      EXPECT_EQ(done, (std::vector<std::string>{"move", "scale", "seq"}));
    } else {
      EXPECT_EQ(X(a), mid);
      EXPECT_TRUE(done.empty());
    }
    // These frames also let the move of b finish within this pass of the loop. Its handler writes
    // to the local list, so it must not run after the list is gone.
    world.Step(4, 0.25f);
    EXPECT_EQ(X(a), complete ? 10.f : mid) << "a killed tween moves no more";
    EXPECT_EQ(done.back(), "b");
    EXPECT_EQ(std::count(done.begin(), done.end(), "move"), complete ? 1 : 0);
  }
}

TEST_F(Tweening, KillAll) {
  for (bool complete : {false, true}) {
    SCOPED_TRACE(complete ? "complete" : "no complete");
    Transform& a = NewTransform("a");
    auto* group = world.Create("g")->AddComponent<Group>();
    int handlers = 0;
    Tweens::LocalMove(a, {10, 0, 0}, 1.f).OnComplete([&] { ++handlers; });
    Tweens::Fade(*group, 0.f, 1.f).OnComplete([&] { ++handlers; });
    Tweens::Sequence().Append(Tweens::Scale(a, 3.f, 1.f)).OnComplete([&] { ++handlers; });
    world.Step(1, 0.25f);
    // A sequence counts as one, and its child is not counted separately.
    EXPECT_EQ(Manager().ActiveCount(), 3u);
    Tweens::KillAll(complete);
    EXPECT_EQ(Manager().ActiveCount(), 0u);
    EXPECT_EQ(handlers, complete ? 3 : 0);
    // The goal must be reached when completing and must not be reached otherwise, so one
    // comparison covers both passes.
    EXPECT_EQ(group->alpha == 0.f, complete);
    EXPECT_EQ(a.LocalScale().x == 3.f, complete);
  }
}

TEST_F(Tweening, DestroyedTargetEndsQuietly) {
  auto* o = world.Create("doomed");
  auto* tint = o->AddComponent<Tint>();
  bool handled = false;
  Tween fade = Tweens::Fade(*tint, 0.f, 1.f).OnComplete([&] { handled = true; });
  Tween move = Tweens::Move(o->GetTransform(), {5, 5, 0}, 1.f);
  world.Step(1, 0.25f);
  // Destroys the object in the middle of two tweens, one aimed at a component and one at the
  // transform.
  rt().DestroyImmediate(o);
  world.Step(8, 0.25f);  // freed memory would show under the sanitizers
  EXPECT_FALSE(fade.IsActive());
  // Ending through a destroyed target does not count as completion, so waiting code can tell the
  // two apart and the handler stays silent.
  EXPECT_FALSE(fade.IsComplete());
  EXPECT_FALSE(move.IsActive());
  EXPECT_FALSE(handled);
  EXPECT_EQ(Manager().ActiveCount(), 0u);
  for (const auto& line : world.log().Lines()) EXPECT_NE(line.level, LogLevel::Error) << line.text;
}

TEST_F(Tweening, HandlerExceptionsAreLoggedAndSteppingGoesOn) {
  auto* o = world.Create("piece");
  auto* tint = o->AddComponent<Tint>();
  Transform& other = NewTransform("other");
  Tweens::Fade(*tint, 0.f, 0.25f).OnComplete([] { throw std::runtime_error("boom"); });
  Tweens::LocalMove(other, {10, 0, 0}, 0.5f).SetEase(Ease::Linear);
  world.Step(1, 0.25f);
  // The message has to name the component type and the object, and it has to appear exactly once.
  EXPECT_EQ(
      world.log().Count(LogLevel::Error, "Exception in the completion handler of a tween of " +
                                             tint->TypeName() + " on 'piece': boom"),
      1);
  // The second tween shares the manager with the failed handler and must still arrive on time.
  world.Step(1, 0.25f);
  EXPECT_EQ(X(other), 10.f);
}

TEST_F(Tweening, FloatSetterThatThrowsMidwayEndsOnlyItsTween) {
  auto* o = world.Create("counter");
  float kept = 0.f;
  int calls = 0;
  Tween failing = Tweens::Float(
      *o, [] { return 0.f; },
      [&calls](float) {
        // The first frame passes and the second throws. The count stays at 2 after three frames
        // because the failed tween is not stepped again.
        if (++calls == 2) throw std::runtime_error("bad value");
      },
      1.f, 1.f);
  Tweens::Float(
      *o, [&] { return kept; }, [&](float v) { kept = v; }, 1.f, 1.f)
      .SetEase(Ease::Linear);
  world.Step(3, 0.25f);
  EXPECT_EQ(calls, 2);
  EXPECT_FALSE(failing.IsActive());
  EXPECT_EQ(world.log().Count(LogLevel::Error,
                              "Exception in stepping of a tween of 'counter': bad value"),
            1);
  // This tween was created after the failing one, so the step had to carry on past the exception
  // to bring it to three quarters.
  EXPECT_NEAR(kept, 0.75f, 1e-5f);
}

TEST_F(Tweening, FloatSettersOfEveryFormStepAndComplete) {
  // A small lambda is kept in the record; a std::function or a larger lambda
  // is called behind it. Eases and snapping apply the same on each.
  auto* o = world.Create("value");
  struct Case {
    const char* name;
    Ease ease;
    bool snap;
    float half;  // after 0.5 s of a 1 s tween 0 -> 10
  };
  const std::vector<Case> cases = {
      {"default ease", Ease::OutQuad, false, 7.5f},
      {"in-quad", Ease::InQuad, false, 2.5f},
      {"snapped linear", Ease::Linear, true, 5.f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    float small = 0.f, wrapped = 0.f, large = 0.f;
    // Passed below as a ready std::function, the second of the three setter forms.
    const std::function<void(float)> held = [&wrapped](float v) { wrapped = v; };
    // The values are zero, so they add nothing to the result. Capturing them serves only to make
    // the lambda larger.
    const double pad[2] = {0.0, 0.0};  // too large to keep in the record
    int completions = 0;
    auto done = [&completions] { ++completions; };
    // The parameter is a copy of the handle, but it refers to the same tween, so the settings
    // reach the one just created.
    auto start = [](Tween t, const Case& k) { t.SetEase(k.ease).SetSnap(k.snap); };
    start(Manager()
              .Float(
                  *o, [] { return 0.f; }, [&small](float v) { small = v; }, 10.f, 1.f)
              .OnComplete(done),
          c);
    start(Manager()
              .Float(
                  *o, [] { return 0.f; }, held, 10.f, 1.f)
              .OnComplete(done),
          c);
    start(Manager()
              .Float(
                  *o, [] { return 0.f; },
                  [&large, pad](float v) { large = v + static_cast<float>(pad[0] + pad[1]); }, 10.f,
                  1.f)
              .OnComplete(done),
          c);
    world.Step(2, 0.25f);
    for (float v : {small, wrapped, large}) EXPECT_NEAR(v, c.half, 1e-5f);
    world.Step(2, 0.25f);
    for (float v : {small, wrapped, large}) EXPECT_EQ(v, 10.f);
    // One completion for each of the three setter forms.
    EXPECT_EQ(completions, 3);
    EXPECT_EQ(Manager().ActiveCount(), 0u);
  }
}

TEST_F(Tweening, TargetDestroyedByAnEarlierSetterIsNotSteppedAgain) {
  auto* killer = world.Create("killer");
  auto* doomed = world.Create("doomed");
  // Keeps the counter and the destroy action together, so the setter has to capture just one
  // reference.
  struct State {
    int calls = 0;
    std::function<void()> destroy;
  } state;
  state.destroy = [&] { rt().DestroyImmediate(doomed); };
  float later = 0.f;
  Manager()
      .Float(
          *killer, [] { return 0.f; },
          [&state](float) {
            // The setter is called once a frame, so the third call falls at 0.75 s, while the
            // manager is still in the middle of its step.
            if (++state.calls == 3) state.destroy();
          },
          1.f, 1.f)
      .SetEase(Ease::Linear);
  bool handled = false;
  // Created after the killer's tween, so its turn in the same step comes once the target is
  // already gone.
  Tween victim = Manager()
                     .Float(
                         *doomed, [] { return 0.f; }, [&later](float v) { later = v; }, 1.f, 1.f)
                     .SetEase(Ease::Linear)
                     .OnComplete([&handled] { handled = true; });
  world.Step(2, 0.25f);
  EXPECT_NEAR(later, 0.5f, 1e-5f);
  world.Step(1, 0.25f);  // the third call destroys the later target mid-step
  // If the tween had still been stepped in this frame, the value would be 0.75.
  EXPECT_NEAR(later, 0.5f, 1e-5f);
  EXPECT_FALSE(victim.IsActive());
  world.Step(4, 0.25f);
  EXPECT_NEAR(later, 0.5f, 1e-5f);
  EXPECT_FALSE(handled);
  EXPECT_EQ(Manager().ActiveCount(), 0u);
}

TEST_F(Tweening, SetterStartingManyTweensLeavesTheRunningStepIntact) {
  auto* o = world.Create("spawner");
  // Sized once and never resized, because each spawned setter keeps a reference to its own
  // element.
  std::vector<float> values(600, 0.f);
  float driven = 0.f;
  bool spawned = false;
  // The pool grows by several chunks while the setter runs.
  Tweens::Float(
      *o, [] { return 0.f; },
      [&](float v) {
        driven = v;
        // Set before the loop, so later calls of this setter only record the value and start
        // nothing more.
        if (spawned) return;
        spawned = true;
        for (float& x : values)
          Tweens::Float(
              *o, [] { return 0.f; }, [&x](float v2) { x = v2; }, 1.f, 0.5f);
      },
      1.f, 1.f)
      .SetEase(Ease::Linear);
  world.Step(1, 0.25f);
  // The setter belongs to a running tween, whose record and callable must stay valid while 600
  // others are added around it.
  EXPECT_NEAR(driven, 0.25f, 1e-5f);
  world.Step(2, 0.25f);
  EXPECT_NEAR(driven, 0.75f, 1e-5f);
  // Two frames of 0.25 s are just enough for the spawned tweens of 0.5 s, so each element must
  // have arrived exactly.
  EXPECT_TRUE(std::all_of(values.begin(), values.end(), [](float x) { return x == 1.f; }));
}

TEST_F(Tweening, TweensStartedByAHandlerBeginOnTheNextStep) {
  Transform& t = NewTransform();
  Tween second;
  Tweens::LocalMove(t, {10, 0, 0}, 0.f).OnComplete([&] {
    // The handle is stored in a variable outside the handler, so the test can look at the new
    // tween afterwards.
    second = Tweens::LocalMove(t, {20, 0, 0}, 1.f).SetEase(Ease::Linear);
  });
  world.Step(1, 0.5f);
  EXPECT_EQ(X(t), 10.f);
  // The step that created the tween must not advance it as well.
  EXPECT_EQ(second.Elapsed(), 0.f);
  world.Step(1, 0.5f);
  // It starts from 10, where the first tween ended, so half its time gives 15.
  EXPECT_NEAR(X(t), 15.f, 1e-5f);
}

TEST_F(Tweening, StaleHandleNeverReachesALaterTween) {
  Transform& t = NewTransform();
  Tween old = Tweens::LocalMove(t, {1, 0, 0}, 0.f);
  world.Step();
  ASSERT_TRUE(old.IsComplete());
  // Enough new tweens that the ended record is reused.
  std::vector<Tween> fresh;
  for (int i = 0; i < 600; ++i) fresh.push_back(Tweens::Scale(t, 2.f, 10.f));
  // The handle still names the ended tween. If it reached the new user of the same record, this
  // would complete a tween that has just begun.
  old.Kill(true);
  // The failure inside the lambda shows up only if something calls the handler.
  old.OnComplete([] { FAIL() << "handler set through a stale handle"; });
  EXPECT_FALSE(old.IsActive());
  for (const Tween& f : fresh) ASSERT_TRUE(f.IsActive());
  EXPECT_EQ(Manager().ActiveCount(), 600u);
  // Runs 20 s, past the 10 s of the new tweens, so that each one completes and a wrongly attached
  // handler would be called.
  world.Step(200, 0.1f);
}

TEST_F(Tweening, RoutineWaitsForCompletionOrKill) {
  auto* o = world.Create("waiter");
  auto* tint = o->AddComponent<Tint>();
  bool completed = false, killed = false;
  Tween a = Tweens::Fade(*tint, 0.f, 0.3f);
  Tween b = Tweens::Scale(o->GetTransform(), 2.f, 5.f);
  tint->StartRoutine(AwaitTween(a, &completed));
  tint->StartRoutine(AwaitTween(b, &killed));
  // After 0.2 s the fade of 0.3 s is still running, and both routines are waiting.
  world.Step(2, 0.1f);
  EXPECT_FALSE(completed);
  world.Step(1, 0.1f);  // the fade completes after the routines ran
  EXPECT_TRUE(a.IsComplete());
  EXPECT_FALSE(completed);
  world.Step(1, 0.1f);
  EXPECT_TRUE(completed);
  EXPECT_FALSE(killed);
  // The tween has several seconds left, so only the kill can release its routine, which then
  // resumes in the next frame.
  b.Kill();
  world.Step(1, 0.1f);
  EXPECT_TRUE(killed);
}

TEST_F(Tweening, RunningTweensRequestRedraws) {
  Transform& t = NewTransform();
  Tweens::LocalMove(t, {10, 0, 0}, 1.f);
  // Drops requests left over from setting up the scene, so the check sees only what the tween step
  // asks for.
  rt().ClearRedraw();
  Manager().Step(0.1f);
  EXPECT_TRUE(rt().RedrawRequested());
  EXPECT_EQ(Tweens::ActiveCount(), 1u);
}

TEST_F(Tweening, BadTargetsGiveEmptyHandles) {
  struct Loose : IColorTarget {  // not an engine object: no lifetime to follow
    Color GetColor() const override { return {}; }
    void SetColor(const Color&) override {}
  } loose;
  // The call compiles because the type has the colour interface. The refusal comes at run time, as
  // a logged message and an empty handle.
  Tween t = Tweens::Color(loose, Color::White(), 1.f);
  EXPECT_FALSE(t.IsActive());
  EXPECT_TRUE(world.log().Contains("not an engine object"));
  // The owner is a proper engine object here, and the missing setter alone makes the handle empty.
  Tween noSetter = Tweens::Float(
      NewTransform(), [] { return 0.f; }, nullptr, 1.f, 1.f);
  EXPECT_FALSE(noSetter.IsActive());
  // Neither refused call may leave a tween behind in the manager.
  EXPECT_EQ(Manager().ActiveCount(), 0u);
  Tween{}.Kill(true);  // an empty handle is harmless
}
