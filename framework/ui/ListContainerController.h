#pragma once
// A container that shows all its items at once and rebuilds at once:
// item, divider, item, ..., item; then the sizer above it resizes.
#include <glm/glm.hpp>

#include "ui/AutoSizer.h"
#include "ui/ContainerController.h"

namespace dino {

template <class T>
class ListContainerController : public ContainerController<T> {
 protected:
  using Base = ContainerController<T>;

  void Refresh() override {
    Base::Refresh();
    Base::DestroyChildren();
    const auto& list = Base::items();
    const size_t n = list.size();
    for (size_t i = 0; i < n; ++i) {
      Attach(Base::CreateItem(list[i]));
      if (i + 1 < n && Base::dividerTemplate) Attach(Base::NewDivider());
    }
    AutoSizer::TriggerResize(*this);
  }

 private:
  void Attach(engine::SceneObject* o) {
    if (!o) return;
    o->SetParent(&this->Owner(), false);
    o->GetTransform().SetLocalScale(glm::vec3(1.f));
    o->GetTransform().SetLocalPosition(glm::vec3(0.f));
  }
};

}  // namespace dino
