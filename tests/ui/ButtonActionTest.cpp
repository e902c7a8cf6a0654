/*
 * Fires a button's click event by hand and counts the runs of the actions attached to it. The
 * counts show which button an action uses, and that its subscription follows it through disabling,
 * enabling and the loss of that button.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/runtime/Runtime.h"
#include "engine/ui/Button.h"
#include "support/HeadlessFixture.h"
#include "ui/ButtonAction.h"

using namespace dino;
using testing_support::HeadlessTest;

namespace {

class CountingAction : public ButtonAction {
 public:
  using CustomUIBehaviour::IsDirty;
  int runs = 0;
  void Execute() override { ++runs; }
};

TEST_F(HeadlessTest, ButtonActionFindsOrAddsItsButtonAndRunsOncePerClick) {
  auto* o = world.Create("Play");
  auto* a = o->AddComponent<CountingAction>();
  auto* b = o->AddComponent<CountingAction>();
  ASSERT_NE(a->button.Get(), nullptr);
  EXPECT_EQ(a->button.Get(), o->GetComponent<engine::Button>());
  EXPECT_EQ(b->button.Get(), a->button.Get());
  EXPECT_FALSE(a->IsDirty(""));  // enabling does not mark an action

  a->button->onClick.Invoke();
  EXPECT_EQ(a->runs, 1);
  EXPECT_EQ(b->runs, 1);

  // Only a is switched off; b stays subscribed and counts every click, 1, 2, 3, while a goes 1, 1,
  // 2. A second subscription left on a would make its last count 3.
  a->SetEnabled(false);
  a->button->onClick.Invoke();
  EXPECT_EQ(a->runs, 1);
  a->SetEnabled(true);
  a->button->onClick.Invoke();
  EXPECT_EQ(a->runs, 2);  // one subscription after disable and enable
  EXPECT_EQ(b->runs, 3);
}

TEST_F(HeadlessTest, ButtonActionKeepsADesignerSetButtonAndToleratesItsLoss) {
  auto* other = world.Create("Other")->AddComponent<engine::Button>();
  auto* o = world.Create("Action");
  // Inactive first, so the button is assigned before the action is enabled; on an active object it
  // would already have found or added one of its own.
  o->SetActive(false);
  auto* a = o->AddComponent<CountingAction>();
  a->button = other;
  o->SetActive(true);
  EXPECT_EQ(a->button.Get(), other);
  other->onClick.Invoke();
  EXPECT_EQ(a->runs, 1);

  rt().DestroyImmediate(&other->Owner());
  a->SetEnabled(false);  // nothing to unsubscribe from: no failure
  EXPECT_FALSE(world.log().Contains("OnDisable"));
}

}  // namespace
