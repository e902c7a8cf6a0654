/*
 * Checks helpers that find a component on a named descendant, destroy a transform's children, and
 * assign a value if it differs from the stored one. The tests build small object trees in the
 * headless world and compare returned pointers, child counts and stored values.
 */
#include <gtest/gtest.h>

#include "engine/audio/AudioSource.h"
#include "engine/core/SceneObject.h"
#include "support/HeadlessFixture.h"
#include "ui/ObjectExtensions.h"
#include "ui/SetPropertyUtility.h"

using namespace dino;
using testing_support::HeadlessTest;

namespace {

TEST_F(HeadlessTest, FindObjectLooksUpANamedChildsComponent) {
  auto* root = world.Create("Root");
  auto* icon = world.Create("Icon", root);
  auto* src = icon->AddComponent<engine::AudioSource>();
  auto* deep = world.Create("Deep", world.Create("Text", root));
  auto* deepSrc = deep->AddComponent<engine::AudioSource>();
  engine::Component& owner = root->GetTransform();

  EXPECT_EQ(ObjectExtensions::FindObject<engine::AudioSource>(owner, "Icon"), src);
  EXPECT_EQ(ObjectExtensions::FindObject<engine::AudioSource>(root->GetTransform(), "Text/Deep"),
            deepSrc);
  EXPECT_EQ(ObjectExtensions::FindObject<engine::AudioSource>(owner, "Missing"), nullptr);
  // Text exists but has no AudioSource itself, and the one on its child Deep does not count for
  // it.
  EXPECT_EQ(ObjectExtensions::FindObject<engine::AudioSource>(owner, "Text"), nullptr);
  // By default a bare name matches direct children, so a grandchild needs its full path or, as in
  // the next call, the extra argument true.
  EXPECT_EQ(ObjectExtensions::FindObject<engine::AudioSource>(owner, "Deep"), nullptr);
  EXPECT_EQ(ObjectExtensions::FindObject<engine::AudioSource>(owner, "Deep", true), deepSrc);
}

TEST_F(HeadlessTest, DestroyChildrenDeferredAndImmediate) {
  auto* root = world.Create("Root");
  ObjectExtensions::DestroyChildren(root->GetTransform());  // none: nothing happens
  world.Create("A", root);
  world.Create("B", root);
  ObjectExtensions::DestroyChildren(root->GetTransform());
  EXPECT_EQ(root->ChildCount(), 2u);  // until the end of the frame
  world.Step();
  EXPECT_EQ(root->ChildCount(), 0u);

  world.Create("C", root);
  // No Step follows: the immediate form has to remove C before it returns.
  ObjectExtensions::DestroyChildrenImmediate(root->GetTransform());
  EXPECT_EQ(root->ChildCount(), 0u);
}

TEST_F(HeadlessTest, SetPropertyUtilityStoresOnlyDifferentValues) {
  float f = 1;
  EXPECT_FALSE(SetPropertyUtility::SetStruct(f, 1.f));
  EXPECT_TRUE(SetPropertyUtility::SetStruct(f, 2.f));
  EXPECT_EQ(f, 2.f);

  engine::Ref<engine::SceneObject> ref;
  EXPECT_FALSE(SetPropertyUtility::SetClass(ref, engine::Ref<engine::SceneObject>()));
  auto* a = world.Create("A");
  EXPECT_TRUE(SetPropertyUtility::SetClass(ref, engine::Ref<engine::SceneObject>(a)));
  // A fresh Ref to the same object compares equal, so this reports no change although the Ref
  // itself is new.
  EXPECT_FALSE(SetPropertyUtility::SetClass(ref, engine::Ref<engine::SceneObject>(a)));
  EXPECT_TRUE(SetPropertyUtility::SetClass(ref, engine::Ref<engine::SceneObject>()));
  EXPECT_EQ(ref.Get(), nullptr);

  std::string s = "x";
  EXPECT_FALSE(SetPropertyUtility::SetClass(s, std::string("x")));
  EXPECT_TRUE(SetPropertyUtility::SetClass(s, std::string("y")));
}

}  // namespace
