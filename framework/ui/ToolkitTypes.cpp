/*
 * Ties the toolkit's C++ types to the text names that scene files use, along with their bases and
 * the members a file may set or call. RegisterToolkitTypes is the entry: it registers the
 * behaviour bases first, then the enums, data assets and toolkit components, and ends with the
 * gallery's components. Each base from this namespace is registered ahead of the types that name
 * it. The quoted strings are the contract with saved files, while the compiler checks only the
 * member pointers beside them.
 */
#include "ui/ToolkitTypes.h"

#include "engine/assets/TypeRegistry.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "ui/AutoSizer.h"
#include "ui/ButtonAction.h"
#include "ui/ButtonBehaviour.h"
#include "ui/ButtonBehaviourData.h"
#include "ui/CustomButton.h"
#include "ui/CustomButtonAction.h"
#include "ui/CustomButtonBehaviour.h"
#include "ui/CustomButtonLayout.h"
#include "ui/CustomSelectable.h"
#include "ui/CustomSelectableButton.h"
#include "ui/CustomSelectableButtonGroup.h"
#include "ui/CustomUIBehaviour.h"
#include "ui/DefaultButtonBehaviourData.h"
#include "ui/FloatingMenuController.h"
#include "ui/FloatingMenuToggleButtonAction.h"
#include "ui/LabelPagedContainer.h"
#include "ui/MasterDetailLayout.h"
#include "ui/MasterDetailToggleButtonAction.h"
#include "ui/NavigationPage.h"
#include "ui/ObservableBehaviour.h"
#include "ui/ObservableUIBehaviour.h"
#include "ui/PageLayout.h"
#include "ui/ResponsiveBehaviour.h"
#include "ui/gallery/CountLabel.h"
#include "ui/gallery/GrowTextButtonAction.h"
#include "ui/gallery/IncrementButtonAction.h"
#include "ui/gallery/LabelListContainer.h"
#include "ui/gallery/NavigationButtonAction.h"
#include "ui/gallery/OrientationLayout.h"
#include "ui/gallery/TapCounter.h"

