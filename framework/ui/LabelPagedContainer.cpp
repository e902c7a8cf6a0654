#include "ui/LabelPagedContainer.h"

#include "engine/ui/ObjectCloner.h"
#include "engine/ui/Text.h"

namespace dino {

void LabelPagedContainer::OnCreate() {
  OnCreateItem = [this](const std::string& label) -> engine::SceneObject* {
    if (!itemTemplate) return engine::SceneObject::Create(label, Owner().Host());
    engine::SceneObject* item = engine::ObjectCloner::Clone(*itemTemplate);
    engine::Text* text = item->GetComponent<engine::Text>();
    if (!text)
      if (engine::SceneObject* child = item->Find("Text"))
        text = child->GetComponent<engine::Text>();
    if (text) text->SetText(label);
    return item;
  };
  MutableItems() = labels;
  PagedContainerController<std::string>::OnCreate();
}

}  // namespace dino
