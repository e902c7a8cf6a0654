/*
 * Gives the base its item maker and the scene's labels before the base's own OnCreate runs.
 */
#include "ui/gallery/LabelListContainer.h"

#include "ui/LabelItem.h"

namespace dino {

void LabelListContainer::OnCreate() {
  OnCreateItem = [this](const std::string& label) {
    return MakeLabelItem(itemTemplate, label, Owner().Host());
  };
  MutableItems() = labels;
  ListContainerController<std::string>::OnCreate();
}

}  // namespace dino
