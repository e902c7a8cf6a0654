// Sound bytes of any content through the clip's format check and measuring.
#include "FuzzSupport.h"
#include "engine/audio/AudioClip.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::DataFolder();
  try {
    (void)engine::AudioClip::FromBytes("fuzz", fuzz::Bytes(data, size));
  } catch (const std::exception& e) {
    fuzz::Refused(e);
  }
  return 0;
}
