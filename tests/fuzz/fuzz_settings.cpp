// A settings file of any content: read, one switch changed and written back,
// read again. Nothing may crash, and what was written must read back.
#include <cstdlib>
#include <fstream>

#include "FuzzSupport.h"
#include "engine/settings/StoredSettings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const auto& folder = fuzz::DataFolder();
  // Damaged inputs are moved aside: start each run from an empty folder.
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  std::ofstream(folder / engine::StoredSettings::kFileName, std::ios::binary)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  {
    engine::StoredSettings settings(folder);
    (void)settings.GetInt("AUDIO_ON", 1);
    (void)settings.GetFloat("VOLUME", 0.5f);
    (void)settings.GetString("NAME", "rex");
    settings.SetInt("AUDIO_ON", 0);
  }
  engine::StoredSettings again(folder);
  if (again.GetInt("AUDIO_ON", 1) != 0) std::abort();
  return 0;
}
