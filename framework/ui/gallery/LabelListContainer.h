#pragma once
// A list container of text labels set in the scene, all shown at once.
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "ui/ListContainerController.h"

namespace dino {

class LabelListContainer : public ListContainerController<std::string> {
 public:
  std::vector<std::string> labels;
  engine::Ref<engine::SceneObject> itemTemplate;

  void OnCreate() override;
};

}  // namespace dino
