/*
 * Gives the paged base its item factory and a copy of the labels before base creation runs.
 */
#include "ui/LabelPagedContainer.h"

#include "ui/LabelItem.h"

namespace dino {

void LabelPagedContainer::OnCreate() {
  OnCreateItem = [this](const std::string& label) {
    return MakeLabelItem(itemTemplate, label, Owner().Host());
  };
  MutableItems() = labels;
  PagedContainerController<std::string>::OnCreate();
}

}  // namespace dino
