/*
 * Rebuilds the whole text from the first shown_ words on each click, then asks for a resize.
 */
#include "ui/gallery/GrowTextButtonAction.h"

#include "engine/ui/Text.h"
#include "ui/AutoSizer.h"

namespace dino {

void GrowTextButtonAction::Execute() {
  engine::Text* t = text.Get();
  if (!t || words.empty()) return;
  // With three words the count runs 1, 2, 3, then 1 again.
  shown_ = shown_ >= words.size() ? 1 : shown_ + 1;
  std::string s;
  for (size_t i = 0; i < shown_; ++i) s += (i ? " " : "") + words[i];
  t->SetText(s);
  AutoSizer::TriggerResize(*t);
}

}  // namespace dino
