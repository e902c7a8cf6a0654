#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/assets/TypeRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/TypeNames.h"

using namespace engine;

namespace {

class NamedProbe : public Component {};
class UnnamedProbe : public NamedProbe {};

}  // namespace

namespace outer::inner {
template <class T>
struct Box {};
struct Item {};
}  // namespace outer::inner

namespace {

// A component's type name is what the process-wide registry knows it as; a
// class nobody registered, even one below a registered base, keeps its own.
TEST(TypeNamesTest, ComponentsAreNamedByTheirRegistration) {
  TypeRegistry::Global().Component<NamedProbe>("Probe.Registered");
  NamedProbe named;
  UnnamedProbe unnamed;
  EXPECT_EQ(named.TypeName(), "Probe.Registered");
  EXPECT_EQ(unnamed.TypeName(), "UnnamedProbe");
  EXPECT_EQ(TypeRegistry::Global().NameOf(typeid(UnnamedProbe)), "UnnamedProbe");
}

// Class names as declared: no namespace in front, none inside template
// arguments either, and the anonymous namespace gone too.
TEST(TypeNamesTest, ClassNamesDropEveryNamespace) {
  using outer::inner::Box;
  using outer::inner::Item;
  EXPECT_EQ(TypeNames::ClassName(typeid(Item)), "Item");
  EXPECT_EQ(TypeNames::ClassName(typeid(Box<Item>)), "Box<Item>");
  EXPECT_EQ(TypeNames::ClassName(typeid(Box<Box<UnnamedProbe>>)), "Box<Box<UnnamedProbe> >");
  EXPECT_EQ(TypeNames::ClassName(typeid(std::map<int, Item>)).rfind("map<int, Item, less<int>", 0),
            0u);
  EXPECT_EQ(TypeNames::ClassName(typeid(int)), "int");
  EXPECT_EQ(TypeNames::ClassName(typeid(Item*)), "Item*");
  // A registered template is named by its registration; unregistered ones by class.
  EXPECT_EQ(TypeRegistry::Global().NameOf(typeid(Box<Item>)), "Box<Item>");
}

}  // namespace
