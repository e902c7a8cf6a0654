#include "game/ProgressBadges.h"

#include <algorithm>
#include <string>

#include "engine/core/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/ProgressStore.h"
#include "game/SelectDinoButtonAction.h"

namespace dino {

namespace {

constexpr float kStarPerCardHeight = 0.42f;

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
  // One star a level, sized like the level's picture: little, middle, big,
  // in a row along the card's top edge, the big one on its corner.
  struct Badge {
    GameLevel level;
    const char* name;
    float scale;
    float left;  // star sizes from the card's right edge to its centre
  };
  constexpr Badge kBadges[] = {{GameLevel::Big, "StarBig", 1.f, 0.3f},
                               {GameLevel::Middle, "Star", 0.8f, 1.1f},
                               {GameLevel::Little, "StarLittle", 0.62f, 1.75f}};
  for (engine::SceneObject* card : Owner().Children()) {
    auto* select = card->GetComponent<SelectDinoButtonAction>();
    if (!select) continue;
    // Smaller cards (more of them on the screen) get smaller stars.
    float full = starSize;
    if (auto* rt = card->GetComponent<engine::RectTransform>())
      full = std::min(full, rt->Rect().height * kStarPerCardHeight);
    for (const Badge& badge : kBadges) {
      int count = store.Finished(select->desenhoIndex, badge.level);
      engine::SceneObject* star = card->Find(badge.name);
      if (!star && count == 0) continue;
      float size = full * badge.scale;
      if (!star) {
        star = engine::SceneObject::Create(badge.name, card);
        auto* image = star->AddComponent<engine::Image>();
        image->SetSprite(starSprite);
        image->SetPreserveAspect(true);
        image->SetRaycastTarget(false);
        engine::SceneObject* number = engine::SceneObject::Create("Count", star);
        number->AddComponent<engine::RectTransform>();
        auto* text = number->AddComponent<engine::Text>();
        text->SetAlignment(engine::TextAlign::MiddleCenter);
        text->SetColor(engine::Color(0.18f, 0.14f, 0.3f, 1.f));
        text->SetRaycastTarget(false);
      }
      // Half over the card's edge like a sticker.
      Place(*star, {1.f, 1.f}, {-full * badge.left, -size * 0.3f}, {size, size});
      star->SetActive(count > 0);
      if (engine::SceneObject* number = star->Find("Count")) {
        Place(*number, {0.5f, 0.5f}, {0.f, -size * 0.04f}, {size, size * 0.5f});
        if (auto* text = number->GetComponent<engine::Text>()) {
          text->SetFontSize(static_cast<int>(size * 0.32f));
          text->SetText(std::to_string(count));
        }
      }
    }
  }
}

}  // namespace dino
