#pragma once
// A typed document stored as one JSON file, "<name>.json", in the persistent
// data folder. The file holds the JSON of `data` alone.
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <system_error>
#include <utility>

#include "data/FileUtils.h"
#include "data/JsonError.h"
#include "engine/core/Log.h"
#include "engine/settings/AtomicFile.h"

namespace dino {

template <class T>
class JsonDocument {
 public:
  T data{};
  std::string name;

  // Loads at once, so a new document always holds data. Throws
  // std::invalid_argument when `name` would leave the data folder.
  explicit JsonDocument(std::string documentName) : name(std::move(documentName)) {
    CheckName();
    Load();
  }
  virtual ~JsonDocument() = default;

  // Never fails. No file: `data` becomes a default T. A file that can't be
  // read or parsed: a warning naming the file and the fault, `data` is kept,
  // and the damaged file is kept aside by the next Save.
  void Load() {
    try {
      CheckName();
      std::optional<T> loaded = FileUtils::LoadFile<std::optional<T>>(filename());
      // An empty file is damaged like any other, not a missing one.
      if (!loaded && FileUtils::FileExists(filename()) && FileUtils::OpenFile(filename()).empty())
        throw JsonError("'" + FileUtils::GetLocalFilePath(filename()) + "' is empty");
      data = loaded ? std::move(*loaded) : T{};
      damaged_.reset();
    } catch (const std::exception& e) {
      damaged_ = filename();
      engine::Log::Warning(std::string("JsonDocument: ") + e.what() +
                           "; keeping the data held so far");
    }
  }

  // Replaces the file with `data` as JSON; write failures reach the caller.
  void Save() {
    CheckName();
    KeepDamagedAside();
    FileUtils::SaveToFile(filename(), data, false);
  }
  void Save(T newData) {
    data = std::move(newData);
    Save();
  }

  // True when a file was there and was deleted.
  bool Delete() { return FileUtils::DeleteFile(filename()); }
  bool Exists() { return FileUtils::FileExists(filename()); }

 protected:
  std::string filename() const { return name + ".json"; }

 private:
  // Names inside the data folder are fine, subfolders included ("saves/slot1");
  // a name that would leave it is refused as FileUtils refuses it. A "?" is
  // refused too: saving cuts the name there, so load and save would differ.
  void CheckName() const {
    if (name.empty() || name.find('?') != std::string::npos)
      throw std::invalid_argument("JsonDocument: '" + name +
                                  "' is not a file name in the data folder");
    FileUtils::GetLocalFilePath(filename());
  }

  // A file that failed to load is not overwritten: it is first renamed to
  // "<name>.json.damaged-<UTC time>" (AtomicFile::DamagedAside).
  void KeepDamagedAside() {
    if (!damaged_ || *damaged_ != filename()) return;
    namespace fs = std::filesystem;
    const fs::path from = FileUtils::GetLocalFilePath(*damaged_);
    std::error_code ec;
    if (fs::exists(from, ec)) {
      const fs::path to = engine::AtomicFile::DamagedAside(from);
      fs::rename(from, to);  // a failure reaches the caller; nothing is lost
      engine::Log::Warning("JsonDocument: kept the damaged '" + from.string() + "' as '" +
                           to.string() + "'");
    }
    damaged_.reset();
  }

  std::optional<std::string> damaged_;
};

}  // namespace dino
