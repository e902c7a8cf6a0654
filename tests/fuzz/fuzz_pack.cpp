// A drawing pack file of any content, with the size, digest and signature its
// catalogue entry would announce (signed by the fuzz run's own publisher, whom
// the settings trust): checked, installed when it passes, and found again at
// the next start. Nothing may crash, and a pack that installs must come back.
// The signature check itself is fuzz_signature's.
#include <cstdlib>
#include <filesystem>

#include "FuzzSupport.h"
#include "data/FileUtils.h"
#include "engine/net/Sha256.h"
#include "engine/settings/AtomicFile.h"
#include "game/ContentPack.h"
#include "game/ContentPacks.h"
#include "game/PackCheck.h"
#include "support/TestPublisher.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const test_support::TestPublisher publisher;
  const auto& folder = fuzz::DataFolder();
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder / dino::PackCheck::kIncomingFolder);
  publisher.Trust();
  const std::string bytes = fuzz::Text(data, size);
  dino::ContentPack pack;
  pack.id = "fuzz";
  pack.index = 7;
  pack.size = static_cast<int64_t>(size);
  pack.sha256 = engine::Sha256::Hex(bytes);
  pack.signature = publisher.Sign(bytes);
  // A start empties the incoming folder: the download lands after it.
  const std::set<int> packaged = {1, 2, 3, 4, 5, 6};
  dino::ContentPacks::Reload(packaged);
  std::filesystem::create_directories(folder / dino::PackCheck::kIncomingFolder);
  engine::AtomicFile::Write(dino::FileUtils::GetLocalFilePath(dino::PackCheck::IncomingPath(pack)),
                            bytes);
  try {
    dino::ContentPacks::Install(pack);
  } catch (const std::exception& e) {
    fuzz::Refused(e);
    return 0;
  }
  dino::ContentPacks::Reload(packaged);
  if (!dino::ContentPacks::Find(7) || !dino::ContentPacks::Sprite("THUMB_7") ||
      !dino::ContentPacks::LayoutText(7))
    std::abort();
  return 0;
}
