// The platform answers in the browser: one thread, the page's frames, files in memory.
#include <emscripten.h>

#include "engine/core/Platform.h"
#include "engine/platform/PictureFile.h"

namespace engine {

bool Platform::HasThreads() { return false; }

bool Platform::HostPacesFrames() { return true; }

// The page writes the in-memory file system through to its storage
// (IndexedDB), after each replacement, so only whole files land.
void Platform::PersistFiles() {
  EM_ASM({
    if (Module.persistData) Module.persistData();
  });
}

// This standard library has no file_clock::to_sys: convert through the clocks' offset.
std::chrono::system_clock::time_point Platform::ToSystemTime(std::filesystem::file_time_type time) {
  return std::chrono::time_point_cast<std::chrono::system_clock::duration>(
      std::chrono::system_clock::now() + (time - std::filesystem::file_time_type::clock::now()));
}

// The page's file input picks the picture (Module.pickPicture).
bool PictureFile::CanPick() { return true; }
void PictureFile::Pick() {
  EM_ASM({
    if (Module.pickPicture) Module.pickPicture();
  });
}

}  // namespace engine
