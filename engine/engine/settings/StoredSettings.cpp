/*
 * Keeps typed settings in memory and mirrors them to one JSON file. Each public call that touches
 * the values takes the mutex and runs EnsureLoaded, which reads the file on first use or when the
 * folder has changed. Setters and deletions then go through WriteOrLog, which swallows failures,
 * whereas Save calls WriteNow and lets them throw. Files that fail to parse are renamed aside, and
 * writable_ blocks saving whenever replacing the file could destroy something.
 */
#include "engine/settings/StoredSettings.h"

#include <cerrno>
#include <charconv>
#include <chrono>
#include <climits>
#include <cmath>
#include <ctime>
#include <limits>
#include <type_traits>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/settings/AtomicFile.h"
#include "engine/settings/DataFolder.h"
#include "engine/settings/FileError.h"

namespace engine {

namespace fs = std::filesystem;
using json = nlohmann::json;

namespace {

// Reads a flat object of scalars straight into the map, refusing nested
// values before anything is built (no depth to exhaust). Scalars no setter
// makes (true, null, numbers beyond int or float) are kept as Unusable.
template <class Value, class Unusable>
class FlatReader : public nlohmann::json_sax<json> {
 public:
  explicit FlatReader(std::map<std::string, Value>& out) : out_(out) {}
  std::string error;

  bool null() override { return Keep("null", "null"); }
  bool boolean(bool v) override { return Keep(v ? "true" : "false", "true or false"); }
  bool number_integer(number_integer_t v) override {
    // For example, 3000000000 does not fit an int, so its digits are kept as text and go back to
    // the file unchanged.
    if (v < INT_MIN || v > INT_MAX) return Keep(std::to_string(v), "an integer beyond int");
    return Store(static_cast<int>(v), "a number");
  }
  bool number_unsigned(number_unsigned_t v) override {
    if (v > static_cast<number_unsigned_t>(INT_MAX))
      return Keep(std::to_string(v), "an integer beyond int");
    return Store(static_cast<int>(v), "a number");
  }
  bool number_float(number_float_t v, const string_t& raw) override {
    // 1e39 exceeds the largest float (about 3.4e38) and would become infinity if cast; the raw
    // text keeps the file's own spelling.
    if (!(std::fabs(v) <= std::numeric_limits<float>::max()))
      return Keep(raw, "a number beyond float");
    return Store(static_cast<float>(v), "a number");
  }
  bool string(string_t& v) override { return Store(v, "a string"); }
  bool binary(binary_t&) override { return Refuse("binary data"); }
  bool start_object(std::size_t) override {
    // Only the outermost object passes: in {"a": {}} the second call finds depth 1 and stops the
    // parse.
    if (depth_ > 0) return Refuse("an object");
    ++depth_;
    return true;
  }
  bool key(string_t& k) override {
    key_ = k;
    return true;
  }
  bool end_object() override {
    --depth_;
    return true;
  }
  bool start_array(std::size_t) override { return Refuse("an array"); }
  bool end_array() override { return true; }
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& e) override {
    return Fail(std::string("invalid JSON (") + e.what() + ")");
  }

 private:
  bool InObject() const { return depth_ == 1; }
  bool Store(Value v, const char* kind) {
    if (!InObject()) return Refuse(kind);
    // A key that appears twice in the file ends with its last value.
    out_[key_] = std::move(v);
    return true;
  }
  bool Keep(std::string text, std::string kind) {
    if (!InObject()) return Refuse(kind);
    out_[key_] = Unusable{std::move(text), std::move(kind)};
    return true;
  }
  // Outside the object there is no key to name yet, so the message speaks of the top level
  // instead. Returning false makes the parser stop.
  bool Refuse(const std::string& kind) {
    if (!InObject()) return Fail("the top level is " + kind + ", not an object");
    return Fail("the value of '" + key_ + "' is " + kind + "; only single values are stored");
  }
  bool Fail(std::string why) {
    error = std::move(why);
    return false;
  }

  std::map<std::string, Value>& out_;
  std::string key_;
  int depth_ = 0;
};

// Relies on dump() throwing for malformed UTF-8. Setters check first because one bad string in the
// map would make every later WriteNow throw, blocking the other settings too.
bool IsUtf8(const std::string& s) {
  try {
    (void)json(s).dump();
    return true;
  } catch (const json::exception&) {
    return false;
  }
}

// The shortest text that reads back as the same float, so the file says 0.1, not 0.100000001.
double ShortestDouble(float f) {
  // Widening 0.1f directly gives 0.10000000149...; going through the text "0.1" gives the double
  // that prints as 0.1.
  char buf[64];
  auto res = std::to_chars(buf, buf + sizeof buf, f);
  return std::strtod(std::string(buf, res.ptr).c_str(), nullptr);
}

template <class T>
const char* KindName() {
  if constexpr (std::is_same_v<T, int>) return "an integer";
  if constexpr (std::is_same_v<T, float>) return "a float";
  return "a string";
}

}  // namespace

