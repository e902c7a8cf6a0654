/*
 * Tells the TypeRegistry under which text names the UI's enum values, plain records and components
 * are known, and how their listed members are read and written. RegisterUITypes is the entry: it
 * adds the enums, then the records and components. A Property passes a getter and a setter, so a
 * write runs the class's own code; a Field passes the address of a member, so a write goes
 * straight into it. A few members are named in Reflect functions at the end instead. Scene files
 * use the strings, so a C++ member can be renamed as long as its string stays.
 */
#include "engine/ui/UITypes.h"

#include "engine/assets/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/Draggable.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/HitArea.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/VerticalLayoutGroup.h"

namespace engine {

namespace {

// An entry ties a text to an enumerator by name, not by position or number, so enumerators can be
// reordered without touching these tables. A new enumerator has no text until it gets a row here.
// Enums nested in a class carry that class in their text name, as in Canvas.RenderMode.
void RegisterEnums(TypeRegistry& r) {
  using RM = Canvas::RenderMode;
  r.Enum<RM>("Canvas.RenderMode", {{"ScreenSpaceOverlay", RM::ScreenSpaceOverlay},
                                   {"ScreenSpaceCamera", RM::ScreenSpaceCamera},
                                   {"WorldSpace", RM::WorldSpace}});
  using SM = CanvasScaler::ScaleMode;
  r.Enum<SM>("CanvasScaler.ScaleMode", {{"ConstantPixelSize", SM::ConstantPixelSize},
                                        {"ScaleWithScreenSize", SM::ScaleWithScreenSize}});
  using MM = CanvasScaler::ScreenMatchMode;
  r.Enum<MM>("CanvasScaler.ScreenMatchMode", {{"MatchWidthOrHeight", MM::MatchWidthOrHeight},
                                              {"Expand", MM::Expand},
                                              {"Shrink", MM::Shrink}});
  using TA = TextAlign;
  // TextAlign is declared outside the classes, so its text name has no prefix. The vertical part
  // comes first in the entries: MiddleRight is the middle row at the right edge.
  r.Enum<TA>("TextAlign", {{"UpperLeft", TA::UpperLeft},
                           {"UpperCenter", TA::UpperCenter},
                           {"UpperRight", TA::UpperRight},
                           {"MiddleLeft", TA::MiddleLeft},
                           {"MiddleCenter", TA::MiddleCenter},
                           {"MiddleRight", TA::MiddleRight},
                           {"LowerLeft", TA::LowerLeft},
                           {"LowerCenter", TA::LowerCenter},
                           {"LowerRight", TA::LowerRight}});
  using FM = ContentSizeFitter::FitMode;
  r.Enum<FM>("ContentSizeFitter.FitMode", {{"Unconstrained", FM::Unconstrained},
                                           {"MinSize", FM::MinSize},
                                           {"PreferredSize", FM::PreferredSize}});
  using TR = Selectable::Transition;
  r.Enum<TR>("Selectable.Transition", {{"None", TR::None}, {"ColorTint", TR::ColorTint}});
}

// Where a base is registered in this function, it comes ahead of the types that name it: Graphic
// before Image and Text, Selectable before Button, LayoutGroup before
// HorizontalOrVerticalLayoutGroup, and that one before its two variants. A derived type's chain
// lists just what it adds. Keep to this order when inserting a type.
void RegisterUI(TypeRegistry& r) {
  // The record's members are given by address, so changing a colour through the registry calls no
  // setter and the object that holds the block gets no notice of it.
  r.Record<ColorBlock>("ColorBlock")
      .Field("normalColor", &ColorBlock::normalColor)
      .Field("highlightedColor", &ColorBlock::highlightedColor)
      .Field("pressedColor", &ColorBlock::pressedColor)
      .Field("selectedColor", &ColorBlock::selectedColor)
      .Field("disabledColor", &ColorBlock::disabledColor)
      .Field("colorMultiplier", &ColorBlock::colorMultiplier)
      .Field("fadeDuration", &ColorBlock::fadeDuration);
  r.Record<RectOffset>("RectOffset")
      .Field("left", &RectOffset::left)
      .Field("right", &RectOffset::right)
      .Field("top", &RectOffset::top)
      .Field("bottom", &RectOffset::bottom);
  // The base, Transform, is not among the types registered here, unlike the other bases named in
  // this function.
  r.Component<RectTransform>("RectTransform")
      .Base<Transform>()
      .Property("anchorMin", &RectTransform::AnchorMin, &RectTransform::SetAnchorMin)
      .Property("anchorMax", &RectTransform::AnchorMax, &RectTransform::SetAnchorMax)
      .Property("pivot", &RectTransform::Pivot, &RectTransform::SetPivot)
      .Property("sizeDelta", &RectTransform::SizeDelta, &RectTransform::SetSizeDelta)
      .Property("anchoredPosition", &RectTransform::AnchoredPosition,
                &RectTransform::SetAnchoredPosition)
      .Property("offsetMin", &RectTransform::OffsetMin, &RectTransform::SetOffsetMin)
      .Property("offsetMax", &RectTransform::OffsetMax, &RectTransform::SetOffsetMax);
  r.Component<Camera>("Camera")
      .Property("orthographicSize", &Camera::OrthographicSize, &Camera::SetOrthographicSize)
      .Property("main", &Camera::IsMain, &Camera::SetMain)
      .Property("backgroundColor", &Camera::BackgroundColor, &Camera::SetBackgroundColor);
  // The camera is not in this chain; Canvas::Reflect adds it as worldCamera. The getter is
  // GetRenderMode because RenderMode is already the name of the nested enum.
  r.Component<Canvas>("Canvas")
      .Property("renderMode", &Canvas::GetRenderMode, &Canvas::SetRenderMode)
      .Property("sortingOrder", &Canvas::SortingOrder, &Canvas::SetSortingOrder)
      .Property("planeDistance", &Canvas::PlaneDistance, &Canvas::SetPlaneDistance);
  r.Component<CanvasScaler>("CanvasScaler")
      .Property("uiScaleMode", &CanvasScaler::UiScaleMode, &CanvasScaler::SetUiScaleMode)
      .Property("scaleFactor", &CanvasScaler::ScaleFactor, &CanvasScaler::SetScaleFactor)
      .Property("referenceResolution", &CanvasScaler::ReferenceResolution,
                &CanvasScaler::SetReferenceResolution)
      .Property("screenMatchMode", &CanvasScaler::GetScreenMatchMode,
                &CanvasScaler::SetScreenMatchMode)
      .Property("matchWidthOrHeight", &CanvasScaler::MatchWidthOrHeight,
                &CanvasScaler::SetMatchWidthOrHeight);
  // Two of these have a counterpart in UIDrawItem, alpha and blocksRaycasts, which UISystem works
  // out while it walks down the tree. A draw item has no value for interactable, so code that
  // needs it cannot get it from the draw list.
  r.Component<CanvasGroup>("CanvasGroup")
      .Property("alpha", &CanvasGroup::Alpha, &CanvasGroup::SetAlpha)
      .Property("interactable", &CanvasGroup::Interactable, &CanvasGroup::SetInteractable)
      .Property("blocksRaycasts", &CanvasGroup::BlocksRaycasts, &CanvasGroup::SetBlocksRaycasts)
      .Property("ignoreParentGroups", &CanvasGroup::IgnoreParentGroups,
                &CanvasGroup::SetIgnoreParentGroups);
  // Image and Text name Graphic as their base rather than repeat these two properties.
  r.Component<Graphic>("Graphic")
      .Property("color", &Graphic::GetColor, &Graphic::SetColor)
      .Property("raycastTarget", &Graphic::RaycastTarget, &Graphic::SetRaycastTarget);
  r.Component<Image>("Image")
      .Base<Graphic>()
      .Property("sprite", &Image::Sprite, &Image::SetSprite)
      .Property("preserveAspect", &Image::PreserveAspect, &Image::SetPreserveAspect);
  r.Component<Text>("Text")
      .Base<Graphic>()
      .Property("text", &Text::GetText, &Text::SetText)
      .Property("font", &Text::Font, &Text::SetFont)
      .Property("fontSize", &Text::FontSize, &Text::SetFontSize)
      .Property("alignment", &Text::Alignment, &Text::SetAlignment)
      .Property("wrap", &Text::Wrap, &Text::SetWrap);
  // The colours are not listed here: Selectable::Reflect adds them as a field, so they bypass the
  // setters that these two go through.
  r.Component<Selectable>("Selectable")
      .Property("interactable", &Selectable::Interactable, &Selectable::SetInteractable)
      .Property("transition", &Selectable::GetTransition, &Selectable::SetTransition);
  // The text name is onClick while the member is onClickCalls; search for both when changing it.
  r.Component<Button>("Button").Base<Selectable>().Field("onClick", &Button::onClickCalls);
  // HitArea and Draggable have no members in these chains; the entries make the types known by
  // name.
  r.Component<HitArea>("HitArea");
  r.Component<Draggable>("Draggable");
  r.Component<ContentSizeFitter>("ContentSizeFitter")
      .Property("horizontalFit", &ContentSizeFitter::HorizontalFit,
                &ContentSizeFitter::SetHorizontalFit)
      .Property("verticalFit", &ContentSizeFitter::VerticalFit, &ContentSizeFitter::SetVerticalFit);
  r.Component<LayoutGroup>("LayoutGroup")
      .Property("childAlignment", &LayoutGroup::ChildAlignment, &LayoutGroup::SetChildAlignment);
  // Holds what the horizontal and vertical groups share. For HorizontalLayoutGroup, spacing is
  // listed at this level and childAlignment one level further up, in LayoutGroup; the two variants
  // add nothing of their own.
  r.Component<HorizontalOrVerticalLayoutGroup>("HorizontalOrVerticalLayoutGroup")
      .Base<LayoutGroup>()
      .Property("spacing", &HorizontalOrVerticalLayoutGroup::Spacing,
                &HorizontalOrVerticalLayoutGroup::SetSpacing)
      .Property("childForceExpandWidth", &HorizontalOrVerticalLayoutGroup::ChildForceExpandWidth,
                &HorizontalOrVerticalLayoutGroup::SetChildForceExpandWidth)
      .Property("childForceExpandHeight", &HorizontalOrVerticalLayoutGroup::ChildForceExpandHeight,
                &HorizontalOrVerticalLayoutGroup::SetChildForceExpandHeight)
      .Property("childControlWidth", &HorizontalOrVerticalLayoutGroup::ChildControlWidth,
                &HorizontalOrVerticalLayoutGroup::SetChildControlWidth)
      .Property("childControlHeight", &HorizontalOrVerticalLayoutGroup::ChildControlHeight,
                &HorizontalOrVerticalLayoutGroup::SetChildControlHeight);
  r.Component<HorizontalLayoutGroup>("HorizontalLayoutGroup")
      .Base<HorizontalOrVerticalLayoutGroup>();
  r.Component<VerticalLayoutGroup>("VerticalLayoutGroup").Base<HorizontalOrVerticalLayoutGroup>();
}

}  // namespace

// As a member of Selectable, this may take the address of colors_ even when it is private, which
// the free function RegisterUI could not do. RegisterUITypes makes no direct call to it.
void Selectable::Reflect(TypeBuilder<Selectable>& type) {
  type.Field("colors", &Selectable::colors_);
}
// The two names differ: worldCamera in the registry is camera_ in the class.
void Canvas::Reflect(TypeBuilder<Canvas>& type) { type.Field("worldCamera", &Canvas::camera_); }
// LayoutGroup is described in two places: padding here and childAlignment in RegisterUI. Look at
// both when adding or renaming a member.
void LayoutGroup::Reflect(TypeBuilder<LayoutGroup>& type) {
  type.Field("padding", &LayoutGroup::padding_);
}

// The enums are in place before the components that have properties of those types, such as
// renderMode on Canvas.
void RegisterUITypes(TypeRegistry& registry) {
  RegisterEnums(registry);
  RegisterUI(registry);
}

}  // namespace engine
