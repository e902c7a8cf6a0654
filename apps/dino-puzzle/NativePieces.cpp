/*
 * Fulfils the platform hook with an empty body, leaving the runtime untouched.
 */
#include "PlatformPieces.h"

namespace dino {

void AttachPlatformPieces(engine::Runtime&) {}

}  // namespace dino