StoredSettings::StoredSettings() = default;

StoredSettings::StoredSettings(fs::path folder) : boundFolder_(std::move(folder)) {}

StoredSettings& StoredSettings::Instance() {
  static StoredSettings instance;
  return instance;
}

// The caller must hold the mutex. An empty loadedFolder_ stands for memory-only mode, as opposed
// to an unset one, which means nothing has been loaded yet.
void StoredSettings::EnsureLoaded() {
  fs::path folder;
  try {
    folder = boundFolder_ ? *boundFolder_ : DataFolder::Resolve();
  } catch (const std::exception& e) {
    // Returning here keeps values set since the first failure; clearing again would lose them on
    // the next call.
    if (loadedFolder_ && loadedFolder_->empty()) return;  // already in memory only
    Log::Warning(std::string("Stored settings are kept in memory only: ") + e.what());
    loadedFolder_ = fs::path();
    values_.clear();
    writable_ = false;
    return;
  }
  if (loadedFolder_ == folder) return;
  Load(folder);
}

void StoredSettings::Load(const fs::path& folder) {
  // Recorded before reading, so the early returns below still count as loaded and the file isn't
  // read, or warned about, on every access.
  loadedFolder_ = folder;
  values_.clear();
  warnedKeys_.clear();
  warnedValues_.clear();
  writable_ = true;
  DataFolder::Sweep(folder);  // at start: what killed saves left beside the file
  const fs::path file = folder / kFileName;
  std::error_code ec;
  // The link itself is examined first, so a dangling symlink counts as present but not regular,
  // and is left alone. A file that is simply absent falls through to Read and its ENOENT.
  const fs::file_status status = fs::symlink_status(file, ec);
  if (fs::exists(status) && !fs::is_regular_file(fs::status(file, ec))) {
    // A pipe would block the first read; a folder can't be replaced. Neither is ours to move.
    writable_ = false;
    Log::Warning("Stored settings file " + file.string() +
                 " is not a regular file; using defaults, changes are not saved");
    return;
  }
  std::string text;
  try {
    text = AtomicFile::Read(file, kMaxFileBytes);
  } catch (const FileError& e) {
    // Saving stays enabled here, so the first change creates the file. Other failures, such as
    // exceeding the size limit, are treated as damage.
    if (e.Errno() == ENOENT || e.Errno() == ENOTDIR) return;  // nothing stored yet
    MoveAside(file, e.what());
    return;
  }
  // Parsed into a local map so a file that fails halfway contributes nothing: {"a": 1, "b": []}
  // does not leave "a" behind.
  std::map<std::string, Value> read;
  FlatReader<Value, Unusable> reader(read);
  if (!json::sax_parse(text, &reader) || !reader.error.empty()) {
    MoveAside(file, reader.error.empty() ? "invalid JSON" : reader.error);
    return;
  }
  values_ = std::move(read);
}

// After a successful rename writable_ stays true and the next change starts a fresh file. If the
// rename fails, the damaged file is still in place, so saving is turned off to preserve it.
void StoredSettings::MoveAside(const fs::path& file, const std::string& reason) {
  const fs::path aside = AtomicFile::DamagedAside(file);
  std::error_code ec;
  fs::rename(file, aside, ec);
  if (ec) {
    writable_ = false;
    Log::Warning("Stored settings file " + file.string() + " is damaged (" + reason +
                 ") and could not be moved aside (" + ec.message() +
                 "); using defaults, changes are not saved");
    return;
  }
  Log::Warning("Stored settings file " + file.string() + " is damaged (" + reason +
               "); moved it to " + aside.string() + " and using defaults");
}

void StoredSettings::WriteNow() {
  // Checked before writable_, which is also false in memory-only mode, so the error gives the
  // right cause.
  if (!loadedFolder_ || loadedFolder_->empty())
    throw FileError(kFileName, "not saved: there is no data folder");
  if (!writable_)
    throw FileError(FilePathUnlocked(), "not saved: it is damaged and could not be moved aside");
  json doc = json::object();
  // Types survive the round trip: a float 2 is stored as a JSON double and printed as 2.0, so it
  // is read back as a float and not as an int.
  for (const auto& [key, value] : values_) {
    if (const int* i = std::get_if<int>(&value))
      doc[key] = *i;
    else if (const float* f = std::get_if<float>(&value))
      doc[key] = ShortestDouble(*f);
    else if (const Unusable* u = std::get_if<Unusable>(&value))
      doc[key] = json::parse(u->json);  // written back as it was read
    else
      doc[key] = std::get<std::string>(value);
  }
  // Loading only resolves the folder, so it may not exist until the first save.
  std::error_code ec;
  fs::create_directories(*loadedFolder_, ec);
  if (ec) throw FileError(*loadedFolder_, "cannot create the data folder", ec.value());
  AtomicFile::Write(*loadedFolder_ / kFileName, doc.dump(2) + "\n");
}

