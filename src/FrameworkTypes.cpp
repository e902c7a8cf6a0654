/*
 * Tells the type registry about the shared UI behaviours under fixed names, together with their
 * base types and the members it can reach by name.
 */
#include "FrameworkTypes.h"

#include "engine/assets/TypeRegistry.h"
#include "ui/ButtonAction.h"
#include "ui/CustomUIBehaviour.h"
#include "ui/ObservableBehaviour.h"
#include "ui/ObservableUIBehaviour.h"
#include "ui/ResponsiveBehaviour.h"

namespace dino {

namespace {

void RegisterToolkitBase(engine::TypeRegistry& reg) {
  reg.Component<CustomUIBehaviour>("CustomUIBehaviour");
  // Registered after CustomUIBehaviour, which it names as its base. The strings are separate from
  // the C++ names, so renaming a member leaves them as they are.
  reg.Component<ButtonAction>("ButtonAction")
      .Base<CustomUIBehaviour>()
      .Field("button", &ButtonAction::button)
      .Method("Execute", &ButtonAction::Execute);
  reg.Component<ObservableUIBehaviour>("ObservableUIBehaviour");
  reg.Component<ObservableBehaviour>("ObservableBehaviour");
  reg.Component<ResponsiveBehaviour>("ResponsiveBehaviour").Base<ObservableBehaviour>();
}

}  // namespace

void RegisterFrameworkTypes(engine::TypeRegistry& registry) { RegisterToolkitBase(registry); }

}  // namespace dino
