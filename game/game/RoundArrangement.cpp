/*
 * Fits the board, the canvas reference and the pieces' homes to the screen's orientation. Enabling
 * arranges once and subscribes to resizes; after that a change of portrait_ arrives through
 * PropertyChanged and leads to Arrange, while a resize that keeps the orientation goes straight to
 * Rehome. Both ways end in Rehome, because the homes are stored as world positions and these
 * depend on the canvas size.
 */
#include "game/RoundArrangement.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/runtime/Runtime.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"
#include "game/DrawingLayout.h"
#include "game/MainGameState.h"
#include "game/PecaControll.h"
#include "game/ScreenShape.h"

namespace dino {

void RoundArrangement::OnEnable() {
  // Assigned directly, without SetProperty, because Arrange is called below in either orientation.
  portrait_ = ScreenIsPortrait(*this);
  if (engine::Runtime* rt = GetRuntime())
    rt->onScreenResized.Add(this, &RoundArrangement::OnScreenResized);
  Arrange();
}

void RoundArrangement::OnDisable() {
  if (engine::Runtime* rt = GetRuntime())
    rt->onScreenResized.Remove(this, &RoundArrangement::OnScreenResized);
}

void RoundArrangement::OnScreenResized(glm::ivec2 screen) {
  // A turn rearranges; any other resize only moves the homes in the world.
  if (!SetProperty(portrait_, ScreenIsPortrait(screen), "portrait")) Rehome();
}

void RoundArrangement::PropertyChanged(engine::Object*, const PropertyChangedEventArgs& args) {
  if (args.propertyName == "portrait") Arrange();
}

void RoundArrangement::Arrange() {
  if (engine::CanvasScaler* s = scaler.Get())
    s->SetReferenceResolution(portrait_ ? portraitReference : landscapeReference);
  float scale = portrait_ ? boardPortraitScale : boardLandscapeScale;
  for (engine::RectTransform* r : {board.Get(), boardCard.Get()})
    if (r) {
      r->SetAnchoredPosition(portrait_ ? boardPortrait : boardLandscape);
      r->SetLocalScale(glm::vec3(scale, scale, 1.f));
    }
  MainGameState* round = game.Get();
  if (!round) return;
  // The board's scale decides the pieces' sizes.
  if (DrawingLayout* layout = round->drawingLayout.Get()) layout->FitPieces(*round);
  Rehome();
}

void RoundArrangement::Rehome() {
  // The root rect must be current first, or the world positions read below would belong to the old
  // screen size.
  if (engine::CanvasScaler* s = scaler.Get())
    if (auto* c = s->GetComponent<engine::Canvas>()) c->UpdateRootRect();
  MainGameState* round = game.Get();
  if (!round) return;
  const std::vector<glm::vec2>& homes = portrait_ ? portraitHomes : landscapeHomes;
  // Stops at the shorter list, so a piece without a listed home keeps the one it has.
  for (size_t i = 0; i < round->pecas.size() && i < homes.size(); ++i) {
    engine::SceneObject* piece = round->pecas[i].Get();
    auto* r = piece ? piece->GetComponent<engine::RectTransform>() : nullptr;
    if (!r) continue;
    // The piece is put at its new anchor just long enough to read the world position there, then
    // set back. What happens to the piece itself is left to SetHome.
    glm::vec3 at = r->Position();
    r->SetAnchoredPosition(homes[i]);
    glm::vec3 home = r->Position();
    r->SetPosition(at);
    round->SetHome(i, home);
  }
}

}  // namespace dino
