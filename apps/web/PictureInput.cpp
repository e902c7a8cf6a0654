#include "PictureInput.h"

#include <emscripten.h>

#include <string>

#include "engine/runtime/Runtime.h"

namespace dino {
namespace {
engine::Runtime* g_runtime = nullptr;
}

void PictureInput::Attach(engine::Runtime& runtime) { g_runtime = &runtime; }

}  // namespace dino

// `path`: the picture written into the in-memory file system by the page.
extern "C" EMSCRIPTEN_KEEPALIVE void dino_import_picture(const char* path) {
  if (dino::g_runtime && path) {
    dino::g_runtime->DropFile(path);
    dino::g_runtime->RequestFrame();
  }
}