void StoredSettings::WriteOrLog() {
  if (!writable_) return;  // already warned when the damage was found
  try {
    WriteNow();
  } catch (const std::exception& e) {
    Log::Error(std::string("Stored settings not saved: ") + e.what());
  }
}

template <class T>
T StoredSettings::Get(const std::string& key, T fallback) {
  std::lock_guard lock(mutex_);
  EnsureLoaded();
  auto it = values_.find(key);
  if (it == values_.end()) return fallback;
  // The type must match exactly: a stored integer 1 is not converted for GetFloat, which returns
  // its fallback.
  if (const T* v = std::get_if<T>(&it->second)) return *v;
  // insert reports true only for a key not yet in the set, which limits the warning to one per key
  // until Load clears the set.
  if (warnedKeys_.insert(key).second) {
    const char* held = std::holds_alternative<int>(it->second)     ? "an integer"
                       : std::holds_alternative<float>(it->second) ? "a float"
                       : std::holds_alternative<std::string>(it->second)
                           ? "a string"
                           : std::get<Unusable>(it->second).kind.c_str();
    Log::Warning("Stored settings: '" + key + "' holds " + held + ", not " + KindName<T>() +
                 "; using the default");
  }
  return fallback;
}

void StoredSettings::Set(const std::string& key, Value value) {
  std::lock_guard lock(mutex_);
  EnsureLoaded();
  auto it = values_.find(key);
  // Equality covers the type as well, so an int 1 replacing a float 1.0 still counts as a change.
  // Setting an equal value writes nothing, even if the earlier write failed; Save or another
  // change writes it then.
  if (it != values_.end() && it->second == value) return;
  values_[key] = std::move(value);
  WriteOrLog();
}

int StoredSettings::GetInt(const std::string& key, int fallback) { return Get(key, fallback); }
float StoredSettings::GetFloat(const std::string& key, float fallback) {
  return Get(key, fallback);
}
std::string StoredSettings::GetString(const std::string& key, const std::string& fallback) {
  return Get(key, fallback);
}

void StoredSettings::SetInt(const std::string& key, int value) {
  if (!IsUtf8(key)) return Log::Warning("Stored settings: a key is not UTF-8; not stored");
  Set(key, value);
}

void StoredSettings::SetFloat(const std::string& key, float value) {
  if (!IsUtf8(key)) return Log::Warning("Stored settings: a key is not UTF-8; not stored");
  // Checked before Set, so neither the map nor the file ever receives NaN or infinity from here.
  if (!std::isfinite(value))
    return Log::Warning("Stored settings: '" + key + "' is not a finite number; not stored");
  Set(key, value);
}

void StoredSettings::SetString(const std::string& key, const std::string& value) {
  if (!IsUtf8(key)) return Log::Warning("Stored settings: a key is not UTF-8; not stored");
  if (!IsUtf8(value))
    return Log::Warning("Stored settings: the text for '" + key + "' is not UTF-8; not stored");
  Set(key, value);
}

void StoredSettings::WarnOnce(const std::string& key, const std::string& what) {
  std::lock_guard lock(mutex_);
  EnsureLoaded();
  // Key and text are joined into one entry, so a different text for the same key is logged too.
  if (warnedValues_.insert(key + '\n' + what).second)
    Log::Warning("Stored settings: '" + key + "' " + what);
}

bool StoredSettings::HasKey(const std::string& key) {
  std::lock_guard lock(mutex_);
  EnsureLoaded();
  return values_.count(key) != 0;
}

void StoredSettings::DeleteKey(const std::string& key) {
  std::lock_guard lock(mutex_);
  EnsureLoaded();
  // Deleting an absent key leaves the file untouched.
  if (values_.erase(key) != 0) WriteOrLog();
}

void StoredSettings::DeleteAll() {
  std::lock_guard lock(mutex_);
  EnsureLoaded();
  // Also drops the entries kept as Unusable, which other changes carry over.
  values_.clear();
  WriteOrLog();
}

void StoredSettings::Save() {
  std::lock_guard lock(mutex_);
  EnsureLoaded();
  WriteNow();
}

fs::path StoredSettings::FilePath() {
  std::lock_guard lock(mutex_);
  EnsureLoaded();
  return FilePathUnlocked();
}

// For callers already holding the mutex, such as WriteNow; calling FilePath there would lock it
// twice.
fs::path StoredSettings::FilePathUnlocked() const {
  return loadedFolder_ ? *loadedFolder_ / kFileName : fs::path(kFileName);
}

}  // namespace engine