namespace dino {

namespace {

// Later registrations name CustomUIBehaviour, ButtonAction, ObservableBehaviour and
// ResponsiveBehaviour as bases, so this runs before them.
void RegisterBehaviours(engine::TypeRegistry& reg) {
  reg.Component<CustomUIBehaviour>("CustomUIBehaviour");
  // The button field and Execute are listed here once; the actions registered with this base add
  // only members of their own.
  reg.Component<ButtonAction>("ButtonAction")
      .Base<CustomUIBehaviour>()
      .Field("button", &ButtonAction::button)
      .Method("Execute", &ButtonAction::Execute);
  reg.Component<ObservableUIBehaviour>("ObservableUIBehaviour");
  reg.Component<ObservableBehaviour>("ObservableBehaviour");
  reg.Component<ResponsiveBehaviour>("ResponsiveBehaviour").Base<ObservableBehaviour>();
  // The cast selects the ToggleMenu that takes no arguments, because the address of an overloaded
  // name does not say by itself which overload is meant.
  reg.Component<FloatingMenuController>("FloatingMenuController")
      .Base<ObservableUIBehaviour>()
      .Field("rectTransform", &FloatingMenuController::rectTransform)
      .Method("ToggleMenu",
              static_cast<void (FloatingMenuController::*)()>(&FloatingMenuController::ToggleMenu));
  reg.Component<FloatingMenuToggleButtonAction>("FloatingMenuToggleButtonAction")
      .Base<ButtonAction>();
}

}  // namespace

void RegisterToolkitTypes(engine::TypeRegistry& r) {
  RegisterBehaviours(r);

  using IP = CustomButtonLayout::IconPosition;
  // An enumerator added to the C++ enum needs a pair here too, or it has no text name.
  r.Enum<IP>("CustomButtonLayout.IconPosition",
             {{"Top", IP::Top}, {"Right", IP::Right}, {"Bottom", IP::Bottom}, {"Left", IP::Left}});
  using M = CustomButtonLayout::Mode;
  r.Enum<M>(
      "CustomButtonLayout.Mode",
      {{"IconAndText", M::IconAndText}, {"IconOnly", M::IconOnly}, {"TextOnly", M::TextOnly}});

  r.Record<CustomButtonBehaviour::StateColor>("CustomButtonBehaviour.StateColor");
  // When one of these members is renamed in C++, only the pointer has to follow. Files go on using
  // the quoted name, so changing that string cuts them off from the field.
  r.Asset<CustomButtonBehaviour>("CustomButtonBehaviour")
      .Field("normal", &CustomButtonBehaviour::normal)
      .Field("highlighted", &CustomButtonBehaviour::highlighted)
      .Field("pressed", &CustomButtonBehaviour::pressed)
      .Field("disabled", &CustomButtonBehaviour::disabled)
      .Field("transitionDuration", &CustomButtonBehaviour::transitionDuration)
      .Field("setBackgroundColor", &CustomButtonBehaviour::setBackgroundColor);
  r.Asset<ButtonBehaviourData>("ButtonBehaviourData");
  // ButtonBehaviourData registers no fields, so both settings are listed on this derived asset.
  r.Asset<DefaultButtonBehaviourData>("DefaultButtonBehaviourData")
      .Base<ButtonBehaviourData>()
      .Field("downScale", &DefaultButtonBehaviourData::downScale)
      .Field("duration", &DefaultButtonBehaviourData::duration);

  // This base is an engine type, not one registered here; RegisterAllTypes runs the engine's
  // registration before this one.
  r.Component<CustomSelectable>("CustomSelectable").Base<engine::Selectable>();
  r.Component<CustomButton>("CustomButton").Base<CustomSelectable>();
  r.Component<CustomButtonAction>("CustomButtonAction")
      .Base<CustomUIBehaviour>()
      .Field("button", &CustomButtonAction::button)
      .Method("Execute", &CustomButtonAction::Execute);
  r.Component<ButtonBehaviour>("ButtonBehaviour").Field("data", &ButtonBehaviour::data);
  r.Component<CustomButtonLayout>("CustomButtonLayout");
  r.Component<CustomSelectableButton>("CustomSelectableButton");
  r.Component<CustomSelectableButtonGroup>("CustomSelectableButtonGroup");
  r.Component<PageLayout>("PageLayout");
  // As with the floating menu, the cast picks the overload without arguments.
  r.Component<MasterDetailLayout>("MasterDetailLayout")
      .Method("ToggleMenu",
              static_cast<void (MasterDetailLayout::*)()>(&MasterDetailLayout::ToggleMenu));
  r.Component<NavigationPage>("NavigationPage").Base<PageLayout>();
  r.Component<MasterDetailToggleButtonAction>("MasterDetailToggleButtonAction")
      .Base<ButtonAction>()
      .Field("layout", &MasterDetailToggleButtonAction::layout);
  r.Component<AutoSizer>("AutoSizer");
  r.Component<LabelPagedContainer>("LabelPagedContainer")
      .Field("pageSize", &LabelPagedContainer::pageSize)
      .Field("prevButton", &LabelPagedContainer::prevButton)
      .Field("nextButton", &LabelPagedContainer::nextButton)
      .Field("dividerTemplate", &LabelPagedContainer::dividerTemplate)
      .Field("labels", &LabelPagedContainer::labels)
      .Field("itemTemplate", &LabelPagedContainer::itemTemplate);
  RegisterGalleryTypes(r);
}

void RegisterGalleryTypes(engine::TypeRegistry& r) {
  // dividerTemplate is inherited from the list container base, a template that has no registration
  // of its own here, so it is listed on the concrete type.
  r.Component<LabelListContainer>("LabelListContainer")
      .Field("dividerTemplate", &LabelListContainer::dividerTemplate)
      .Field("labels", &LabelListContainer::labels)
      .Field("itemTemplate", &LabelListContainer::itemTemplate);
  // The count is not registered as a field, so a counter begins at 0 and changes through SetCount
  // or Increment.
  r.Component<TapCounter>("TapCounter").Base<ObservableBehaviour>();
  r.Component<CountLabel>("CountLabel")
      .Field("counter", &CountLabel::counter)
      .Field("prefix", &CountLabel::prefix);
  r.Component<IncrementButtonAction>("IncrementButtonAction")
      .Base<CustomButtonAction>()
      .Field("counter", &IncrementButtonAction::counter);
  // A page left unset has a meaning of its own: Execute then pops the stack instead of pushing.
  r.Component<NavigationButtonAction>("NavigationButtonAction")
      .Base<CustomButtonAction>()
      .Field("navigation", &NavigationButtonAction::navigation)
      .Field("page", &NavigationButtonAction::page)
      .Field("home", &NavigationButtonAction::home);
  // The number of words shown is run-time state and stays unregistered. It begins at 1, so the
  // text in the scene has to hold the first word already.
  r.Component<GrowTextButtonAction>("GrowTextButtonAction")
      .Base<CustomButtonAction>()
      .Field("text", &GrowTextButtonAction::text)
      .Field("words", &GrowTextButtonAction::words);
  // The orientation is left out because OnEnable measures it from the parent. A file sets only the
  // parts to arrange and the size of one panel.
  r.Component<OrientationLayout>("OrientationLayout")
      .Base<ResponsiveBehaviour>()
      .Field("first", &OrientationLayout::first)
      .Field("second", &OrientationLayout::second)
      .Field("label", &OrientationLayout::label)
      .Field("panelSize", &OrientationLayout::panelSize);
}

}  // namespace dino
