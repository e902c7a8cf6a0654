#pragma once
// Covers the whole screen with the fade colour and clears it again, through
// an overlay canvas built on demand under the main camera (it dies with the
// camera and is built anew under the next one). The fades are routines that
// end when the colour change has finished.
#include "app/Singleton.h"
#include "engine/core/Color.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "engine/routines/Routine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"

namespace dino {

class CameraFade : public Singleton<CameraFade> {
 public:
  static constexpr int kSortingOrder = 1000;

  // The overlay's object, built first when absent.
  engine::SceneObject* GetCanvas();

  // A negative duration means fadeDuration.
  engine::Routine FadeOut(float duration);
  engine::Routine FadeIn(float duration);
  // To any colour over exactly `duration`; hides the overlay after when isFadeOut.
  engine::Routine FadeTo(engine::Color color, float duration, bool isFadeOut);

  engine::Color fadeColor{0, 0, 0, 0};
  float fadeDuration = 0.3f;

 private:
  engine::Ref<engine::SceneObject> canvasObject;
  engine::Ref<engine::Canvas> canvas;
  engine::Ref<engine::Image> image;
};

}  // namespace dino
