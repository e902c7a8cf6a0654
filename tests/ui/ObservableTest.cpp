/*
 * Checks setters that store a value, report whether it changed and raise an event with the
 * property name and the boxed old and new values. Test components pass their own fields to
 * SetProperty, and the event reaches a member function, a lambda or the component's own override.
 * The last test covers the boxes themselves, on whose equality the event checks rest.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/SceneObject.h"
#include "support/HeadlessFixture.h"
#include "ui/ObservableBehaviour.h"
#include "ui/ObservableUIBehaviour.h"
#include "ui/ResponsiveBehaviour.h"

using namespace dino;
using testing_support::HeadlessTest;

namespace {

struct Seen {
  engine::Object* sender;
  std::string name;
  BoxedValue oldValue, newValue;
};

// An observable that listens to itself, so one object holds both the changed fields and the record
// of the events.
class Panel : public ObservableUIBehaviour {
 public:
  bool open = false;
  float width = 0;
  engine::Object* target = nullptr;
  std::vector<Seen> seen;
  void Record(engine::Object* s, const PropertyChangedEventArgs& a) {
    seen.push_back({s, a.propertyName, a.oldValue, a.newValue});
    // Reads the live field, not the event's value, which shows whether the store came before the
    // event.
    valueSeenInHandler = open;
  }
  bool valueSeenInHandler = false;
};

class SelfListener : public ResponsiveBehaviour {
 public:
  int level = 0;
  std::vector<std::string> names;

 protected:
  void PropertyChanged(engine::Object*, const PropertyChangedEventArgs& a) override {
    names.push_back(a.propertyName);
  }
};

TEST_F(HeadlessTest, ObservableRaisesOnlyRealChangesWithOldAndNewValues) {
  auto* p = world.Create("Panel")->AddComponent<Panel>();
  // No handler: stored, true, nothing raised.
  EXPECT_TRUE(p->SetProperty(p->width, 5.f, "width"));
  EXPECT_EQ(p->width, 5.f);

  p->AddOnPropertyChanged(p, &Panel::Record);
  EXPECT_FALSE(p->SetProperty(p->open, false, "open"));
  EXPECT_TRUE(p->seen.empty());

  EXPECT_TRUE(p->SetProperty(p->open, true, "open"));
  ASSERT_EQ(p->seen.size(), 1u);
  EXPECT_EQ(p->seen[0].sender, p);
  EXPECT_EQ(p->seen[0].name, "open");
  EXPECT_EQ(p->seen[0].oldValue, false);
  EXPECT_EQ(p->seen[0].newValue, true);
  EXPECT_NE(p->seen[0].newValue, 1);   // a boxed bool is not an int
  EXPECT_TRUE(p->valueSeenInHandler);  // handlers see the stored value

  // The reported name is whatever the caller passes and need not match the field. The old value 5
  // dates from the first call, which stored it with no handler attached.
  EXPECT_TRUE(p->SetProperty(p->width, 850.f, "OpenWidth"));
  EXPECT_EQ(p->seen[1].oldValue, 5.f);
  EXPECT_EQ(p->seen[1].newValue, BoxedValue(850.f));

  engine::Object* other = world.Create("Other");
  EXPECT_TRUE(p->SetProperty(p->target, other, "target"));
  // Accepts two forms of a null old pointer, an empty box or a box holding null; the first test
  // keeps Get away from an empty box.
  EXPECT_FALSE(p->seen[2].oldValue.HasValue() &&
               p->seen[2].oldValue.Get<engine::Object*>() != nullptr);
  EXPECT_EQ(p->seen[2].newValue, other);

  p->RemoveOnPropertyChanged(p, &Panel::Record);
  p->SetProperty(p->open, false, "open");
  EXPECT_EQ(p->seen.size(), 3u);
}

TEST_F(HeadlessTest, PlainObservableAndResponsiveBehaviour) {
  auto* plain = world.Create("Plain")->AddComponent<ObservableBehaviour>();
  int calls = 0;
  // A lambda has no object and method pair to remove it by, so the returned token is kept for
  // that.
  auto token = plain->AddOnPropertyChanged(
      [&](engine::Object*, const PropertyChangedEventArgs&) { ++calls; });
  int value = 0;
  plain->SetProperty(value, 3, "value");
  plain->RemoveOnPropertyChanged(token);
  plain->SetProperty(value, 4, "value");
  EXPECT_EQ(calls, 1);

  auto* self = world.Create("Self")->AddComponent<SelfListener>();
  self->SetProperty(self->level, 2, "level");
  self->SetProperty(self->level, 2, "level");
  // The second call repeats 2, so one name is recorded. The override hears its own changes without
  // the test subscribing anything.
  EXPECT_EQ(self->names, std::vector<std::string>{"level"});
}

TEST(BoxedValue, ComparesByTypeAndValue) {
  EXPECT_EQ(BoxedValue(), BoxedValue());
  EXPECT_NE(BoxedValue(), BoxedValue(false));
  EXPECT_EQ(BoxedValue(1.5f), BoxedValue(1.5f));
  // The number is the same, but float and double are different types, so the boxes differ.
  EXPECT_NE(BoxedValue(1.5f), BoxedValue(1.5));
  // A plain float NaN differs from itself, whereas two boxed NaNs count as equal.
  EXPECT_EQ(BoxedValue(std::nanf("")), BoxedValue(std::nanf("")));
  EXPECT_EQ(BoxedValue(std::string("a")), BoxedValue(std::string("a")));
  EXPECT_EQ(BoxedValue(true).Get<bool>(), true);
  // As with the wrong type yields null; the bool is not converted to 1.0.
  EXPECT_EQ(BoxedValue(true).As<float>(), nullptr);
}

}  // namespace
