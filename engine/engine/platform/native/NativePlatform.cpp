// The platform answers outside the browser: threads, a blocking loop, files on disk.
#include "engine/core/Platform.h"
#include "engine/platform/PictureFile.h"
#include "engine/platform/sdl/HostLoop.h"

namespace engine {

bool Platform::HasThreads() { return true; }

bool Platform::HostPacesFrames() { return false; }

void Platform::PersistFiles() {}

std::chrono::system_clock::time_point Platform::ToSystemTime(std::filesystem::file_time_type time) {
  return std::chrono::time_point_cast<std::chrono::system_clock::duration>(
      std::chrono::file_clock::to_sys(time));
}

void HandFramesToHost(Runtime&, SdlBackend&) {}

// No picker of its own: the desktop takes dropped files.
bool PictureFile::CanPick() { return false; }
void PictureFile::Pick() {}

}  // namespace engine
