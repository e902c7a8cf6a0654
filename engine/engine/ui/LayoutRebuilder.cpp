#include "engine/ui/LayoutRebuilder.h"

#include <iterator>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/runtime/Runtime.h"
#include "engine/ui/LayoutInterfaces.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"

namespace engine {

namespace {
template <class T>
std::vector<T*> Live(RectTransform& rect) {
  std::vector<T*> out;
  for (auto& c : rect.Owner().Components())
    if (c->IsActiveAndEnabled())
      if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
  return out;
}

// Whether a component's class is a layout group (or controller), asked once
// per class: every enabled rect asks it of its own and its parent's
// components, and a cross-cast each time was much of a large scene's load.
// Main thread only, as layout is.
bool IsLayout(const Component* c, bool group) {
  struct Kind {
    bool group, controller;
  };
  // The few classes of a scene's objects are asked over and over: the last
  // ones asked are looked through before the table.
  struct Recent {
    const std::type_info* type;
    Kind kind;
  };
  static Recent recent[8] = {};
  static size_t nextRecent = 0;
  static std::unordered_map<const std::type_info*, Kind> known;
  const std::type_info* type = &typeid(*c);
  for (const Recent& r : recent)
    if (r.type == type) return group ? r.kind.group : r.kind.controller;
  auto [it, fresh] = known.try_emplace(type);
  if (fresh)
    it->second = {dynamic_cast<const ILayoutGroup*>(c) != nullptr,
                  dynamic_cast<const ILayoutController*>(c) != nullptr};
  recent[nextRecent] = {type, it->second};
  nextRecent = (nextRecent + 1) % std::size(recent);
  return group ? it->second.group : it->second.controller;
}

bool HasLive(const SceneObject* o, bool group) {
  if (!o) return false;
  for (auto& c : o->Components())
    if (c->IsActiveAndEnabled() && IsLayout(c.get(), group)) return true;
  return false;
}

std::vector<RectTransform*> RectChildren(RectTransform& rect) {
  std::vector<RectTransform*> out;
  SceneObject& o = rect.Owner();
  for (size_t i = 0; i < o.ChildCount(); ++i) {
    SceneObject* ch = o.Child(i);
    if (ch->IsDestroying() || !ch->ActiveInHierarchy()) continue;
    if (auto* rt = ch->GetTransform().AsRect()) out.push_back(rt);
  }
  return out;
}

template <class Fn>
void Calculate(RectTransform& rect, Fn&& fn) {
  auto elements = Live<ILayoutElement>(rect);
  if (elements.empty() && Live<ILayoutGroup>(rect).empty()) return;
  for (RectTransform* ch : RectChildren(rect)) Calculate(*ch, fn);
  for (ILayoutElement* e : elements) fn(*e);
}

template <class Fn>
void Control(RectTransform& rect, Fn&& fn) {
  auto controllers = Live<ILayoutController>(rect);
  if (controllers.empty()) return;
  for (ILayoutController* c : controllers)
    if (dynamic_cast<ILayoutSelfController*>(c)) fn(*c);
  for (ILayoutController* c : controllers)
    if (!dynamic_cast<ILayoutSelfController*>(c)) fn(*c);
  for (RectTransform* ch : RectChildren(rect)) Control(*ch, fn);
}
}  // namespace

void LayoutRebuilder::MarkLayoutForRebuild(RectTransform& rect) {
  Runtime* rt = rect.GetRuntime();
  if (!rt) return;
  RectTransform* root = &rect;
  for (;;) {
    SceneObject* parent = root->Owner().Parent();
    auto* prt = parent ? parent->GetTransform().AsRect() : nullptr;
    if (!prt || !HasLive(parent, true)) break;
    root = prt;
  }
  if (root == &rect && !HasLive(&rect.Owner(), false)) return;
  rt->Service<UISystem>().QueueLayoutRoot(*root);
}

void LayoutRebuilder::Rebuild(RectTransform& root) {
  Calculate(root, [](ILayoutElement& e) { e.CalculateLayoutInputHorizontal(); });
  Control(root, [](ILayoutController& c) { c.SetLayoutHorizontal(); });
  Calculate(root, [](ILayoutElement& e) { e.CalculateLayoutInputVertical(); });
  Control(root, [](ILayoutController& c) { c.SetLayoutVertical(); });
}

}  // namespace engine
