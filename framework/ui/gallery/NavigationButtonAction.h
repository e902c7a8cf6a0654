#pragma once
// Pushes `page` on a NavigationPage (or, with no page, pops the top one) on
// each click, and shows only the page now on top: `home` when the stack is
// empty.
#include "engine/core/Object.h"
#include "ui/CustomButtonAction.h"
#include "ui/NavigationPage.h"

namespace engine {
class RectTransform;
}

namespace dino {

class NavigationButtonAction : public CustomButtonAction {
 public:
  engine::Ref<NavigationPage> navigation;
  engine::Ref<engine::RectTransform> page;
  engine::Ref<engine::RectTransform> home;

  void Execute() override;

 private:
  engine::RectTransform* Shown() const;
};

}  // namespace dino
