/*
 * Runs scene changes as routines of the controller. The public load and back calls lead to
 * LoadSceneAsync(int), which does the work in a fixed order and restores the old state if the new
 * scene does not arrive. The fading itself is left to the SceneController of the scene concerned.
 * The History holds plain int build indexes, and both Back overloads depend on that type.
 */
#include "app/ApplicationController.h"

#include <any>
#include <string>

#include "app/ApplicationSettings.h"
#include "app/CameraFade.h"
#include "app/History.h"
#include "app/SceneController.h"
#include "engine/assets/Assets.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneSystem.h"
#include "engine/runtime/Runtime.h"

namespace dino {

namespace {
engine::SceneSystem& SceneSys(const engine::Component& c) {
  return c.Owner().GetRuntime().Scenes();
}

// Gives -1 when no scene is active.
int ActiveBuildIndex(const engine::Component& c) {
  engine::Scene* active = SceneSys(c).Active();
  return active ? active->BuildIndex() : -1;
}
}  // namespace

ApplicationController::ApplicationController() {
  // Never empty, so raising it needs no test.
  OnSceneLoaded.Add([](Scenes) {});
}

void ApplicationController::OnCreate() {
  // Replaces whatever fadeColor held, but just for a CameraFade that exists by now.
  if (CameraFade* fade = CameraFade::Instance())
    fade->fadeColor = engine::Color::FromBytes(0, 0, 0, 255);
  // A missing asset is not fatal: settings_ stays null and GetFistScene tests for that.
  settings_ = engine::Assets::Load<ApplicationSettings>(kSettingsName);
  if (!settings_)
    engine::Log::Error(std::string("[ApplicationController] Data asset \"") + kSettingsName +
                       "\" not found; the first scene is Main");
  currentScene_ = static_cast<Scenes>(ActiveBuildIndex(*this));
}

void ApplicationController::LoadFirstScene() { StartRoutine(LoadSceneAsync(GetFistScene())); }

ApplicationController::Scenes ApplicationController::GetFistScene() const {
  if (settings_ && settings_->firstScene != Scenes::Intro) return settings_->firstScene;
  return Scenes::Main;
}

void ApplicationController::LoadScene(Scenes scene) { StartRoutine(LoadSceneAsync(scene)); }

void ApplicationController::LoadScene(int scene) { StartRoutine(LoadSceneAsync(scene)); }

engine::Routine ApplicationController::LoadSceneAsync(Scenes scene) {
  co_await LoadSceneAsync(static_cast<int>(scene));
}

// Awaiting this routine covers the fade-out and the load but not the fade-in, which is started as
// a routine of its own. currentScene_ names the new scene from the start, before it has loaded,
// and goes back to the old one on failure.
engine::Routine ApplicationController::LoadSceneAsync(int index) {
  const int left = ActiveBuildIndex(*this);
  engine::Ref<engine::Scene> leaving(SceneSys(*this).Active());
  if (History* history = History::Instance()) history->Push(left);
  currentScene_ = static_cast<Scenes>(index);

  auto load = SceneSys(*this).LoadAsync(index);
  // Set before the first suspension, so the new scene cannot take over in the middle of the
  // fade-out.
  load->SetAllowActivation(false);
  // The old scene fades out while the new one loads.
  co_await TransitionOut(leaving);
  load->SetAllowActivation(true);
  co_await engine::WaitFor(load);

  // Success is judged by whether a scene with this index is there after the wait.
  if (engine::Scene* arrived = SceneSys(*this).ByBuildIndex(index)) {
    StartRoutine(TransitionIn(arrived));
    co_return;
  }
  // The load failed and the old scene is still running: show it again rather
  // than leave the screen covered, and forget the change.
  engine::Log::Error("[ApplicationController] Scene " + std::to_string(index) +
                     " could not be loaded: " + load->Error());
  currentScene_ = static_cast<Scenes>(left);
  if (History* history = History::Instance()) history->Back();
  if (leaving) StartRoutine(TransitionIn(leaving));
}

// The entry is read, not removed, and the load pushes the scene being left. From Intro, loading
// Main pushes 0; Back loads 0 and pushes 1; another Back returns to 1. The pointer form of
// any_cast gives null for an empty value or another type instead of throwing.
void ApplicationController::Back() {
  History* history = History::Instance();
  if (!history) return;
  std::any top = history->Peek();
  if (const int* index = std::any_cast<int>(&top)) StartRoutine(LoadSceneAsync(*index));
}

void ApplicationController::Back(Scenes fallback) {
  History* history = History::Instance();
  std::any top = history ? history->Peek() : std::any();
  if (const int* index = std::any_cast<int>(&top))
    StartRoutine(LoadSceneAsync(*index));
  else
    StartRoutine(LoadSceneAsync(fallback));
}

// A scene without a controller has no fade, and the change goes on at once.
engine::Routine ApplicationController::TransitionOut(engine::Ref<engine::Scene> scene) {
  if (SceneController* controller = SceneController::GetController(scene.Get()))
    co_await controller->TransitionOut();
}

engine::Routine ApplicationController::TransitionIn(engine::Ref<engine::Scene> scene) {
  SceneController* controller = SceneController::GetController(scene.Get());
  if (controller && controller->autoFadeIn) co_await controller->TransitionIn();
}

// Does not wait for the unloading to end.
void ApplicationController::UnloadScene(Scenes scene) {
  if (SceneSys(*this).IsLoaded(static_cast<int>(scene)))
    SceneSys(*this).UnloadAsync(static_cast<int>(scene));
}

}  // namespace dino
