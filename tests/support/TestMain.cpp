// Every test executable's main: the asset search starts from the
// executable's folder, as the game's backend hands it in.
#include <gtest/gtest.h>

#include "engine/platform/AssetLocator.h"
#include "engine/platform/sdl/SdlBackend.h"

int main(int argc, char** argv) {
  engine::AssetLocator::SetBasePath(engine::SdlBackend::BasePath());
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
