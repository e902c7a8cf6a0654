/*
 * Clones a template and writes the label into the clone, or creates a bare object without one.
 */
#include "ui/LabelItem.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/ObjectCloner.h"
#include "engine/ui/Text.h"

namespace dino {

engine::SceneObject* MakeLabelItem(const engine::Ref<engine::SceneObject>& itemTemplate,
                                   const std::string& label, engine::SceneHost& host) {
  if (!itemTemplate) return engine::SceneObject::Create(label, host);
  engine::SceneObject* item = engine::ObjectCloner::Clone(*itemTemplate);
  engine::Text* text = item->GetComponent<engine::Text>();
  // The clone's own Text wins over the child's. With neither, the clone is returned with its text
  // untouched.
  if (!text)
    if (engine::SceneObject* child = item->Find("Text")) text = child->GetComponent<engine::Text>();
  if (text) text->SetText(label);
  return item;
}

}  // namespace dino
