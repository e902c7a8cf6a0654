/*
 * Checks how Singleton finds, creates, reuses and refuses its instance, largely by counting log
 * lines next to the pointers returned. The small classes below are separate instantiations, so
 * destroying one type's instance must not affect another type. Their state has to be reset when a
 * runtime ends: the last test checks this directly, and tests that destroy a Radio would otherwise
 * spoil those that run after them in the same process.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/Singleton.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/SceneSystem.h"
#include "engine/runtime/Runtime.h"
#include "support/HeadlessFixture.h"

using engine::LogLevel;
using testing_support::HeadlessTest;

namespace {

class Radio : public dino::Singleton<Radio> {};
class Lamp : public dino::Singleton<Lamp> {};

// Overrides OnDestroy and calls the hook, as derived services must.
class Kettle : public dino::Singleton<Kettle> {
 public:
  // Static, so it carries over between tests; the test that reads it sets it to 0 first.
  static inline int destroyed = 0;
  void OnDestroy() override {
    ++destroyed;
    OnSingletonDestroy();
  }
};

// Reads other singletons and itself while being created, inside its lock.
class Clock : public dino::Singleton<Clock> {
 public:
  Radio* radio = nullptr;
  void OnCreate() override {
    radio = Radio::Instance();
    (void)Clock::Instance();
  }
};

const std::string kCreatedRadio =
    "[Singleton] An instance of Radio is needed in the scene, so '(singleton) Radio "
    "(SceneObject)' was created with KeepAcrossScenes.";
// The double space before the dash belongs to the expected text.
const std::string kTooMany =
    "[Singleton] Something went really wrong  - there should never be more than 1 singleton! "
    "Reopening the scene might fix it.";
const std::string kRadioGone =
    "[Singleton] Instance 'Radio' already destroyed on application quit. Won't create again - "
    "returning null.";

class SingletonTest : public HeadlessTest {};

TEST_F(SingletonTest, FirstReadCreatesOneSurvivingObjectAndLaterReadsReuseIt) {
  Radio* first = Radio::Instance();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->Owner().Name(), "(singleton) Radio");
  EXPECT_EQ(first->Owner().GetScene(), &rt().Scenes().Survivors());
  EXPECT_EQ(world.log().Count(LogLevel::Info, kCreatedRadio), 1);

  // Cleared so that the empty log below speaks for the later reads only.
  world.log().Clear();
  EXPECT_EQ(Radio::Instance(), first);
  world.Step();
  EXPECT_EQ(Radio::Instance(), first);
  EXPECT_TRUE(world.log().Lines().empty());
  EXPECT_EQ(rt().FindAll<Radio>().size(), 1u);
}

TEST_F(SingletonTest, PlacedInstanceIsFoundAndNotMoved) {
  auto* placed = world.Create("Tuner")->AddComponent<Radio>();
  EXPECT_EQ(Radio::Instance(), placed);
  EXPECT_EQ(world.log().Count(LogLevel::Info, "[Singleton] Using instance already created: Tuner"),
            1);
  EXPECT_EQ(rt().FindAll<Radio>().size(), 1u);
  // An object that Instance() makes goes to the survivors; a placed one stays in its own scene.
  EXPECT_NE(placed->Owner().GetScene(), &rt().Scenes().Survivors());
}

TEST_F(SingletonTest, TwoPlacedInstancesLogAnErrorAndCreateNothing) {
  auto* a = world.Create("A")->AddComponent<Radio>();
  auto* b = world.Create("B")->AddComponent<Radio>();
  Radio* got = Radio::Instance();
  // Either will do: the test doesn't fix which of the two is returned.
  EXPECT_TRUE(got == a || got == b);
  EXPECT_EQ(world.log().Count(LogLevel::Error, kTooMany), 1);
  EXPECT_FALSE(world.log().Contains("[Singleton] An instance of"));
  EXPECT_EQ(rt().FindAll<Radio>().size(), 2u);
}

TEST_F(SingletonTest, AfterDestructionEveryReadWarnsAndReturnsNullForThatTypeOnly) {
  Radio* radio = Radio::Instance();
  Lamp* lamp = Lamp::Instance();
  rt().DestroyImmediate(&radio->Owner());
  world.log().Clear();

  EXPECT_EQ(Radio::Instance(), nullptr);
  EXPECT_EQ(Radio::Instance(), nullptr);
  // One warning for each of the two reads, not just for the first.
  EXPECT_EQ(world.log().Count(LogLevel::Warning, kRadioGone), 2);
  // Not even a new placed one is taken.
  world.Create("Late")->AddComponent<Radio>();
  EXPECT_EQ(Radio::Instance(), nullptr);
  // The one found is the late one, so the null above comes from the quitting flag and not from a
  // failed search.
  EXPECT_EQ(rt().FindAll<Radio>().size(), 1u);

  EXPECT_EQ(Lamp::Instance(), lamp);
  EXPECT_TRUE(Radio::ApplicationIsQuitting());
  EXPECT_FALSE(Lamp::ApplicationIsQuitting());
}

TEST_F(SingletonTest, DestroyingAnyComponentOfTheTypeSetsQuitting) {
  // Never recorded, destroyed with its object at the end of the frame.
  auto* o = world.Create("Stray");
  o->AddComponent<Radio>();
  rt().Destroy(o);
  world.Step();
  EXPECT_EQ(Radio::Instance(), nullptr);
}

TEST_F(SingletonTest, DerivedOnDestroyCallingTheHookStillSetsQuitting) {
  Kettle::destroyed = 0;
  Kettle* k = Kettle::Instance();
  rt().DestroyImmediate(&k->Owner());
  // Shows that the override ran once; the null below shows that the flag was still set, through
  // the hook.
  EXPECT_EQ(Kettle::destroyed, 1);
  EXPECT_EQ(Kettle::Instance(), nullptr);
}

TEST_F(SingletonTest, CreationWorkMayReadSingletonsWithoutDeadlock) {
  // Creating Clock reads Clock again on the same thread. With a lock that can't be retaken this
  // would hang, not fail.
  Clock* clock = Clock::Instance();
  ASSERT_NE(clock, nullptr);
  EXPECT_EQ(clock->radio, Radio::Instance());
  // Radio was made inside Clock's creation, and the read above only found it again.
  EXPECT_EQ(world.log().Count(LogLevel::Info, kCreatedRadio), 1);
}

TEST_F(SingletonTest, ANewRunStartsFromNothing) {
  {
    // The block ends this world with Radio's flag set; the end of its runtime must clear the flag
    // before the second world starts.
    testing_support::HeadlessWorld first;
    Radio* r = Radio::Instance();
    first.runtime().DestroyImmediate(&r->Owner());
    EXPECT_EQ(Radio::Instance(), nullptr);
  }
  testing_support::HeadlessWorld second;
  Radio* again = Radio::Instance();
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(second.log().Count(LogLevel::Info, kCreatedRadio), 1);
}

}  // namespace
