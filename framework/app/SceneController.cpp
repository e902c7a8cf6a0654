/*
 * Keeps a process-wide table from scene id to controller and plays a scene's fades through
 * CameraFade. OnCreate enters the controller, and GetController looks it up, giving null for a
 * null or unregistered scene. When there is no CameraFade instance, both transitions finish
 * without waiting.
 */
#include "app/SceneController.h"

#include "app/CameraFade.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"

namespace dino {

std::unordered_map<uint64_t, engine::Ref<SceneController>>& SceneController::controllers() {
  static std::unordered_map<uint64_t, engine::Ref<SceneController>> registry;
  return registry;
}

void SceneController::OnCreate() { RegisterSceneController(); }

// Entries are matched by controller, not by scene id, so destroying a second controller that was
// never entered leaves the first one's entry in place.
void SceneController::OnDestroy() {
  std::erase_if(controllers(),
                [this](const auto& entry) { return entry.second.RawUnchecked() == this; });
}

void SceneController::RegisterSceneController() {
  engine::Scene* scene = Owner().GetScene();
  if (!scene) return;
  controllers().try_emplace(scene->InstanceId(), this);
}

SceneController* SceneController::GetController(const engine::Scene* scene) {
  if (!scene) return nullptr;
  auto it = controllers().find(scene->InstanceId());
  return it == controllers().end() ? nullptr : it->second.Get();
}

engine::Routine SceneController::TransitionIn() {
  if (CameraFade* fade = CameraFade::Instance()) co_await fade->FadeIn(-1);
}

engine::Routine SceneController::TransitionOut() {
  if (CameraFade* fade = CameraFade::Instance()) co_await fade->FadeOut(-1);
}

}  // namespace dino
