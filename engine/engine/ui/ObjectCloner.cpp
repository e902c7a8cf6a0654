/*
 * Copies an object tree depth first: the object and its transform, then its components, then its
 * children, and last its active flag. Component state travels through public getters and setters,
 * so a property added to one of the copied kinds must also be added here to reach the copy.
 */
#include "engine/ui/ObjectCloner.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine {

namespace {

void CopyGraphic(const Graphic& from, Graphic& to) {
  to.SetColor(from.GetColor());
  to.SetRaycastTarget(from.RaycastTarget());
}

void CopyComponent(const Component& c, SceneObject& copy) {
  if (dynamic_cast<const Transform*>(&c)) return;  // copied with the object
  Component* made = nullptr;
  if (auto* img = dynamic_cast<const Image*>(&c)) {
    auto* i = copy.AddComponent<Image>();
    CopyGraphic(*img, *i);
    i->SetSprite(img->Sprite());
    i->SetPreserveAspect(img->PreserveAspect());
    made = i;
  } else if (auto* txt = dynamic_cast<const Text*>(&c)) {
    auto* t = copy.AddComponent<Text>();
    CopyGraphic(*txt, *t);
    t->SetText(txt->GetText());
    t->SetFont(txt->Font());
    t->SetFontSize(txt->FontSize());
    t->SetAlignment(txt->Alignment());
    t->SetWrap(txt->Wrap());
    made = t;
  } else if (auto* grp = dynamic_cast<const CanvasGroup*>(&c)) {
    auto* g = copy.AddComponent<CanvasGroup>();
    g->SetAlpha(grp->Alpha());
    g->SetInteractable(grp->Interactable());
    g->SetBlocksRaycasts(grp->BlocksRaycasts());
    g->SetIgnoreParentGroups(grp->IgnoreParentGroups());
    made = g;
  } else {
    Log::Warning("ObjectCloner: " + c.TypeName() + " on '" + c.Owner().Name() + "' is not copied");
    return;
  }
  // Shared by the copied kinds: a component disabled on the original is disabled on the copy too.
  made->SetEnabled(c.Enabled());
}

SceneObject* CloneInto(const SceneObject& original, SceneObject* parent) {
  SceneObject* copy = parent ? SceneObject::Create(original.Name(), parent)
                             : SceneObject::Create(original.Name(), original.Host());
  // Inactive while it is built, so its components wake up complete.
  copy->SetActive(false);
  const Transform& from = original.GetTransform();
  if (auto* rt = from.AsRect()) {
    // Rectangles copy their anchored values, not the local position. That position follows from
    // the new parent's rectangle, so a copy under a parent of another size is placed to suit that
    // parent.
    auto* r = copy->AddComponent<RectTransform>();
    r->SetAnchorMin(rt->AnchorMin());
    r->SetAnchorMax(rt->AnchorMax());
    r->SetPivot(rt->Pivot());
    r->SetSizeDelta(rt->SizeDelta());
    r->SetAnchoredPosition(rt->AnchoredPosition());
  } else {
    copy->GetTransform().SetLocalPosition(from.LocalPosition());
  }
  copy->GetTransform().SetLocalScale(from.LocalScale());
  copy->GetTransform().SetLocalEulerAngles(from.LocalEulerAngles());
  for (auto& c : original.Components()) CopyComponent(*c, *copy);
  // Children are built while this copy is still inactive. One that turns its own flag on stays
  // inactive in the hierarchy until the objects above it are switched on.
  for (size_t i = 0; i < original.ChildCount(); ++i) CloneInto(*original.Child(i), copy);
  // The object's own flag is used, not its state in the hierarchy: an active original under an
  // inactive parent yields a copy that is itself active, and an inactive template yields an
  // inactive copy.
  copy->SetActive(original.ActiveSelf());
  return copy;
}

}  // namespace

SceneObject* ObjectCloner::Clone(const SceneObject& original, SceneObject* parent) {
  return CloneInto(original, parent);
}

}  // namespace engine
