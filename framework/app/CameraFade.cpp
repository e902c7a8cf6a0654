/*
 * Fades the screen by animating the colour of one image on an overlay canvas. The fades call
 * GetCanvas first, which builds the overlay inactive if it is gone, then they activate it, set or
 * keep a starting colour and wait for the tween. FadeOut leaves the overlay active, so the screen
 * stays covered until a later fade hides it.
 */
#include "app/CameraFade.h"

#include "engine/runtime/Runtime.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Camera.h"
#include "engine/ui/RectTransform.h"

namespace dino {

engine::SceneObject* CameraFade::GetCanvas() {
  if (!canvasObject) {
    engine::SceneObject* o = engine::SceneObject::Create("CameraFade", Owner().Host());
    canvasObject = o;
    canvas = o->AddComponent<engine::Canvas>();
    canvas->SetSortingOrder(kSortingOrder);
    o->SetActive(false);
    o->GetTransform().SetPosition({0, 0, 1});
    if (auto* rect = dynamic_cast<engine::RectTransform*>(&o->GetTransform()))
      rect->SetSizeDelta({10, 10});
    image = o->AddComponent<engine::Image>();
    image->SetColor(fadeColor.WithAlpha(0));
    // Without a main camera the overlay stays at the root of the active scene.
    if (engine::Camera* cam = engine::Camera::Main(GetRuntime()))
      o->SetParent(&cam->Owner(), false);
  }
  // Outside the building branch, so the mode follows the headset on each call, even for an
  // existing overlay.
  engine::Runtime* rt = GetRuntime();
  const bool headMounted = rt && !rt->HeadMountedDeviceName().empty();
  canvas->SetRenderMode(headMounted ? engine::Canvas::RenderMode::WorldSpace
                                    : engine::Canvas::RenderMode::ScreenSpaceOverlay);
  return canvasObject.Get();
}

engine::Routine CameraFade::FadeOut(float duration) {
  GetCanvas()->SetActive(true);
  if (duration < 0) duration = fadeDuration;
  image->SetColor(fadeColor.WithAlpha(0));
  co_await engine::Tweens::Fade(static_cast<engine::IAlphaTarget&>(*image), 1.f, duration)
      .WaitForCompletion();
}

engine::Routine CameraFade::FadeIn(float duration) {
  GetCanvas()->SetActive(true);
  if (duration < 0) duration = fadeDuration;
  image->SetColor(fadeColor.WithAlpha(1));
  co_await engine::Tweens::Fade(static_cast<engine::IAlphaTarget&>(*image), 0.f, duration)
      .WaitForCompletion();
  // Tested again because the overlay can be destroyed while the routine waits.
  if (canvasObject) canvasObject->SetActive(false);
}

// Starts from the image's present colour, ignoring fadeColor, and passes a negative duration on
// unchanged.
engine::Routine CameraFade::FadeTo(engine::Color color, float duration, bool isFadeOut) {
  GetCanvas()->SetActive(true);
  co_await engine::Tweens::Color(*image, color, duration).WaitForCompletion();
  if (isFadeOut && canvasObject) canvasObject->SetActive(false);
}

}  // namespace dino
