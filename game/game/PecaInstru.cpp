#include "game/PecaInstru.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tweens.h"

namespace dino {

bool PecaInstru::Images(engine::Image* (&img)[kImages]) const {
  for (int k = 0; k < kImages; ++k) {
    auto i = static_cast<size_t>(k);
    img[k] = i < images.size() ? images[i].Get() : nullptr;
    if (!img[k]) return false;
  }
  return true;
}

void PecaInstru::OnEnable() {
  engine::Image* img[kImages] = {};
  if (!Images(img)) {
    engine::Log::Warning("PecaInstru on " + Owner().Path() +
                         ": needs three images, hint not played");
    return;
  }
  // Transparent at once, in this very frame: no picture flashes before the
  // hint begins. A sequence of an earlier showing gives way to the new one.
  for (engine::Image* i : img) {
    engine::Tweens::Kill(*i, false);
    i->SetAlpha(0.f);
  }
  StartRoutine(PlayAgainAndAgain());
}

engine::Routine PecaInstru::PlayAgainAndAgain() {
  for (;;) {
    engine::Image* img[kImages] = {};
    if (!Images(img)) co_return;
    auto fade = [](engine::Image* i, float alpha) {
      return engine::Tweens::Fade(static_cast<engine::IAlphaTarget&>(*i), alpha, 1.f);
    };
    engine::Sequence hint = engine::Tweens::Sequence()
                                .Insert(0.f, fade(img[0], 1.f))
                                .Insert(1.f, fade(img[0], 0.f))
                                .Insert(1.f, fade(img[1], 1.f))
                                .Insert(2.f, fade(img[1], 0.f))
                                .Insert(2.f, fade(img[2], 1.f))
                                .Insert(3.f, fade(img[2], 0.f));
    co_await hint.WaitForCompletion();
  }
}

// The sequence targets the images, so this leaves it running to its end; the
// routine that would start it again stops with the component.
void PecaInstru::OnDisable() { engine::Tweens::Kill(GetTransform(), false); }

}  // namespace dino
