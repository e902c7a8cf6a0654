// A content server's catalogue of any content, signed by the fuzz run's own
// publisher: checked and read as the "more dinosaurs" card reads it, and each
// entry judged as before a download. Nothing may crash, and no entry that
// passes may name a file outside the data folder. The signature check itself
// is fuzz_signature's.
#include <cstdlib>
#include <set>
#include <string>

#include "FuzzSupport.h"
#include "data/FileUtils.h"
#include "data/JsonUtils.h"
#include "game/ContentPack.h"
#include "game/ContentTrust.h"
#include "game/PackCheck.h"
#include "support/TestPublisher.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const test_support::TestPublisher publisher;
  fuzz::DataFolder();
  const std::string text = fuzz::Text(data, size);
  dino::ContentCatalogue catalogue;
  try {
    catalogue =
        dino::ContentTrust::ReadCatalogue(text, publisher.Sign(text), publisher.PublicKey());
  } catch (const std::exception& e) {
    fuzz::Refused(e);
    return 0;
  }
  std::set<int> taken = {1, 2, 3, 4, 5, 6};
  std::set<std::string> ids;
  for (const dino::ContentPack& pack : catalogue.packs) {
    try {
      dino::PackCheck::CheckEntry(pack, taken, ids);
    } catch (const std::exception& e) {
      fuzz::Refused(e);
      continue;
    }
    // Passed: its files must be plain names in the data folder.
    (void)dino::FileUtils::GetLocalFilePath(dino::PackCheck::IncomingPath(pack));
    if (pack.index < dino::PackCheck::kFirstIndex || pack.index > dino::PackCheck::kLastIndex ||
        pack.size <= 0 || pack.size > dino::PackCheck::kMaxPackBytes)
      std::abort();
    taken.insert(pack.index);
    ids.insert(pack.id);
  }
  return 0;
}
