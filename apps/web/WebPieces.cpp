/*
 * Hands the runtime to the three browser bridges before the game's loop starts.
 */
#include "BrowserHistory.h"
#include "PictureInput.h"
#include "PlatformPieces.h"
#include "WebProbe.h"

namespace dino {

void AttachPlatformPieces(engine::Runtime& runtime) {
  WebProbe::Attach(runtime);
  BrowserHistory::Attach(runtime);
  PictureInput::Attach(runtime);
}

}  // namespace dino
