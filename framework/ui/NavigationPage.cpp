/*
 * Keeps sub-pages as a stack whose last entry is current. A pushed null is an entry too, so a null
 * result does not prove the stack empty.
 */
#include "ui/NavigationPage.h"

#include "engine/ui/RectTransform.h"

namespace dino {

void NavigationPage::Push(engine::RectTransform* page) { pages.emplace_back(page); }

engine::RectTransform* NavigationPage::Pop() {
  if (pages.empty()) return nullptr;
  engine::RectTransform* top = pages.back().Get();
  pages.pop_back();
  return top;
}

engine::RectTransform* NavigationPage::CurrentPage() const {
  return pages.empty() ? nullptr : pages.back().Get();
}

}  // namespace dino
