#pragma once
// The fades of one scene, registered per scene on creation: the first
// controller of a scene wins, and its entry goes with it. The table is
// process-wide because scenes are found by their instance ids, which no two
// scenes of a process share, whichever runtime holds them.
#include <cstdint>
#include <unordered_map>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/routines/Routine.h"

namespace engine {
class Scene;
}

namespace dino {

class SceneController : public engine::Component {
 public:
  void RegisterSceneController();
  static SceneController* GetController(const engine::Scene* scene);

  virtual engine::Routine TransitionIn();
  virtual engine::Routine TransitionOut();

  bool autoFadeIn = true;

 protected:
  void OnCreate() override;
  void OnDestroy() override;

  // Keyed by the scene's instance id: addresses of unloaded scenes are reused.
  static std::unordered_map<uint64_t, engine::Ref<SceneController>>& controllers();
};

}  // namespace dino
