/*
 * Counts the pieces whose PecaControll has estaNoLugar set, passing over empty references and
 * objects without that component.
 */
#include "game/PlacedPieces.h"

#include "game/MainGameState.h"
#include "game/PecaControll.h"

namespace dino {

int PlacedPieces(const MainGameState& game) {
  int placed = 0;
  for (const auto& p : game.pecas)
    if (p)
      if (auto* peca = p->GetComponent<PecaControll>(); peca && peca->estaNoLugar) ++placed;
  return placed;
}

}  // namespace dino
