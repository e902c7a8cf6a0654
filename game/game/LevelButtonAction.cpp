/*
 * Stores the tapped level, then repaints the selection frames from the store. Execute writes first
 * and RefreshAll reads the level once for the whole row, so the old frame goes out in the same
 * call that shows the new one. OnEnable paints a button's own frame when it appears.
 */
#include "game/LevelButtonAction.h"

#include <algorithm>

#include "engine/core/Transform.h"
#include "game/GrownUpSettings.h"

namespace dino {

void LevelButtonAction::FindObjects() {
  ButtonAction::FindObjects();
  // A selection already set is kept; the child is looked up only when there is none.
  if (!selection) selection = engine::Ref<engine::SceneObject>(Owner().Find("Selection"));
}

void LevelButtonAction::OnEnable() {
  ButtonAction::OnEnable();
  Refresh(GrownUpSettings::Level());
}

void LevelButtonAction::Execute() {
  ButtonAction::Execute();
  GrownUpSettings::SetLevel(static_cast<GameLevel>(std::clamp(level, 0, 2)));
  if (engine::Transform* parent = GetTransform().Parent()) RefreshAll(parent->Owner());
}

void LevelButtonAction::RefreshAll(engine::SceneObject& parent) {
  GameLevel chosen = GrownUpSettings::Level();
  for (engine::SceneObject* child : parent.Children())
    if (auto* b = child->GetComponent<LevelButtonAction>()) b->Refresh(chosen);
}

void LevelButtonAction::Refresh(GameLevel chosen) {
  if (engine::SceneObject* s = selection.Get()) s->SetActive(static_cast<int>(chosen) == level);
}

}  // namespace dino
