/*
 * Checks when components get their lifecycle calls: a probe component appends its calls to one
 * shared log, and the joined log is compared with an expected string. Setting up a scene logs
 * calls too, so several tests clear the log just before the change they examine. The table cases
 * build a world of their own, while the other tests step the fixture's world frame by frame. The
 * later tests leave the log aside and check handles, scene changes, hierarchy, reparenting and
 * routines through the state of the objects.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/SceneSystem.h"
#include "engine/routines/Routine.h"
#include "engine/runtime/Runtime.h"
#include "support/HeadlessFixture.h"

using namespace engine;
using testing_support::HeadlessTest;

namespace {
// Shared by all probes, so the order of entries shows how the calls of different objects
// interleave. It outlives a single test and has to be cleared between them.
std::vector<std::string> g_calls;

// Logs first and runs its callback second, so whatever a callback causes stands after the entry of
// the moment that caused it.
class Probe : public Component {
 public:
  // AddComponent on an active object logs create and enable before the caller can set a tag. Those
  // two entries therefore read "p", and a tag set afterwards shows from the next moment on.
  std::string tag = "p";
  std::function<void(Probe&)> onFrame;
  std::function<void(Probe&)> onFirst;
  void OnCreate() override { g_calls.push_back(tag + ".create"); }
  void OnEnable() override { g_calls.push_back(tag + ".enable"); }
  void OnBeforeFirstFrame() override {
    g_calls.push_back(tag + ".first");
    if (onFirst) onFirst(*this);
  }
  void OnFrame() override {
    g_calls.push_back(tag + ".frame");
    if (onFrame) onFrame(*this);
  }
  void OnAfterFrame() override { g_calls.push_back(tag + ".after"); }
  void OnDisable() override { g_calls.push_back(tag + ".disable"); }
  void OnDestroy() override { g_calls.push_back(tag + ".destroy"); }
};

class Thrower : public Component {
 public:
  void OnFrame() override { throw std::runtime_error("boom"); }
};

std::string Join(const std::vector<std::string>& v) {
  std::string s;
  for (auto& x : v) s += (s.empty() ? "" : " ") + x;
  return s;
}

class Lifecycle : public HeadlessTest {
 protected:
  void SetUp() override { g_calls.clear(); }
};
}  // namespace

// Each row acts on a fresh world and names the whole log it must leave, so an extra call fails the
// row just as a missing one does.
TEST_F(Lifecycle, OrderOfMomentsUnderActivationAndDestruction) {
  struct Case {
    const char* name;
    std::function<void(testing_support::HeadlessWorld&)> act;
    const char* expected;
  };
  std::vector<Case> cases = {
      {"active object",
       [](auto& w) {
         w.Create("a")->template AddComponent<Probe>();
         w.Step();
       },
       "p.create p.enable p.first p.frame p.after"},
      {"inactive object gets nothing until activated",
       [](auto& w) {
         auto* o = w.Create("a");
         o->SetActive(false);
         o->template AddComponent<Probe>();
         w.Step();
         // The bar marks a point in time in the log. Standing first in the expected string, it
         // proves that the step before it logged nothing, although the component was already
         // attached.
         g_calls.push_back("|");
         o->SetActive(true);
         w.Step();
       },
       "| p.create p.enable p.first p.frame p.after"},
      {"inactive parent",
       [](auto& w) {
         auto* parent = w.Create("parent");
         parent->SetActive(false);
         auto* child = w.Create("child", parent);
         child->template AddComponent<Probe>();
         // The child's own active flag does not help while its parent is inactive: create waits
         // until the parent is activated below. No step follows that activation, so no first frame
         // is expected.
         child->SetActive(true);
         w.Step();
         g_calls.push_back("|");
         parent->SetActive(true);
       },
       "| p.create p.enable"},
      {"deactivate and reactivate",
       [](auto& w) {
         auto* o = w.Create("a");
         o->template AddComponent<Probe>();
         w.Step();
         g_calls.clear();
         o->SetActive(false);
         // A frame while inactive logs nothing. Reactivation then brings enable alone, as create
         // came with the first activation.
         w.Step();
         o->SetActive(true);
       },
       "p.disable p.enable"},
      {"deferred destruction runs to the end of the frame",
       [](auto& w) {
         auto* o = w.Create("a");
         o->template AddComponent<Probe>();
         w.Step();
         g_calls.clear();
         // Destroy calls nothing by itself, so the bar comes first. The object still gets its
         // frame and after calls in the next step, and then disable and destroy.
         w.runtime().Destroy(o);
         g_calls.push_back("|");
         w.Step();
       },
       "| p.frame p.after p.disable p.destroy"},
      {"immediate destruction",
       [](auto& w) {
         auto* o = w.Create("a");
         o->template AddComponent<Probe>();
         w.Step();
         g_calls.clear();
         // Here both calls come before DestroyImmediate returns, so they stand in front of the bar
         // and the step adds nothing.
         w.runtime().DestroyImmediate(o);
         g_calls.push_back("|");
         w.Step();
       },
       "p.disable p.destroy |"},
      {"destroyed before its first frame, the others still get theirs",
       [](auto& w) {
         SceneObject* o[3] = {w.Create("a"), w.Create("b"), w.Create("c")};
         // The tag is a single character picked from the literal: index 1 gives "b". It is set
         // after create and enable, whose untagged entries are cleared below.
         for (int i = 0; i < 3; ++i) o[i]->template AddComponent<Probe>()->tag = "abc"[i];
         g_calls.clear();
         w.runtime().DestroyImmediate(o[1]);
         w.Step();
       },
       "b.disable b.destroy a.first c.first a.frame c.frame a.after c.after"},
      {"destroyed by an earlier one's first frame",
       [](auto& w) {
         auto* a = w.Create("a")->template AddComponent<Probe>();
         auto* b = w.Create("b");
         a->tag = "a";
         b->template AddComponent<Probe>()->tag = "b";
         // b goes away while first-frame calls are being handed out and b's own is still due. It
         // was created and enabled, so it gets disable and destroy, but neither first nor frame.
         a->onFirst = [&w, b](Probe&) { w.runtime().DestroyImmediate(b); };
         g_calls.clear();
         w.Step();
       },
       "a.first b.disable b.destroy a.frame a.after"},
      {"all destroyed before a frame, then one more made",
       [](auto& w) {
         auto* a = w.Create("a");
         auto* b = w.Create("b");
         a->template AddComponent<Probe>()->tag = "a";
         b->template AddComponent<Probe>()->tag = "b";
         g_calls.clear();
         w.runtime().DestroyImmediate(a);
         w.runtime().DestroyImmediate(b);
         // Made after everything waiting for a first frame was destroyed; the new component must
         // still get its own in the same step.
         w.Create("c")->template AddComponent<Probe>();
         w.Step();
       },
       "a.disable a.destroy b.disable b.destroy p.create p.enable p.first p.frame p.after"},
      {"never-active component is destroyed silently",
       [](auto& w) {
         auto* o = w.Create("a");
         o->SetActive(false);
         o->template AddComponent<Probe>();
         // The object was never active, so there was no create, and neither disable nor destroy
         // may follow.
         w.runtime().DestroyImmediate(o);
       },
       ""},
  };
  for (auto& c : cases) {
    g_calls.clear();
    // Declared inside the loop, so it is torn down after the comparison; the clear above drops
    // whatever that logs before the next case.
    testing_support::HeadlessWorld w;
    c.act(w);
    EXPECT_EQ(Join(g_calls), c.expected) << c.name;
  }
}

TEST_F(Lifecycle, TreeChangesWhileWalking) {
  auto* a = world.Create("a");
  auto* pa = a->AddComponent<Probe>();
  pa->tag = "a";
  auto* b = world.Create("b");
  auto* pb = b->AddComponent<Probe>();
  pb->tag = "b";
  world.Step();
  g_calls.clear();
  // a destroys b immediately and adds c: b gets no frame, c starts next frame.
  pa->onFrame = [&](Probe&) {
    rt().DestroyImmediate(b);
    auto* c = world.Create("c");
    c->AddComponent<Probe>()->tag = "c";
    // Makes the callback a one-time act, since b no longer exists in the next step.
    pa->onFrame = nullptr;
  };
  world.Step();
  // c was tagged after AddComponent, hence "p.create p.enable" in the middle of the walk. It gets
  // no after call in this frame either.
  EXPECT_EQ(Join(g_calls), "a.frame b.disable b.destroy p.create p.enable a.after");
  g_calls.clear();
  world.Step();
  EXPECT_EQ(Join(g_calls), "c.first a.frame c.frame a.after c.after");
}

// The throwing component is added first, so the probe's full list shows that the exception stopped
// neither the walk nor the rest of the frame.
TEST_F(Lifecycle, ExceptionInMomentIsLoggedAndFrameGoesOn) {
  auto* o = world.Create("bad");
  o->AddComponent<Thrower>();
  world.Create("good")->AddComponent<Probe>();
  world.Step();
  EXPECT_TRUE(world.log().Contains("Exception in OnFrame of Thrower on 'bad': boom"));
  EXPECT_EQ(Join(g_calls), "p.create p.enable p.first p.frame p.after");
}

TEST_F(Lifecycle, HandlesGoNullAfterDestruction) {
  auto* o = world.Create("a");
  Ref<SceneObject> ro(o);
  Ref<Probe> rp(o->AddComponent<Probe>());
  rt().Destroy(o);
  EXPECT_TRUE(ro);  // deferred
  world.Step();
  EXPECT_FALSE(ro);
  EXPECT_FALSE(rp);
  EXPECT_EQ(rt().FindFirst<Probe>(), nullptr);
}

TEST_F(Lifecycle, SurvivorKeepsAcrossSceneChange) {
  auto* keep = world.Create("keep");
  keep->AddComponent<Probe>()->tag = "k";
  rt().KeepAcrossScenes(keep);
  auto* lost = world.Create("lost");
  lost->AddComponent<Probe>()->tag = "l";
  Ref<SceneObject> rk(keep), rl(lost);
  // The active scene is unloaded before its successor exists, so the kept object has to outlive a
  // moment without that scene.
  rt().Scenes().Unload(rt().Scenes().Active());
  rt().Scenes().CreateScene("Next", 1);
  world.Step();
  EXPECT_TRUE(rk);
  EXPECT_FALSE(rl);
  EXPECT_EQ(rt().FindAll<Probe>().size(), 1u);
}

TEST_F(Lifecycle, HierarchyFindAndSiblings) {
  auto* root = world.Create("root");
  auto* a = world.Create("a", root);
  auto* b = world.Create("b", root);
  auto* c = world.Create("c", b);
  // A path is relative to the object asked and leaves out its own name, whereas the scene's Find
  // and Path() begin with the root's name.
  EXPECT_EQ(root->Find("b/c"), c);
  EXPECT_EQ(root->Find("a"), a);
  EXPECT_EQ(root->Find("x/c"), nullptr);
  EXPECT_EQ(a->SiblingIndex(), 0);
  a->MoveToLast();
  EXPECT_EQ(a->SiblingIndex(), 1);
  EXPECT_EQ(c->Path(), "root/b/c");
  EXPECT_EQ(root->ToString(), "root (SceneObject)");
  EXPECT_EQ(rt().Scenes().Active()->Find("root/b/c"), c);
}

TEST_F(Lifecycle, ReparentKeepsWorldOrLocal) {
  auto* p = world.Create("p");
  p->GetTransform().SetLocalPosition({10, 0, 0});
  p->GetTransform().SetLocalScale({2, 2, 1});
  auto* o = world.Create("o");
  o->GetTransform().SetLocalPosition({4, 4, 0});
  o->SetParent(p, true);
  EXPECT_EQ(o->GetTransform().Position(), glm::vec3(4, 4, 0));
  // The world position stays, so the local one is worked back through the parent: (4 - 10) / 2 =
  // -3 and 4 / 2 = 2.
  EXPECT_EQ(o->GetTransform().LocalPosition(), glm::vec3(-3, 2, 0));
  auto* q = world.Create("q");
  q->GetTransform().SetLocalPosition({1, 1, 0});
  q->SetParent(p, false);
  // The local position stays and the parent now applies to it: 10 + 1 * 2 = 12 and 0 + 1 * 2 = 2.
  EXPECT_EQ(q->GetTransform().Position(), glm::vec3(12, 2, 0));
}

namespace {
class Runner : public Component {
 public:
  std::vector<std::string> marks;
  Routine Steps() {
    marks.push_back("start");
    co_await NextFrame();
    marks.push_back("frame");
    co_await WaitSeconds(0.3f);
    marks.push_back("seconds");
    // Awaiting a routine runs it up to its own first wait at once, and this one goes on in the
    // same frame in which the inner one ends.
    co_await Inner();
    marks.push_back("after-inner");
  }
  Routine Inner() {
    marks.push_back("inner");
    co_await NextFrame();
    marks.push_back("inner-end");
  }
};
}  // namespace

// The wait for 0.3 s begins in the first step, is still pending after two more and ends in the
// third after it, so the marks depend on the step length of the headless world.
TEST_F(Lifecycle, RoutineTimingFrameByFrame) {
  auto* r = world.Create("r")->AddComponent<Runner>();
  r->StartRoutine(r->Steps());
  EXPECT_EQ(Join(r->marks), "start");  // runs at once up to its first wait
  world.Step();
  EXPECT_EQ(Join(r->marks), "start frame");
  world.Step(2);
  EXPECT_EQ(Join(r->marks), "start frame");
  world.Step();  // 0.3 s passed
  EXPECT_EQ(Join(r->marks), "start frame seconds inner");
  world.Step();
  EXPECT_EQ(Join(r->marks), "start frame seconds inner inner-end after-inner");
}

// Covers three ways to stop a routine: deactivating the owner, StopAllRoutines and destroying the
// owner. The handles are kept outside the component, so the last one can still be asked after its
// owner is gone.
TEST_F(Lifecycle, RoutinesStopWithOwner) {
  auto* o = world.Create("r");
  auto* r = o->AddComponent<Runner>();
  auto h = r->StartRoutine(r->Steps());
  o->SetActive(false);
  EXPECT_TRUE(h->IsDone());
  o->SetActive(true);
  // Ten frames would be enough to pass the waits, so a lone "start" shows that reactivation does
  // not resume a stopped routine.
  world.Step(10);
  EXPECT_EQ(Join(r->marks), "start");
  auto h2 = r->StartRoutine(r->Steps());
  r->StopAllRoutines();
  EXPECT_TRUE(h2->IsDone());
  auto h3 = r->StartRoutine(r->Steps());
  rt().DestroyImmediate(o);
  EXPECT_TRUE(h3->IsDone());
}
