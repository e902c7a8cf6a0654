/*
 * Subscribes to the counter on enable, rewrites the text on each change and unsubscribes on
 * disable.
 */
#include "ui/gallery/CountLabel.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Text.h"

namespace dino {

void CountLabel::OnEnable() {
  listened_ = counter;
  if (TapCounter* c = listened_.Get()) {
    c->AddOnPropertyChanged(this, &CountLabel::Changed);
    // The event reports later changes only, so the present number is written here.
    Show(c->Count());
  }
}

void CountLabel::OnDisable() {
  if (TapCounter* c = listened_.Get()) c->RemoveOnPropertyChanged(this, &CountLabel::Changed);
  listened_ = nullptr;
}

void CountLabel::Changed(engine::Object*, const PropertyChangedEventArgs& args) {
  // A record that carries no int leaves the text alone.
  if (const int* n = args.newValue.As<int>()) Show(*n);
}

void CountLabel::Show(int count) {
  if (auto* text = GetComponent<engine::Text>()) text->SetText(prefix + std::to_string(count));
}

}  // namespace dino
