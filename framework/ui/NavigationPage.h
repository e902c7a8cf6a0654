#pragma once
// A page that records a stack of sub-pages; showing them is up to others.
#include <vector>

#include "engine/core/Object.h"
#include "ui/PageLayout.h"

namespace dino {

class NavigationPage : public PageLayout {
 public:
  void Push(engine::RectTransform* page);
  // Null when the stack is empty.
  engine::RectTransform* Pop();
  engine::RectTransform* CurrentPage() const;

 private:
  std::vector<engine::Ref<engine::RectTransform>> pages;
};

}  // namespace dino
