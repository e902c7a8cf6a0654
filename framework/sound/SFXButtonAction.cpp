/*
 * Plays the chosen kind through the shared SFX, if there is one.
 */
#include "sound/SFXButtonAction.h"

#include "sound/SFX.h"

namespace dino {

void SFXButtonAction::Execute() {
  ButtonAction::Execute();
  if (SFX* sfx = SFX::Instance()) sfx->PlayOneShot(type);
}

}  // namespace dino
