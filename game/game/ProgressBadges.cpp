#include "game/ProgressBadges.h"

#include <string>

#include "engine/core/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/ProgressStore.h"
#include "game/SelectDinoButtonAction.h"

namespace dino {

namespace {

engine::RectTransform* Place(engine::SceneObject& o, glm::vec2 anchor, glm::vec2 pos,
                             glm::vec2 size) {
  auto* rt = o.GetComponent<engine::RectTransform>();
  if (!rt) rt = o.AddComponent<engine::RectTransform>();
  rt->SetAnchorMin(anchor);
  rt->SetAnchorMax(anchor);
  rt->SetPivot({0.5f, 0.5f});
  rt->SetSizeDelta(size);
  rt->SetAnchoredPosition(pos);
  return rt;
}

}  // namespace

void ProgressBadges::Refresh() {
  ProgressStore store;
  for (engine::SceneObject* card : Owner().Children()) {
    auto* select = card->GetComponent<SelectDinoButtonAction>();
    if (!select) continue;
    int count = store.Finished(select->desenhoIndex);
    engine::SceneObject* star = card->Find("Star");
    if (!star) {
      if (count == 0) continue;
      star = engine::SceneObject::Create("Star", card);
      // On the card's upper right corner, half over its edge like a sticker.
      Place(*star, {1.f, 1.f}, {-starSize * 0.3f, -starSize * 0.3f}, {starSize, starSize});
      auto* image = star->AddComponent<engine::Image>();
      image->SetSprite(starSprite);
      image->SetPreserveAspect(true);
      image->SetRaycastTarget(false);
      engine::SceneObject* number = engine::SceneObject::Create("Count", star);
      Place(*number, {0.5f, 0.5f}, {0.f, -starSize * 0.04f}, {starSize, starSize * 0.5f});
      auto* text = number->AddComponent<engine::Text>();
      text->SetFontSize(static_cast<int>(starSize * 0.32f));
      text->SetAlignment(engine::TextAlign::MiddleCenter);
      text->SetColor(engine::Color(0.18f, 0.14f, 0.3f, 1.f));
      text->SetRaycastTarget(false);
    }
    star->SetActive(count > 0);
    if (engine::SceneObject* number = star->Find("Count"))
      if (auto* text = number->GetComponent<engine::Text>()) text->SetText(std::to_string(count));
  }
}

}  // namespace dino
