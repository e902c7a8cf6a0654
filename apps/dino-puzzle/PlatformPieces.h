#pragma once
// What the game's executable adds on its build platform: in the browser the
// page's probes, history and picture input (apps/web/WebPieces.cpp); nothing
// elsewhere (NativePieces.cpp).
namespace engine {
class Runtime;
}

namespace dino {

void AttachPlatformPieces(engine::Runtime& runtime);

}  // namespace dino
