#pragma once
// Where the platform owns the loop (the browser's animation frames), hands the
// runtime's frames to it and does not return; elsewhere returns at once and
// the caller runs the loop itself. Defined in platform/native and platform/web.
namespace engine {

class Runtime;
class SdlBackend;

void HandFramesToHost(Runtime& runtime, SdlBackend& backend);

}  // namespace engine
