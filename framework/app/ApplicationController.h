#pragma once
// Moves the application between scenes: a change records the scene left in
// the History, loads the new scene in the background while the old one fades
// out, lets it become active once the fade-out is over, then fades it in.
#include <memory>

#include "app/Singleton.h"
#include "engine/core/Delegate.h"
#include "engine/core/Object.h"
#include "engine/routines/Routine.h"

namespace engine {
class Scene;
}

namespace dino {

class ApplicationSettings;

class ApplicationController : public Singleton<ApplicationController> {
 public:
  // Values are build indexes.
  enum class Scenes { Intro = 0, Main = 1 };
  using SceneLoadedDelegate = engine::Delegate<Scenes>;

  ApplicationController();

  void LoadFirstScene();
  Scenes GetFistScene() const;
  void LoadScene(Scenes scene);
  void LoadScene(int scene);
  engine::Routine LoadSceneAsync(Scenes scene);
  engine::Routine LoadSceneAsync(int index);
  // To the scene on top of the history, which stays there; nothing when empty.
  void Back();
  // As Back(), or to `fallback` when the history is empty.
  void Back(Scenes fallback);
  engine::Routine TransitionOut(engine::Ref<engine::Scene> scene);
  engine::Routine TransitionIn(engine::Ref<engine::Scene> scene);
  void UnloadScene(Scenes scene);

  void AddOnSceneLoaded(const SceneLoadedDelegate& handler) { OnSceneLoaded.Add(handler); }
  void RemoveOnSceneLoaded(const SceneLoadedDelegate& handler) { OnSceneLoaded.Remove(handler); }

  const std::shared_ptr<const ApplicationSettings>& settings() const { return settings_; }
  void setSettings(std::shared_ptr<const ApplicationSettings> value) {
    settings_ = std::move(value);
  }
  Scenes currentScene() const { return currentScene_; }
  void setCurrentScene(Scenes value) { currentScene_ = value; }

  static constexpr const char* kSettingsName = "ApplicationSettings";

 protected:
  void OnCreate() override;

 private:
  // Offered to scene code; the controller itself never raises it.
  engine::Event<Scenes> OnSceneLoaded;
  std::shared_ptr<const ApplicationSettings> settings_;
  Scenes currentScene_ = Scenes::Intro;
};

}  // namespace dino
