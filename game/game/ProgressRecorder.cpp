/*
 * Compares the placed pieces with kPieces each frame and records a finish once; recorded_ blocks
 * repeats until a frame finds fewer in place.
 */
#include "game/ProgressRecorder.h"

#include "game/MainController.h"
#include "game/MainGameState.h"
#include "game/PlacedPieces.h"
#include "game/ProgressStore.h"

namespace dino {

void ProgressRecorder::OnFrame() {
  MainGameState* round = game.Get();
  if (!round) return;
  if (PlacedPieces(*round) < MainGameState::kPieces) {
    recorded_ = false;
    return;
  }
  if (recorded_) return;
  recorded_ = true;
  MainController* main = MainController::Instance();
  // Without a MainController the finish counts for drawing 0.
  ProgressStore().RecordFinished(main ? main->desenhoIndex : 0, round->level);
}

}  // namespace dino
