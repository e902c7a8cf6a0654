// Picture bytes of any content through the header readers and the sprite
// maker's checks, which every picture passes before it reaches the renderer.
#include "FuzzSupport.h"
#include "engine/assets/ImageSize.h"
#include "engine/assets/SpriteMaker.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::DataFolder();
  auto bytes = fuzz::Bytes(data, size);
  try {
    (void)engine::ImageSize::Png(bytes);
  } catch (const std::exception& e) {
    fuzz::Refused(e);
  }
  try {
    (void)engine::ImageSize::Svg(fuzz::Text(data, size));
  } catch (const std::exception& e) {
    fuzz::Refused(e);
  }
  try {
    (void)engine::SpriteMaker::Make(std::move(bytes), "fuzz", "fuzz");
  } catch (const std::exception& e) {
    fuzz::Refused(e);
  }
  return 0;
}
