#include "game/PecaInstru.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tweens.h"

namespace dino {

void PecaInstru::OnEnable() {
  engine::Image* img[kImages] = {};
  for (int k = 0; k < kImages; ++k) {
    auto i = static_cast<size_t>(k);
    img[k] = i < images.size() ? images[i].Get() : nullptr;
    if (!img[k]) {
      engine::Log::Warning("PecaInstru on " + Owner().Path() +
                           ": needs three images, hint not played");
      return;
    }
  }
  for (engine::Image* i : img)
    engine::Tweens::Fade(static_cast<engine::IAlphaTarget&>(*i), 0.f, 0.f);
  auto fade = [](engine::Image* i, float alpha) {
    return engine::Tweens::Fade(static_cast<engine::IAlphaTarget&>(*i), alpha, 1.f);
  };
  engine::Tweens::Sequence()
      .Insert(0.f, fade(img[0], 1.f))
      .Insert(1.f, fade(img[0], 0.f))
      .Insert(1.f, fade(img[1], 1.f))
      .Insert(2.f, fade(img[1], 0.f))
      .Insert(2.f, fade(img[2], 1.f))
      .Insert(3.f, fade(img[2], 0.f));
}

// The sequence targets the images, so this leaves it running to its end.
void PecaInstru::OnDisable() { engine::Tweens::Kill(GetTransform(), false); }

}  // namespace dino
