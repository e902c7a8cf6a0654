#pragma once
// What differs between the build platforms, asked where it matters. Defined
// once in engine/platform/native and once in engine/platform/web; CMake
// compiles the folder the build is for.
#include <chrono>
#include <filesystem>

namespace engine {

struct Platform {
  // False in the browser: work meant for a thread runs on the main thread,
  // between frames.
  static bool HasThreads();
  // True in the browser: its animation frames pace the loop, so a wait for
  // events must not block.
  static bool HostPacesFrames();
  // Writes the files just replaced through to lasting storage where the file
  // system lives in memory (the browser's, to IndexedDB); nothing elsewhere.
  static void PersistFiles();
  // A file's last-write time on the system clock.
  static std::chrono::system_clock::time_point ToSystemTime(std::filesystem::file_time_type time);
};

}  // namespace engine
