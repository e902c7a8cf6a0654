#include <gtest/gtest.h>

#include "engine/assets/TypeRegistry.h"
#include "engine/core/Component.h"

using namespace engine;

namespace {

class NamedProbe : public Component {};
class UnnamedProbe : public NamedProbe {};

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

}  // namespace
