#pragma once
// Shows a list of items as child objects of its own object: the caller gives
// the items and a function that makes one item's object; an optional divider
// template goes between neighbours. Derived containers decide how to rebuild.
#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/SceneHost.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/ObjectCloner.h"

namespace dino {

template <class T>
class ContainerController : public engine::Component {
 public:
  // Must be set before a rebuild with items.
  std::function<engine::SceneObject*(const T&)> OnCreateItem;
  // Optional: told about each item object just before it is destroyed.
  std::function<void(engine::SceneObject*)> OnDestroyItem;
  engine::Ref<engine::SceneObject> dividerTemplate;

  const std::vector<T>& items() const { return _items; }
  void setItems(std::vector<T> v) {
    _items = std::move(v);
    Refresh();
  }

  void OnCreate() override { Refresh(); }

 protected:
  virtual void Refresh() {}
  virtual engine::SceneObject* CreateItem(const T& item) { return OnCreateItem(item); }
  virtual void DestroyItem(engine::SceneObject* item) {
    if (OnDestroyItem) OnDestroyItem(item);
    if (engine::SceneObject* owner = OwnerPtr()) owner->Host().DestroyImmediate(item);
  }
  // A pooled copy of the template; callers ask for 0, 1, 2... in order.
  virtual engine::SceneObject* GetDivider(int d) {
    auto i = static_cast<size_t>(d);
    if (i >= dividers.size()) dividers.emplace_back(NewDivider());
    // A pooled copy can die with its scene while detached; make it again.
    if (!dividers[i]) dividers[i] = NewDivider();
    return dividers[i].Get();
  }
  void DestroyChildren() {
    for (size_t i = Owner().ChildCount(); i-- > 0;)
      if (i < Owner().ChildCount()) DestroyItem(Owner().Child(i));
  }
  engine::SceneObject* NewDivider() const {
    return dividerTemplate ? engine::ObjectCloner::Clone(*dividerTemplate) : nullptr;
  }
  // Fills the list without a rebuild, for derived classes that set up their
  // items before their first one.
  std::vector<T>& MutableItems() { return _items; }

  std::vector<engine::Ref<engine::SceneObject>> dividers;

 private:
  std::vector<T> _items;
};

}  // namespace dino
