#pragma once
// Integers, floats and strings by key that survive a restart (sound and
// music switches and the like), kept in settings.json in the data folder.
// A settings.json that is not a regular file (a folder, a pipe) is never
// read nor replaced: defaults, a warning, and changes kept in memory only.
#include <cstddef>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <variant>

namespace engine {

class StoredSettings {
 public:
  static constexpr const char* kFileName = "settings.json";
  static constexpr std::size_t kMaxFileBytes = 1 << 20;

  // Follows DataFolder: the file is read on first use and read again
  // whenever the data folder resolves elsewhere (tests switch DINO_DATA_DIR).
  StoredSettings();
  // Bound to one folder for good.
  explicit StoredSettings(std::filesystem::path folder);
  StoredSettings(const StoredSettings&) = delete;
  StoredSettings& operator=(const StoredSettings&) = delete;

  // The per-process settings; follows the data folder as above.
  static StoredSettings& Instance();

  // A missing key gives `fallback`; so does a value of another type (or one
  // no setter can store: true, null, an integer beyond int), with one
  // warning naming the key. Such values are kept in the file as they are.
  int GetInt(const std::string& key, int fallback = 0);
  float GetFloat(const std::string& key, float fallback = 0.f);
  std::string GetString(const std::string& key, const std::string& fallback = {});

  // Each change replaces the file at once. A failed write is logged as an
  // error and the value kept in memory: a setting never takes the game down.
  void SetInt(const std::string& key, int value);
  // Non-finite values are refused with a warning (JSON has no spelling for them).
  void SetFloat(const std::string& key, float value);
  // Keys and strings must be UTF-8; others are refused with a warning.
  void SetString(const std::string& key, const std::string& value);

  // A warning about the value under `key` that a caller found out of its
  // range, logged as "Stored settings: '<key>' <what>" once per key and text
  // while the same folder's values are in memory; read from another folder
  // (a new data folder, a test's own), the values are warned about afresh.
  void WarnOnce(const std::string& key, const std::string& what);

  bool HasKey(const std::string& key);
  void DeleteKey(const std::string& key);
  void DeleteAll();

  // Writes the file now; throws FileError when it cannot.
  void Save();

  // Where the file is (or would be) now.
  std::filesystem::path FilePath();

 private:
  // A value the setters cannot make, kept as its JSON text.
  struct Unusable {
    std::string json;
    std::string kind;  // for the warning: "true or false", "an integer beyond int", ...
    bool operator==(const Unusable&) const = default;
  };
  using Value = std::variant<int, float, std::string, Unusable>;

  template <class T>
  T Get(const std::string& key, T fallback);
  void Set(const std::string& key, Value value);
  void EnsureLoaded();
  void Load(const std::filesystem::path& folder);
  void MoveAside(const std::filesystem::path& file, const std::string& reason);
  void WriteNow();
  void WriteOrLog();
  std::filesystem::path FilePathUnlocked() const;

  std::mutex mutex_;
  std::optional<std::filesystem::path> boundFolder_;
  std::optional<std::filesystem::path> loadedFolder_;
  // False while a damaged file could not be moved aside: it is never overwritten.
  bool writable_ = true;
  std::map<std::string, Value> values_;
  std::set<std::string> warnedKeys_;    // wrong-typed reads already warned about
  std::set<std::string> warnedValues_;  // callers' range warnings, key and text
};

}  // namespace engine
