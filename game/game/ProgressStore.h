#pragma once
// How many times each drawing was finished, kept as the document "progress"
// (progress.json) in the data folder. Each instance reads the file when made;
// every change is written at once, replacing the file in one step.
#include <map>
#include <string>

#include "data/JsonDocument.h"
#include "data/JsonUtils.h"

namespace dino {

struct ProgressData {
  // Times finished by drawing index.
  std::map<int, int> finished;
  // Not stored: set when a file was read into this record.
  bool read = false;
};

void to_json(Json& j, const ProgressData& p);
// Throws JsonError on anything but {"finished": {"<index>": count >= 0, ...}}.
void from_json(const Json& j, ProgressData& p);

class ProgressStore {
 public:
  static constexpr const char* kDocumentName = "progress";

  // A damaged file is moved aside at once and progress starts over.
  ProgressStore();

  int Finished(int desenhoIndex) const;
  // One more finished round of that drawing; a write failure is logged and
  // the count kept in memory.
  void RecordFinished(int desenhoIndex);
  // Forgets everything (the grown-up's reset).
  void Clear();

 private:
  void SaveOrLog();
  JsonDocument<ProgressData> document_;
};

}  // namespace dino
