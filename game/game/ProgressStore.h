#pragma once
// How many times each drawing was finished at each level, kept as the
// document "progress" (progress.json) in the data folder: "finished" holds the
// middle level (so files from before the levels read as middle), "little" and
// "big" the others. Each instance reads the file when made;
// every change is written at once, replacing the file in one step.
#include <map>
#include <string>

#include "data/JsonDocument.h"
#include "data/JsonUtils.h"
#include "game/GameLevel.h"

namespace dino {

struct ProgressData {
  // Times finished by drawing index, at the middle level.
  std::map<int, int> finished;
  std::map<int, int> little;
  std::map<int, int> big;

  std::map<int, int>& At(GameLevel level);
  const std::map<int, int>& At(GameLevel level) const;
  // Not stored: set when a file was read into this record.
  bool read = false;
};

void to_json(Json& j, const ProgressData& p);
// Throws JsonError on anything but {"finished": {"<index>": count >= 0, ...}},
// with optional "little" and "big" objects of the same form.
void from_json(const Json& j, ProgressData& p);

class ProgressStore {
 public:
  static constexpr const char* kDocumentName = "progress";

  // A damaged file is moved aside at once and progress starts over.
  ProgressStore();

  int Finished(int desenhoIndex, GameLevel level = GameLevel::Middle) const;
  // One more finished round of that drawing at that level; a write failure
  // is logged and the count kept in memory.
  void RecordFinished(int desenhoIndex, GameLevel level = GameLevel::Middle);
  // Forgets everything (the grown-up's reset).
  void Clear();

 private:
  void SaveOrLog();
  JsonDocument<ProgressData> document_;
};

}  // namespace dino
