#pragma once
// A paged container of text labels set in the scene: each item is a copy of
// `itemTemplate` whose text (its own, or its "Text" child's) is the label.
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "ui/PagedContainerController.h"

namespace dino {

class LabelPagedContainer : public PagedContainerController<std::string> {
 public:
  std::vector<std::string> labels;
  engine::Ref<engine::SceneObject> itemTemplate;

  void OnCreate() override;
};

}  // namespace dino
